#pragma once

#include "annotations/ProgressReport.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QLabel;
class QProgressBar;
class QWidget;

namespace korvale {

// The progress of a long command on a window's progress bar and message label. While the
// command runs it holds the wait pointer and lets pending window messages through now and
// then (every EventInterval), so that the bar is painted and the window stays drawn; of the
// person's input it takes only Esc (or Cancel()), which asks the command to stop, and swallows the
// rest, so that no other command starts meanwhile. A message box or question the command itself
// shows meanwhile gets its input, so that it can be answered. The main window makes one over its
// status bar.
class ProgressBarReport : public QObject, public ProgressReport
{
    Q_OBJECT
public:
    // The bar and the label belong to the window; either may be null.
    ProgressBarReport(QProgressBar *bar, QLabel *message, QObject *parent = nullptr);
    ~ProgressBarReport() override;

    void Begin(int maximum) override;
    void SetValue(int value) override;
    void SetMessage(const QString &text) override;
    void End() override;
    bool Cancelled() const override { return m_cancelled; }
    // Asks the running command to stop, as Esc does.
    void Cancel() { m_cancelled = true; }
    bool Running() const { return m_running; }

    // The least time between two turns of letting the window through, in milliseconds.
    qint64 EventInterval = 40;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void letEventsThrough(bool now);
    // The input goes to a modal window opened since Begin: one the command shows.
    bool forWindowOfTheCommand(QObject *watched) const;

    QPointer<QProgressBar> m_bar;
    QPointer<QLabel> m_message;
    QPointer<QWidget> m_modalAtBegin; // the modal window that was active as the command began
    QElapsedTimer m_sinceEvents;
    bool m_running = false;
    bool m_cancelled = false;
};

} // namespace korvale

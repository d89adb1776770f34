#pragma once

#include "workbench/StatusPanels.h"

#include <QStatusBar>
#include <vector>

class QLabel;
class QProgressBar;

namespace korvale {

class ProgressBarReport;
class ProgressReport;

// The main window's status bar: six panels keyed "MessagePanel", "ProgessPanel", "View",
// "Portfolio", "Strategy" and "CurrentDate", laid along the bar as StatusPanels() sizes them,
// and the progress bar that long commands lay over the panel "ProgessPanel".
class MainStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit MainStatusBar(QWidget *parent = nullptr);
    ~MainStatusBar() override;

    // A panel by key, or by its 1-based index; nullptr for another.
    QLabel *Panel(const QString &key) const;
    QLabel *Panel(int index) const;
    void SetPanelText(const QString &key, const QString &text);
    QString PanelText(const QString &key) const;
    // Where a panel lies along the bar, in twips.
    PanelSpan Span(const QString &key) const;

    QProgressBar *ProgressBar() const { return m_progressBar; }
    // Places the progress bar over its panel and shows it, or hides it leaving its place,
    // range and value.
    void DisplayProgressBar(bool on);
    // The progress of long commands through the progress bar and the message panel.
    ProgressReport &Progress();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitHeight();
    void placePanels();
    void placeProgressBar();

    std::vector<QLabel *> m_panels;
    std::vector<PanelSpan> m_spans;
    QProgressBar *m_progressBar;
    ProgressBarReport *m_progress;
};

} // namespace korvale

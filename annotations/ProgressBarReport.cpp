#include "annotations/ProgressBarReport.h"

#include "platform/DialogService.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <QWindow>

namespace korvale {

namespace {

bool isInput(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    case QEvent::Close:
        return event.spontaneous(); // the person's close box, not the program's own close
    default:
        return false;
    }
}

} // namespace

ProgressBarReport::ProgressBarReport(QProgressBar *bar, QLabel *message, QObject *parent)
    : QObject(parent), m_bar(bar), m_message(message)
{
}

ProgressBarReport::~ProgressBarReport()
{
    if (m_running)
        QCoreApplication::instance()->removeEventFilter(this);
}

void ProgressBarReport::Begin(int maximum)
{
    m_cancelled = false;
    if (m_bar) {
        m_bar->setRange(0, std::max(maximum, 0));
        m_bar->setValue(0);
        m_bar->show();
    }
    if (!m_running) {
        m_running = true;
        m_modalAtBegin = QApplication::activeModalWidget();
        Dialogs().SetWaitCursor(true);
        QCoreApplication::instance()->installEventFilter(this);
    }
    letEventsThrough(true);
}

void ProgressBarReport::SetValue(int value)
{
    if (m_bar)
        m_bar->setValue(value);
    letEventsThrough(false);
}

void ProgressBarReport::SetMessage(const QString &text)
{
    if (m_message)
        m_message->setText(text);
}

void ProgressBarReport::End()
{
    if (m_bar)
        m_bar->hide();
    if (!m_running)
        return;
    // Input that came since the last turn is swallowed too, not run after the command.
    letEventsThrough(true);
    m_running = false;
    QCoreApplication::instance()->removeEventFilter(this);
    Dialogs().SetWaitCursor(false);
}

void ProgressBarReport::letEventsThrough(bool now)
{
    if (!now && m_sinceEvents.isValid() && m_sinceEvents.elapsed() < EventInterval)
        return;
    m_sinceEvents.start();
    QCoreApplication::processEvents();
}

bool ProgressBarReport::forWindowOfTheCommand(QObject *watched) const
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == m_modalAtBegin)
        return false;
    if (const auto *widget = qobject_cast<QWidget *>(watched))
        return widget->window() == modal;
    return watched == modal->windowHandle();
}

bool ProgressBarReport::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_running || !isInput(*event) || forWindowOfTheCommand(watched))
        return QObject::eventFilter(watched, event);
    // Esc may come as a shortcut test before it comes as a key press: either asks to stop.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (key && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        m_cancelled = true;
    return true;
}

} // namespace korvale

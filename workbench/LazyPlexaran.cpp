#include "workbench/LazyPlexaran.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <utility>

namespace korvale {

void LazyPlexaran::WhenMade(std::function<void(plxr::Plexaran &)> step)
{
    if (m_diagram)
        step(*m_diagram);
    else
        m_steps.push_back(std::move(step));
}

namespace {

// Runs a step once a window has handled its first exposure: painted and put its content on
// the screen. The exposure is handed to the window first, then the step runs.
class AfterFirstFrame : public QObject
{
public:
    AfterFirstFrame(QWindow &window, std::function<void()> step)
        : QObject(&window), m_step(std::move(step))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose || !static_cast<QWindow *>(watched)->isExposed())
            return false;
        watched->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        m_step();
        deleteLater();
        return true;
    }

private:
    std::function<void()> m_step;
};

} // namespace

void LazyPlexaran::MakeAfterFirstFrame(QWindow &window)
{
    new AfterFirstFrame(window, [this] { made(); });
}

qint32 LazyPlexaran::BackColor() const
{
    return m_diagram || !m_backColor ? made().BackColor() : *m_backColor;
}

void LazyPlexaran::SetBackColor(qint32 color)
{
    if (!m_diagram)
        m_backColor = color;
    WhenMade([color](plxr::Plexaran &diagram) { diagram.SetBackColor(color); });
}

plxr::Plexaran &LazyPlexaran::made() const
{
    if (m_diagram)
        return *m_diagram;
    m_diagram = new plxr::Plexaran(m_parent);
    for (const auto &step : std::exchange(m_steps, {}))
        step(*m_diagram);
    return *m_diagram;
}

} // namespace korvale

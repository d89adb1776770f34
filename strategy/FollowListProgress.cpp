// The progress of a run over the follow list: the status bar and a modal progress window.
#include "strategy/FollowListProgress.h"

#include "portfolio/forms/frmProgress.h"
#include "strategy/StrategyHost.h"

namespace korvale {

// Both references come from the window, which therefore has to outlive this object.
FollowListProgress::FollowListProgress(StrategyHost &window)
    : m_window(window), m_bar(window.Progress())
{
}

FollowListProgress::~FollowListProgress()
{
    // The QPointer is null when Begin never ran or when the parent widget has already deleted the
    // form, so nothing is deleted twice.
    delete m_form;
}

void FollowListProgress::Begin(int maximum)
{
    // The form is made at the first Begin and reused by later runs, since End merely hides it; if
    // its parent deleted it, a new one is made.
    if (!m_form) {
        m_form = new frmProgress(&m_window.MainWidget());
        m_form->setWindowModality(Qt::WindowModal);
    }
    m_form->SetMaxValue(maximum);
    m_form->Update(0);
    m_form->TextMessage(QString());
    m_form->show();
    m_form->raise();
    m_bar.Begin(maximum);
}

void FollowListProgress::SetValue(int value)
{
    if (m_form)
        m_form->Update(value);
    m_bar.SetValue(value);
}

void FollowListProgress::SetMessage(const QString &text)
{
    if (m_form)
        m_form->TextMessage(text);
    m_bar.SetMessage(text);
}

void FollowListProgress::End()
{
    if (m_form)
        m_form->hide();
    m_bar.End();
}

bool FollowListProgress::Cancelled() const
{
    // Only the bar knows of a cancellation; the form is not asked.
    return m_bar.Cancelled();
}

} // namespace korvale

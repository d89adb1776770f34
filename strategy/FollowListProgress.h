#pragma once

#include "annotations/ProgressReport.h"

#include <QPointer>

namespace korvale {

class frmProgress;
class StrategyHost;

// The progress of a run over the follow list (Backtest All, Current signals): the main
// window's progress bar and message panel, and a modal progress window over the main window
// naming the symbol at hand. Between symbols the run lets the window through; of the person's
// input only Esc gets through, which stops the run before the next symbol.
class FollowListProgress final : public ProgressReport
{
public:
    explicit FollowListProgress(StrategyHost &window);
    ~FollowListProgress() override;

    void Begin(int maximum) override;
    void SetValue(int value) override;
    void SetMessage(const QString &text) override;
    void End() override;
    bool Cancelled() const override;

private:
    StrategyHost &m_window;
    ProgressReport &m_bar;
    QPointer<frmProgress> m_form;
};

} // namespace korvale

// The main window's current portfolio: what the chart's trade markers, the explorer's bold
// node and the status panel "Portfolio" show.
#include "core/Global.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "portfolio/forms/PortfolioForm.h"
#include "portfolio/model/Portfolios.h"
#include "workbench/Explorer.h"
#include "workbench/MainStatusBar.h"
#include "workbench/ReruZuvud.h"
#include "workbench/StatusPanels.h"

namespace korvale {

std::shared_ptr<Portfolio> ReruZuvud::Portfolio() const
{
    const Selection *current = CurrentOrNull();
    return current ? current->Portfolio() : nullptr;
}

bool ReruZuvud::SetPortfolio(const std::shared_ptr<korvale::Portfolio> &portfolio)
{
    const auto markNode = [this](const korvale::Portfolio &p, bool bold) {
        if (ExplorerItem *node = m_explorer->Node(GetObjectPath(&p)))
            m_explorer->SetBold(node, bold);
    };
    if (const auto previous = Current().Portfolio()) {
        if (previous->Dirty() && !previous->Save())
            return false;
        markNode(*previous, false);
        m_status->SetPanelText(StatusKeys::Portfolio, {});
    }
    Current().SetPortfolio(portfolio);
    if (portfolio) {
        markNode(*portfolio, true);
        m_status->SetPanelText(StatusKeys::Portfolio, portfolio->Name());
    }
    DrawTrades();
    if (PortfolioForm::Loaded())
        PortfolioForm::Instance().SetPortfolio(portfolio);
    return true;
}

QList<PositionState> ReruZuvud::PortfolioPositions() const
{
    const auto portfolio = Portfolio();
    if (!portfolio)
        return {};
    if (!portfolio->PositionsHeld())
        portfolio->ReadPositions();
    QList<PositionState> states;
    for (const auto &position : portfolio->Positions)
        states.push_back({position->Symbol, position->Status});
    return states;
}

} // namespace korvale

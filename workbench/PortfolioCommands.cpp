#include "workbench/PortfolioCommands.h"

#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "portfolio/model/Portfolio.h"
#include "workbench/Explorer.h"
#include "workbench/ObjectHost.h"
#include "workbench/ReruZuvud.h"

namespace korvale {

void RegisterPortfolioCommands(ReruZuvud &window)
{
    // Opening a portfolio makes it the chart's, marks and selects its node, and marks the
    // view changed, since a view keeps the portfolio it was saved with.
    window.Objects().SetOpener(QStringLiteral("Portfolio"), [&window](QObject &object) {
        auto *portfolio = qobject_cast<Portfolio *>(&object);
        if (!portfolio)
            return;
        window.SetPortfolio(portfolio->shared_from_this());
        window.Explorer().MarkNode(GetObjectPath(portfolio), true);
        if (View *view = CurrentViewOrNull())
            view->SetDirty(true);
        MsgBoxShow(portfolio->Name() + QStringLiteral(" is loaded."));
    });
}

} // namespace korvale

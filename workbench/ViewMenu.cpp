#include "workbench/ViewMenu.h"

#include "annotations/Filter.h"
#include "annotations/FollowList.h"
#include "annotations/frmFilter.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "market/View.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainWindowHost.h"
#include "workbench/ToolWindowCommands.h"

namespace korvale {

namespace {

void toggleMarkers(MainWindowHost &window, const QString &item, bool ChartState::*shown)
{
    ChartState &state = window.chart().State;
    state.*shown = !(state.*shown);
    window.Commands().SetChecked(item, state.*shown);
    window.RefreshToolbar();
    window.DrawNotes();
    window.DrawTrades();
    window.Redraw();
}

} // namespace

void RefreshView(MainWindowHost &window)
{
    if (G().FollowList)
        G().FollowList->Read();
    window.RefreshTreeView();
    if (GlobalFilter().FilterOn)
        FilterWindow(window).ApplyFilter();
    if (window.ChartView() == 1)
        window.Controls().Plexaran->Refresh();
    if (const std::shared_ptr<View> view = window.CurrentView())
        emit view->SeriesChanged();
}

void RegisterViewMenu(MainWindowHost &window)
{
    window.Commands().SetCommand(QStringLiteral("mnuStdViewNotes"), [&window] {
        toggleMarkers(window, QStringLiteral("mnuStdViewNotes"), &ChartState::ViewNotes);
    });
    window.Commands().SetCommand(QStringLiteral("mnuStdViewTrades"), [&window] {
        toggleMarkers(window, QStringLiteral("mnuStdViewTrades"), &ChartState::ViewTrades);
    });
    window.Commands().SetCommand(QStringLiteral("mnuStdViewRefresh"),
                                 [&window] { RefreshView(window); });
}

} // namespace korvale

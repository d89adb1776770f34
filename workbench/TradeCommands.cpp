#include "workbench/TradeCommands.h"

#include "core/CommandActions.h"
#include "workbench/ChartTrades.h"
#include "workbench/MainWindowHost.h"

#include <QVariant>

namespace korvale {

void RegisterTradeCommands(MainWindowHost &window)
{
    window.SetOpener(QStringLiteral("Transaction"), [&window](QObject &object) {
        window.Trades().DblClick(object.property("Key").toString());
    });
    window.Commands().SetCommand(QStringLiteral("mnuTradesEdit"),
                                 [&window] { window.Trades().EditSelected(); });
    window.Commands().SetCommand(QStringLiteral("mnuTradesDelete"),
                                 [&window] { window.Trades().DeleteSelected(); });
}

} // namespace korvale

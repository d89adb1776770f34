/*
 * Builds a View object from the stored row of an imported view, adds it to the program's views
 * when there are any, and has it read its contents.
 */
#include "exchange/XMLExchange.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "exchange/ExchangeTables.h"
#include "market/View.h"
#include "market/Views.h"
#include "platform/DialogService.h"

namespace korvale {

std::shared_ptr<View> ReadImportedView(qint32 viewId)
{
    Globals &g = G();
    const TableDef &table = *ExchangedTable(QStringLiteral("View"));
    const auto rows = g.MainConnection
                          ? RowsWhere(*g.MainConnection, table, QStringLiteral("Id"), viewId)
                          : std::nullopt;
    // Null without a message here: RowsWhere() has already shown a failed query. Without a
    // connection nothing is shown at all.
    if (!rows)
        return nullptr;
    if (rows->isEmpty()) {
        MsgBoxShow(QStringLiteral("The imported view could not be found."), MsgBox::Critical);
        return nullptr;
    }
    const QVariantList &row = rows->first();
    // A column the table lacks gives an invalid value, which turns into an empty text or 0.
    const auto value = [&](const char *column) {
        return row.value(ColumnIndex(table, QLatin1String(column)));
    };
    auto view = std::make_shared<View>();
    view->SetName(value("Name").toString());
    view->RecId = viewId;
    view->SetDescription(value("Description").toString());
    view->Tag = value("Tag").toString();
    view->StrategyId = value("StrategyId").toInt();
    view->PortfolioId = value("PortfolioId").toInt();
    view->BarInterval = value("BarInterval").toInt();
    if (g.Views)
        g.Views->Add(view);
    // Read() comes after RecId and the other properties are set.
    view->Read();
    return view;
}

} // namespace korvale

#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace korvale {

class View;

// What the main window's symbol and view switches hand to parts of the program that are
// built apart from the window: each part sets its entries when it registers with the
// window, and an entry left empty is passed over. The entries that tell a window check
// themselves whether their window is loaded.
struct SwitchReceivers
{
    // Asks the web quote service for the ticker's current quote, stored as its intraday bar
    // before the view loads the prices (only asked while the program is online).
    std::function<void(const QString &ticker)> UpdateIntradayPrice;

    // The windows told the new ticker at the end of a symbol switch, in this order (the
    // report window, which the window tells itself, comes after the quote report). `online`
    // is the internet-connected flag.
    std::function<void(const QString &ticker)> PortfolioWindow;
    std::function<void(const QString &ticker)> ListReport;
    std::function<void(const QString &ticker)> QuoteReport;
    std::function<void(const QString &ticker, bool online)> IntradayChart;
    std::function<void(const QString &ticker, bool online)> NewsFeed;

    // The explorer: gives the node of an object path bold type (refreshed, made visible and
    // selected) or takes it away; nothing when no node has that key.
    std::function<void(const QString &key, bool bold)> MarkTreeNode;
    // The current object: the status bar's object text and the property grid's subject.
    std::function<void(QObject *object)> SetCurrentObject;
    // The strategy of the view's StrategyId (none when it has no such strategy) becomes the
    // window's: its workflow goes into the diagram.
    std::function<void(View &view)> SetStrategy;
    // Unloads every indicator pane but the first, with its label and divider.
    std::function<void()> UnloadIndicatorCharts;
    // The case viewer follows the current period while it is shown.
    std::function<void(int period)> ShowCase;
    // The names of the macros, in collection order, for the toolbar macro's choices.
    std::function<QStringList()> MacroNames;
};

} // namespace korvale

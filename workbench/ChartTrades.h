#pragma once

#include "portfolio/TradeMarks.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

namespace korvale {

class Portfolio;
class MainWindowHost;
class TradeMarker;

// The trades of the current portfolio on the chart window's price pane: a marker for each Buy
// and Sell of the symbol shown within the loaded prices, while View > Trades is on. A click
// selects a trade and makes it the window's current object, a double click (or Edit on the
// right button's menu) changes it in the transaction entry window, Delete removes it from
// the portfolio after asking. The markers are read again when the symbol or the portfolio
// changes and after every change of a trade, and placed again on every drawing of the price
// pane.
class ChartTrades
{
public:
    static const QString ImageName; // "TransImage"

    explicit ChartTrades(MainWindowHost &window) : m_window(window) {}

    // The trades with markers, in the portfolio's order; empty while trades are hidden.
    const TradeMarks::Trades &Trades() const { return m_trades; }
    std::shared_ptr<Transaction> SelectedTrade() const { return m_selected; }
    // Keeps the trade and borders its marker only.
    void SetSelectedTrade(const std::shared_ptr<Transaction> &trade);

    // Follows View > Trades: hidden, the markers go; shown, they are made when the symbol or
    // portfolio changed, then placed at their bars and prices.
    void Draw();
    // Reads the trades again and makes their markers anew (nothing is selected after).
    void Refresh();
    void Unload();

    void Click(const QString &key);
    void DblClick(const QString &key);
    void MouseDown(const QString &key, int button);
    // Changes the selected trade in the entry window; the markers follow when it was posted.
    void EditSelected();
    // Asks, then deletes the selected trade.
    void DeleteSelected();
    // Deletes a trade without asking: its row, its place in the portfolio, its marker; the
    // symbol's positions are rebuilt and saved. Taken by value: the selection it may come
    // from is cleared on the way. `prepare` runs first once the database can be written; a
    // false from it stops the delete. True when it went; a trade whose delete could not begin
    // (it has said why) stays selected.
    bool Delete(std::shared_ptr<Transaction> trade, const std::function<bool()> &prepare = {});

    TradeMarker *Image(const QString &key) const;

private:
    std::shared_ptr<Transaction> find(const QString &key) const;
    void placeImages();
    void redrawPane();

    MainWindowHost &m_window;
    TradeMarks::Trades m_trades;
    std::shared_ptr<Transaction> m_selected;
    // The marker's index by its trade's key; the indexes count up across rebuilds.
    QHash<QString, int> m_images;
    int m_lastIndex = 0;
    // What m_trades were read for.
    bool m_read = false;
    QString m_symbol;
    const Portfolio *m_portfolio = nullptr;
};

} // namespace korvale

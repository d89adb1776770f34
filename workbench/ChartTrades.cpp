/*
 * Shows the portfolio's trades in the chart's symbol as markers on the price pane, and lets a
 * trade be selected, edited or deleted there. Refresh() reads the trades and makes a marker for
 * each; Draw() places the markers, and reads first when the symbol or the portfolio is another
 * than at the last reading. Pane events name a trade by its key, which leads to the trade in one
 * list and to its marker's index in a map. Reading again empties both and drops the selection, so
 * methods that go on using a trade hold their own pointer to it.
 */
#include "workbench/ChartTrades.h"

#include "core/CommandActions.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "platform/Canvas.h"
#include "platform/DialogService.h"
#include "portfolio/forms/PortfolioForm.h"
#include "portfolio/forms/TransactionForm.h"
#include "portfolio/model/Portfolio.h"
#include "portfolio/model/TransactionObject.h"
#include "workbench/MainMenuBar.h"
#include "workbench/MainWindowHost.h"

#include <QCursor>

namespace korvale {

const QString ChartTrades::ImageName = QStringLiteral("TransImage");

namespace {

// Zero when there is no current view.
qint32 barInterval()
{
    const View *view = CurrentViewOrNull();
    return view ? view->BarInterval : 0;
}

} // namespace

// Null when the key is not among the marked trades; the mouse handlers then do nothing.
std::shared_ptr<Transaction> ChartTrades::find(const QString &key) const
{
    for (const auto &trade : m_trades)
        if (trade->Key == key)
            return trade;
    return nullptr;
}

// Null when there is no price pane, no marker for the key, or an item of another type at its
// index.
TradeMarker *ChartTrades::Image(const QString &key) const
{
    Canvas *pane = m_window.chart().PriceChart();
    if (!pane || !m_images.contains(key))
        return nullptr;
    return dynamic_cast<TradeMarker *>(pane->Item(ImageName, m_images.value(key)));
}

void ChartTrades::SetSelectedTrade(const std::shared_ptr<Transaction> &trade)
{
    // Visits the old and the new trade: the border goes from the first and comes to the second.
    // Selecting the same trade again keeps its border, and null only clears.
    for (const std::shared_ptr<Transaction> &held : {m_selected, trade})
        if (held)
            if (TradeMarker *marker = Image(held->Key))
                marker->SetBorder(held == trade);
    m_selected = trade;
}

void ChartTrades::Unload()
{
    // The map holds the indexes the pane needs for the removal, so it is emptied only afterwards.
    if (Canvas *pane = m_window.chart().PriceChart())
        for (const int index : std::as_const(m_images))
            pane->RemoveItem(ImageName, index);
    m_images.clear();
    m_trades.clear();
    m_selected = nullptr;
    m_read = false;
}

void ChartTrades::Refresh()
{
    Unload();
    const std::shared_ptr<PriceSeries> &series = Current().PriceSeries();
    const std::shared_ptr<Portfolio> portfolio = m_window.Portfolio();
    // Noted before the early return, so that a chart without a series or portfolio counts as read
    // and Draw() does not read again at each redraw.
    m_read = true;
    m_symbol = m_window.Symbol();
    m_portfolio = portfolio.get();
    if (!series || !portfolio)
        return;
    if (const auto range = TradeMarks::ChartRange(*series, barInterval()))
        m_trades = TradeMarks::Marked(
            TradeMarks::InRange(portfolio.get(), range->first, range->second, m_symbol));
    placeImages();
}

void ChartTrades::placeImages()
{
    Canvas *pane = m_window.chart().PriceChart();
    if (!pane)
        return;
    for (const auto &trade : m_trades) {
        // The counter goes on from one reading to the next, so a new marker does not get the index
        // of a removed one. Draw() gives the marker its place later.
        auto *marker = pane->AddItem<TradeMarker>(ImageName, ++m_lastIndex);
        m_images.insert(trade->Key, m_lastIndex);
        marker->Tag = trade->Key;
        marker->ToolTip = TradeMarks::TipText(*trade);
        marker->Sell = trade->TransType == TransType::Sell;
    }
}

void ChartTrades::Draw()
{
    const bool shown = m_window.chart().State.ViewTrades;
    m_window.Commands().SetChecked(QStringLiteral("mnuStdViewTrades"), shown);
    if (!shown) {
        Unload();
        return;
    }
    const std::shared_ptr<Portfolio> portfolio = m_window.Portfolio();
    // The portfolio is compared by address: another object counts as another portfolio, even with
    // the same trades.
    if (!m_read || m_symbol != m_window.Symbol() || m_portfolio != portfolio.get())
        Refresh();
    const std::shared_ptr<PriceSeries> &series = Current().PriceSeries();
    if (!series || !series->Prices || !portfolio || m_trades.empty())
        return;
    const PriceScaling scaling{m_window.chart().State.PriceScale, m_window.chart().BasePrice()};
    const qint32 interval = barInterval();
    for (const auto &trade : m_trades) {
        TradeMarker *marker = Image(trade->Key);
        if (!marker)
            continue;
        const TradeMarks::Place place =
            TradeMarks::PlaceOf(*trade, *series, interval, portfolio->SummaryType, scaling,
                                marker->Width(), marker->Height());
        marker->SetLeft(place.left);
        // A place may come without a height; the marker then keeps the one it has.
        if (place.top)
            marker->SetTop(*place.top);
        marker->SetBorder(trade == m_selected);
        marker->SetVisible(true);
    }
}

void ChartTrades::redrawPane()
{
    m_window.RefreshChart(ChartNames::Price, 0);
}

void ChartTrades::Click(const QString &key)
{
    const std::shared_ptr<Transaction> trade = find(key);
    if (!trade)
        return;
    // Other selections go first, then the trade is selected. The local pointer keeps the trade
    // alive if its markers are unloaded on the way.
    m_window.chart().ResetSelections();
    SetSelectedTrade(trade);
    m_window.SetCurrentObject(std::make_shared<TransactionObject>(trade));
    redrawPane();
}

void ChartTrades::MouseDown(const QString &key, int button)
{
    const std::shared_ptr<Transaction> trade = find(key);
    if (!trade)
        return;
    // Selected before the menu opens, because EditSelected() and DeleteSelected() work on the
    // selected trade.
    SetSelectedTrade(trade);
    if (button == PaneInput::RightButton)
        m_window.Menus().Popup(QStringLiteral("mnuTrade"), QCursor::pos());
}

// Whatever the outcome, the markers are read again: an edit may have moved the trade to
// another date, price, type or symbol.
void ChartTrades::DblClick(const QString &key)
{
    const std::shared_ptr<Transaction> trade = find(key);
    if (!trade)
        return;
    TransactionForm &form = TransactionForm::Instance();
    form.SetTransaction(trade);
    form.ShowModal(&m_window.MainWidget());
    Refresh();
    redrawPane();
}

void ChartTrades::EditSelected()
{
    const std::shared_ptr<Transaction> trade = m_selected;
    if (!trade)
        return;
    TransactionForm &form = TransactionForm::Instance();
    form.SetTransaction(trade);
    // Unlike after a double click, a form left in any way but Okay changes nothing here: markers
    // and selection stay.
    if (form.ShowModal(&m_window.MainWidget()) != QLatin1String("Okay"))
        return;
    Refresh();
    redrawPane();
}

void ChartTrades::DeleteSelected()
{
    if (!m_selected || !m_window.Portfolio())
        return;
    if (MsgBoxShow(QStringLiteral("Are you sure you want to delete the selected trade?"),
                   MsgBox::YesNo | MsgBox::Question,
                   QStringLiteral("Confirm Deletion")) != MsgBox::Yes)
        return;
    // Delete() takes the pointer by value: it clears m_selected on its way and still needs the
    // trade after that.
    Delete(m_selected);
}

// The portfolio may have read its transactions again since the trade was marked: its place
// there is the one with the trade's key and row, and the markers are made anew. The row and
// the symbol's positions go in one database transaction; until it has begun nothing changes.
bool ChartTrades::Delete(std::shared_ptr<Transaction> trade, const std::function<bool()> &prepare)
{
    const std::shared_ptr<Portfolio> portfolio = m_window.Portfolio();
    if (!trade || !portfolio)
        return false;
    const WaitCursor wait;
    DBConnection &db = *G().MainConnection;
    const QString notDone = QStringLiteral("The trade of %1 was not deleted").arg(trade->Title());
    {
        DBConnection::Transaction deleting(db);
        // The optional prepare step runs inside the transaction, so its writes through this
        // connection stand or fall with the deletion. When it returns false, the trade stays and
        // the selection is untouched.
        if (!deleting.Begun(notDone) || (prepare && !prepare()))
            return false;
        m_window.chart().ResetSelections();
        SetSelectedTrade(nullptr);
        // Asked for before the row, the list and the positions change, so that it covers all
        // three.
        portfolio->UndoOnRollback(db);
        if (!trade->Delete())
            return false;
        const int place = portfolio->Transactions.IndexOf(trade->Key);
        // Places count from 1, and zero or less means not found. A trade that has the same key but
        // another row stays in the list.
        if (place > 0 && portfolio->Transactions.Item(place)->RecId == trade->RecId)
            portfolio->Transactions.Remove(place);
        // The positions are worked out after the trade has left the list, so that they no longer
        // count it, and are saved in the same transaction as the deleted row.
        portfolio->RecalcPositions(trade->Symbol);
        if (!portfolio->SavePositions(trade->Symbol))
            return false;
        portfolio->SetDirty(true);
        if (!deleting.Committed(notDone))
            return false;
    }
    // The block above has closed the transaction, so the markers are read from what is now stored
    // for good.
    Refresh();
    redrawPane();
    if (PortfolioForm::Loaded())
        PortfolioForm::Instance().RefreshForm();
    return true;
}

} // namespace korvale

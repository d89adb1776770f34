#include "workbench/SelectionFollower.h"

#include "annotations/Filter.h"
#include "chart/Chart.h"
#include "core/Globals.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "portfolio/model/Portfolio.h"
#include "workbench/ChartTrades.h"
#include "workbench/MainWindowHost.h"

namespace korvale {

SelectionFollower::SelectionFollower(MainWindowHost &window, QObject *parent)
    : QObject(parent), m_window(window)
{
    Selection *current = CurrentOrNull();
    if (!current)
        return;
    connect(current, &Selection::ViewChanged, this, [this, current] {
        disconnect(m_viewWatch);
        if (const std::shared_ptr<View> &view = current->View())
            m_viewWatch = connect(view.get(), &View::SeriesChanged, this,
                                  [this] { m_window.ReloadSymbol(); });
    });
    connect(current, &Selection::PriceSeriesChanged, this, [this, current] {
        disconnect(m_barsWatch);
        if (const std::shared_ptr<PriceSeries> &series = current->PriceSeries())
            m_barsWatch = connect(series.get(), &PriceSeries::BarsChanged, this,
                                  [this] { m_window.chart().Redraw(); });
    });
    connect(current, &Selection::PortfolioChanged, this, [this, current] {
        disconnect(m_recordsWatch);
        if (const std::shared_ptr<korvale::Portfolio> &portfolio = current->Portfolio())
            m_recordsWatch = connect(
                portfolio.get(), &Portfolio::RecordsReplaced, this, [this](const QString &symbol) {
                    if (symbol.isEmpty() ||
                        symbol.compare(m_window.Symbol(), Qt::CaseInsensitive) == 0) {
                        m_window.Trades().Unload();
                        m_window.DrawTrades();
                    }
                });
    });
    Filter &filter = GlobalFilter();
    connect(&filter, &Filter::Applied, this, [this] { m_window.RefreshTreeView(); });
    connect(&filter, &Filter::Cleared, this, [this] { m_window.RefreshTreeView(); });
}

} // namespace korvale

#include "market/MarketHost.h"

#include "core/Globals.h"

namespace korvale {

namespace {

class DetachedHost final : public MarketHost
{
public:
    qint16 RepPrice() const override { return 0; }
    bool UseIntraday() const override { return false; }
    QString ChartSymbol() const override { return {}; }
    QObject *CurrentSeries() const override { return nullptr; }
    void RefreshChart(const QString &, int) override {}
    void Redraw() override {}
    int MaxIndicatorChartIndex() const override { return 1; }
    int InsertChart() override { return 1; }
    void RefreshTreeView() override {}
    void RefreshPortfolioWindow() override {}
    QDate Today() const override { return QDate::currentDate(); }
};

} // namespace

MarketHost &Host()
{
    if (MarketHost *host = GlobalsOrNull() ? G().MarketHost : nullptr)
        return *host;
    static DetachedHost detached;
    return detached;
}

} // namespace korvale

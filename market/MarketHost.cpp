#include "market/MarketHost.h"

#include "core/Globals.h"

#include <QtGlobal>

namespace korvale {

namespace {

// Stands in when no window has registered itself: nothing is charted, nothing is followed.
class DetachedHost final : public MarketHost
{
public:
    qint16 RepPrice() const override { return 0; }
    bool UseIntraday() const override { return false; }
    QString ChartSymbol() const override { return {}; }
    void RefreshPriceChart() override {}
    qint32 BarInterval() const override { return 0; }
    qint32 StudyPeriods() const override { return 0; }
    qint32 ViewRecId() const override { return 0; }
    std::shared_ptr<korvale::Symbol> FollowedSymbol(const QString &) const override { return {}; }
    std::shared_ptr<PropertyItems> ReadUserPropertyDefs(const QString &) override
    {
        return std::make_shared<PropertyItems>();
    }
    void SaveUserPropertyDefs(const QString &, const std::shared_ptr<PropertyItems> &) override {}
    QDate Today() const override { return QDate::currentDate(); }
};

} // namespace

MarketHost &Host()
{
    if (MarketHost *host = G().MarketHost)
        return *host;
    qWarning(
        "korvale: market data used without a MarketHost; answering as a program without a chart");
    static DetachedHost detached;
    return detached;
}

} // namespace korvale

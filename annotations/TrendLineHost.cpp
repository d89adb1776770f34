/*
 * Converts prices to heights on the price pane and back, and finds the host trend lines ask for
 * that scale. Within one scale Price undoes PaneValue: on a percent scale with base 50, a price of
 * 60 gives 0.2, and 1.2 * 50 gives 60 again.
 */
#include "annotations/TrendLineHost.h"

#include "core/Globals.h"

#include <cmath>

namespace korvale {

namespace {

// Used when no chart window has set itself as the host.
class WindowlessHost final : public TrendLineHost
{
public:
    PriceScaling PriceScale() const override { return {}; }
    qint32 LineColor() const override { return 0; }
    float TrendlineOffset() const override { return 0; }
    const TrendLines *Trendlines() const override { return nullptr; }
};

} // namespace

std::optional<float> PriceScaling::PaneValue(float price) const
{
    switch (PriceScale) {
    case 1:
        if (price <= 0)
            return std::nullopt;
        return std::log(price);
    case 2:
        if (BasePrice == 0)
            return std::nullopt;
        return price / BasePrice - 1;
    default:
        return price;
    }
}

float PriceScaling::Price(float paneValue) const
{
    switch (PriceScale) {
    case 1:
        return std::exp(paneValue);
    case 2:
        return (paneValue + 1) * BasePrice;
    default:
        return paneValue;
    }
}

TrendLineHost &TrendHost()
{
    // Looked up on every call, so callers follow a change of host.
    if (TrendLineHost *host = GlobalsOrNull() ? G().TrendLineHost : nullptr)
        return *host;
    static WindowlessHost windowless;
    return windowless;
}

} // namespace korvale

#pragma once

#include "platform/KeyedCollection.h"

#include <QtGlobal>
#include <memory>
#include <optional>

namespace korvale {

class TrendLine;

// Trend lines keyed by their Key: the chart's lines of the symbol shown, or a follow item's
// saved lines.
using TrendLines = KeyedCollection<std::shared_ptr<TrendLine>>;

// The price pane's scale as trend lines place their ends on it.
struct PriceScaling
{
    // 1 logarithmic (natural logarithm of prices), 2 percent of BasePrice, anything else
    // linear.
    qint32 PriceScale = 0;
    // The base of the percent scale.
    float BasePrice = 0;

    // The height of a price on the pane; nothing when it has none (the logarithm of a price
    // of 0 or less, a base price of 0).
    std::optional<float> PaneValue(float price) const;
    // The price at a height of the pane.
    float Price(float paneValue) const;
};

// What trend lines need of the chart window around them: the price pane's scale, the
// settings for new and derived lines and the lines it shows. The main window implements it
// and hands itself to Globals::TrendLineHost; tests fill in their own.
class TrendLineHost
{
public:
    virtual ~TrendLineHost() = default;

    // The scale code of the price pane and its base price for the percent scale.
    virtual PriceScaling PriceScale() const = 0;
    // The colour for new trend lines (0x00BBGGRR).
    virtual qint32 LineColor() const = 0;
    // The default number of standard errors between a line and its resistance or support.
    virtual float TrendlineOffset() const = 0;
    // The trend lines of the symbol shown; nullptr while none are loaded.
    virtual const TrendLines *Trendlines() const = 0;
    // The line selected on the chart (nullptr when none is), and selecting one (nullptr
    // deselects). Without a chart there is never a selected line.
    virtual std::shared_ptr<TrendLine> SelectedLine() const { return nullptr; }
    virtual void SetSelectedLine(const std::shared_ptr<TrendLine> &line) {}
};

// The host of the current globals; without one, a linear scale, black new lines, an offset
// of 0 and no lines on a chart.
TrendLineHost &TrendHost();

} // namespace korvale

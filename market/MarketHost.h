#pragma once

#include "core/PropertyItem.h"

#include <QDate>
#include <QString>
#include <memory>

namespace korvale {

class Symbol;

// What the market data classes need from the program around them: the chart window and the
// view it shows, the follow list, the user-defined property definitions and the clock. The
// main window implements it and hands itself to Globals::MarketHost; tests fill in their own.
class MarketHost
{
public:
    virtual ~MarketHost() = default;

    // Representative-price code of the chart window: 0 Close, 1 Open, 2 High, 3 Low,
    // 4 Average, 5 Middle.
    virtual qint16 RepPrice() const = 0;
    // The chart window's option to append today's quote to daily series.
    virtual bool UseIntraday() const = 0;
    // The symbol the chart window shows; overlays and computation series take its dates.
    virtual QString ChartSymbol() const = 0;
    // Redraws the chart window's price pane (clearing it first).
    virtual void RefreshPriceChart() = 0;

    // The current view's bar interval (0 Day, 1 Week, 2 Month), its number of periods
    // studied and the id of its row.
    virtual qint32 BarInterval() const = 0;
    virtual qint32 StudyPeriods() const = 0;
    virtual qint32 ViewRecId() const = 0;

    // The follow list's Symbol object of a ticker; null when the ticker is not followed.
    virtual std::shared_ptr<korvale::Symbol> FollowedSymbol(const QString &ticker) const = 0;

    // The current user's definitions of user-defined properties of an object class, and
    // storing an edited list of them.
    virtual std::shared_ptr<PropertyItems> ReadUserPropertyDefs(const QString &className) = 0;
    virtual void SaveUserPropertyDefs(const QString &className,
                                      const std::shared_ptr<PropertyItems> &defs) = 0;

    // The program's clock: today's date.
    virtual QDate Today() const = 0;
};

// The host of the current globals. Without one (a programming error) it logs a warning and
// answers as a program without a chart window would: no symbol, daily bars, the real clock.
MarketHost &Host();

} // namespace korvale

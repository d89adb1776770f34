#pragma once

#include <QList>
#include <QString>

namespace korvale {

class View;

// A strategy as a follow item offers it for its preferred strategy.
struct StrategyChoice
{
    QString Name;
    qint32 RecId = 0;
};

// The strategies of a view, as the strategy engine keeps them.
class StrategyCatalog
{
public:
    virtual ~StrategyCatalog() = default;
    // The view's strategies in their order.
    virtual QList<StrategyChoice> Strategies(const View &view) const = 0;
};

} // namespace korvale

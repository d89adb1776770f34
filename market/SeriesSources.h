#pragma once

#include <QString>
#include <memory>

namespace korvale {

class DataSeries;
class View;

// The formula compiler of the indicator engine: derives the series of a formula, innermost
// call first, adding what it derives to the current view's collection; nullptr when the
// formula can't be evaluated (its messages shown).
class FormulaCompiler
{
public:
    virtual ~FormulaCompiler() = default;
    virtual std::shared_ptr<DataSeries> Compile(const QString &formula) = 0;
};

// User script functions that return a data series. Evaluate runs the function of the module
// (the global module when `module` is empty) after the engine was set up with every script;
// it returns nullptr when the function gives no object and raises korvale::Error on a script
// failure or a result that is not a data series.
class ScriptedSeriesSource
{
public:
    virtual ~ScriptedSeriesSource() = default;
    virtual std::shared_ptr<DataSeries> Evaluate(const QString &module,
                                                 const QString &function) = 0;
};

// The strategies of a view as sources of signal series.
class SignalSeriesSource
{
public:
    virtual ~SignalSeriesSource() = default;
    virtual bool HasStrategy(const View &view, const QString &strategyName) = 0;
    // The strategy's signal series over the current prices; nullptr when it can't be made.
    virtual std::shared_ptr<DataSeries> GetSignalSeries(const View &view,
                                                        const QString &strategyName) = 0;
};

} // namespace korvale

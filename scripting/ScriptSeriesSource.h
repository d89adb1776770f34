#pragma once

#include "market/SeriesSources.h"

#include <memory>

namespace korvale {

class ScriptEngine;

// The scripted data series "=" module "." function over the program's script engine. The
// module and function are names, nothing else: the function is called by name without
// arguments (a trailing "()" is allowed), so the formula text never runs as code. The
// function returns the values as an array (a number gives an included point, anything else
// an excluded one) or returns a DataSeries, whose points, name and statistics are copied.
// The result's Formula is the formula itself.
class ScriptSeriesSource final : public ScriptedSeriesSource
{
public:
    explicit ScriptSeriesSource(std::shared_ptr<ScriptEngine> engine);

    std::shared_ptr<DataSeries> Evaluate(const QString &module, const QString &function) override;

private:
    std::shared_ptr<ScriptEngine> m_engine;
};

} // namespace korvale

#pragma once

#include "indicators/IndicatorFunctions.h"

#include <QString>
#include <QVariant>
#include <initializer_list>

namespace korvale {

class DSCollection;
class PriceSeries;

// The current view's price series of the key ("?" is the main series). A view without it is
// the runtime's "Object variable or With block variable not set" (korvale::Error 91).
const PriceSeries &SourcePrices(const QString &source);
// The current view's data series whose Formula is exactly the text; nullptr when none.
SeriesPtr SourceSeries(const QString &formula);

// The first series of the collection with exactly that Formula, or exactly that Name.
SeriesPtr FindSeriesByFormula(const DSCollection &collection, const QString &formula);
SeriesPtr FindSeriesByName(const DSCollection &collection, const QString &name);

// A result's formula: code "(" source then "," and each argument ")", no blanks; whole
// numbers in plain decimal, flags "True"/"False", Singles in their shortest text.
QString FormulaText(const QString &code, const QString &source,
                    std::initializer_list<QVariant> arguments);

// A series name unique in the current view: label, then "(" + the source's Name + ")" unless
// there is no source, it is the current price series, or its Name begins with "?"; numbered
// by NewUniqueName when taken.
QString MakeSeriesCaption(const QString &label, const QObject *source);

} // namespace korvale

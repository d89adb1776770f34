#include "indicators/CalculatorSupport.h"

#include "core/Global.h"
#include "core/Globals.h"
#include "market/DSCollection.h"
#include "market/PSCollection.h"
#include "market/View.h"
#include "platform/Error.h"
#include "platform/VB.h"

namespace korvale {

namespace {
const View &currentView()
{
    const View *view = CurrentViewOrNull();
    if (!view)
        throw Error(ErrorNumber::ObjectVariableNotSet);
    return *view;
}
} // namespace

const PriceSeries &SourcePrices(const QString &source)
{
    const auto series = currentView().PSCollection->Item(source);
    if (!series)
        throw Error(ErrorNumber::ObjectVariableNotSet);
    return *series;
}

SeriesPtr SourceSeries(const QString &formula)
{
    return FindSeriesByFormula(*currentView().DSCollection, formula);
}

SeriesPtr FindSeriesByFormula(const DSCollection &collection, const QString &formula)
{
    return collection.FindByFormula(formula);
}

SeriesPtr FindSeriesByName(const DSCollection &collection, const QString &name)
{
    return collection.ItemNamed(name);
}

QString FormulaText(const QString &code, const QString &source,
                    std::initializer_list<QVariant> arguments)
{
    QString text = code + QLatin1Char('(') + source;
    for (const QVariant &argument : arguments) {
        text += QLatin1Char(',');
        switch (argument.typeId()) {
        case QMetaType::Bool:
            text += argument.toBool() ? QStringLiteral("True") : QStringLiteral("False");
            break;
        case QMetaType::Float:
            text += vb::CStr(argument.toFloat());
            break;
        case QMetaType::Double:
            text += vb::CStr(argument.toDouble());
            break;
        default:
            text += argument.toString();
            break;
        }
    }
    return text + QLatin1Char(')');
}

QString MakeSeriesCaption(const QString &label, const QObject *source)
{
    QString suffix;
    const Globals *g = GlobalsOrNull();
    const bool currentPrices = g && source && source == g->CurrentPriceSeries.get();
    if (source && !currentPrices) {
        const QString name = source->property("Name").toString();
        if (!name.startsWith(QLatin1Char('?')))
            suffix = QLatin1Char('(') + name + QLatin1Char(')');
    }
    const View *view = CurrentViewOrNull();
    if (!view)
        return label + suffix;
    return NewUniqueName(view->DSCollection->Names(), label + suffix);
}

} // namespace korvale

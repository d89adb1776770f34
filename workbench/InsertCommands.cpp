// Insert Indicator and the Insert menu's single-series commands and enabling rule.
#include "workbench/InsertCommands.h"

#include "chart/ChartData.h"
#include "core/Globals.h"
#include "core/PropertyItem.h"
#include "indicators/CalculatorSupport.h"
#include "indicators/DSFunctions.h"
#include "indicators/IndicatorTable.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/MarketHost.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/VB.h"

#include <tuple>

namespace korvale {

namespace {

// Raises for an unknown code and also for a row without a calculator, so a caller may run the
// returned row's calculator without testing it.
const IndicatorDescriptor &indicatorRow(const QString &code)
{
    const IndicatorDescriptor *row = FindIndicator(code);
    if (!row || !row->calculator)
        throw Error(ErrorNumber::InvalidProcedureCall);
    return *row;
}

// The arguments the code's formulas carry, in their order.
std::vector<const IndicatorArgument *> passedArguments(const IndicatorDescriptor &row)
{
    std::vector<const IndicatorArgument *> passed;
    for (const IndicatorArgument &argument : ArgumentsRow(row).arguments)
        if (argument.conversion != Conversion::NotPassed)
            passed.push_back(&argument);
    return passed;
}

// Runs the code's calculator with the source and the entry's current values; an argument
// that names a series of the view passes that series' formula.
std::shared_ptr<DataSeries> calculate(const IndicatorDescriptor &row, const DSFunction &entry,
                                      const QString &source)
{
    // The list starts with an empty element, so the real values begin at index 1. With sourceFirst
    // and two passed arguments a and b it becomes {"", source, a, b}; without sourceFirst it is
    // {"", a, b}. The order is that of the argument table and must not change, because the
    // calculator receives the values by position alone.
    QStringList elements{QString()};
    if (row.sourceFirst)
        elements << source;
    for (const IndicatorArgument *argument : passedArguments(row)) {
        const QString name = QString::fromLatin1(argument->name);
        QString value = vb::CStr(entry.PropertyValue(name));
        // A yes/no argument never set shows as No in the property dialog, and is taken so.
        if (argument->type == PropertyType::YesNo && value.isEmpty())
            value = vb::CStr(false);
        if (argument->choices != ArgumentChoices::ViewSeries) {
            elements << value;
            continue;
        }
        // The argument holds the name of a series, while the calculator needs its formula. A name
        // that the view doesn't hold raises here instead of reaching the calculator as text.
        const auto named = FindSeriesByName(*CurrentViewOrRaise().DSCollection, value);
        if (!named)
            throw Error(ErrorNumber::ObjectVariableNotSet);
        elements << named->Formula;
    }
    return row.calculator(elements, FormulaConversions(row));
}

// The passed arguments of the entry that hold no value, in their order.
std::vector<const IndicatorArgument *> emptyArguments(const DSFunction &entry)
{
    // A code without an indicator row yields an empty list, so confirmArguments finds nothing to
    // ask for and shows such an entry just when prompt is set.
    std::vector<const IndicatorArgument *> empty;
    const IndicatorDescriptor *row = FindIndicator(entry.Name());
    if (!row)
        return empty;
    for (const IndicatorArgument *argument : passedArguments(*row)) {
        const QVariant value = entry.PropertyValue(QString::fromLatin1(argument->name));
        if (value.isNull() || value.toString().isEmpty())
            empty.push_back(argument);
    }
    return empty;
}

// The first argument left empty that the calculator reads as a number: nothing converts it.
const IndicatorArgument *missingNumber(const DSFunction &entry)
{
    // Empty arguments of other conversions are passed over, so the dialog can be confirmed with
    // them blank; calculate turns an empty yes/no value into False.
    for (const IndicatorArgument *argument : emptyArguments(entry))
        if (argument->conversion == Conversion::Integer ||
            argument->conversion == Conversion::Long || argument->conversion == Conversion::Single)
            return argument;
    return nullptr;
}

// The pane a price series or a data series is shown on.
std::pair<QString, int> ownPane(const QObject &series)
{
    // Whatever is not a DataSeries is taken to be on the price pane, number 0.
    if (const auto *data = qobject_cast<const DataSeries *>(&series))
        return {data->ChartName(), data->ChartIndex()};
    return {ChartNames::Price, 0};
}

} // namespace

View &CurrentViewOrRaise()
{
    View *view = CurrentViewOrNull();
    if (!view)
        throw Error(ErrorNumber::ObjectVariableNotSet);
    return *view;
}

DSFunction &CatalogueEntry(const QString &code)
{
    const auto &catalogue = G().DSFunctions;
    if (!catalogue)
        throw Error(ErrorNumber::ObjectVariableNotSet);
    return *catalogue->Item(code);
}

bool SignalSeriesSelected()
{
    const View *view = CurrentViewOrNull();
    if (!view)
        return false;
    for (const auto &entry : *view->DSCollection)
        if (entry.value->Selected() && entry.value->Formula.startsWith(QLatin1Char('@')))
            return true;
    return false;
}

InsertMenuEnabling InsertMenuOpening(int chartView, bool signalSelected, bool crosshairsOn)
{
    // The strategy page is tested first and so wins over a selected signal series. The signal case
    // returns early: with chartView 0, signalSelected true and crosshairsOn false, Indicator is
    // false, the other three items stay empty and SwitchDrawingOn stays false. The other two cases
    // fall through to the line that sets SwitchDrawingOn.
    InsertMenuEnabling enabling;
    if (chartView == 1) {
        enabling.Indicator = enabling.Trendline = enabling.Note = enabling.Chart = false;
    } else if (signalSelected) {
        enabling.Indicator = false;
        return enabling;
    } else {
        enabling.Indicator = enabling.Note = enabling.Chart = true;
        enabling.Trendline = !crosshairsOn;
    }
    enabling.SwitchDrawingOn = true;
    return enabling;
}

std::shared_ptr<DataSeries> InsertCommands::InsertIndicator(DSFunction &entry,
                                                            const QString &chartName,
                                                            int chartIndex, bool prompt)
{
    // The public entry point wraps insertIndicator so that a raised Error ends here as a message.
    // Callers learn of a failure from the null result alone and need not show a second message.
    std::shared_ptr<DataSeries> series;
    try {
        series = insertIndicator(entry, chartName, chartIndex, prompt);
    } catch (const Error &error) {
        MsgBoxShow(error.Description);
    }
    // Whoever suspended drawing for the insert gets it back when nothing was inserted.
    if (!series)
        m_host.SetRedrawOn(true);
    return series;
}

bool InsertCommands::confirmArguments(DSFunction &entry, bool prompt)
{
    // On a fresh database the entry has no values yet: they are asked for rather than
    // failing to convert.
    if (!prompt && emptyArguments(entry).empty())
        return true;
    // Okay with a number left empty names it and asks again, rather than failing to convert.
    QString focusArgument;
    // The first pass has an empty focus name, which puts the focus in the first row. If a number
    // is still missing after Okay, the loop shows the dialog again with the focus on that
    // argument, so it ends when the numbers are filled in or the person cancels. Values typed
    // before a cancel are not restored here.
    while (m_host.PromptArguments(entry, focusArgument)) {
        const IndicatorArgument *missing = missingNumber(entry);
        if (!missing)
            return true;
        focusArgument = QString::fromLatin1(missing->name);
        MsgBoxShow(QStringLiteral("Please enter a value for %1.").arg(focusArgument),
                   MsgBox::Exclamation);
    }
    return false;
}

std::shared_ptr<DataSeries> InsertCommands::insertIndicator(DSFunction &entry,
                                                            const QString &chartName,
                                                            int chartIndex, bool prompt)
{
    if (!confirmArguments(entry, prompt))
        return nullptr;

    View &view = CurrentViewOrRaise();
    const QString code = entry.Name();
    std::shared_ptr<DataSeries> series;
    if (code == QLatin1String("Scripted")) {
        // The command is typed in a box of many lines: a line break or blank that ends it
        // is not part of the formula.
        series = view.DSCollection->GetScriptedDataSeries(
            entry.PropertyValue(QStringLiteral("CommandString")).toString().trimmed());
    } else if (code == QLatin1String("Bollinger Bands")) {
        // This command asks for its arguments and places its two bands itself, so there is no
        // single series to hand back. The null result makes InsertIndicator switch drawing on
        // again.
        BollingerBands();
        return nullptr;
    } else if (const IndicatorDescriptor *row = FindIndicator(code); row && row->fromPrices) {
        series = computePriceIndicator(entry);
    } else {
        // A code without an indicator row also comes here, and indicatorRow then raises for it.
        series = computeDataIndicator(entry);
    }
    if (!series)
        return nullptr;

    // Two series of a view are the same when their formulas are equal. The test must come before
    // Add, or the new series would find itself. The branch also clears what the calculation left
    // in the view, such as representative prices added as its source.
    if (const auto existing = view.DSCollection->FindByFormula(series->Formula)) {
        MsgBoxShow(QStringLiteral("That indicator already exists.  See data series named ") +
                   existing->Name() + QLatin1Char('.'));
        m_host.SetRedrawOn(true);
        view.DSCollection->RemoveUnkeptSeries();
        m_host.SetCurrentSeries(nullptr);
        m_host.ResetSelections();
        return nullptr;
    }

    // The pane is chosen before the series joins the view: the series' own default pane
    // would otherwise count as in use.
    QString paneName = chartName;
    // The number stays 0 for the price and volume panes, whatever chartIndex was passed. A named
    // indicator pane must already exist, while an empty name asks the host for a free one. Another
    // name raises before the view is changed by Add.
    int paneIndex = 0;
    if (chartName.isEmpty()) {
        paneName = ChartNames::Indicator;
        paneIndex = m_host.EmptyIndicatorChart();
    } else if (chartName == ChartNames::Indicator) {
        if (!m_host.IndicatorChartExists(chartIndex))
            throw Error(ErrorNumber::SubscriptOutOfRange);
        paneIndex = chartIndex;
    } else if (chartName != ChartNames::Price && chartName != ChartNames::Volume) {
        throw Error(ErrorNumber::ObjectVariableNotSet);
    }
    series->SetViewId(view.RecId);
    view.DSCollection->Add(series);
    if (series->Name().isEmpty())
        series->SetName(series->Formula);
    // Clears the old selection before the new series is marked. If this came after SetSelected,
    // the new mark would be cleared along with the rest.
    m_host.ResetSelections();
    series->SetChartName(paneName);
    if (paneName == ChartNames::Indicator)
        series->SetChartIndex(paneIndex);
    // Must be set before RemoveUnkeptSeries runs below, which would otherwise take the new series
    // out with the temporary ones.
    series->Keep = true;
    series->SetSelected(true);
    series->SetDirty(true);

    m_host.SetRedrawOn(true);
    view.DSCollection->RemoveUnkeptSeries();
    // Comes after ResetSelections, which also clears the current series. From here on the new
    // series is the current one, so a command that inserts several from one source has to select
    // that source again before the next.
    m_host.SetCurrentSeries(series.get());
    m_host.ArrangeAndRefresh(paneName, paneIndex);
    view.SetDirty(true);

    try {
        m_host.AddSeriesNode(series);
    } catch (const Error &) {
        // The series stands without its node in the tree.
    }
    return series;
}

void InsertCommands::selectMainPrices()
{
    m_host.SetCurrentSeries(CurrentPriceSeriesOrNull());
}

bool InsertCommands::priceSeriesSelected() const
{
    return qobject_cast<PriceSeries *>(m_host.CurrentSeries()) != nullptr;
}

std::shared_ptr<DataSeries> InsertCommands::computePriceIndicator(DSFunction &entry)
{
    // A selected price series is used as it is; a data series or no selection is replaced by the
    // view's main prices. This changes the window's selection and not just a local choice.
    QObject *selected = m_host.CurrentSeries();
    if (!selected || qobject_cast<DataSeries *>(selected))
        selectMainPrices();
    const auto *prices = qobject_cast<PriceSeries *>(m_host.CurrentSeries());
    if (!prices)
        throw Error(ErrorNumber::ObjectVariableNotSet);
    // The source is the Key of the price series, not a formula as for data indicators.
    return calculate(indicatorRow(entry.Name()), entry, prices->Key);
}

std::shared_ptr<DataSeries> InsertCommands::computeDataIndicator(DSFunction &entry)
{
    const IndicatorDescriptor &row = indicatorRow(entry.Name());
    // This code gets an empty source and takes its input from the entry's arguments, so it is
    // handled before the test for a selection and works without one.
    if (entry.Name() == QLatin1String("MOPR"))
        return calculate(row, entry, QString());

    QObject *selected = m_host.CurrentSeries();
    if (!selected) {
        MsgBoxShow(
            QStringLiteral("No data series is selected.  Select a data series and try again."));
        return nullptr;
    }
    // Held by reference, because representative prices may be added to the view's own collection
    // below.
    DSCollection &held = *CurrentViewOrRaise().DSCollection;
    QString source;
    if (const auto *prices = qobject_cast<PriceSeries *>(selected)) {
        // The representative prices stand in the view for the calculation only.
        const auto repPrices = prices->GetRepPrices(m_host.RepPrice());
        if (!repPrices)
            throw Error(ErrorNumber::ObjectVariableNotSet);
        // Prices already in the view are not added a second time; their formula serves as the
        // source either way.
        if (!held.SeriesExists(repPrices->Formula))
            held.Add(repPrices);
        source = repPrices->Formula;
    } else if (const auto *data = qobject_cast<DataSeries *>(selected)) {
        // A series without a formula is named to the calculator by its key instead.
        source = data->Formula.isEmpty() ? data->Key() : data->Formula;
    } else {
        throw Error(ErrorNumber::NoSuchMember);
    }
    return calculate(row, entry, source);
}

// The result tells whether the code belongs to this method, not whether a series was inserted. It
// is true after a refusal, a cancel or an error already shown, so the caller must not try another
// handler then. Unknown codes, codes without a menu item and group commands give false.
bool InsertCommands::InsertSingleSeries(const QString &code)
{
    const IndicatorDescriptor *row = FindIndicator(code);
    if (!row || !row->menu || row->menu->group)
        return false;
    const IndicatorMenuItem &command = *row->menu;

    // Taken before the switch may select the main prices, so it keeps the selection the person had
    // when the command started.
    QObject *selected = m_host.CurrentSeries();
    const bool isPrices = priceSeriesSelected();
    // PriceSeries replaces a selected data series with the main prices, whereas PriceOnly refuses
    // it with a message. AnySeries accepts what is selected and falls back to the prices when
    // nothing is. Required and NamedSeries differ just in their message.
    switch (command.selection) {
    case MenuSelection::PriceSeries:
        if (!isPrices)
            selectMainPrices();
        break;
    case MenuSelection::PriceOnly:
        if (!selected) {
            selectMainPrices();
        } else if (!isPrices) {
            MsgBoxShow(QStringLiteral("Please selecr a price series."));
            return true;
        }
        break;
    case MenuSelection::AnySeries:
        if (!selected)
            selectMainPrices();
        break;
    case MenuSelection::Required:
    case MenuSelection::NamedSeries:
        if (!selected) {
            MsgBoxShow(command.selection == MenuSelection::Required
                           ? QStringLiteral("There is no data series is selected.")
                           : QStringLiteral("There is no data series selected."));
            return true;
        }
        break;
    case MenuSelection::NotLooked:
        break;
    }

    // If neither pane rule below applies, the name stays empty and insertIndicator picks a free
    // indicator pane.
    QString paneName;
    int paneIndex = 0;
    if (command.pane == MenuPane::SelectionOwn) {
        std::tie(paneName, paneIndex) = ownPane(*selected);
    } else if (command.pane == MenuPane::ByPriceKind) {
        // Nothing selected and a selected price series both fail this cast and lead to the price
        // pane. The volume series leads to the volume pane, and another data series to the pane it
        // is on.
        const auto *data = qobject_cast<DataSeries *>(selected);
        if (!data)
            paneName = ChartNames::Price;
        else if (data->Formula == DSCollection::VolumeFormula())
            paneName = ChartNames::Volume;
        else
            std::tie(paneName, paneIndex) = ownPane(*selected);
    }

    DSFunction *entry = nullptr;
    // The lookup happens outside InsertIndicator, which would have shown the error itself, so it
    // needs its own handler.
    try {
        entry = &CatalogueEntry(code);
    } catch (const Error &error) {
        MsgBoxShow(error.Description);
        return true;
    }
    const auto series = InsertIndicator(*entry, paneName, paneIndex, m_host.SettingsPrompt());
    // A scripted series is finished once inserted: it gets no menu colour, second redraw or new
    // node text.
    if (!series || code == QLatin1String("Scripted"))
        return true;
    if (command.color)
        colour(*series, *command.color);
    // InsertIndicator has drawn the pane before the colour was set, so it is drawn again to show
    // it.
    m_host.RefreshChart(series->ChartName(), series->ChartIndex(), false);
    m_host.SetSeriesNodeText(*series);
    return true;
}

} // namespace korvale

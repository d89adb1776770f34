// The Insert menu's commands that put a group of related series on one pane: Bollinger
// Bands, Directional Indicators, Donchian Channels, Keltner Bands, Linear Regression, MACD
// Oscillators and Stochastic Oscillators.
#include "workbench/InsertCommands.h"

#include "chart/ChartData.h"
#include "core/Globals.h"
#include "indicators/CalculatorSupport.h"
#include "indicators/DSFunction.h"
#include "indicators/FormulaArguments.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/MarketHost.h"
#include "market/PriceSeries.h"
#include "market/SeriesSources.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/VB.h"
#include "platform/VBConvert.h"

#include <QPointer>

namespace korvale {

namespace {

using namespace SeriesColors;

// The GraphStyle given to the MACD histogram and to the stochastic signal.
constexpr qint32 Histogram = 1;

// The typed readers such as IntegerArgument and LongArgument take text, so the stored value is
// turned into text first.
QString argumentText(const DSFunction &entry, const QString &name)
{
    return vb::CStr(entry.PropertyValue(name));
}

// Switches drawing on again when the command ends, whichever way it ends.
class DrawingBackOn
{
public:
    explicit DrawingBackOn(InsertHost &host) : m_host(host) { m_host.SetRedrawOn(false); }
    ~DrawingBackOn() { m_host.SetRedrawOn(true); }
    // Copying is forbidden because the copy's destructor would switch drawing on while the command
    // is still running.
    DrawingBackOn(const DrawingBackOn &) = delete;
    DrawingBackOn &operator=(const DrawingBackOn &) = delete;

private:
    InsertHost &m_host;
};

} // namespace

void InsertCommands::colour(DataSeries &series, qint32 color)
{
    series.SetColor(color);
    if (m_host.CurrentSeries() == &series)
        m_host.SetCurrentSeries(&series);
}

void InsertCommands::placeMember(const std::shared_ptr<DataSeries> &series,
                                 const QString &chartName, int chartIndex)
{
    // The pane is set before Add so that the series joins the view already in its place. Keep,
    // colour, name and the dirty mark are left to the caller, and nothing is redrawn here.
    series->SetChartName(chartName);
    series->SetChartIndex(chartIndex);
    // A member whose formula the view holds already stays out, and so does its node.
    if (CurrentViewOrRaise().DSCollection->Add(series))
        m_host.AddSeriesNode(series);
}

std::shared_ptr<DataSeries> InsertCommands::compileBand(const QString &formula,
                                                        const QString &label)
{
    const auto &compiler = G().DSCompiler;
    if (!compiler)
        throw Error(ErrorNumber::ObjectVariableNotSet);
    auto band = compiler->Compile(formula);
    if (!band)
        throw Error(ErrorNumber::ObjectVariableNotSet);
    band->SetChartName(ChartNames::Price);
    // The caption is built from the current series, so the main prices are selected first when
    // there is none. That selection remains after the call, and the second band uses it too.
    if (!m_host.CurrentSeries())
        selectMainPrices();
    band->SetName(MakeSeriesCaption(label, m_host.CurrentSeries()));
    // Set before the band joins the view, so that a later RemoveUnkeptSeries leaves it there.
    band->Keep = true;
    View &view = CurrentViewOrRaise();
    if (!view.DSCollection->SeriesExists(band->Formula))
        view.DSCollection->Add(band);
    m_host.AddSeriesNode(band);
    return band;
}

void InsertCommands::BollingerBands()
{
    try {
        DSFunction &entry = CatalogueEntry(QStringLiteral("Bollinger Bands"));
        // The arguments are read below, after this call, because the dialog may change them.
        // Cancelling returns before a band is compiled.
        if (!confirmArguments(entry, m_host.SettingsPrompt()))
            return;
        const qint16 periods = IntegerArgument(argumentText(entry, QStringLiteral("Periods")));
        const qint16 type = IntegerArgument(argumentText(entry, QStringLiteral("OffsetType")));
        const qint16 amount = IntegerArgument(argumentText(entry, QStringLiteral("OffsetAmount")));
        // The blanks after the second and third comma are part of the text compiled.
        const auto formula = [&](int offset) {
            // With 20, 1 and 2 as the three values, the upper band compiles "SMA(?.1,20, 1, 2)"
            // and the lower one "SMA(?.1,20, 1, -2)".
            return QStringLiteral("SMA(?.1,%1, %2, %3)").arg(periods).arg(type).arg(offset);
        };
        compileBand(formula(amount), QStringLiteral("Upper Band"));
        // The 16-bit amount is widened to int before the sign changes, so even -32768 can be
        // negated.
        compileBand(formula(-amount), QStringLiteral("Lower Band"));
        m_host.RefreshChart(ChartNames::Price, 0, true);
        CurrentViewOrRaise().SetDirty(true);
    } catch (const Error &error) {
        MsgBoxShow(error.Description);
    }
}

void InsertCommands::DirectionalIndicators()
{
    DSFunction &entry = CatalogueEntry(QStringLiteral("ADX"));
    if (!confirmArguments(entry, m_host.SettingsPrompt()))
        return;
    // Asked once, before a member is placed. As soon as one is on the pane it no longer counts as
    // free, and a second call would give the next member another pane.
    const int index = m_host.EmptyIndicatorChart();
    // Falls back to the main prices when something else or nothing is selected, without changing
    // the window's selection.
    const auto *prices = qobject_cast<PriceSeries *>(m_host.CurrentSeries());
    if (!prices)
        prices = CurrentPriceSeriesOrNull();
    if (!prices)
        throw Error(ErrorNumber::ObjectVariableNotSet);
    const qint32 periods = LongArgument(argumentText(entry, QStringLiteral("Periods")));
    // The three calculators share one price key and one period. A calculator that gives no series
    // is skipped and the others are still placed; the pane is drawn once after the loop.
    for (const auto calculator : {CalcDIpos, CalcDIneg, CalcADX})
        if (const auto series = calculator(prices->Key, periods))
            placeMember(series, ChartNames::Indicator, index);
    m_host.RefreshChart(ChartNames::Indicator, index, true);
    CurrentViewOrRaise().SetDirty(true);
}

void InsertCommands::DonchianChannels()
{
    try {
        // InsertIndicator makes each new line the current series, so the source is remembered to
        // be selected again between lines. The QPointer turns null if the object is deleted
        // meanwhile, so no dangling pointer is handed back.
        const QPointer<QObject> remembered = m_host.CurrentSeries();
        DSFunction &entry = CatalogueEntry(QStringLiteral("RNG"));
        const auto answer = Dialogs().InputBox(QStringLiteral("Lookback periods"),
                                               QStringLiteral("Donchian Channels"),
                                               argumentText(entry, QStringLiteral("Periods")));
        // Cancel and an empty answer leave everything as it was.
        if (!answer || answer->trimmed().isEmpty())
            return;
        // Converted before the entry is touched: if the text can't be converted, the error leaves
        // the stored Periods unchanged.
        const qint16 periods = IntegerArgument(*answer);
        entry.SetProperty(QStringLiteral("Periods"), periods);
        const std::pair<qint16, qint32> lines[] = {{0, Blue}, {1, Blue}, {2, Red}};
        // The same catalogue entry is used three times with just Option changed, so the three
        // lines share their period. The entry keeps Option 2 after the last one.
        for (const auto &[option, color] : lines) {
            entry.SetProperty(QStringLiteral("Option"), option);
            const auto series = InsertIndicator(entry, ChartNames::Price, 0, false);
            // Insert Indicator has said why there is no line; the rest is not drawn.
            if (!series)
                return;
            colour(*series, color);
            m_host.RefreshTreeView();
            // After the last line there is nothing left to compute from the source, and
            // ResetSelections clears the selection anyway.
            if (option != 2)
                m_host.SetCurrentSeries(remembered);
        }
        m_host.ResetSelections();
    } catch (const Error &error) {
        MsgBoxShow(error.Description);
    }
}

void InsertCommands::KeltnerBands()
{
    // Both bands must be computed from the same selection, which the first insertion replaces with
    // its own band.
    const QPointer<QObject> remembered = m_host.CurrentSeries();
    DSFunction &entry = CatalogueEntry(QStringLiteral("KLB"));
    if (!confirmArguments(entry, m_host.SettingsPrompt()))
        return;
    InsertIndicator(entry, ChartNames::Price, 0, false);
    const float offset = SingleArgument(argumentText(entry, QStringLiteral("ATROffset")));
    m_host.SetCurrentSeries(remembered);
    // The second band is the first with the offset's sign turned: 2 gives -2. The entry keeps the
    // turned value, so the next run starts from -2 and then inserts 2, which yields the same pair
    // in the other order.
    entry.SetProperty(QStringLiteral("ATROffset"), -offset);
    InsertIndicator(entry, ChartNames::Price, 0, false);
    m_host.ResetSelections();
}

void InsertCommands::LinearRegression()
{
    if (!m_host.CurrentSeries())
        selectMainPrices();
    // Tested again because the view may have no main prices to select.
    if (!m_host.CurrentSeries()) {
        MsgBoxShow(QStringLiteral("There is no data series is selected."));
        return;
    }
    const QPointer<QObject> remembered = m_host.CurrentSeries();
    DSFunction &slopeEntry = CatalogueEntry(QStringLiteral("LREGm"));
    // The empty name puts the slope on a free indicator pane. The other two members take their
    // pane from the slope, so it has to be inserted first, and without it they are not tried.
    const auto slope = InsertIndicator(slopeEntry, QString(), 0, m_host.SettingsPrompt());
    if (slope) {
        // The values themselves, as the prompt left them: one never set is empty, which
        // reads as 0 and False.
        const QVariant periods = vb::CInt(slopeEntry.PropertyValue(QStringLiteral("Periods")));
        const QVariant normalize = vb::CBool(slopeEntry.PropertyValue(QStringLiteral("Normalize")));
        m_host.SetSeriesNodeText(*slope);
        const std::pair<const char *, qint32> members[] = {{"LREGr", Blue}, {"LREGe", Red}};
        for (const auto &[code, color] : members) {
            // Needed on every pass, since the series inserted before has become the current one
            // and would otherwise be the source of the next.
            m_host.SetCurrentSeries(remembered);
            DSFunction &entry = CatalogueEntry(QString::fromLatin1(code));
            entry.SetProperty(QStringLiteral("Periods"), periods);
            entry.SetProperty(QStringLiteral("Normalize"), normalize);
            if (const auto series =
                    InsertIndicator(entry, slope->ChartName(), slope->ChartIndex(), false)) {
                m_host.SetSeriesNodeText(*series);
                colour(*series, color);
            }
        }
        m_host.RefreshChart(slope->ChartName(), slope->ChartIndex(), true);
    }
    CurrentViewOrRaise().SetDirty(true);
}

void InsertCommands::MacdOscillators()
{
    if (!m_host.CurrentSeries())
        selectMainPrices();
    const QPointer<QObject> remembered = m_host.CurrentSeries();
    // Declared before the first insertion so that the early returns below, and an error raised by
    // a lookup, also leave drawing switched on.
    const DrawingBackOn drawing(m_host);

    DSFunction &histogramEntry = CatalogueEntry(QStringLiteral("MACDh"));
    const auto histogram = InsertIndicator(histogramEntry, QString(), 0, m_host.SettingsPrompt());
    if (!histogram)
        return;
    histogram->Keep = true;
    histogram->SetDirty(true);
    histogram->SetColor(Green);
    histogram->GraphStyle = Histogram;
    m_host.SetSeriesNodeText(*histogram);

    // The line must come from the series the histogram was computed from, not from the histogram,
    // which is now current.
    m_host.SetCurrentSeries(remembered);
    CurrentViewOrRaise().DSCollection->RemoveUnkeptSeries();
    DSFunction &lineEntry = CatalogueEntry(QStringLiteral("MACD"));
    // Copies the settings the prompt may just have changed, so that the line belongs to the
    // histogram shown.
    for (const char *name : {"Periods1", "Periods2", "Smoothing", "OutputPercent"})
        lineEntry.SetProperty(QString::fromLatin1(name),
                              histogramEntry.PropertyValue(QString::fromLatin1(name)));
    const auto line =
        InsertIndicator(lineEntry, histogram->ChartName(), histogram->ChartIndex(), false);
    // The histogram doesn't stay without its line. This happens, for example, when the view
    // already holds a line with the same formula: InsertIndicator refuses the duplicate, and the
    // new histogram goes again with its pane. The pane's number is read before the series is
    // deleted.
    if (!line) {
        const int pane = histogram->ChartIndex();
        m_host.DeleteDataSeries(*histogram);
        m_host.RemoveIndicatorChart(pane);
        return;
    }
    line->Keep = true;
    line->SetDirty(true);
    line->SetColor(Black);
    m_host.SetSeriesNodeText(*line);
    // Selected once more after SetColor, because the grid and the caption show a current series as
    // it was when it became current.
    m_host.SetCurrentSeries(line.get());
    line->BringFront();

    // The guard switches drawing on when it is destroyed, which is after the refresh below, so
    // drawing must already be on here.
    m_host.SetRedrawOn(true);
    m_host.RefreshChart(histogram->ChartName(), histogram->ChartIndex(), false);
    CurrentViewOrRaise().SetDirty(true);
}

void InsertCommands::StochasticOscillators()
{
    if (!priceSeriesSelected())
        selectMainPrices();
    DSFunction &entry = CatalogueEntry(QStringLiteral("STOC"));
    // %D is averaged over the Periods2 the entry held before the prompt.
    QString dPeriods = argumentText(entry, QStringLiteral("Periods2"));
    // If Periods2 was 3 and the person enters 5 in this prompt, %D still uses 3; if it was empty,
    // %D uses the 5.
    const auto k = InsertIndicator(entry, QString(), 0, m_host.SettingsPrompt());
    if (!k)
        return;
    k->Keep = true;
    k->SetDirty(true);
    k->SetColor(Black);
    k->SetOrigin(1);
    // The insertion made %K current. The captions below are built from the current series, so the
    // prices are selected again first.
    selectMainPrices();
    m_host.SetSeriesNodeText(*k);

    // An entry without values until the prompt filled them in takes the value given there.
    if (dPeriods.isEmpty())
        dPeriods = argumentText(entry, QStringLiteral("Periods2"));
    // Finishes an average and puts it on the pane of %K, whose Mean it takes over. The marks and
    // the name are set before placeMember, which adds the series and its node.
    const auto placeAverage = [&](const std::shared_ptr<DataSeries> &series, qint32 color,
                                  const QString &label) {
        series->Keep = true;
        series->SetDirty(true);
        series->SetColor(color);
        series->SetOrigin(1);
        series->Mean = k->Mean;
        series->SetName(MakeSeriesCaption(label, m_host.CurrentSeries()));
        placeMember(series, k->ChartName(), k->ChartIndex());
    };
    // If this average can't be computed, %Ds and the signal are left out as well, and %K stays
    // alone on its pane.
    const auto d = CalcSMA(k->Formula, LongArgument(dPeriods), 0, 0);
    if (d)
        placeAverage(d, Red, QStringLiteral("Stochastic %D"));
    // Each average is taken of the one before, which the view must hold by then.
    const auto ds =
        d ? CalcSMA(d->Formula, LongArgument(argumentText(entry, QStringLiteral("Periods3"))), 0, 0)
          : nullptr;
    if (ds)
        placeAverage(ds, Blue, QStringLiteral("Stochastic %Ds"));
    // The signal is %D less %Ds: without both there is none.
    if (const auto signal =
            d && ds ? CalcMOPR(d->Formula, ds->Formula, QStringLiteral("0")) : nullptr) {
        signal->GraphStyle = Histogram;
        signal->Keep = true;
        signal->SetDirty(true);
        signal->SetColor(Green);
        signal->SetOrigin(1);
        signal->SetName(
            MakeSeriesCaption(QStringLiteral("Stochastic Signal"), m_host.CurrentSeries()));
        try {
            placeMember(signal, k->ChartName(), k->ChartIndex());
            // Runs after placeMember, so the signal is moved once it has its pane and is in the
            // view.
            signal->SendBack();
        } catch (const Error &) {
            // The signal stays where it was put.
        }
    }
    // placeMember draws nothing, so this single refresh shows the added series together.
    m_host.RefreshChart(k->ChartName(), k->ChartIndex(), true);
}

} // namespace korvale

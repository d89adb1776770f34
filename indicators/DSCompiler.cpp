#include "indicators/DSCompiler.h"

#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "indicators/CalculatorSupport.h"
#include "indicators/DSFunctions.h"
#include "indicators/FormulaArguments.h"
#include "market/DSCollection.h"
#include "market/PSCollection.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "platform/Error.h"

namespace korvale {

namespace {

[[noreturn]] void raiseObjectNotSet()
{
    throw Error(ErrorNumber::ObjectVariableNotSet);
}

// The highest-numbered call that is still open; row 0 when none is.
int findOpenCallRow(const ParseTable &table)
{
    for (int row = int(table.size()) - 1; row >= 1; --row)
        if (!table[std::size_t(row)].Close)
            return row;
    return 0;
}

int callDepthOfRow(const ParseTable &table, int row)
{
    // A parent is always opened before its child, so the walk ends at row 0.
    int depth = 1;
    while (table[std::size_t(row)].Parent != 0) {
        row = table[std::size_t(row)].Parent;
        ++depth;
    }
    return depth;
}

int maxCallDepth(const ParseTable &table)
{
    int depth = 0;
    for (int row = 1; row < int(table.size()); ++row)
        depth = std::max(depth, callDepthOfRow(table, row));
    return depth;
}

// The call's arguments: the text between its first "(" and its closing ")".
QStringList callArguments(const QString &callText)
{
    const qsizetype open = callText.indexOf(QLatin1Char('('));
    return SplitFunctionArguments(callText.mid(open + 1, callText.size() - open - 2));
}

// The call's first argument: after its first "(" (from the start when there is none) up to
// the first "," after it, or to the end of the call text.
QString splitFirstArgument(const QString &callText)
{
    const qsizetype start = callText.indexOf(QLatin1Char('(')) + 1;
    const qsizetype comma = callText.indexOf(QLatin1Char(','), start);
    return comma < 0 ? callText.mid(start) : callText.mid(start, comma - start);
}

// The formula key of a call as its calculator writes it.
QString buildCallText(const QString &name, const QStringList &arguments)
{
    return name + QLatin1Char('(') + arguments.mid(1).join(QLatin1Char(',')) + QLatin1Char(')');
}

struct ResolvedSource
{
    bool found = false;
    std::shared_ptr<DataSeries> series; // null for a price series itself
};

ResolvedSource resolveSeriesArgument(const QString &text, const View &view)
{
    DSCollection &collection = *view.DSCollection;
    if (text.startsWith(QLatin1Char('='))) {
        // The view files its series by key without letter case; a missing one is not an
        // error here but a series the script has yet to make.
        for (const auto &entry : collection)
            if (entry.key.compare(text, Qt::CaseInsensitive) == 0)
                return {true, entry.value};
        auto scripted = collection.GetScriptedDataSeries(text);
        if (!scripted)
            return {};
        scripted->Keep = false;
        return {true, scripted};
    }
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString symbol = point < 0 ? text : text.left(point);
    if (symbol.isEmpty())
        return {};
    const PriceSeries *prices = symbol == QLatin1String("?")
                                    ? G().CurrentPriceSeries.get()
                                    : view.PSCollection->Item(symbol).get();
    if (!prices)
        return {};
    if (point < 0)
        return {true, nullptr};
    const QString rest = text.mid(point + 1);
    auto series = rest == QLatin1String("Volume") ? prices->GetVolumeSeries()
                                                  : prices->GetRepPrices(IntegerArgument(rest));
    return {series != nullptr, series};
}

// One call without nested calls: makes sure its source is in the view, then takes its series
// from the view or has it computed. nullopt ends the whole compile: an empty source (silently)
// or one the view can't supply (reported).
std::optional<std::shared_ptr<DataSeries>> compileInnermostCall(const QString &callText,
                                                                const QString &formula,
                                                                const View &view,
                                                                DSFunctions &functions)
{
    DSCollection &collection = *view.DSCollection;
    const QString trimmed = callText.trimmed();
    QStringList arguments;
    QString source;
    if (trimmed.startsWith(QLatin1Char('=')) || trimmed.startsWith(QLatin1Char('@'))) {
        source = trimmed;
        arguments = QStringList{QString(), trimmed};
    } else {
        arguments = callArguments(callText);
        source = splitFirstArgument(callText);
    }
    if (source.isEmpty())
        return std::nullopt;
    std::shared_ptr<DataSeries> result;
    if (!collection.SeriesExists(source)) {
        const ResolvedSource resolved = resolveSeriesArgument(source, view);
        if (!resolved.found) {
            MsgBoxShow(QStringLiteral("The base series in the formula ") + formula +
                       QStringLiteral(" appears to have been removed from the view's collection."));
            return std::nullopt;
        }
        if (resolved.series) {
            resolved.series->SetName(resolved.series->Formula);
            result = resolved.series;
            collection.Add(resolved.series);
        }
    }
    const qsizetype open = callText.indexOf(QLatin1Char('('));
    // A scripted call's series is its source: its text is never run as a command.
    if (open < 0 || callText.startsWith(QLatin1Char('=')))
        return result;
    const QString name = callText.left(open);
    if (auto existing = FindSeriesByFormula(collection, buildCallText(name, arguments)))
        return existing;
    result = functions.GetSeries(name, arguments);
    if (result)
        result->Keep = false;
    return result;
}

} // namespace

std::optional<ParseTable> DSCompiler::Parse(const QString &formula)
{
    ParseTable table(1);
    if (!formula.contains(QLatin1Char('(')) && !formula.contains(QLatin1Char(')'))) {
        table.push_back({0, 1, int(formula.size()), formula});
        return table;
    }
    for (int i = 1; i <= int(formula.size()); ++i) {
        const QChar c = formula[i - 1];
        if (c == QLatin1Char('(')) {
            table.push_back({findOpenCallRow(table), i, std::nullopt, {}});
        } else if (c == QLatin1Char(')')) {
            const int row = findOpenCallRow(table);
            if (row == 0)
                return std::nullopt;
            FormulaCall &call = table[std::size_t(row)];
            call.Close = i;
            call.Parent = findOpenCallRow(table);
            const QString before = formula.left(call.Open - 1);
            const qsizetype start = std::max(before.lastIndexOf(QLatin1Char('(')),
                                             before.lastIndexOf(QLatin1Char(','))) +
                                    1;
            call.CallText = formula.mid(start, i - start);
        }
    }
    if (findOpenCallRow(table) != 0)
        return std::nullopt;
    return table;
}

QStringList DSCompiler::RootSymbols(const ParseTable &table)
{
    QStringList symbols{QString()};
    for (int row = 1; row < int(table.size()); ++row) {
        bool hasNested = false;
        for (int other = 1; other < int(table.size()); ++other)
            hasNested = hasNested || table[std::size_t(other)].Parent == row;
        if (!hasNested)
            symbols << GetFormulaSourceName(table[std::size_t(row)].CallText);
    }
    return symbols;
}

std::shared_ptr<DataSeries> DSCompiler::Compile(const QString &formula)
{
    const std::optional<ParseTable> table = Parse(formula);
    if (!table)
        return nullptr;
    const View *view = CurrentViewOrNull();
    DSFunctions *functions = G().DSFunctions.get();
    if (!view || !functions)
        raiseObjectNotSet();
    const int rows = int(table->size());
    const int deepest = maxCallDepth(*table);

    // The innermost calls: sources resolved in the view, results reused when present.
    std::vector<std::shared_ptr<DataSeries>> results;
    for (int row = 1; row < rows; ++row) {
        if (callDepthOfRow(*table, row) != deepest)
            continue;
        const auto result =
            compileInnermostCall((*table)[std::size_t(row)].CallText, formula, *view, *functions);
        if (!result)
            return nullptr;
        results.push_back(*result);
    }

    // The enclosing calls, level by level outwards; their series arguments name the series
    // that the deeper level has just produced or found.
    for (int depth = deepest - 1; depth >= 1; --depth) {
        results.clear();
        for (int row = 1; row < rows; ++row) {
            if (callDepthOfRow(*table, row) != depth)
                continue;
            const QString &callText = (*table)[std::size_t(row)].CallText;
            const QString name = callText.left(callText.indexOf(QLatin1Char('(')));
            results.push_back(functions->GetSeries(name, callArguments(callText)));
        }
    }

    std::shared_ptr<DataSeries> result = results.empty() ? nullptr : results.back();
    if (result && result->Name().isEmpty())
        result->SetName(result->Formula);
    return result;
}

} // namespace korvale

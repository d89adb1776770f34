#pragma once

#include "market/SeriesSources.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace korvale {

// One call of a formula: the row of the call that encloses it (0 for a top-level call), the
// 1-based positions of its "(" and of the matching ")", and its text from its name through
// its ")".
struct FormulaCall
{
    int Parent = 0;
    int Open = 0;
    std::optional<int> Close;
    QString CallText;
    int Depth = 0; // 1 for a top-level call, 0 for row 0
};

// The calls of one formula: row 0 stands for the formula itself, row i is the call opened by
// the formula's i-th "(". A formula without "(" has the single row 1 holding all of it.
using ParseTable = std::vector<FormulaCall>;

// Turns a formula of nested indicator calls such as EMA(SMA(?.1,20,0,0),10) into series of
// the current view. The innermost calls get their sources resolved in the view (added when
// missing) and reuse a series whose formula the view already holds; every other call is
// computed by the catalogue's GetSeries, which registers new results. Formulas compare by
// exact text. What a formula's text says is worked out once and kept for its next compile
// (a view compiles its formulas again on every symbol switch); nothing else is kept between
// calls, so a calculator that compiles its own inputs may do so while an outer Compile runs.
class DSCompiler final : public FormulaCompiler
{
public:
    // The series of the outermost call, or nullptr: for an empty first argument (silently),
    // a source the view can't supply (with a message), a formula whose parentheses don't
    // balance (silently), calls nested deeper than MaxNesting (with a message), or a formula
    // that is only a source the view already holds. Conversion and
    // missing-argument errors of the calls reach the caller.
    std::shared_ptr<DataSeries> Compile(const QString &formula) override;

    // Calls nested deeper than this are refused: no formula anyone writes comes near it, and
    // each level costs a series and a pass over the formula's text.
    static constexpr int MaxNesting = 100;
    enum class ParseFailure
    {
        Unbalanced, // a ")" without "(", or a "(" never closed
        TooDeep,    // calls nested deeper than MaxNesting
    };
    // The parse table of a formula, in time linear in its length; nullopt (and the reason in
    // `why` when given) when it has none.
    static std::optional<ParseTable> Parse(const QString &formula, ParseFailure *why = nullptr);
    // The source name (the price series key, "?" for the main series) of each call that has
    // no nested call, in row order; element 0 holds nothing.
    static QStringList RootSymbols(const ParseTable &table);
};

} // namespace korvale

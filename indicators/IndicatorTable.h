#pragma once

#include "indicators/IndicatorCalculator.h"

#include <QVariant>
#include <vector>

namespace korvale {

// The allowed values an argument offers in its set: yes and no, the options of one of the
// choices of IndicatorChoices.h, or the data series of the current view.
enum class ArgumentChoices
{
    None,
    YesNo,
    Smoothing,
    Offset,
    Operation,
    RepPrice,
    Range,
    ViewSeries
};

// One named argument of an indicator, in the order of its set and of its formulas.
struct IndicatorArgument
{
    const char *name;
    int type; // the PropertyType of its item in the set
    Conversion conversion;
    const char *help;
    ArgumentChoices choices = ArgumentChoices::None;
    // A value the set always shows instead of the catalogue entry's current one.
    QVariant fixed = {};
};

// One indicator code with everything the program knows of it: its catalogue entry, its
// calculator and its argument set.
struct IndicatorDescriptor
{
    const char *code;
    // The catalogue's description; nullptr for a code that is computed but not listed.
    const char *description;
    // Empty for a code without a calculator of its own (its command compiles others).
    IndicatorCalculator calculator;
    std::vector<IndicatorArgument> arguments;
    // Whether element 1 of a formula is the source text, ahead of the arguments; otherwise
    // element 1 is the first argument.
    bool sourceFirst = true;
    // A code whose argument set, and whose entry's current values, this code uses instead
    // of arguments of its own.
    const char *argumentsOf = nullptr;
};

// Every indicator code, in catalogue order.
const std::vector<IndicatorDescriptor> &IndicatorTable();
// The row of a code (compared exactly); nullptr when there is none.
const IndicatorDescriptor *FindIndicator(const QString &code);
// The row that holds the code's arguments: its own, or the one it uses (argumentsOf).
const IndicatorDescriptor &ArgumentsRow(const IndicatorDescriptor &row);
// The conversions of a formula's elements from element 1 on, for the code's calculator.
std::vector<Conversion> FormulaConversions(const IndicatorDescriptor &row);

} // namespace korvale

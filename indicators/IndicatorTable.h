#pragma once

#include "indicators/IndicatorCalculator.h"

#include <QVariant>
#include <optional>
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

// What a one-series command of the Insert > Indicator menu does with the selection before
// it inserts.
enum class MenuSelection
{
    PriceSeries, // none, or not a price series: the main price series
    PriceOnly,   // none: the main price series; a data series is refused
    AnySeries,   // none: the main price series
    Required,    // none is refused
    NamedSeries, // none is refused (the message without "is")
    NotLooked    // the selection is not looked at
};

// Which pane a one-series command of the menu asks for.
enum class MenuPane
{
    FirstFree,    // the first indicator pane with no series
    SelectionOwn, // the selected series' own pane
    ByPriceKind   // the price, the volume or the selected series' own pane
};

// A code's item in the Insert > Indicator menu. Write items with designated initialisers.
struct IndicatorMenuItem
{
    const char *caption;
    // The item's place in the menu, smallest first.
    int place;
    // The item's name after "mnuStdInsertIndicator"; the code when nullptr.
    const char *name = nullptr;
    // A group item runs a command of its own that inserts several series
    // (workbench/InsertCommandsGroups.cpp); any other item inserts the code's one series by
    // the rules below.
    bool group = false;
    MenuSelection selection = MenuSelection::PriceSeries;
    MenuPane pane = MenuPane::FirstFree;
    // The colour (&HBBGGRR) the new series is given; its own when none.
    std::optional<qint32> color = {};
    // A separator stands before the item.
    bool separatorBefore = false;
};

// One indicator code with everything the program knows of it: its catalogue entry, its
// calculator, its argument set and its menu item.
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
    // Computed from a price series; otherwise from a data series ("Scripted", "Bollinger
    // Bands" and "MOPR" from neither).
    bool fromPrices = false;
    std::optional<IndicatorMenuItem> menu = {};
};

// Every indicator code, in catalogue order.
const std::vector<IndicatorDescriptor> &IndicatorTable();
// The row of a code (compared exactly); nullptr when there is none.
const IndicatorDescriptor *FindIndicator(const QString &code);
// The row that holds the code's arguments: its own, or the one it uses (argumentsOf).
const IndicatorDescriptor &ArgumentsRow(const IndicatorDescriptor &row);
// The rows that have an Insert > Indicator menu item, in menu order.
std::vector<const IndicatorDescriptor *> IndicatorMenuRows();
// The name of the row's menu item after "mnuStdInsertIndicator".
QString IndicatorMenuName(const IndicatorDescriptor &row);
// The conversions of a formula's elements from element 1 on, for the code's calculator.
std::vector<Conversion> FormulaConversions(const IndicatorDescriptor &row);

} // namespace korvale

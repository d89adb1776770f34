#pragma once

#include <QtGlobal>

// The codes of the indicator arguments that take one of a fixed list of values, shared by
// the kernels that act on them, the calculators that pass them on and the argument sets that
// offer them. A code is what a formula carries and what a user's saved value holds; the
// underlying type of each enumeration is the type of the value its options store. Each list
// of options gives the prompts in the order the argument set offers them.
namespace korvale::choices {

template <typename Code> struct Option
{
    const char *prompt;
    Code code;
};

// The average that smooths an input (ATR, CMF, MACD, MACDh).
enum class Smoothing : qint32
{
    Simple = 1,
    Exponential = 2
};
inline constexpr Option<Smoothing> SmoothingOptions[] = {{"Simple", Smoothing::Simple},
                                                         {"Exponential", Smoothing::Exponential}};

// How far a band lies from its moving average: not at all, a percentage of the average, or
// a number of standard deviations of the window (SMA, Bollinger Bands).
enum class Offset : qint16
{
    None = 0,
    Percent = 1,
    StdDev = 2
};
inline constexpr Option<Offset> OffsetOptions[] = {
    {"None", Offset::None}, {"Percent", Offset::Percent}, {"StdDev", Offset::StdDev}};

// What the math operation does to its first series with the second (MOPR).
enum class Operation : qint32
{
    Subtract = 0,
    Add = 1,
    Divide = 2,
    Multiply = 3
};
inline constexpr Option<Operation> OperationOptions[] = {{"Subtract", Operation::Subtract},
                                                         {"Add", Operation::Add},
                                                         {"Divide", Operation::Divide},
                                                         {"Multiple", Operation::Multiply}};

// The price that represents a bar (PCF; the number after the point of a price source such
// as "?.0").
enum class RepPrice : qint32
{
    Close = 0,
    Open = 1,
    High = 2,
    Low = 3,
    Average = 4,
    Middle = 5
};
inline constexpr Option<RepPrice> RepPriceOptions[] = {
    {"Open", RepPrice::Open}, {"Close", RepPrice::Close},     {"High", RepPrice::High},
    {"Low", RepPrice::Low},   {"Average", RepPrice::Average}, {"Middle", RepPrice::Middle}};

// The line of a Donchian range: the highest high, the lowest low or their mean (RNG).
enum class Range : qint16
{
    HighestHigh = 0,
    LowestLow = 1,
    Average = 2
};
inline constexpr Option<Range> RangeOptions[] = {{"Highest high", Range::HighestHigh},
                                                 {"Lowest low", Range::LowestLow},
                                                 {"Average", Range::Average}};

} // namespace korvale::choices

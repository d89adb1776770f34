/*
 * Checks date, rounding, parsing, text and format conversions against tables of inputs with their
 * expected results. A table row goes through one function or through several that must agree, such
 * as a day number turned into a date and back. Failures come out in two ways: the parsing
 * functions give an empty optional, while the converting ones raise an error, which errorNumberOf
 * turns into a number that can be compared. The tests share no mutable state and can run in any
 * order. Where two functions treat the same text or half differently, each has its own table, so a
 * change to a shared rule can show up in several tests.
 */
#include "platform/VB.h"

#include "platform/Error.h"
#include "platform/VBConvert.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace vb = korvale::vb;

namespace {

// The time and date fields are chosen to expose mix-ups: minute 7 differs from month 1, the
// single-digit month, day, minute and second show whether a pattern pads, and hour 15 is written 3
// on a 12-hour clock.
const QDateTime Friday(QDate(2024, 1, 5), QTime(15, 7, 9));

// The error number a call raises, or 0 when it returns.
template <typename Call> long errorNumberOf(Call call)
{
    // Only korvale::Error is turned into a number. An exception of another type passes through and
    // fails the test under its own name instead of being taken for an expected error.
    try {
        call();
    } catch (const korvale::Error &error) {
        return error.Number;
    }
    // A call that wrongly succeeds gives 0, so a comparison with Overflow or TypeMismatch fails
    // instead of passing unnoticed.
    return 0;
}

} // namespace

// Each row is checked in both directions, so the two conversions can't drift apart while each
// still looks plausible. The whole part picks the day and the size of the fraction picks the time:
// -1.25 is day -1, 29 December 1899, plus a quarter of a day, hence 06:00.
TEST(VB, DayNumbersCountFromDayZeroWithTheTimeAsFraction)
{
    struct Case
    {
        QDate date;
        QTime time;
        double dayNumber;
    };
    // The fractions are quarters and halves, which a double holds exactly, so the results can be
    // compared with == and need no tolerance.
    const Case cases[] = {
        {QDate(1899, 12, 30), QTime(0, 0), 0},
        {QDate(1899, 12, 30), QTime(6, 0), 0.25},
        {QDate(1899, 12, 31), QTime(0, 0), 1},
        {QDate(1900, 1, 1), QTime(0, 0), 2},
        {QDate(2024, 1, 5), QTime(0, 0), 45296},
        {QDate(2024, 1, 5), QTime(12, 0), 45296.5},
        {QDate(2024, 1, 5), QTime(18, 0), 45296.75},
        // Before day 0 the fraction still counts the time forward from midnight.
        {QDate(1899, 12, 29), QTime(0, 0), -1},
        {QDate(1899, 12, 29), QTime(6, 0), -1.25},
        {QDate(1899, 12, 28), QTime(18, 0), -2.75},
        {QDate(100, 1, 1), QTime(0, 0), -657434},
        {QDate(9999, 12, 31), QTime(12, 0), 2958465.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dayNumber);
        const QDateTime dateTime(c.date, c.time);
        EXPECT_EQ(vb::DateTimeToDayNumber(dateTime), c.dayNumber);
        // The day is the whole part cut towards zero, not the floor: -1.25 gives -1, whereas its
        // floor, -2, would name the day before.
        EXPECT_EQ(vb::DateToDayNumber(c.date), std::trunc(c.dayNumber));
        EXPECT_EQ(vb::DayNumberToDateTime(c.dayNumber), dateTime);
        EXPECT_EQ(vb::DayNumberToDate(c.dayNumber), c.date);
        EXPECT_EQ(vb::SplitDayNumber(c.dayNumber), std::make_pair(c.date, c.time));
    }
    EXPECT_EQ(vb::ZeroDate(), QDate(1899, 12, 30));
}

// A time is rounded to the nearest second, and a fraction that rounds to a full day carries into
// the day number. For -1.9999999 the fraction is 86399.99 seconds, which rounds to 86400; the
// carry moves day -1 to day -2, 28 December 1899, because below zero it goes away from day 0.
TEST(VB, DayNumbersRoundToTheSecondAndStayInTheRuntimesRange)
{
    struct Case
    {
        double dayNumber;
        QDate date; // invalid: out of range
        QTime time;
    };
    const double second = 1.0 / 86400;
    // The range is that of whole days from -657434 to 2958465, with their times: -657434.5 is
    // still noon of the first day, and -657435 is out. NaN and the infinities count as out of
    // range too.
    const Case cases[] = {
        {45296 + 1.4 * second, QDate(2024, 1, 5), QTime(0, 0, 1)},
        {45296 + 1.6 * second, QDate(2024, 1, 5), QTime(0, 0, 2)},
        {45296.9999999, QDate(2024, 1, 6), QTime(0, 0)}, // rounds up to the next midnight
        {-1.9999999, QDate(1899, 12, 28), QTime(0, 0)},  // away from day 0 when negative
        {-0.25, QDate(1899, 12, 30), QTime(6, 0)},       // day 0 either side of zero
        {-657434.5, QDate(100, 1, 1), QTime(12, 0)},
        {-657435, QDate(), QTime()},
        {2958466, QDate(), QTime()},
        {std::numeric_limits<double>::quiet_NaN(), QDate(), QTime()},
        {std::numeric_limits<double>::infinity(), QDate(), QTime()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dayNumber);
        // Out of range gives an invalid date together with an invalid time. A default QDate or
        // QTime equals any other invalid one, so the same comparison serves both kinds of row.
        EXPECT_EQ(vb::SplitDayNumber(c.dayNumber), std::make_pair(c.date, c.time));
        EXPECT_EQ(vb::DayNumberToDateTime(c.dayNumber).isValid(), c.date.isValid());
    }
    EXPECT_EQ(vb::DayNumberToDate(45296.9999999), QDate(2024, 1, 5)); // the whole part only
    EXPECT_FALSE(vb::DayNumberToDate(2958466).isValid());
}

// Rounding with a table of powers of ten gives, bit for bit, what scaling by std::pow(10, digits)
// gave, for every number of digits and for values of every kind: halves and near-halves
// (above and below), negatives, tiny and huge values, signed zeros, infinities and NaN.
TEST(VB, RoundIsBitIdenticalToScalingByPow)
{
    // The reference result, kept here in full so that vb::Round is compared with an independent
    // calculation. Changing the order of its operations changes the last bits and so changes what
    // the test demands.
    const auto byPow = [](double value, int digits) {
        const double scale = std::pow(10.0, digits);
        const double scaled = value * scale;
        // From 2^52 upwards a double has no fraction bits, so the value is already whole at this
        // scale and scaling it back could only lose bits. The same exit returns NaN, the
        // infinities and values whose product overflows exactly as they came.
        if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0)
            return value;
        // Taking the floor keeps the fraction between 0 and 1 for negatives too. For -2.5 the
        // floor is -3 and the fraction 0.5; -3 is odd, so the result is -3 + 1 = -2, the even
        // neighbour.
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        const double rounded = fraction > 0.5               ? whole + 1
                               : fraction < 0.5             ? whole
                               : std::fmod(whole, 2.0) == 0 ? whole
                                                            : whole + 1;
        return rounded / scale;
    };
    // Values at the edges of the reference's branches. With 0 digits, 4503599627370495.5 is the
    // last half below the 2^52 limit and still goes to its even neighbour, 4503599627370496, while
    // the next entry is returned untouched.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  4503599627370496.0,
                                  4503599627370495.5,
                                  2147483647.5,
                                  -2147483648.5};
    // Halves at every scale and their neighbours, of both signs.
    for (int units = 0; units < 2000; ++units)
        for (int digits = 0; digits <= 12; ++digits) {
            // Units 2 with 2 digits gives 0.025, for instance. The division is rounded to a
            // double, so the adjacent doubles on either side are tested as well; they show whether
            // an almost-half is treated like a half.
            const double half = (units + 0.5) / std::pow(10.0, digits);
            for (const double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)})
                values.insert(values.end(), {v, -v});
        }
    // Values spread over many magnitudes.
    std::uint64_t seed = 88172645463325252ull;
    // A xorshift generator with a fixed, nonzero seed: each run tests the same values, so a
    // failure can be repeated. A seed of 0 would stay 0 for ever and test nothing but zeros.
    for (int i = 0; i < 20000; ++i) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        // Dropping 11 of the 64 bits leaves 53, as many as a double's significand holds, so the
        // quotient is exact and lies in [0, 1).
        const double mantissa = double(seed >> 11) / double(1ull << 53);
        // The remainder runs from 0 to 119, so the power of two runs from -60 to 59, reaching
        // values beyond 2^52 as well as tiny ones.
        const double v = std::ldexp(mantissa, int(seed % 120) - 60);
        values.insert(values.end(), {v, -v});
    }
    // Powers of ten above 10^22 are no longer exact in a double, so going on to 30 digits also
    // compares scales that are themselves rounded, where two ways of getting the power can differ
    // in the last bit.
    for (int digits = 0; digits <= 30; ++digits)
        for (const double v : values) {
            const double ours = vb::Round(v, digits);
            const double reference = byPow(v, digits);
            // The bytes are compared because == calls 0.0 and -0.0 equal and NaN unequal to
            // itself. ASSERT stops at the first difference; with about six million comparisons,
            // EXPECT could flood the output.
            ASSERT_EQ(std::memcmp(&ours, &reference, sizeof ours), 0)
                << v << " to " << digits << ": " << ours << " instead of " << reference;
        }
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Format rounds halves away from
// zero instead and has its own table, so the two must not share a rounding step.
TEST(VB, RoundCIntAndCLngRoundHalfToEven)
{
    struct Case
    {
        double value;
        int digits;
        double rounded;
    };
    const Case cases[] = {
        {2.5, 0, 2},
        {3.5, 0, 4},
        {-2.5, 0, -2},
        {-3.5, 0, -4},
        {0.5, 0, 0},
        {1.5, 0, 2},
        {2.49, 0, 2},
        {2.51, 0, 3},
        {-2.51, 0, -3},
        {0.125, 2, 0.12},
        {0.375, 2, 0.38},
        {-0.125, 2, -0.12},
        {123.456, 1, 123.5},
        {2.5, 1, 2.5},
        {1e20, 2, 1e20},
        // The binary value is scaled and the product rounded: 2.675 and 2.665 lie just below
        // their halves, but their products are exactly 267.5 and 266.5, which go to even;
        // 2.345 lies above its half (234.50000000000003); 1.005 stays below (100.49999999999999).
        {2.675, 2, 2.68},
        {2.665, 2, 2.66},
        {2.345, 2, 2.35},
        {1.005, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.digits);
        EXPECT_EQ(vb::Round(c.value, c.digits), c.rounded);
    }
    // A negative number of digits is an error; it doesn't round to tens or hundreds.
    EXPECT_EQ(errorNumberOf([] { vb::Round(1.5, -1); }),
              korvale::ErrorNumber::InvalidProcedureCall);

    // The range is checked after rounding, not before. Thus -32768.5 is accepted, since it rounds
    // to the even -32768, and 32767.4 drops to 32767, though both lie outside the 16-bit range as
    // they stand.
    const std::pair<double, qint16> integers[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {32767.4, 32767}, {32766.5, 32766}, {-32768.5, -32768},
    };
    for (const auto &[value, expected] : integers)
        EXPECT_EQ(vb::CInt(value), expected) << value;
    // The lowest 32-bit value is written as -2147483647 - 1 because 2147483648 doesn't fit an int,
    // and the minus sign is applied only after the literal has been given its type.
    const std::pair<double, qint32> longs[] = {
        {2.5, 2},
        {1000000.5, 1000000},
        {2147483647.4, 2147483647},
        {-2147483648.5, -2147483647 - 1},
    };
    for (const auto &[value, expected] : longs)
        EXPECT_EQ(vb::CLng(value), expected) << value;

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The half above the top of the range rounds up out of it: 32767 is odd, so 32767.5 goes to
    // 32768 and overflows. NaN has no integer value and raises the same error.
    for (double value : {32767.5, -32768.6, 40000.0, nan})
        EXPECT_EQ(errorNumberOf([=] { vb::CInt(value); }), korvale::ErrorNumber::Overflow) << value;
    // The same edge at 32 bits: 2147483647.5 goes to the even 2147483648, one too many.
    for (double value : {2147483647.5, -2147483649.0, 1e10, nan})
        EXPECT_EQ(errorNumberOf([=] { vb::CLng(value); }), korvale::ErrorNumber::Overflow) << value;
}

// Val never rejects a text: it skips blanks, even between digits, reads as far as the text makes a
// number and gives 0 if nothing does. An exponent without digits is dropped whole, so "1e+" is 1.
TEST(VB, ValReadsTheLeadingNumber)
{
    // Hexadecimal texts take their sign from their width. "&HFFFF" fits 16 bits and is read as a
    // signed 16-bit number, -1; a closing "&" makes it 65535; "&H10000" needs more than 16 bits
    // and is 65536. With all 32 bits set the result is -1 again. An octal number ends at the first
    // digit that isn't octal, so "&O19" is 1.
    const std::pair<const char *, double> cases[] = {
        {"1 2 3", 123},     {"\t-\n5", -5},
        {"  42  ", 42},     {"12abc", 12},
        {"abc", 0},         {"", 0},
        {".5", 0.5},        {"-3.7x", -3.7},
        {"+7", 7},          {"--5", 0},
        {"$5", 0},          {"1,234", 1},
        {"1.2.3", 1.2},     {"1e3", 1000},
        {"2E-2", 0.02},     {"1.5D2", 150},
        {"1e", 1},          {"1e+", 1},
        {"1e-400", 0},      {"&H1F", 31},
        {"&h1f", 31},       {"&H 1F", 31},
        {"&O17", 15},       {"&O19", 1},
        {"&H", 0},          {"&X1", 0},
        {"&HFFFF", -1},     {"&H8000", -32768},
        {"&HFFFF&", 65535}, {"&H10000", 65536},
        {"&HFFFFFFFF", -1}, {"&H7FFFFFFF", 2147483647},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(vb::Val(QString::fromUtf8(text)), expected) << text;
    // Size is the one thing Val complains about here: a hexadecimal number of more than 32 bits
    // and a decimal one beyond the Double range. Too small a number is no error, as "1e-400" in
    // the table above shows.
    for (const char *text : {"&H100000000", "1e400"})
        EXPECT_EQ(errorNumberOf([=] { vb::Val(QString::fromUtf8(text)); }),
                  korvale::ErrorNumber::Overflow)
            << text;
}

// Exponents near the limits of a 64-bit count: too large a number is the runtime's Overflow
// (ParseNumber: no number), too small a number is 0, whatever the sum of the exponents.
TEST(VB, NumbersWithExponentsAtTheLimitsSaturate)
{
    const double overflow = std::numeric_limits<double>::infinity(); // stands for Overflow
    // The position of the decimal point adds to the written exponent, and that sum must not wrap.
    // In "123456789e9223372036854775807" the leading digit adds 8 to the largest 64-bit value; in
    // "0.01e-9223372036854775808" the point takes 2 from the smallest. A wrapped sum would turn a
    // huge number into 0 or the reverse. Zero digits win over any exponent. 1e-324 is under half
    // the smallest double and becomes 0, while 4.9e-324 rounds to that smallest double.
    const std::pair<const char *, double> cases[] = {
        {"1e9223372036854775807", overflow},
        {"-1e9223372036854775807", overflow},
        {"1e9223372036854775808", overflow},
        {"1e99999999999999999999", overflow},
        {"123456789e9223372036854775807", overflow},
        {"0.0000001e9223372036854775807", overflow},
        {"1.8e308", overflow},
        {"0.01e-9223372036854775808", 0},
        {"1e-9223372036854775808", 0},
        {"123e-9223372036854775807", 0},
        {"1e-99999999999999999999", 0},
        {"0e9223372036854775807", 0},
        {"0.000e99999999999999999999", 0},
        {"1e-324", 0},
        {"4.9e-324", 4.9e-324},
        {"1e308", 1e308},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text);
        const QString number = QString::fromUtf8(text);
        // Infinity equals itself, so the marker can be tested with ==. No row expects a real
        // infinity, since no text here may produce one.
        if (expected == overflow) {
            EXPECT_EQ(errorNumberOf([&] { vb::Val(number); }), korvale::ErrorNumber::Overflow);
            EXPECT_EQ(vb::ParseNumber(number), std::nullopt);
        } else {
            EXPECT_EQ(vb::Val(number), expected);
            EXPECT_EQ(vb::ParseNumber(number), expected);
        }
    }
}

// Unlike Val, ParseNumber takes the whole text or nothing: "12abc" is 12 to Val and no number
// here. Blanks are allowed only at the ends, and a comma only between digits before the decimal
// point. The "D" exponent, the "&H" prefix and the words "inf" and "nan" are refused.
TEST(VB, ParseNumberReadsWholeEnUsNumbers)
{
    const std::pair<const char *, std::optional<double>> cases[] = {
        {"1,234.50", 1234.5},
        {" -1,234.50 ", -1234.5},
        {"1,234,567", 1234567},
        {"1,23", 123}, // separators are not checked for groups of three
        {"+5", 5},
        {"0", 0},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"-1.5E-3", -0.0015},
        {"1e-400", 0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"$5", std::nullopt},
        {"1,,234", std::nullopt},
        {",123", std::nullopt},
        {"123,", std::nullopt},
        {"1.234,5", std::nullopt},
        {"1 234", std::nullopt},
        {"1e", std::nullopt},
        {"12abc", std::nullopt},
        {"abc", std::nullopt},
        {"--5", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"&H1F", std::nullopt},
        {"1D3", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e400", std::nullopt},
    };
    // An expected nullopt matches only an empty result, so a refused text can't pass as 0.
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(vb::ParseNumber(QString::fromUtf8(text)), expected) << text;
}

// The words are matched whole and without regard to case; otherwise a number decides, with
// anything but 0 being true. An empty text has no answer here, whereas an Empty variant converts
// to False.
TEST(VB, ParseBooleanReadsTrueFalseAndNumbers)
{
    const std::pair<const char *, std::optional<bool>> cases[] = {
        {"True", true}, {"false", false},      {"TRUE", true},        {" True ", true},
        {"1", true},    {"-1", true},          {"2.5", true},         {"0", false},
        {"0.0", false}, {"yes", std::nullopt}, {"Tru", std::nullopt}, {"", std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(vb::ParseBoolean(QString::fromUtf8(text)), expected) << text;
}

// A date of digits is read month first, or year first when it opens with a four-digit year, and
// its two separators must be the same. Two-digit years split between 29 and 30: "1/5/29" is 2029
// and "1/5/30" is 1930. With AM or PM the hour must fit a 12-hour clock, so "13:00 PM" is refused,
// though "15:07:09" alone is read.
TEST(VB, ParseDateReadsEnUsAndIsoDatesWithOptionalTimes)
{
    const QDate jan5(2024, 1, 5);
    const std::pair<const char *, std::optional<QDateTime>> cases[] = {
        {"1/5/2024", QDateTime(jan5, QTime(0, 0))},
        {"01/05/2024", QDateTime(jan5, QTime(0, 0))},
        {"  1/5/2024  ", QDateTime(jan5, QTime(0, 0))},
        {"1-5-2024", QDateTime(jan5, QTime(0, 0))},
        {"1/5/24", QDateTime(jan5, QTime(0, 0))},
        {"1/5/29", QDateTime(QDate(2029, 1, 5), QTime(0, 0))},
        {"1/5/30", QDateTime(QDate(1930, 1, 5), QTime(0, 0))},
        {"1/5/99", QDateTime(QDate(1999, 1, 5), QTime(0, 0))},
        {"1/5/00", QDateTime(QDate(2000, 1, 5), QTime(0, 0))},
        {"2/29/2024", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"2024-01-05", QDateTime(jan5, QTime(0, 0))},
        {"2024-1-5", QDateTime(jan5, QTime(0, 0))},
        {"2024/01/05", QDateTime(jan5, QTime(0, 0))},
        {"1/5/2024 3:07", QDateTime(jan5, QTime(3, 7))},
        {"1/5/2024 3:07:09 PM", QDateTime(jan5, QTime(15, 7, 9))},
        {"1/5/2024 3:07pm", QDateTime(jan5, QTime(15, 7))},
        {"1/5/2024 12:00 AM", QDateTime(jan5, QTime(0, 0))},
        {"1/5/2024 12:30 PM", QDateTime(jan5, QTime(12, 30))},
        {"2024-01-05 15:07:09", QDateTime(jan5, QTime(15, 7, 9))},
        // A time alone is a time of day 0, as CStr writes it.
        {"3:07:09 PM", QDateTime(QDate(1899, 12, 30), QTime(15, 7, 9))},
        {"12:00:00 AM", QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {"2/30/2020", std::nullopt},
        {"2/29/2023", std::nullopt},
        {"13/1/2020", std::nullopt}, // not read day first
        {"1/5/0024", std::nullopt},  // before the year 100
        {"1/5", std::nullopt},
        {"1/5-2024", std::nullopt},
        {"2024-01-2024", std::nullopt},
        {"1/5/2024abc", std::nullopt},
        {"1/5/2024 25:00", std::nullopt},
        {"1/5/2024 13:00 PM", std::nullopt},
        {"1/5/2024 3:60", std::nullopt},
        {"1/5/2024 3:07:09 XM", std::nullopt},
        {"2024-01-05T15:07:09", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(vb::ParseDate(QString::fromUtf8(text)), expected) << text;
}

// Month names count in full or as three letters, so "Janu" and "Ja" are refused. A weekday in
// front must be the date's real one: 5 January 2024 was a Friday, so "Monday, January 5, 2024"
// gives nothing. A comma may follow the day only when the month comes first.
TEST(VB, ParseDateReadsMonthNames)
{
    const QDate jan5(2024, 1, 5);
    // A day and a month name without a year take the current year, so the expected dates have to
    // be built when the test runs. The form in digits, "1/5", has no such rule and is refused.
    const int thisYear = QDate::currentDate().year();
    const std::pair<const char *, std::optional<QDateTime>> cases[] = {
        {"Jan 5, 2024", QDateTime(jan5, QTime(0, 0))},
        {"January 5, 2024", QDateTime(jan5, QTime(0, 0))},
        {"January 5 2024", QDateTime(jan5, QTime(0, 0))},
        {"Jan 5,2024", QDateTime(jan5, QTime(0, 0))},
        {"5 January 2024", QDateTime(jan5, QTime(0, 0))},
        {"5 Jan 2024", QDateTime(jan5, QTime(0, 0))},
        {"5-Jan-2024", QDateTime(jan5, QTime(0, 0))},
        {"05-Jan-24", QDateTime(jan5, QTime(0, 0))},
        {"1 Jan 93", QDateTime(QDate(1993, 1, 1), QTime(0, 0))},
        {"Jan-05-2024", QDateTime(jan5, QTime(0, 0))},
        {"  jan 5, 2024  ", QDateTime(jan5, QTime(0, 0))},
        {"JANUARY 5, 2024", QDateTime(jan5, QTime(0, 0))},
        {"sEp 30, 2023", QDateTime(QDate(2023, 9, 30), QTime(0, 0))},
        {"December 31, 9999", QDateTime(QDate(9999, 12, 31), QTime(0, 0))},
        {"Feb 29, 2024", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"5 Jan 2024 3:15 PM", QDateTime(jan5, QTime(15, 15))},
        {"Jan 5, 2024 15:07:09", QDateTime(jan5, QTime(15, 7, 9))},
        {"05-Jan-24 12:30 am", QDateTime(jan5, QTime(0, 30))},
        {"Friday, January 5, 2024", QDateTime(jan5, QTime(0, 0))},
        {"fri, Jan 5, 2024", QDateTime(jan5, QTime(0, 0))},
        {"Jan 5", QDateTime(QDate(thisYear, 1, 5), QTime(0, 0))},
        {"5 Jan", QDateTime(QDate(thisYear, 1, 5), QTime(0, 0))},
        {"5-Jan", QDateTime(QDate(thisYear, 1, 5), QTime(0, 0))},
        {"Mar 1 9:00", QDateTime(QDate(thisYear, 3, 1), QTime(9, 0))},
        {"Feb 30, 2024", std::nullopt},
        {"Feb 29, 2023", std::nullopt},
        {"Apr 31 2024", std::nullopt},
        {"Jan 0, 2024", std::nullopt},
        {"Jan 5, 0024", std::nullopt},
        {"Foo 5, 2024", std::nullopt},
        {"Janu 5, 2024", std::nullopt},
        {"Ja 5, 2024", std::nullopt},
        {"Jan Feb 2024", std::nullopt},
        {"5 Jan Feb", std::nullopt},
        {"Jan 5, 2024 next", std::nullopt},
        {"Jan 5, 2024 3:15 PM sharp", std::nullopt},
        {"on Jan 5, 2024", std::nullopt},
        {"Jan 2024", std::nullopt},
        {"Jan", std::nullopt},
        {"5 Jan, 2024", std::nullopt},
        {"5-Jan 2024", std::nullopt},
        {"Jan 5-2024", std::nullopt},
        {"Monday, January 5, 2024", std::nullopt},
        {"Someday, January 5, 2024", std::nullopt},
        {"Jan 5, 2024 25:00", std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(vb::ParseDate(QString::fromUtf8(text)), expected) << text;
    // The date forms that Format writes with month names read back as the same day.
    for (const char *pattern : {"Long Date", "Medium Date", "mmm d, yyyy"})
        EXPECT_EQ(
            vb::ParseDate(vb::Format(QDateTime(jan5, QTime(0, 0)), QString::fromUtf8(pattern))),
            QDateTime(jan5, QTime(0, 0)))
            << pattern;
}

// A text that is no number is the runtime's Type mismatch; a well-formed number beyond the
// Double range is its Overflow, from ParseNumber's reason and from the variant conversions.
TEST(VB, NumberTextsBeyondTheDoubleRangeOverflow)
{
    // The form of the text is judged before its size: "1e400x" would overflow without its last
    // letter, but is a mismatch because of it. "1D400" is a mismatch too, since this parser
    // doesn't know the "D" exponent. In "1,000e308" it is the digits and the exponent together
    // that pass the limit.
    const std::pair<const char *, long> cases[] = {
        {"1e400", korvale::ErrorNumber::Overflow},
        {" -1.5E+309 ", korvale::ErrorNumber::Overflow},
        {"1,000e308", korvale::ErrorNumber::Overflow},
        {"1e99999999999999999999", korvale::ErrorNumber::Overflow},
        {"abc", korvale::ErrorNumber::TypeMismatch},
        {"", korvale::ErrorNumber::TypeMismatch},
        {"1e400x", korvale::ErrorNumber::TypeMismatch},
        {"1e", korvale::ErrorNumber::TypeMismatch},
        {"1D400", korvale::ErrorNumber::TypeMismatch},
        {"&H1F", korvale::ErrorNumber::TypeMismatch},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text);
        const QString number = QString::fromUtf8(text);
        EXPECT_EQ(vb::ParseNumber(number), std::nullopt);
        EXPECT_EQ(vb::NumberTextError(number), expected);
        EXPECT_EQ(vb::ToDouble(QVariant(number)), std::nullopt);
        EXPECT_EQ(errorNumberOf([&] { vb::CLng(QVariant(number)); }), expected);
        EXPECT_EQ(vb::ConversionError(QVariant(number)), korvale::ErrorText(expected));
    }
}

TEST(VB, CStrWritesSinglesAndDoublesAsTheRuntime)
{
    // A Single is written with at most 7 significant digits, so 12345678 becomes 1.234568E+07.
    // Plain notation ends where the whole part would need an eighth digit: 9999999 is plain and
    // 1e7 is not. At the small end 0.0001 is plain and 0.00001 is not. Negative zero loses its
    // sign.
    const std::pair<float, const char *> singles[] = {
        {0.1f, "0.1"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {-2.5f, "-2.5"},
        {100.0f, "100"},
        {123.456f, "123.456"},
        {1.0f / 3, "0.3333333"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {12345678.0f, "1.234568E+07"},
        {16777216.0f, "1.677722E+07"},
        {1e7f, "1E+07"},
        {0.0001f, "0.0001"},
        {0.00012345f, "0.00012345"},
        {0.00001f, "1E-05"},
        {1.5e-7f, "1.5E-07"},
        {3.4e38f, "3.4E+38"},
    };
    for (const auto &[value, expected] : singles)
        EXPECT_EQ(vb::CStr(value), QString::fromUtf8(expected)) << expected;

    // Both signs of NaN are tested because the text depends on the sign bit, which negation flips:
    // one is written 1.#QNAN, the other -1.#IND. Comparing NaN values couldn't tell them apart.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // A Double has 15 significant digits, which hides the binary error in 0.1 + 0.2. Rounding
    // comes before the choice of notation: 9999999999999999 has 16 digits, rounds up to 1E+16 and
    // is written with an exponent.
    const std::pair<double, const char *> doubles[] = {
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {-1234.5, "-1234.5"},
        {0.0, "0"},
        {0.1f, "0.100000001490116"}, // a Single widened to a Double keeps its binary value
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E+15"},
        {9999999999999999.0, "1E+16"},
        {1e20, "1E+20"},
        {1e100, "1E+100"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {infinity, "1.#INF"},
        {-infinity, "-1.#INF"},
        {nan, "1.#QNAN"},
        {-nan, "-1.#IND"},
    };
    for (const auto &[value, expected] : doubles)
        EXPECT_EQ(vb::CStr(value), QString::fromUtf8(expected)) << expected;
}

TEST(VB, CStrWritesBooleansDatesAndVariants)
{
    // The type inside the variant selects the way of writing. -9007199254740993 is one beyond what
    // a double can hold exactly, so a 64-bit integer must not pass through a double. Milliseconds
    // round to the second, 9.6 to 10. A time of midnight is left out after a date, and a date that
    // isn't valid gives an empty text, as an Empty value does.
    const std::pair<QVariant, const char *> cases[] = {
        {QVariant(), ""},
        {QVariant(true), "True"},
        {QVariant(false), "False"},
        {QVariant(0.1f), "0.1"},
        {QVariant(2.5f), "2.5"},
        {QVariant(0.1 + 0.2), "0.3"},
        {QVariant(42), "42"},
        {QVariant(qint64(-9007199254740993)), "-9007199254740993"},
        {QVariant(QStringLiteral("as is")), "as is"},
        {QVariant(QDate(2024, 1, 5)), "1/5/2024"},
        {QVariant(QDate(1899, 12, 31)), "12/31/1899"},
        {QVariant(QDate(100, 1, 1)), "1/1/0100"},
        // Day 0 writes only its time, even when that is midnight.
        {QVariant(QDate(1899, 12, 30)), "12:00:00 AM"},
        {QVariant(QDate()), ""},
        {QVariant(Friday), "1/5/2024 3:07:09 PM"},
        {QVariant(QDateTime(QDate(2024, 1, 5), QTime(0, 0))), "1/5/2024"},
        {QVariant(QDateTime(QDate(2024, 1, 5), QTime(0, 0, 1))), "1/5/2024 12:00:01 AM"},
        {QVariant(QDateTime(QDate(2024, 1, 5), QTime(12, 0))), "1/5/2024 12:00:00 PM"},
        {QVariant(QDateTime(QDate(2024, 1, 5), QTime(15, 7, 9, 600))), "1/5/2024 3:07:10 PM"},
        {QVariant(QDateTime(QDate(1899, 12, 30), QTime(15, 7, 9))), "3:07:09 PM"},
        {QVariant(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), "12/29/1899 6:00:00 AM"},
        {QVariant(QDateTime()), ""},
        {QVariant(QTime(15, 7, 9)), "3:07:09 PM"},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(vb::CStr(value), QString::fromUtf8(expected)) << expected;

    // The typed overloads agree with the variant.
    EXPECT_EQ(vb::CStr(true), QStringLiteral("True"));
    EXPECT_EQ(vb::CStr(false), QStringLiteral("False"));
    EXPECT_EQ(vb::CStr(QDate(2024, 1, 5)), QStringLiteral("1/5/2024"));
    EXPECT_EQ(vb::CStr(vb::ZeroDate()), QStringLiteral("12:00:00 AM"));
    EXPECT_EQ(vb::CStr(Friday), QStringLiteral("1/5/2024 3:07:09 PM"));
}

// Format rounds the decimal text of a number, not its binary value, and takes halves away from
// zero. 1.005 lies just below its half in binary, so vb::Round gives 1, but its text is "1.005"
// and Format gives 1.01.
TEST(VB, FormatAppliesNumericPatterns)
{
    // A comma after the last digit placeholder divides by 1000: 1234567 in "#,##0," is 1234.567,
    // shown as 1,235. The placeholders before the point set the exponent, so 5 in "00.0E+00" is
    // 50.0E-01. A negative section replaces the minus sign, giving (1.50); an empty one falls back
    // to the first section and the sign returns, giving -1.50.
    const std::tuple<QVariant, const char *, const char *> cases[] = {
        // Half away from zero, from the number's 15-digit decimal text.
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {3.5, "0", "4"},
        {0.125, "0.00", "0.13"},
        {1.005, "0.00", "1.01"},
        {2.345, "0.00", "2.35"},
        {-0.001, "0.00", "-0.00"}, // the sign stays when the number rounds to zero
        {1e20, "0", "100000000000000000000"},
        {QVariant(2.5f), "0", "3"},
        {QVariant(0.1f), "0.000000000", "0.100000000"}, // a Single rounds from its 7 digits
        {QVariant(qint64(123456789012345678)), "#,##0", "123,456,789,012,345,678"},
        {QVariant(true), "0", "-1"},
        // Digit placeholders, grouping and scaling.
        {1234.5, "#,##0", "1,235"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {0, "#,##0.00", "0.00"},
        {999.995, "#,##0.00", "1,000.00"},
        {42, "00000", "00042"},
        {5, "0,000", "0,005"},
        {5, "#", "5"},
        {0, "#", ""},
        {0.5, "#.##", ".5"},
        {5, "0.##", "5."},
        {1.5, "0.0#", "1.5"},
        {1.25, "0.0#", "1.25"},
        {5.5, ".00", "5.50"},
        {123456789, "000-00-0000", "123-45-6789"},
        {1234567, "#,##0,", "1,235"},
        {1234567890, "#,##0,,", "1,235"},
        {0.256, "0%", "26%"},
        {0.256, "0.0%", "25.6%"},
        // Exponents: "E-" signs only negative exponents, "E+" all of them.
        {1234.5, "0.000E-00", "1.235E03"},
        {0.00012345, "0.000E-00", "1.235E-04"},
        {1234.5, "0.00E+00", "1.23E+03"},
        {1234.5, "0.00e+00", "1.23e+03"},
        {-1234.5, "0.00E+00", "-1.23E+03"},
        {0.000123, "0.00E+00", "1.23E-04"},
        {99.999, "0.00E+00", "1.00E+02"},
        {0, "0.00E+00", "0.00E+00"},
        {5, "00.0E+00", "50.0E-01"},
        {1234.5, ".00E+00", ".12E+04"},
        // Literal text and sections.
        {1234.5, "$#,##0.00", "$1,234.50"},
        {-1234.5, "$#,##0.00", "-$1,234.50"},
        {2.25, "0.0 \"kg\"", "2.3 kg"},
        {5, "\\$0\\!", "$5!"},
        {-1.5, "0.00;(0.00)", "(1.50)"},
        {0, "0.00;(0.00)", "0.00"},
        {0, "0.00;(0.00);\\z\\e\\r\\o", "zero"},
        {-1.5, "0.00;;\"zero\"", "-1.50"},
        {1, "\"a;b\" 0", "a;b 1"},
        // Named formats.
        {-1234.5, "Currency", "($1,234.50)"},
        {1234.5, "Standard", "1,234.50"},
        {0.005, "Fixed", "0.01"},
        {0.5, "Percent", "50.00%"},
        {12345, "Scientific", "1.23E+04"},
        // Text is read as a number; other text comes back unchanged.
        {QStringLiteral("1,234.5"), "#,##0.00", "1,234.50"},
        {QStringLiteral(" 12 "), "0.0", "12.0"},
        {QStringLiteral("abc"), "0.00", "abc"},
        {QVariant(), "0.00", ""},
        // A date in a numeric pattern is its day number; an empty pattern is CStr.
        {QDate(2024, 1, 5), "#,##0", "45,296"},
        {2.5, "", "2.5"},
        {std::numeric_limits<double>::infinity(), "0.00", "1.#INF"},
    };
    // The value is printed through CStr because a QVariant has no plain stream output; the pattern
    // alone wouldn't identify the row, as many rows share one.
    for (const auto &[value, pattern, expected] : cases)
        EXPECT_EQ(vb::Format(value, QString::fromUtf8(pattern)), QString::fromUtf8(expected))
            << pattern << " of " << vb::CStr(value).toStdString();
}

TEST(VB, FormatAppliesDatePatterns)
{
    // An AM/PM marker anywhere in the pattern changes what "h" writes, 3 instead of 15. Weeks
    // begin on Sunday: 1 January 2024 was a Monday, so Sunday the 7th already opens week 2.
    // "45296" is no date, so it is read as a number and then as a day number. Text that is neither
    // comes back unchanged.
    const std::tuple<QVariant, const char *, const char *> cases[] = {
        {Friday, "m/d/yyyy", "1/5/2024"},
        {Friday, "mm/dd/yyyy", "01/05/2024"},
        {Friday, "M/D/YYYY", "1/5/2024"},
        {Friday, "yyyy-mm-dd", "2024-01-05"},
        {Friday, "mmm d, yyyy", "Jan 5, 2024"},
        {Friday, "ddd dd-mmmm-yy", "Fri 05-January-24"},
        {Friday, "Short Date", "1/5/2024"},
        {Friday, "Long Date", "Friday, January 5, 2024"},
        {Friday, "Medium Date", "05-Jan-24"},
        {Friday, "General Date", "1/5/2024 3:07:09 PM"},
        {Friday, "Long Time", "3:07:09 PM"},
        {Friday, "Medium Time", "03:07 PM"},
        {Friday, "Short Time", "15:07"},
        // "m" right after an hour is minutes.
        {Friday, "hh:mm:ss", "15:07:09"},
        {Friday, "h:m:s", "15:7:9"},
        {Friday, "h:mm AM/PM", "3:07 PM"},
        {Friday, "h:mm am/pm", "3:07 pm"},
        {Friday, "h:mm a/p", "3:07 p"},
        {Friday, "hh:nn AMPM", "03:07 PM"},
        {Friday, "h \"h\" n \\m\\i\\n", "15 h 7 min"},
        {QDateTime(QDate(2024, 1, 5), QTime(0, 30)), "h:mm AM/PM", "12:30 AM"},
        {QDateTime(QDate(2024, 1, 5), QTime(12, 0)), "h:mm AM/PM", "12:00 PM"},
        // Weekday (Sunday is 1), week (the one with 1 January is 1), quarter, day of year.
        {Friday, "w ww q y", "6 1 1 5"},
        {QDate(2024, 1, 7), "dddd w ww", "Sunday 1 2"},
        {QDate(2024, 12, 31), "mmmm d, yyyy q y", "December 31, 2024 4 366"},
        // Numbers are day numbers; text is read as a date, then as a number.
        {45296.5, "m/d/yyyy h:mm", "1/5/2024 12:00"},
        {45296, "Long Date", "Friday, January 5, 2024"},
        {-1.25, "m/d/yyyy hh:mm", "12/29/1899 06:00"},
        {QStringLiteral("1/5/2024 3:07 PM"), "yyyy-mm-dd hh:mm", "2024-01-05 15:07"},
        {QStringLiteral("45296"), "yyyy-mm-dd", "2024-01-05"},
        {QStringLiteral("not a date"), "m/d/yyyy", "not a date"},
        {QTime(15, 7, 9), "h:mm AM/PM", "3:07 PM"},
        {QDate(), "m/d/yyyy", ""},
        {QDate(2024, 1, 5), "", "1/5/2024"},
    };
    for (const auto &[value, pattern, expected] : cases)
        EXPECT_EQ(vb::Format(value, QString::fromUtf8(pattern)), QString::fromUtf8(expected))
            << pattern << " of " << vb::CStr(value).toStdString();
    // The last valid day number is 2958465, so ten million has no date. A number out of range
    // raises an error, unlike an invalid QDate, which is written as an empty text.
    EXPECT_EQ(errorNumberOf([] { vb::Format(1e7, QStringLiteral("m/d/yyyy")); }),
              korvale::ErrorNumber::Overflow);
}

// A value never set (Empty) converts as 0 and False; a text converts as the number it reads.
TEST(VB, VariantsConvertToIntegersAndBooleansAsTheRuntimeAssignsThem)
{
    // Empty isn't the same as an empty text: it converts to 0, while "" is a type mismatch when a
    // number is wanted.
    EXPECT_EQ(vb::CInt(QVariant()), 0);
    EXPECT_FALSE(vb::CBool(QVariant()));
    // Text goes through the same rounding as a number: the blanks are dropped and 12.5 goes to the
    // even 12.
    EXPECT_EQ(vb::CInt(QVariant(QStringLiteral(" 12.5 "))), 12);
    EXPECT_TRUE(vb::CBool(QVariant(QStringLiteral("true"))));
    // An integer in the variant is still checked against the 16-bit range, whose top is 32767;
    // without the check 40000 would lose its upper bits.
    EXPECT_EQ(errorNumberOf([] { vb::CInt(QVariant(40000)); }), korvale::ErrorNumber::Overflow);
    EXPECT_EQ(errorNumberOf([] { vb::CInt(QVariant(QStringLiteral("ten"))); }),
              korvale::ErrorNumber::TypeMismatch);
}

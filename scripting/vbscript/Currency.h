#pragma once

#include "scripting/vbscript/Value.h"

#include <optional>

// The Currency subtype: ten-thousandths in a 64-bit whole number, from
// -922,337,203,685,477.5808 to 922,337,203,685,477.5807, exact where the operands are.
namespace korvale::vbscript {

// A number as Currency units, rounded half to even to four decimals; Overflow beyond the range.
qint64 CurrencyUnits(double value);
// The units of a value Currency holds exactly (Currency, Byte, Integer, Long, Boolean, Empty);
// nullopt for any other.
std::optional<qint64> ExactCurrency(const Value &value);
// a + b, a - b and a * b of Currency units, exact; Overflow beyond the range.
Value CurrencySum(qint64 a, qint64 b);
Value CurrencyDifference(qint64 a, qint64 b);
Value CurrencyProduct(qint64 a, qint64 b);
// The runtime's text of a Currency: up to four decimals, none trailing ("1.5", "-0.0001").
QString CurrencyText(qint64 units);

} // namespace korvale::vbscript

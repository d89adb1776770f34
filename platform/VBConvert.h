#pragma once

#include <QVariant>
#include <optional>

// The runtime's conversions of a variant value (CLng, CInt, CSng, CDbl, CBool, CStr): a
// number converts with rounding half to even, a text that reads as a number converts as
// that number, True is -1; anything else (a text that is no number, Null, an overflow) is
// the runtime's conversion failure, given here as nullopt with ConversionError() describing it.
namespace korvale::vb {

std::optional<qint32> ToLong(const QVariant &value);
std::optional<qint16> ToInteger(const QVariant &value);
std::optional<float> ToSingle(const QVariant &value);
std::optional<double> ToDouble(const QVariant &value);
std::optional<bool> ToBoolean(const QVariant &value);
// The runtime's description of why `value` does not convert: "Type mismatch", "Overflow" or
// "Invalid use of Null".
QString ConversionError(const QVariant &value);

// The same conversions as the runtime's CLng, CInt, CSng, CBool and CDate: they raise
// korvale::Error with the runtime's number and description when the value does not convert. A date
// converts from a date, a text ParseDate reads, or a day number; Empty gives day 0 (a null QDate).
qint32 CLng(const QVariant &value);
qint16 CInt(const QVariant &value);
float CSng(const QVariant &value);
bool CBool(const QVariant &value);
QDate CDate(const QVariant &value);
// CStr of a variant as an edit applies it: Null raises "Invalid use of Null".
QString CString(const QVariant &value);

} // namespace korvale::vb

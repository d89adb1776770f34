#pragma once

#include "scripting/vbscript/Value.h"

#include <optional>

// The conversions VBScript applies to values: the runtime's rules of platform/VB.h (rounding
// half to even, en_US number and date text, day numbers) on the interpreter's Variant. They
// raise korvale::Error with the runtime's numbers: Type mismatch, Overflow, Invalid use of Null.
namespace korvale::vbscript {

// The value an object stands for where a plain value is needed: its default member's value
// (Object variable not set for Nothing). Any other value comes back unchanged.
Value Scalar(const Value &value);

// The number of a value: Empty is 0, True -1, a date its day number, text read as an en_US
// number; nullopt for anything else (Null, objects, arrays, text that is no number).
std::optional<double> NumberOf(const Value &value);

double ToDouble(const Value &value);
float ToSingle(const Value &value);
qint32 ToLong(const Value &value);    // rounds half to even
qint16 ToInteger(const Value &value); // rounds half to even
quint8 ToByte(const Value &value);    // True is 255; rounds half to even; Overflow outside 0 to 255
qint64 ToCurrency(const Value &value); // in ten-thousandths, rounded half to even
bool ToBoolean(const Value &value);
// The Boolean a text names: True or False, or #TRUE# or #FALSE# as data files write them, in
// any letter case and with blanks around; nullopt for any other text, a number's among them.
std::optional<bool> BooleanName(const QString &text);
// CStr: the runtime's text of a value; Null raises Invalid use of Null.
QString ToString(const Value &value);
// The text a value gives in a concatenation: Empty and Null are the empty text.
QString TextOf(const Value &value);
// CDate: the day number of a date, a number, a date text or a number's text.
double ToDate(const Value &value);
// The text of a date value in the general date form.
QString DateText(double dayNumber);
// The truth of a condition: Empty and Null are False.
bool IsTrue(const Value &value);

// A number as the narrowest of Integer, Long and Double that holds it exactly.
Value WholeNumber(double value);

} // namespace korvale::vbscript

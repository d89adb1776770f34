#pragma once

#include <QString>
#include <QStringList>

// Argument arrays of formula calls. They are 1-based as the formulas count them: element 0
// holds nothing, element 1 is the source text, the following elements are the further
// arguments in formula order.
namespace korvale {

// Splits an argument list (without its enclosing parentheses) at the commas outside nested
// parentheses. A piece that begins with a double quote loses its first and last character
// (a quote does not protect a comma); a trailing comma gives a last, empty argument; the
// empty text gives no argument.
QStringList SplitFunctionArguments(const QString &text);

// Element `index` of the array; an element the array lacks raises "Subscript out of range".
const QString &ArgumentAt(const QStringList &arguments, int index);

// The runtime's conversions of an argument text, blanks around a number ignored: Integer
// (16-bit) and Long (32-bit) round half to even; Boolean takes "True"/"False" or a number
// (non-zero is true). A text that does not convert raises "Type mismatch", a number out of
// range "Overflow".
qint16 IntegerArgument(const QString &text);
qint32 LongArgument(const QString &text);
float SingleArgument(const QString &text);
bool BooleanArgument(const QString &text);

} // namespace korvale

#pragma once

#include <QString>
#include <QVariant>

namespace plxr {

// The runtime's conversions of a value (a property edit, a column of a row): a Null, a text
// that is no number or a number out of range raises the runtime's Error ("Invalid use of
// Null", "Type mismatch", "Overflow"). Whole numbers round half to even; a Boolean True is -1.
qint32 ToLong(const QVariant &value);
qint16 ToInteger(const QVariant &value);
float ToSingle(const QVariant &value);
double ToDouble(const QVariant &value);
bool ToBoolean(const QVariant &value);
QString ToText(const QVariant &value);
// Text, with Null read as the empty text.
QString ToTextOrEmpty(const QVariant &value);

} // namespace plxr

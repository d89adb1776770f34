#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// What the numeric and the date halves of Format share; not part of the module's interface.
namespace korvale::vb::format {

// A quoted or backslash literal of a pattern at pos (pos moves past it); nullopt when there is
// none.
std::optional<QString> readLiteral(const QString &pattern, qsizetype &pos);
// True when the pattern holds a digit placeholder (0 or #) outside literals.
bool hasDigitPlaceholder(const QString &pattern);
// The number a value stands for, as Format reads it; nullopt when it is none.
std::optional<double> numberOf(const QVariant &value);
// A value that does not convert, as Format returns it.
QString unconverted(const QVariant &value);

// The date half: true for a pattern of date tokens; the value formatted by it.
bool isDatePattern(const QString &pattern);
QString formatAsDate(const QVariant &value, const QString &pattern);

} // namespace korvale::vb::format

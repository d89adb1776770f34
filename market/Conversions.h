#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QVariant>

// Conversions of variant values as the market classes apply edits and read stored rows.
namespace korvale {

// Error numbers of the runtime's conversions.
namespace ConversionError {
constexpr long Overflow = 6;
constexpr long TypeMismatch = 13;
constexpr long InvalidUseOfNull = 94;
} // namespace ConversionError

// The runtime's CLng, CBool, CStr and CDate of a variant value. Each raises korvale::Error
// (Type mismatch, Overflow, Invalid use of Null) when the value does not convert; an empty
// (invalid) variant converts to 0, False, "" and day 0 (a null QDate).
qint32 ToLong(const QVariant &value);
bool ToBoolean(const QVariant &value);
QString ToText(const QVariant &value);
QDate ToDate(const QVariant &value);

// A date column's ISO text 'YYYY-MM-DD'; a null QDate for anything else.
QDate ParseIsoDate(QStringView text);
// The value a date column stores: ISO text, the zero date 1899-12-30 for day 0 (null QDate).
QString StoredDate(const QDate &date);
// A stored date read back; NULL, the zero date and unreadable text give day 0 (null QDate).
QDate ReadStoredDate(const QVariant &value);

} // namespace korvale

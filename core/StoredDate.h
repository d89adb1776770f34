#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QVariant>

// Date columns hold ISO text 'YYYY-MM-DD'; the zero date 1899-12-30 stands for day 0, which
// is a null QDate in memory.
namespace korvale {

// The date of an ISO text; a null QDate for anything else (also a day that does not exist).
QDate ParseIsoDate(QStringView text);
// The value a date column stores.
QString StoredDate(const QDate &date);
// The same for a valid date, written into a buffer of ten bytes without allocating: for bulk
// inserts.
void WriteStoredDate(const QDate &date, char *out);
// A stored date read back; NULL, the zero date and unreadable text give day 0.
QDate ReadStoredDate(const QVariant &value);

} // namespace korvale

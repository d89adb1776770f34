/*
 * Converts between QDate and the ten-character text of date columns. Writing turns a date that is
 * not valid into the zero date, and reading turns the zero date back into a null one.
 */
#include "core/StoredDate.h"

#include "platform/VB.h"

namespace korvale {

QDate ParseIsoDate(QStringView text)
{
    // Checking the length first keeps the fixed positions below inside the text.
    if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return {};
    int fields[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f)
        for (int i = 0; i < lengths[f]; ++i) {
            const QChar c = text[starts[f] + i];
            const int d = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : -1;
            if (d < 0)
                return {};
            // Builds the number digit by digit: "2024" gives 2, 20, 202, 2024.
            fields[f] = fields[f] * 10 + d;
        }
    return QDate(fields[0], fields[1], fields[2]); // invalid (null) for a day that does not exist
}

QString StoredDate(const QDate &date)
{
    return (date.isValid() ? date : vb::ZeroDate()).toString(Qt::ISODate);
}

void WriteStoredDate(const QDate &date, char *out)
{
    // The date must be valid, with a year from 0 to 9999. No terminating zero is written. For 2024
    // the year digits are 2, 20 % 10 = 0, 202 % 10 = 2 and 4.
    const int year = date.year();
    const int month = date.month();
    const int day = date.day();
    out[0] = char('0' + year / 1000 % 10);
    out[1] = char('0' + year / 100 % 10);
    out[2] = char('0' + year / 10 % 10);
    out[3] = char('0' + year % 10);
    out[4] = '-';
    out[5] = char('0' + month / 10);
    out[6] = char('0' + month % 10);
    out[7] = '-';
    out[8] = char('0' + day / 10);
    out[9] = char('0' + day % 10);
}

QDate ReadStoredDate(const QVariant &value)
{
    if (value.isNull())
        return {};
    const QDate date = ParseIsoDate(value.toString());
    return date == vb::ZeroDate() ? QDate() : date;
}

} // namespace korvale

/*
 * Converts between stored column values and the texts of field elements, choosing the form by the
 * column's type and not by the type number in the file. ExchangeText writes one invariant form,
 * while StoredValue tries that form first and then the regional ones. Nothing here depends on the
 * user's locale.
 */
#include "exchange/ExchangeValues.h"

#include <QDateTime>
#include <QLocale>

namespace korvale {

namespace {

const QString IsoDate = QStringLiteral("yyyy-MM-dd");
const QString IsoDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString realText(double value)
{
    // The shortest digits that read back as the same double, so 0.1 is written as 0.1 and loses
    // nothing on the way.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> readReal(QString text)
{
    // A comma counts as decimal only when it is the single one and there is no point: "1,5" gives
    // 1.5 and "1,234" gives 1.234, but "1.234,5" is refused.
    bool ok = false;
    double value = text.toDouble(&ok);
    if (!ok && !text.contains(QLatin1Char('.')) && text.count(QLatin1Char(',')) == 1)
        value = text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<qint64> readWhole(const QString &text)
{
    // Read as an integer first, because a double can't hold every whole number beyond 2^53. The
    // detour by readReal() accepts "3.0" and "3,0" as 3 and refuses "3.5".
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (ok)
        return value;
    const std::optional<double> real = readReal(text);
    if (real && *real == double(qint64(*real)))
        return qint64(*real);
    return std::nullopt;
}

std::optional<bool> readFlag(const QString &text)
{
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Any number other than 0 means yes, so -1 does; a word such as "yes" is refused.
    const std::optional<qint64> number = readWhole(text);
    if (!number)
        return std::nullopt;
    return *number != 0;
}

// A date and time in the invariant form or in one of the regional forms of older files.
QDateTime readDateTime(const QString &text)
{
    static const QStringList dateForms{IsoDate, QStringLiteral("M/d/yyyy"),
                                       QStringLiteral("d.M.yyyy")};
    static const QStringList timeForms{QStringLiteral("H:mm:ss"), QStringLiteral("H:mm"),
                                       QStringLiteral("h:mm:ss AP"), QStringLiteral("h:mm AP")};
    // Runs of blanks become one, so the first blank parts date and time. "4.3.2005 2:05 PM"
    // matches D.M.YYYY and then the last time form, giving 4 March 2005, 14:05.
    const QString simplified = text.simplified();
    const qsizetype blank = simplified.indexOf(QLatin1Char(' '));
    const QString datePart = blank < 0 ? simplified : simplified.left(blank);
    const QString timePart = blank < 0 ? QString() : simplified.mid(blank + 1);
    for (const QString &dateForm : dateForms) {
        const QDate date = QDate::fromString(datePart, dateForm);
        if (!date.isValid())
            continue;
        if (timePart.isEmpty())
            return QDateTime(date, QTime(0, 0));
        for (const QString &timeForm : timeForms) {
            const QTime time = QLocale::c().toTime(timePart, timeForm);
            if (time.isValid())
                return QDateTime(date, time);
        }
        // The date was understood but the time was not: the whole text is refused rather than
        // taken as midnight.
        return {};
    }
    // Reached when no date form fits, as with "2005-03-04T14:05:00", which has no blank to split
    // at.
    const QDateTime iso = QDateTime::fromString(simplified, Qt::ISODate);
    return iso;
}

} // namespace

QString ExchangeText(const ColumnDef &column, const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (column.type) {
    case ColumnType::Id:
    case ColumnType::Integer:
        return QString::number(value.toLongLong());
    case ColumnType::Real:
        return realText(value.toDouble());
    case ColumnType::Boolean:
        return value.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case ColumnType::Date:
    case ColumnType::DateTime: {
        QString text = value.toString();
        // Nine characters are the blank and the time. StoredValue() puts midnight back for a
        // DateTime column, so the value survives the round trip.
        if (text.endsWith(QLatin1String(" 00:00:00")))
            text.chop(9);
        return text;
    }
    case ColumnType::Text:
        break;
    }
    return value.toString();
}

std::optional<QVariant> StoredValue(const ColumnDef &column, const QString &text)
{
    // Text columns leave before the test for an empty text below, which would turn an empty name
    // into 0.
    if (column.type == ColumnType::Text)
        return QVariant(text.isNull() ? QString(QLatin1String("")) : text);
    if (text.isEmpty()) {
        if (column.type == ColumnType::Date || column.type == ColumnType::DateTime)
            return QVariant();
        return QVariant(qint64(0));
    }
    switch (column.type) {
    case ColumnType::Id:
    case ColumnType::Integer:
        if (const auto whole = readWhole(text))
            return QVariant(*whole);
        return std::nullopt;
    case ColumnType::Real:
        if (const auto real = readReal(text))
            return QVariant(*real);
        return std::nullopt;
    case ColumnType::Boolean:
        // Yes is stored as 1 whatever number the file had, so -1 becomes 1.
        if (const auto flag = readFlag(text))
            return QVariant(qint64(*flag ? 1 : 0));
        return std::nullopt;
    case ColumnType::Date:
    case ColumnType::DateTime: {
        const QDateTime moment = readDateTime(text);
        if (!moment.isValid())
            return std::nullopt;
        // A Date column drops the time: "3/4/2005 14:05" is stored as 2005-03-04.
        return QVariant(moment.toString(column.type == ColumnType::Date ? IsoDate : IsoDateTime));
    }
    case ColumnType::Text:
        break;
    }
    return QVariant(text);
}

} // namespace korvale

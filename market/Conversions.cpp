#include "market/Conversions.h"

#include "platform/Error.h"
#include "platform/VB.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace korvale {

namespace {

[[noreturn]] void typeMismatch()
{
    throw Error(ConversionError::TypeMismatch, QStringLiteral("Type mismatch"));
}

void refuseNull(const QVariant &value)
{
    if (value.isValid() && value.isNull())
        throw Error(ConversionError::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

int digit(QChar c)
{
    return c.isDigit() ? c.unicode() - '0' : -1;
}

} // namespace

qint32 ToLong(const QVariant &value)
{
    refuseNull(value);
    if (!value.isValid())
        return 0;
    double number = 0;
    if (value.typeId() == QMetaType::Bool) {
        number = value.toBool() ? -1 : 0; // the runtime's True is -1
    } else if (isNumber(value)) {
        number = value.toDouble();
    } else if (value.typeId() == QMetaType::QString) {
        const auto parsed = vb::ParseNumber(value.toString());
        if (!parsed)
            typeMismatch();
        number = *parsed;
    } else {
        typeMismatch();
    }
    if (!(std::fabs(number) <= double(std::numeric_limits<qint32>::max()) + 0.5))
        throw Error(ConversionError::Overflow, QStringLiteral("Overflow"));
    return vb::CLng(number);
}

bool ToBoolean(const QVariant &value)
{
    refuseNull(value);
    if (!value.isValid())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumber(value))
        return value.toDouble() != 0;
    if (value.typeId() == QMetaType::QString) {
        const auto parsed = vb::ParseBoolean(value.toString());
        if (!parsed)
            typeMismatch();
        return *parsed;
    }
    typeMismatch();
}

QString ToText(const QVariant &value)
{
    refuseNull(value);
    return vb::CStr(value);
}

QDate ToDate(const QVariant &value)
{
    refuseNull(value);
    if (!value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    case QMetaType::QString: {
        const QDate iso = ParseIsoDate(value.toString());
        if (iso.isValid())
            return iso;
        const auto parsed = vb::ParseDate(value.toString());
        if (!parsed)
            typeMismatch();
        return parsed->date();
    }
    default:
        if (isNumber(value))
            return vb::DayNumberToDate(std::floor(value.toDouble()));
        typeMismatch();
    }
}

QDate ParseIsoDate(QStringView text)
{
    if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return {};
    int fields[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f)
        for (int i = 0; i < lengths[f]; ++i) {
            const int d = digit(text[starts[f] + i]);
            if (d < 0)
                return {};
            fields[f] = fields[f] * 10 + d;
        }
    return QDate(fields[0], fields[1], fields[2]); // invalid (null) for a day that does not exist
}

QString StoredDate(const QDate &date)
{
    return (date.isValid() ? date : vb::ZeroDate()).toString(Qt::ISODate);
}

QDate ReadStoredDate(const QVariant &value)
{
    if (value.isNull())
        return {};
    const QDate date = ParseIsoDate(value.toString());
    return date == vb::ZeroDate() ? QDate() : date;
}

} // namespace korvale

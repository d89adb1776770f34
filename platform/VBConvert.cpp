#include "platform/VBConvert.h"

#include "platform/Error.h"
#include "platform/VB.h"

#include <cmath>
#include <limits>

namespace korvale::vb {

namespace {

bool isNumberType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The number a variant stands for: Empty is 0, True is -1, a text must read as a number.
std::optional<double> number(const QVariant &v)
{
    if (!v.isValid())
        return 0.0;
    if (v.isNull())
        return std::nullopt;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    if (isNumberType(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString)
        return ParseNumber(v.toString());
    if (v.typeId() == QMetaType::QDate)
        return DateToDayNumber(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return DateTimeToDayNumber(v.toDateTime());
    return std::nullopt;
}

template <typename T> std::optional<T> whole(const QVariant &value)
{
    const auto n = number(value);
    if (!n)
        return std::nullopt;
    const double r = Round(*n);
    if (!std::isfinite(r) || r < double(std::numeric_limits<T>::min()) ||
        r > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return T(r);
}

} // namespace

std::optional<qint32> ToLong(const QVariant &value)
{
    return whole<qint32>(value);
}

std::optional<qint16> ToInteger(const QVariant &value)
{
    return whole<qint16>(value);
}

std::optional<float> ToSingle(const QVariant &value)
{
    const auto n = number(value);
    if (!n || std::fabs(*n) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*n);
}

std::optional<double> ToDouble(const QVariant &value)
{
    return number(value);
}

std::optional<bool> ToBoolean(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString)
        if (auto b = ParseBoolean(value.toString()))
            return b;
    const auto n = number(value);
    if (!n)
        return std::nullopt;
    return *n != 0;
}

namespace {
long conversionError(const QVariant &value)
{
    if (value.isValid() && value.isNull())
        return ErrorNumber::InvalidUseOfNull;
    if (number(value))
        return ErrorNumber::Overflow;
    if (value.typeId() == QMetaType::QString)
        return NumberTextError(value.toString());
    return ErrorNumber::TypeMismatch;
}

[[noreturn]] void fail(const QVariant &value)
{
    throw Error(conversionError(value));
}
} // namespace

QString ConversionError(const QVariant &value)
{
    return ErrorText(conversionError(value));
}

qint32 CLng(const QVariant &value)
{
    if (const auto n = ToLong(value))
        return *n;
    fail(value);
}

qint16 CInt(const QVariant &value)
{
    if (const auto n = ToInteger(value))
        return *n;
    fail(value);
}

float CSng(const QVariant &value)
{
    if (const auto n = ToSingle(value))
        return *n;
    fail(value);
}

bool CBool(const QVariant &value)
{
    if (const auto b = ToBoolean(value))
        return *b;
    fail(value);
}

QString CString(const QVariant &value)
{
    if (value.isValid() && value.isNull())
        fail(value);
    return CStr(value);
}

QDate CDate(const QVariant &value)
{
    if (!value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    case QMetaType::QString:
        if (const auto parsed = ParseDate(value.toString()))
            return parsed->date() == ZeroDate() ? QDate() : parsed->date();
        break;
    default:
        if (const auto n = number(value))
            return *n == 0 ? QDate() : DayNumberToDate(*n);
        break;
    }
    fail(value);
}

} // namespace korvale::vb

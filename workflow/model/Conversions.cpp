/*
 * Turns the platform's optional conversion results into plain values or thrown Errors. The numeric
 * and Boolean functions go through converted, which calls conversionFailed when there is no
 * result; the two text functions bypass that path.
 */
#include "workflow/model/Conversions.h"

#include "platform/Error.h"
#include "platform/VBConvert.h"

namespace plxr {

namespace {

[[noreturn]] void conversionFailed(const QVariant &value)
{
    using namespace korvale::ErrorNumber;
    // The empty optional does not say why it failed, so the value is examined again for the
    // reason. Any text other than the two compared below gets the InvalidUseOfNull number.
    const QString text = korvale::vb::ConversionError(value);
    const long number = text == QLatin1String("Overflow")        ? Overflow
                        : text == QLatin1String("Type mismatch") ? TypeMismatch
                                                                 : InvalidUseOfNull;
    throw korvale::Error(number, text);
}

template <typename T> T converted(const std::optional<T> &result, const QVariant &value)
{
    if (!result)
        conversionFailed(value);
    return *result;
}

} // namespace

qint32 ToLong(const QVariant &value)
{
    return converted(korvale::vb::ToLong(value), value);
}

qint16 ToInteger(const QVariant &value)
{
    return converted(korvale::vb::ToInteger(value), value);
}

float ToSingle(const QVariant &value)
{
    return converted(korvale::vb::ToSingle(value), value);
}

double ToDouble(const QVariant &value)
{
    return converted(korvale::vb::ToDouble(value), value);
}

bool ToBoolean(const QVariant &value)
{
    return converted(korvale::vb::ToBoolean(value), value);
}

QString ToText(const QVariant &value)
{
    return korvale::vb::CString(value);
}

QString ToTextOrEmpty(const QVariant &value)
{
    // Null is tested first, so it never reaches CString here.
    return value.isNull() ? QString() : korvale::vb::CString(value);
}

} // namespace plxr

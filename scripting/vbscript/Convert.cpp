#include "scripting/vbscript/Convert.h"

#include "platform/VB.h"
#include "scripting/vbscript/Currency.h"
#include "scripting/vbscript/HostCall.h"
#include "scripting/vbscript/VBErrors.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace korvale::vbscript {

namespace {

// "&H1F", "&O17" and "&17" as the runtime reads them, else nullopt.
std::optional<double> radixNumber(const QString &text)
{
    // The whole text must match, so trailing characters make it no number; a single closing & is
    // allowed.
    static const QRegularExpression form(QStringLiteral("^&(?:[Hh][0-9A-Fa-f]+|[Oo]?[0-7]+)&?$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    QString normal = text;
    // Digits straight after the & are octal, so the O is put in before Val reads the text: "&17"
    // becomes "&O17", which is 15.
    if (normal.size() > 1 && normal[1].isDigit())
        normal.insert(1, QLatin1Char('O'));
    try {
        return vb::Val(normal);
    } catch (const korvale::Error &) {
        return std::nullopt;
    }
}

[[noreturn]] void raiseUnconverted(const Value &value)
{
    // Null has its own error and must be told apart before the general mismatch.
    if (value.IsNull())
        Raise(ErrorNumber::InvalidUseOfNull);
    // A text that is a number too large for a Double overflows; any other is no number.
    if (value.IsString())
        Raise(vb::NumberTextError(value.AsString()));
    Raise(ErrorNumber::TypeMismatch);
}

} // namespace

Value Scalar(const Value &value)
{
    if (!value.IsObject())
        return value;
    QObject *object = value.AsObject();
    // A reference to Nothing has no default value to read.
    if (!object)
        Raise(ErrorNumber::ObjectVariableNotSet);
    return DefaultValue(object);
}

std::optional<double> NumberOf(const Value &value)
{
    // Empty counts as 0. Null and objects give nullopt, so a caller that wants an object's default
    // value must apply Scalar first.
    switch (value.type()) {
    case Type::Empty:
        return 0.0;
    case Type::String: {
        const QString text = value.AsString().trimmed();
        if (text.startsWith(QLatin1Char('&')))
            return radixNumber(text);
        return vb::ParseNumber(text);
    }
    default:
        if (value.IsNumber())
            return value.Number();
        return std::nullopt;
    }
}

double ToDouble(const Value &value)
{
    if (value.IsObject())
        return ToDouble(Scalar(value));
    if (const auto number = NumberOf(value))
        return *number;
    raiseUnconverted(value);
}

float ToSingle(const Value &value)
{
    const double number = ToDouble(value);
    // Without this test a finite number beyond the range of a Single, such as 1E+39, would have no
    // valid conversion to float. An infinity is passed on as it is.
    if (std::isfinite(number) && std::fabs(number) > double(std::numeric_limits<float>::max()))
        Raise(ErrorNumber::Overflow);
    return float(number);
}

qint32 ToLong(const Value &value)
{
    if (value.type() == Type::Integer || value.type() == Type::Long ||
        value.type() == Type::Boolean || value.type() == Type::Byte)
        return value.AsLong();
    return vb::CLng(ToDouble(value));
}

qint16 ToInteger(const Value &value)
{
    // Long is left out of the direct path on purpose of range: 70000 does not fit 16 bits, so it
    // goes through CInt instead of being cut by the cast.
    if (value.type() == Type::Integer || value.type() == Type::Boolean ||
        value.type() == Type::Byte)
        return qint16(value.AsLong());
    return vb::CInt(ToDouble(value));
}

quint8 ToByte(const Value &value)
{
    // True is all bits set: as a Byte, 255.
    if (value.type() == Type::Boolean)
        return value.AsBoolean() ? 255 : 0;
    const double number = vb::Round(ToDouble(value));
    // The range is tested after rounding, so 255.4 becomes 255 and passes. Written as a negation,
    // the test also refuses NaN, for which both comparisons are false.
    if (!(number >= 0 && number <= 255))
        Raise(ErrorNumber::Overflow);
    return quint8(number);
}

qint64 ToCurrency(const Value &value)
{
    // The exact route comes first because a Double has only 53 bits of precision and would lose
    // the last digits of large amounts.
    if (const auto exact = ExactCurrency(value))
        return *exact;
    return CurrencyUnits(ToDouble(value));
}

bool ToBoolean(const Value &value)
{
    switch (value.type()) {
    case Type::Empty:
        return false;
    case Type::String:
        if (const auto b = vb::ParseBoolean(value.AsString()))
            return *b;
        // Reached only when ParseBoolean does not know the text; this also accepts the form
        // #TRUE#.
        if (const auto b = BooleanName(value.AsString()))
            return *b;
        break;
    case Type::Object:
        return ToBoolean(Scalar(value));
    default:
        if (value.IsNumber())
            return value.Number() != 0;
        break;
    }
    raiseUnconverted(value);
}

std::optional<bool> BooleanName(const QString &text)
{
    QStringView name = QStringView(text).trimmed();
    // "#TRUE#" has 6 characters, and the 4 in the middle remain. The length test keeps a lone "#"
    // or "##" from being stripped.
    if (name.size() > 2 && name.startsWith(u'#') && name.endsWith(u'#'))
        name = name.mid(1, name.size() - 2);
    if (name.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (name.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

QString DateText(double dayNumber)
{
    return vb::Format(QVariant(dayNumber), QStringLiteral("General Date"));
}

QString ToString(const Value &value)
{
    switch (value.type()) {
    case Type::Empty:
        return QString();
    case Type::Boolean:
        return vb::CStr(value.AsBoolean());
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
        return QString::number(value.AsLong());
    case Type::Currency:
        return CurrencyText(value.AsCurrency());
    case Type::Single:
        return vb::CStr(value.AsSingle());
    case Type::Double:
        return vb::CStr(value.AsDouble());
    case Type::Date:
        return DateText(value.AsDouble());
    case Type::String:
        return value.AsString();
    case Type::Object:
        return ToString(Scalar(value));
    default:
        raiseUnconverted(value);
    }
}

QString TextOf(const Value &value)
{
    // For callers that want Null as empty text, where ToString would raise.
    return value.IsNull() ? QString() : ToString(value);
}

double ToDate(const Value &value)
{
    double day = 0;
    switch (value.type()) {
    case Type::Empty:
        return 0;
    case Type::String:
        // A text is tried as a date before it is tried as a number, so one that could be read as
        // both is a date.
        if (const auto parsed = vb::ParseDate(value.AsString()))
            return vb::DateTimeToDayNumber(*parsed);
        // A text that is no date but a number is that number's date.
        if (const auto number = NumberOf(value)) {
            day = *number;
            break;
        }
        Raise(ErrorNumber::TypeMismatch);
    case Type::Object:
        return ToDate(Scalar(value));
    default:
        if (!value.IsNumber())
            raiseUnconverted(value);
        day = value.Number();
        break;
    }
    // Numbers can lie outside the calendar, so every day number that came from one is checked
    // here; parsed dates have already returned.
    if (!vb::SplitDayNumber(day).first.isValid())
        Raise(ErrorNumber::Overflow);
    return day;
}

bool IsTrue(const Value &value)
{
    // The truth of a condition: Null counts as false here, whereas ToBoolean raises for it.
    switch (value.type()) {
    case Type::Boolean:
    case Type::Integer:
    case Type::Long:
        return value.AsLong() != 0;
    case Type::Null:
        return false;
    default:
        return ToBoolean(value);
    }
}

Value WholeNumber(double value)
{
    // The range is tested before the cast, which would be undefined outside it. 3.0 becomes a
    // whole number, while 2.5 and 2147483648 stay Doubles, as does NaN, which fails every
    // comparison.
    if (value >= -2147483648.0 && value <= 2147483647.0 && value == std::trunc(value))
        return Value::Whole(qint32(value));
    return Value::Double(value);
}

} // namespace korvale::vbscript

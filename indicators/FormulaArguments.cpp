#include "indicators/FormulaArguments.h"

#include "platform/Error.h"
#include "platform/VBConvert.h"

#include <optional>

namespace korvale {

namespace {
template <typename T> T converted(const std::optional<T> &value, const QString &text)
{
    if (value)
        return *value;
    const QString why = vb::ConversionError(text);
    throw Error(why == ErrorText(ErrorNumber::Overflow) ? ErrorNumber::Overflow
                                                        : ErrorNumber::TypeMismatch,
                why);
}

// A text of at most nine plain decimal digits (what formulas nearly always hold) read
// directly, as the runtime's conversion would read it; nothing for any other text.
std::optional<qint32> plainDigits(const QString &text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    qint32 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QString withoutQuotes(const QString &piece)
{
    if (!piece.startsWith(QLatin1Char('"')))
        return piece;
    return piece.mid(1, piece.size() - 2);
}
} // namespace

QStringList SplitFunctionArguments(const QString &text)
{
    QStringList arguments{QString()};
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            arguments << withoutQuotes(text.mid(start, i - start));
            start = i + 1;
        }
        if (i == text.size() - 1)
            arguments << withoutQuotes(text.mid(start));
    }
    return arguments;
}

const QString &ArgumentAt(const QStringList &arguments, int index)
{
    if (index < 1 || index >= arguments.size())
        throw Error(ErrorNumber::SubscriptOutOfRange);
    return arguments[index];
}

qint16 IntegerArgument(const QString &text)
{
    if (const auto digits = plainDigits(text); digits && *digits <= 32767)
        return qint16(*digits);
    return converted(vb::ToInteger(text), text);
}

qint32 LongArgument(const QString &text)
{
    if (const auto digits = plainDigits(text))
        return *digits;
    return converted(vb::ToLong(text), text);
}

float SingleArgument(const QString &text)
{
    return converted(vb::ToSingle(text), text);
}

bool BooleanArgument(const QString &text)
{
    return converted(vb::ToBoolean(text), text);
}

} // namespace korvale

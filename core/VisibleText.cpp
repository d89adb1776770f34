#include "core/VisibleText.h"

namespace korvale {

namespace {

constexpr qsizetype MaxVisibleTextLength = 80;
const QLatin1String Ellipsis("...");

// The length of the well-formed UTF-8 sequence that `bytes` begin with, and its code point;
// 0 for a byte that begins none (a stray continuation byte, a cut or overlong sequence, a
// surrogate, a value above U+10FFFF).
int utf8Sequence(QByteArrayView bytes, char32_t &codePoint)
{
    const auto lead = uchar(bytes.front());
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    int length = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        const auto next = uchar(bytes[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = codePoint << 6 | (next & 0x3F);
    }
    if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

QString escape(char letter, char32_t value, int digits)
{
    const QString hex = QString::number(uint(value), 16).toUpper();
    return QStringLiteral("\\") + QLatin1Char(letter) +
           hex.rightJustified(digits, QLatin1Char('0'));
}

// How one character shows: itself, or an escape when a message would not show it.
QString shown(char32_t c)
{
    switch (c) {
    case '\\':
        return QStringLiteral("\\\\");
    case '\t':
        return QStringLiteral("\\t");
    case '\n':
        return QStringLiteral("\\n");
    case '\r':
        return QStringLiteral("\\r");
    default:
        break;
    }
    if (c < 0x20 || c == 0x7F)
        return escape('x', c, 2);
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return c > 0xFFFF ? escape('U', c, 8) : escape('u', c, 4);
    default:
        return QString::fromUcs4(&c, 1);
    }
}

} // namespace

QString VisibleText(QByteArrayView bytes)
{
    QString out;
    qsizetype fits = 0; // the shown length up to which "..." still fits behind
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t c = 0;
        const int length = utf8Sequence(bytes.sliced(i), c);
        out += length == 0 ? escape('x', uchar(bytes[i]), 2) : shown(c);
        i += length == 0 ? 1 : length;
        if (out.size() > MaxVisibleTextLength) {
            out.truncate(fits);
            return out + Ellipsis;
        }
        if (out.size() <= MaxVisibleTextLength - Ellipsis.size())
            fits = out.size();
    }
    return out;
}

} // namespace korvale

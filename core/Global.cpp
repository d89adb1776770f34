#include "core/Global.h"

#include "platform/Error.h"
#include "platform/VB.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace korvale {

QString NewUniqueName(const QStringList &names, const QString &base)
{
    double max = -1;
    double n = -1;
    for (const QString &name : names) {
        if (!name.startsWith(base))
            continue;
        const QString rest = name.mid(base.size());
        if (rest.isEmpty())
            n = 0;
        else if (auto number = vb::ParseNumber(rest))
            n = vb::Round(*number);
        // A name with a rest that is not a number keeps the previous n.
        if (n > max)
            max = n;
    }
    if (max < 0)
        return base;
    return base + QString::number(qint64(max) + 1);
}

QString NextKey(const QStringList &keys, const QString &prefix)
{
    double max = 0;
    for (const QString &key : keys) {
        const auto number = vb::ParseNumber(key.mid(prefix.size()));
        if (!number)
            throw Error(ErrorNumber::TypeMismatch);
        max = std::max(max, *number);
    }
    return prefix + QString::number(qint64(max) + 1);
}

QString GetKeyFromPath(const QString &path)
{
    const int p = int(path.indexOf(QLatin1Char('.')));
    if (p < 0)
        return path;
    const QString rest = path.mid(p + 1);
    if (vb::ParseNumber(rest))
        return path;
    const int q = int(rest.indexOf(QLatin1Char('.')));
    return q < 0 ? rest : rest.left(q);
}

QString ReplaceDoubleQuotes(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1Char('"'), QLatin1Char('\''));
}

QString ReplaceCharWithSpace(const QString &character, const QString &text)
{
    QString out = text;
    if (character.size() == 1)
        out.replace(character[0], QLatin1Char(' '));
    return out;
}

QString GetFileBaseName(const QString &path)
{
    int d = int(path.lastIndexOf(QLatin1Char('.')));
    if (d < 0)
        d = int(path.size());
    const int b = int(path.lastIndexOf(QLatin1Char('\\'), d > 0 ? d - 1 : 0));
    QString name = path.mid(b + 1, d - b - 1);
    const int colon = int(name.indexOf(QLatin1Char(':')));
    if (colon >= 0)
        name = name.mid(colon + 1);
    return name;
}

QString MonthAbbreviation(int month)
{
    static const char *const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(names[month - 1]);
}

QString ReplaceText(const QString &text, const QString &find, const QString &replacement)
{
    if (find.isEmpty())
        return text;
    QString result;
    qsizetype last = 0;
    qsizetype k;
    while ((k = text.indexOf(find, last, Qt::CaseInsensitive)) >= 0) {
        result += text.mid(last, k - last) + replacement;
        last = k + find.size();
    }
    return result + text.mid(last);
}

QString GetLineAt(const QString &text, int position)
{
    const QString crlf = QStringLiteral("\r\n");
    // Start: just after the last CR LF that ends at or before the position.
    qsizetype s = 0;
    for (qsizetype i = text.indexOf(crlf); i >= 0 && i + 2 <= position;
         i = text.indexOf(crlf, i + 1))
        s = i + 2;
    if (s >= text.size())
        return {};
    const qsizetype e = text.indexOf(crlf, s);
    return e < 0 ? text.mid(s) : text.mid(s, e - s);
}

int CountMonitors()
{
    return int(QGuiApplication::screens().size());
}

} // namespace korvale

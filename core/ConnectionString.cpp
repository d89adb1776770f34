/*
 * Splits a connection string into an ordered list of key and value parts, answers questions from
 * that list and writes the text back from it. The constructor passes each pair to set(), which
 * finds keys through indexOf() without regard to case, so a key has one part at most. braced() and
 * readBraced() are counterparts: what one wraps and doubles, the other unwraps. kind() and
 * sqliteFile() work from the parts at each call, so a later set() can change their answers.
 */
#include "core/ConnectionString.h"

#include "platform/ProgramFolder.h"

#include <QDir>

namespace korvale {

namespace {

bool isPasswordKey(const QString &key)
{
    return key.compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0 ||
           key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0;
}

bool needsBraces(const QString &value)
{
    // front() and back() below need at least one character.
    if (value.isEmpty())
        return false;
    if (value.front().isSpace() || value.back().isSpace())
        return true;
    for (const QChar c : value)
        if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            return true;
    return false;
}

QString braced(const QString &value)
{
    QString text = value;
    // Only the closing brace is doubled: a{b}c becomes {a{b}}c}, and readBraced() takes the inner
    // "{" as plain text.
    text.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + text + QLatin1Char('}');
}

// A braced value from the "{" at `pos`; `pos` ends after its closing "}" (or at the end of an
// unclosed one).
QString readBraced(const QString &text, qsizetype &pos)
{
    QString value;
    for (++pos; pos < text.size(); ++pos) {
        if (text[pos] != QLatin1Char('}')) {
            value += text[pos];
            continue;
        }
        // In {a}}b} the first "}" has a second behind it, so one is kept and both are passed; the
        // last stands alone and ends the value a}b.
        if (pos + 1 < text.size() && text[pos + 1] == QLatin1Char('}')) {
            value += QLatin1Char('}');
            ++pos;
            continue;
        }
        ++pos;
        break;
    }
    return value;
}

} // namespace

ConnectionString::ConnectionString(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        const qsizetype semi = text.indexOf(QLatin1Char(';'), i);
        // An "=" beyond the next ";" belongs to a later part: in abc;UID=x the first round skips
        // abc, the second reads UID.
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A part without a value: skip it.
            i = semi < 0 ? n : semi + 1;
            continue;
        }
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && text[i].isSpace())
            ++i;
        QString value;
        const bool isBraced = i < n && text[i] == QLatin1Char('{');
        if (isBraced) {
            value = readBraced(text, i);
        } else {
            const qsizetype end = semi < 0 ? n : semi;
            value = text.mid(i, end - i).trimmed();
            i = end;
        }
        // Searched again because semi may lie inside the braces: PWD={a;b}x;UID=u continues at
        // UID, not at b.
        const qsizetype next = text.indexOf(QLatin1Char(';'), i);
        i = next < 0 ? n : next + 1;
        if (!key.isEmpty())
            set(key, value, isBraced);
    }
}

qsizetype ConnectionString::indexOf(const QString &key) const
{
    for (qsizetype i = 0; i < m_parts.size(); ++i)
        if (m_parts[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString ConnectionString::value(const QString &key) const
{
    const qsizetype i = indexOf(key);
    return i < 0 ? QString() : m_parts[i].value;
}

bool ConnectionString::contains(const QString &key) const
{
    return indexOf(key) >= 0;
}

ConnectionString &ConnectionString::set(const QString &key, const QString &value, bool braced)
{
    // A key that is there keeps its place and first spelling: Uid=a;UID=b leaves one part, Uid
    // with b.
    const qsizetype i = indexOf(key);
    if (i < 0)
        m_parts.append({key, value, braced});
    else
        m_parts[i] = {m_parts[i].key, value, braced};
    return *this;
}

ConnectionString &ConnectionString::remove(const QString &key)
{
    // One removal is enough, since set() never adds a key twice.
    const qsizetype i = indexOf(key);
    if (i >= 0)
        m_parts.removeAt(i);
    return *this;
}

ConnectionString::Kind ConnectionString::kind() const
{
    // The whole name must match: SQLite3 ODBC Driver, or no driver at all, gives Odbc.
    const QString driver = value(QStringLiteral("Driver"));
    if (driver.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0 ||
        driver.compare(QLatin1String("SQLite3"), Qt::CaseInsensitive) == 0)
        return Kind::SQLite;
    if (driver.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0)
        return Kind::PostgreSQL;
    return Kind::Odbc;
}

QString ConnectionString::sqliteFile() const
{
    const QString file = value(QStringLiteral("Database"));
    // An empty name stays empty so the caller can tell that no file is named; joined to the folder
    // it would give the folder itself.
    if (file.isEmpty() || QDir::isAbsolutePath(file))
        return file;
    QString dir = value(QStringLiteral("DefaultDir"));
    if (dir.isEmpty())
        dir = ProgramFolder();
    return QDir::cleanPath(dir + QLatin1Char('/') + file);
}

bool ConnectionString::hasPassword() const
{
    for (const Part &p : m_parts)
        if (isPasswordKey(p.key))
            return true;
    return false;
}

QString ConnectionString::withoutPassword() const
{
    ConnectionString rest;
    // Pwd and Password are different keys to indexOf(), so both can be present and every part is
    // checked.
    for (const Part &p : m_parts)
        if (!isPasswordKey(p.key))
            rest.m_parts.append(p);
    return rest.text();
}

QString ConnectionString::text() const
{
    QString out;
    // The flag keeps braces that the value does not need, so Driver={SQL Server} is written back
    // as it was read.
    for (const Part &p : m_parts)
        out += p.key + QLatin1Char('=') + (p.braced ? braced(p.value) : Quoted(p.value)) +
               QLatin1Char(';');
    return out;
}

QString ConnectionString::Quoted(const QString &value)
{
    return needsBraces(value) ? braced(value) : value;
}

} // namespace korvale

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
} // namespace

ConnectionString::ConnectionString(const QString &text) : m_text(text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        const int start = i;
        const int eq = int(text.indexOf(QLatin1Char('='), i));
        const int semi = int(text.indexOf(QLatin1Char(';'), i));
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A part without a value: skip it.
            i = semi < 0 ? n : semi + 1;
            continue;
        }
        Part part;
        part.key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        if (i < n && text[i] == QLatin1Char('{')) {
            const int close = int(text.indexOf(QLatin1Char('}'), i + 1));
            const int end = close < 0 ? n : close;
            part.value = text.mid(i + 1, end - i - 1);
            i = end + 1;
            const int next = int(text.indexOf(QLatin1Char(';'), i));
            i = next < 0 ? n : next + 1;
        } else {
            const int next = int(text.indexOf(QLatin1Char(';'), i));
            const int end = next < 0 ? n : next;
            part.value = text.mid(i, end - i).trimmed();
            i = next < 0 ? n : next + 1;
        }
        part.raw = text.mid(start, i - start);
        if (!part.key.isEmpty())
            m_parts.append(part);
    }
}

QString ConnectionString::value(const QString &key) const
{
    for (const Part &p : m_parts)
        if (p.key.compare(key, Qt::CaseInsensitive) == 0)
            return p.value;
    return {};
}

bool ConnectionString::contains(const QString &key) const
{
    for (const Part &p : m_parts)
        if (p.key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

ConnectionString::Kind ConnectionString::kind() const
{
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
    if (file.isEmpty() || QDir::isAbsolutePath(file))
        return file;
    QString dir = value(QStringLiteral("DefaultDir"));
    if (dir.isEmpty())
        dir = ProgramFolder();
    return QDir::cleanPath(dir + QLatin1Char('/') + file);
}

QString ConnectionString::withoutPassword() const
{
    QString out;
    for (const Part &p : m_parts) {
        if (isPasswordKey(p.key))
            continue;
        out += p.raw;
        if (!out.endsWith(QLatin1Char(';')))
            out += QLatin1Char(';');
    }
    return out;
}

} // namespace korvale

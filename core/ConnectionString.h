#pragma once

#include <QMap>
#include <QString>

namespace korvale {

// A "Key=Value;" connection string. Keys compare without case; a value may be braced
// ({...}) to hold semicolons. The forms the program opens:
//   Driver=SQLite;Database=<file>[;DefaultDir=<folder>]
//   Driver=PostgreSQL;Server=<host>;Port=<n>;Database=<name>;Uid=<user>;Pwd=<password>
//   DSN=<data source>;Uid=<user>;Pwd=<password>   (any other string goes to ODBC as it is)
class ConnectionString
{
public:
    enum class Kind
    {
        SQLite,
        PostgreSQL,
        Odbc
    };

    explicit ConnectionString(const QString &text);

    Kind kind() const;
    QString value(const QString &key) const;
    bool contains(const QString &key) const;
    // The SQLite file with a relative name resolved against DefaultDir, else the program folder.
    QString sqliteFile() const;
    // The text without its password parts: fit for a workspace file or a message.
    QString withoutPassword() const;
    const QString &text() const { return m_text; }

private:
    struct Part
    {
        QString key;
        QString value;
        QString raw; // the part as written, for withoutPassword()
    };
    QString m_text;
    QList<Part> m_parts;
};

} // namespace korvale

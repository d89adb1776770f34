#pragma once

#include <QList>
#include <QString>

namespace korvale {

// A "Key=Value;" connection string, read and written in this one place so that no value can
// end its part or start another. Keys compare without case; of a key written twice the later
// value counts, as in the ODBC driver manager. A value that holds ";", "{" or "}", or that
// begins or ends with a blank, is written in braces with each "}" doubled; a braced value
// reads up to the first "}" that is not doubled, anything after it up to the ";" is dropped.
// An unbraced value is trimmed. Text is always written back from the parts, never pieced
// together from the text that was read.
//
// The forms the program opens:
//   Driver=SQLite;Database=<file>[;DefaultDir=<folder>]
//   Driver=PostgreSQL;Server=<host>;Port=<n>;Database=<name>;Uid=<user>;Pwd=<password>
//   DSN=<data source>;Uid=<user>;Pwd=<password>   (any other driver goes to ODBC)
class ConnectionString
{
public:
    enum class Kind
    {
        SQLite,
        PostgreSQL,
        Odbc
    };

    ConnectionString() = default;
    explicit ConnectionString(const QString &text);

    Kind kind() const;
    QString value(const QString &key) const;
    bool contains(const QString &key) const;
    // Gives the key the value: in its place when the key is there, else as a new last part.
    // A braced value is written in braces even when it needs none.
    ConnectionString &set(const QString &key, const QString &value, bool braced = false);
    ConnectionString &remove(const QString &key);
    // The SQLite file with a relative name resolved against DefaultDir, else the program folder.
    QString sqliteFile() const;
    // Whether a Pwd or Password part is present.
    bool hasPassword() const;
    // The text without its password parts: fit for a workspace file, a setting or a message.
    QString withoutPassword() const;
    // Every part as "key=value;".
    QString text() const;

    // The value as it stands after "key=".
    static QString Quoted(const QString &value);

private:
    struct Part
    {
        QString key;
        QString value;
        bool braced = false;
    };
    qsizetype indexOf(const QString &key) const;
    QList<Part> m_parts;
};

} // namespace korvale

#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>
#include <utility>

namespace korvale {

// A set of named values (numbers, texts, dates) that a window writes when it closes and
// reads when it opens. Names compare without letter case, as the runtime's bag did.
class PropertyBag
{
public:
    PropertyBag() = default;
    // A bag read from serialised contents; damaged contents give an empty bag. Texts,
    // numbers, dates and times are read, and lists and maps of them nested a few dozen deep;
    // any other type, a number that is not finite and deeper nesting count as damage.
    explicit PropertyBag(const QByteArray &contents);

    void WriteProperty(const QString &name, const QVariant &value);
    // The value under the name, or the default (an invalid QVariant when none is given).
    QVariant ReadProperty(const QString &name, const QVariant &defaultValue = {}) const;
    bool Contains(const QString &name) const;

    QByteArray Contents() const;
    int Count() const { return int(m_values.size()); }

    // Reads "<name>.bag" of the program folder (a missing or damaged file gives an empty
    // bag) and writes it (false when the file could not be written).
    static PropertyBag ReadFromProgramFolder(const QString &name);
    bool WriteToProgramFolder(const QString &name) const;

private:
    int indexOf(const QString &name) const;
    QVector<std::pair<QString, QVariant>> m_values;
};

} // namespace korvale

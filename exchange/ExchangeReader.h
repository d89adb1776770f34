#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace korvale {

// A field element of an exchange file: a column's name, its type number and its text.
struct ExchangeField
{
    QString name;
    QString type;
    QString text;
    qint64 line = 0;
};

// A record element: the table it belongs to and its fields in file order.
struct ExchangeRecord
{
    QString table;
    qint64 line = 0;
    QList<ExchangeField> fields;

    // The first field of that name (case matters); null when there is none.
    const ExchangeField *Field(const QString &name) const;
};

// An exchange file as read: the View element's own fields and its records in file order.
struct ExchangeDocument
{
    ExchangeRecord view;
    QList<ExchangeRecord> records;
};

// What a file may hold at most before it is refused as no exchange file.
namespace ExchangeLimits {
constexpr qint64 FileBytes = 256LL * 1024 * 1024;
constexpr qsizetype Records = 1'000'000;
constexpr qsizetype FieldsPerRecord = 1'000;
} // namespace ExchangeLimits

struct ExchangeReadResult
{
    std::optional<ExchangeDocument> document;
    // Why the file was refused: what and where, as one sentence.
    QString problem;
};

// Reads the bytes of an exchange file. UTF-8, or the encoding its declaration names; a file
// whose declaration names none and that is no valid UTF-8 is read as Latin-1, as the 8-bit
// files of older versions are. Refused: a file that is not well-formed, that declares a
// document type (entities and their expansion have no place in an exchange file), whose
// elements nest deeper than View, record and field, or that exceeds ExchangeLimits.
ExchangeReadResult ReadExchangeFile(const QByteArray &bytes);

} // namespace korvale

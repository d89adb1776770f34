/*
 * Builds the text of an exchange file piece by piece; nothing is written to disk here. The caller
 * joins the declaration, ViewStartXml, one RecordsetXML per group and ViewEndXml in that order,
 * since the root element is opened by one function and closed by another. Values pass through
 * ExchangeText for their form and then through XmlText for escaping, while tag and column names
 * are written as they are and must be valid XML names.
 */
#include "exchange/ExchangeWriter.h"

#include "exchange/ExchangeValues.h"

namespace korvale {

namespace {

const QString LineEnd = QStringLiteral("\r\n");

QString fieldLine(const QString &name, int type, const QString &text, int indent)
{
    return QString(indent, QLatin1Char(' ')) + QLatin1Char('<') + name +
           QStringLiteral(" type=\"") + QString::number(type) + QStringLiteral("\">") +
           XmlText(text) + QStringLiteral("</") + name + QLatin1Char('>') + LineEnd;
}

// Tag Arc with id 7 gives the id attribute Arc_7; newrecid is written empty.
QString startLine(const QString &tag, const QString &id, int indent)
{
    return QString(indent, QLatin1Char(' ')) + QLatin1Char('<') + tag + QStringLiteral(" id=\"") +
           tag + QLatin1Char('_') + id + QStringLiteral("\" newrecid=\"\">") + LineEnd;
}

// Judges a single UTF-16 unit and lets surrogates through, so XmlText() must deal with those
// first.
bool allowedInXml(char16_t c)
{
    return c >= 0x20 ? c != 0xFFFE && c != 0xFFFF : c == '\t' || c == '\n' || c == '\r';
}

} // namespace

QString ExchangeDeclaration()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>") + LineEnd;
}

QString ViewStartXml(const TableDef &viewTable, const QVariantList &viewRow)
{
    // A column the table lacks gives an empty text, and its field line is still written.
    const auto text = [&](const char *column) {
        const int i = ColumnIndex(viewTable, QLatin1String(column));
        return i < 0 ? QString() : ExchangeText(viewTable.columns[i], viewRow.value(i));
    };
    const QString id = text("Id");
    return startLine(QStringLiteral("View"), id, 0) + fieldLine(QStringLiteral("Id"), 3, id, 4) +
           fieldLine(QStringLiteral("Name"), 202, text("Name"), 4) +
           fieldLine(QStringLiteral("Description"), 202, text("Description"), 4) +
           fieldLine(QStringLiteral("Tag"), 202, text("Tag"), 4);
}

QString ViewEndXml()
{
    return QStringLiteral("</View>") + LineEnd;
}

QString RecordsetXML(const QString &tag, const TableDef &table, const ExchangeRows &rows,
                     int indent)
{
    // Without rows the result is empty, with no element for the group. With an indent of 8 the
    // field lines stand at 12. Records of a table without Id are numbered from 1 in each call.
    const int idColumn = ColumnIndex(table, QStringLiteral("Id"));
    const QString end =
        QString(indent, QLatin1Char(' ')) + QStringLiteral("</") + tag + QLatin1Char('>') + LineEnd;
    QString text;
    int number = 0;
    for (const QVariantList &row : rows) {
        // A table without Id names its records by their place in the group.
        ++number;
        const QString id = idColumn < 0
                               ? QString::number(number)
                               : ExchangeText(table.columns[idColumn], row.value(idColumn));
        text += startLine(tag, id, indent) + RecordXML(table, row, indent + 4) + end;
    }
    return text;
}

QString RecordXML(const TableDef &table, const QVariantList &row, int indent)
{
    QString text;
    for (int i = 0; i < table.columns.size(); ++i) {
        const ColumnDef &column = table.columns[i];
        // A null value still gets its line, with the type and an empty text, so each record lists
        // all columns of its table.
        text += fieldLine(column.name, ExchangeTypeNumber(column.type),
                          ExchangeText(column, row.value(i)), indent);
    }
    return text;
}

// Quotes are not escaped, so the result suits element text but not an attribute value. "a", CR,
// LF, "b" becomes "a&#13;", LF, "b"; a character such as U+0001 vanishes.
QString XmlText(const QString &value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        switch (c.unicode()) {
        case '&':
            text += QStringLiteral("&amp;");
            break;
        case '<':
            text += QStringLiteral("&lt;");
            break;
        case '>':
            text += QStringLiteral("&gt;");
            break;
        case '\r':
            text += QStringLiteral("&#13;");
            break;
        default:
            if (c.isSurrogate()) {
                // A lone half of a surrogate pair is no character.
                const bool pair =
                    c.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate();
                if (pair) {
                    // Both halves are copied together, and the extra step of i keeps the low half
                    // from being seen again as a lone one.
                    text += c;
                    text += value[++i];
                }
            } else if (allowedInXml(c.unicode())) {
                text += c;
            }
        }
    }
    return text;
}

} // namespace korvale

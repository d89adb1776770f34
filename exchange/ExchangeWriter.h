#pragma once

#include "exchange/ExchangeTables.h"

#include <QString>

namespace korvale {

// The lines of an exchange file, each ended by CR LF; indentation is blanks.

// The declaration line: XML 1.0 in UTF-8.
QString ExchangeDeclaration();

// The start line of the root element and the view's four field lines (Id, Name, Description,
// Tag) from the view's row.
QString ViewStartXml(const TableDef &viewTable, const QVariantList &viewRow);
// The end line of the root element.
QString ViewEndXml();

// One record element per row, named `tag`: its start line at `indent` blanks, a field line
// per column of the table at `indent` + 4, its end line at `indent`.
QString RecordsetXML(const QString &tag, const TableDef &table, const ExchangeRows &rows,
                     int indent);

// The field lines of one row, each at `indent` blanks, without the record element around them.
QString RecordXML(const TableDef &table, const QVariantList &row, int indent);

// A value as element text: &, < and > as XML's entity references, a CR as a character
// reference (a reader turns a bare CR LF into LF), characters XML can't hold at all left out.
QString XmlText(const QString &value);

} // namespace korvale

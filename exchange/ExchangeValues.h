#pragma once

#include "core/Schema.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace korvale {

// The text of a stored value in an exchange file, the same on every system: whole numbers and
// reals in decimal with a point, yes/no as True or False, dates as YYYY-MM-DD followed by the
// time HH:MM:SS unless it is midnight, text unchanged. A null value gives an empty text.
QString ExchangeText(const ColumnDef &column, const QVariant &value);

// The value a column stores for the text of a field element. Besides the forms ExchangeText
// writes it reads the regional forms of older files: a decimal comma, M/D/YYYY and D.M.YYYY
// dates with an optional time (AM/PM or 24 hours), -1 and 0 for yes/no. An empty text is an
// empty text for a text column, 0 for a number or yes/no, and no value for a date. nullopt
// when the column can't take the text.
std::optional<QVariant> StoredValue(const ColumnDef &column, const QString &text);

} // namespace korvale

#pragma once

#include <QByteArray>
#include <QString>

namespace korvale {

// Asks where to export the list shown in a window captioned `caption`, offering
// "<caption>.csv" in the program folder; empty when the person cancels.
QString AskListExportFile(const QString &caption);

// Writes `text` to `file` whole or not at all (an existing file stays as it was on failure);
// a failure is shown naming the file and the reason, and returns false.
bool WriteListExport(const QString &file, const QByteArray &text);

} // namespace korvale

#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace korvale {

class View;

// Moves one view, with every row its overlays, data series, fuzzy sets and strategies consist
// of, from one database to another through an XML file. A new instance serves each export or
// import.
class XMLExchange
{
public:
    // Raised at fixed points of an export or an import: a short status text and a percentage
    // from 0 to 100.
    std::function<void(const QString &msg, int prct)> ProgressReport;

    // Saves the view, builds the file's text, asks for a file name and writes the file. Every
    // failure is shown; cancelling the dialog writes nothing.
    void ExportView(View *view);
    // The file's text for the stored view `viewId`; nullopt after a failure has been shown.
    std::optional<QByteArray> ExportText(qint32 viewId);

    // Adds every record of an exchange file's bytes as new rows of a new view of the current
    // user, in one transaction (its own, or the command's that calls it), and shows the end
    // message. The new view's Id; 0 when nothing was stored (the reason has been shown; when
    // another program kept the database past the wait, "... The view <name> was not
    // imported; try again when it has finished.").
    qint32 ImportView(const QByteArray &xml);

private:
    void report(const QString &msg, int prct);
};

// The filter of the file dialogs that choose an exchange file.
QString ExchangeFileFilter();

// The view of row `viewId` as the user's views hold one: its name, description, tag and
// strategy from the row, its series, overlays, fuzzy sets and strategies read. Null when the
// row is not there (the reason has been shown).
std::shared_ptr<View> ReadImportedView(qint32 viewId);

} // namespace korvale

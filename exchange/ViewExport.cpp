// The export: a view's row and the rows its strategies' nets, overlays, strategies, data
// series and fuzzy sets consist of, written as an exchange file.
#include "exchange/XMLExchange.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "exchange/ExchangeTables.h"
#include "exchange/ExchangeWriter.h"
#include "market/View.h"
#include "platform/DialogService.h"

#include <QSaveFile>

namespace korvale {

namespace {

const QString IdColumn = QStringLiteral("Id");
const QString ViewIdColumn = QStringLiteral("ViewId");
const QString WorkflowIdColumn = QStringLiteral("WorkflowId");

// Reads the groups of rows; after a failed query every further read gives nothing.
class GroupReader
{
public:
    // The connection is only referenced and must outlive the reader.
    explicit GroupReader(DBConnection &db) : m_db(db) {}

    bool Failed() const { return m_failed; }

    // The rows of `table` whose `column` equals each of `values` in turn.
    ExchangeRows Rows(const QString &table, const QString &column, const QVariantList &values)
    {
        // One query runs per value, so a value that occurs twice yields its rows twice, and no
        // values yield no rows. A table that is not exchanged gives no rows and doesn't count as a
        // failure.
        const TableDef *def = ExchangedTable(table);
        ExchangeRows rows;
        for (const QVariant &value : values) {
            if (!def || m_failed)
                break;
            auto found = RowsWhere(m_db, *def, column, value);
            // Once set, this stops all later queries, so the connection's LastError() is still
            // that of the query that failed when ExportText() asks for it at the end.
            m_failed = !found;
            if (found)
                rows += *found;
        }
        return rows;
    }

    // A column of every row, in row order.
    static QVariantList Column(const QString &table, const ExchangeRows &rows,
                               const QString &column)
    {
        // Null values are skipped, so the result can be shorter than the rows and must not be
        // matched to them by position. A strategy without a net thus adds nothing to the nets.
        const TableDef *def = ExchangedTable(table);
        const int i = def ? ColumnIndex(*def, column) : -1;
        QVariantList values;
        for (const QVariantList &row : rows)
            if (i >= 0 && !row.value(i).isNull())
                values << row.value(i);
        return values;
    }

private:
    DBConnection &m_db;
    bool m_failed = false;
};

// The stored data series of a view: not those whose formula starts with "@", which the
// program makes while it runs.
ExchangeRows storedSeries(const ExchangeRows &rows)
{
    const int formula =
        ColumnIndex(*ExchangedTable(QStringLiteral("DataSeries")), QStringLiteral("Formula"));
    ExchangeRows kept;
    for (const QVariantList &row : rows)
        if (!row.value(formula).toString().startsWith(QLatin1Char('@')))
            kept << row;
    return kept;
}

} // namespace

QString ExchangeFileFilter()
{
    // Used by the export's save dialog and the import's open dialog alike; Qt separates the
    // entries by two semicolons.
    return QStringLiteral("XML File (*.xml *.XML);;All Files(*.*) (*);;Directories (*.)");
}

// The callback is optional, so an exchange also runs with nobody listening.
void XMLExchange::report(const QString &msg, int prct)
{
    if (ProgressReport)
        ProgressReport(msg, prct);
}

// Reads everything from the database and not from the View object, so only what was saved gets
// into the file. Gives nullopt after a message when a query fails or the view has no row, and
// without one when there is no connection.
std::optional<QByteArray> XMLExchange::ExportText(qint32 viewId)
{
    DBConnection *db = G().MainConnection.get();
    if (!db)
        return std::nullopt;
    const auto failed = [&](const QString &message) -> std::optional<QByteArray> {
        MsgBoxShow(message);
        return std::nullopt;
    };
    report(QStringLiteral("Exporting workflows "), 5);
    GroupReader reader(*db);
    const QVariantList view{viewId};
    const ExchangeRows viewRows = reader.Rows(QStringLiteral("View"), IdColumn, view);
    if (reader.Failed())
        return failed(db->LastError());
    if (viewRows.isEmpty())
        return failed(QStringLiteral("The view to export is not stored."));
    QString text = ExchangeDeclaration() +
                   ViewStartXml(*ExchangedTable(QStringLiteral("View")), viewRows.first());

    // The nets are those of the view's strategies, each written once per strategy using it.
    const ExchangeRows strategies = reader.Rows(QStringLiteral("Strategy"), ViewIdColumn, view);
    // Two strategies on net 4 give {4, 4}. Each net group then holds the rows of net 4 twice, and
    // since the arcs' Ids are doubled too, so are the vectors.
    const QVariantList nets =
        GroupReader::Column(QStringLiteral("Strategy"), strategies, WorkflowIdColumn);
    // The table's name serves as the tag, and records stand at 8 blanks.
    const auto group = [&](const QString &table, const ExchangeRows &rows) {
        text += RecordsetXML(table, *ExchangedTable(table), rows, 8);
    };
    // Returns the rows as well, because the vectors are looked up by the Ids of the arcs just
    // written.
    const auto netGroup = [&](const char *table) {
        const QString name = QLatin1String(table);
        const ExchangeRows rows = reader.Rows(name, WorkflowIdColumn, nets);
        group(name, rows);
        return rows;
    };
    group(QStringLiteral("Workflow"), reader.Rows(QStringLiteral("Workflow"), IdColumn, nets));
    report(QStringLiteral("Exporting transactions "), 15);
    netGroup("Transition");
    report(QStringLiteral("Exporting places "), 20);
    netGroup("Place");
    report(QStringLiteral("Exporting arcs "), 25);
    const ExchangeRows arcs = netGroup("Arc");
    report(QStringLiteral("Exporting vectors "), 30);
    group(QStringLiteral("Vector"),
          reader.Rows(QStringLiteral("Vector"), QStringLiteral("ArcId"),
                      GroupReader::Column(QStringLiteral("Arc"), arcs, IdColumn)));
    netGroup("Notation");
    report(QStringLiteral("Exporting overlays"), 40);
    group(QStringLiteral("Overlay"), reader.Rows(QStringLiteral("Overlay"), ViewIdColumn, view));
    report(QStringLiteral("Exporting strategies "), 50);
    // Read before the nets, which depend on them, but written only here, after the overlays.
    group(QStringLiteral("Strategy"), strategies);
    report(QStringLiteral("Exporing data series"), 60);
    group(QStringLiteral("DataSeries"),
          storedSeries(reader.Rows(QStringLiteral("DataSeries"), ViewIdColumn, view)));
    report(QStringLiteral("Exporing fuzzy sets"), 90);
    const ExchangeRows sets = reader.Rows(QStringLiteral("FuzzySet"), ViewIdColumn, view);
    group(QStringLiteral("FuzzySet"), sets);
    // Functions are found through their set, by the Ids of the sets read above.
    group(QStringLiteral("FuzzyFunction"),
          reader.Rows(QStringLiteral("FuzzyFunction"), QStringLiteral("FuzzySetId"),
                      GroupReader::Column(QStringLiteral("FuzzySet"), sets, IdColumn)));
    // One test covers all groups since the first: a failed read only left its group short, and the
    // unfinished text is dropped here.
    if (reader.Failed())
        return failed(db->LastError());
    text += ViewEndXml();
    // Reported only after the last failure test, because the listener takes 100 as complete and
    // keeps the message in the status bar.
    report(QStringLiteral("Done"), 100);
    // Must match the encoding named by ExchangeDeclaration().
    return text.toUtf8();
}

void XMLExchange::ExportView(View *view)
{
    if (!view) {
        MsgBoxShow(QStringLiteral("Illegal view."));
        return;
    }
    // Saved first because ExportText() reads the stored rows; a view that can't be saved is not
    // exported.
    if (!view->Save())
        return;
    std::optional<QByteArray> text;
    {
        // The block ends the wait cursor before the file dialog opens.
        WaitCursor wait;
        text = ExportText(view->RecId);
    }
    if (!text)
        return;
    // The proposed name is the view's; a folder separator in it would name another folder.
    QString proposed = view->Name() + QStringLiteral(".xml");
    proposed.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString path =
        Dialogs().SaveFileName(QStringLiteral("Export View"), ExchangeFileFilter(), proposed);
    if (path.isEmpty())
        return;
    // The text already ends with a line end, so this leaves an empty line after the root element.
    text->append("\r\n");
    QSaveFile file(path);
    // QSaveFile replaces the target only in commit(). When opening or a full write fails, commit()
    // is not reached and a file already there keeps its contents.
    if (!file.open(QIODevice::WriteOnly) || file.write(*text) != text->size() || !file.commit())
        MsgBoxShow(file.errorString());
}

} // namespace korvale

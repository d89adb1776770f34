#include "annotations/TrendLine.h"

#include "annotations/FollowItem.h"
#include "annotations/FollowList.h"
#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "core/SaveUndo.h"
#include "core/SqliteStatement.h"
#include "core/StoredDate.h"
#include "core/StoredRow.h"
#include "market/MarketHost.h"
#include "market/PriceSeries.h"
#include "platform/Canvas.h"
#include "platform/DialogService.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSqlQuery>

// A trend line's row in table TrendLine, and the follow item's reading of its lines.
namespace korvale {

namespace {

Q_LOGGING_CATEGORY(trendLineLog, "korvale.annotations.trendline")

// What Save writes: the row's columns from Name on.
const QStringList &settingColumns()
{
    static const QStringList columns = {
        QStringLiteral("Name"),       QStringLiteral("ChartName"), QStringLiteral("ChartIndex"),
        QStringLiteral("X1Date"),     QStringLiteral("Y1"),        QStringLiteral("X2Date"),
        QStringLiteral("Y2"),         QStringLiteral("LineType"),  QStringLiteral("TrendTerm"),
        QStringLiteral("TradeSetup"), QStringLiteral("Color"),     QStringLiteral("Style"),
        QStringLiteral("LineWeight"), QStringLiteral("AutoFit"),   QStringLiteral("AutoExtend"),
        QStringLiteral("Active"),     QStringLiteral("Tag")};
    return columns;
}

QString quoted(const QString &column)
{
    return QLatin1Char('"') + column + QLatin1Char('"');
}

void logEndless(const QVariant &id)
{
    qCWarning(trendLineLog) << "Trend line row" << id.toLongLong()
                            << "has no end (a NULL date or value); it is left out";
}

} // namespace

QString TrendLine::StoredColumns()
{
    QStringList columns = {QStringLiteral("Id"), QStringLiteral("FollowItemId")};
    columns += settingColumns();
    for (QString &column : columns)
        column = QStringLiteral("\"TrendLine\".") + quoted(column);
    return columns.join(QStringLiteral(", "));
}

bool TrendLine::ReadStored(const StoredRow &row)
{
    for (const char *end : {"X1Date", "Y1", "X2Date", "Y2"})
        if (row[QLatin1String(end)].isNull())
            return false;
    RecId = row[QStringLiteral("Id")].toInt();
    FollowItemId = row[QStringLiteral("FollowItemId")].toInt();
    m_name = row[QStringLiteral("Name")].toString();
    const QVariant chartName = row[QStringLiteral("ChartName")];
    ChartName = chartName.isNull() ? ChartNames::Price : chartName.toString();
    ChartIndex = qint16(row[QStringLiteral("ChartIndex")].toInt());
    SetY1(row[QStringLiteral("Y1")].toFloat());
    SetY2(row[QStringLiteral("Y2")].toFloat());
    m_x1Date = ReadStoredDate(row[QStringLiteral("X1Date")]);
    m_x2Date = ReadStoredDate(row[QStringLiteral("X2Date")]);
    m_lineType = row[QStringLiteral("LineType")].toInt();
    TrendTerm = row[QStringLiteral("TrendTerm")].toInt();
    SetTradeSetup(row[QStringLiteral("TradeSetup")].toInt());
    // The stored colour wins over the one the set-up gives; without one the set-up's stays.
    if (const QVariant color = row[QStringLiteral("Color")]; !color.isNull())
        m_color = color.toInt();
    m_lineStyle = qint16(row[QStringLiteral("Style")].toInt());
    m_lineWeight = qint16(row[QStringLiteral("LineWeight")].toInt());
    AutoFit = row[QStringLiteral("AutoFit")].toBool();
    AutoExtend = row[QStringLiteral("AutoExtend")].toBool();
    Active = row[QStringLiteral("Active")].toBool();
    Tag = row[QStringLiteral("Tag")].toString();
    return true;
}

bool TrendLine::Read()
{
    auto row = G().MainConnection->GetRecordset(QStringLiteral("SELECT ") + StoredColumns() +
                                                    QStringLiteral(" FROM \"TrendLine\" "
                                                                   "WHERE \"Id\" = ?"),
                                                {RecId});
    if (!row || !row->next())
        return false;
    if (!ReadStored(StoredRow(*row))) {
        logEndless(RecId);
        return false;
    }
    return true;
}

std::shared_ptr<FollowItem> TrendLine::followItem() const
{
    const Globals *g = GlobalsOrNull();
    if (!g || !g->FollowList)
        return nullptr;
    if (FollowItemId != 0)
        return FindItemByRecId(*g->FollowList, FollowItemId);
    return PriceSeries ? g->FollowList->GetItem(PriceSeries->Symbol()) : nullptr;
}

bool TrendLine::Save()
{
    const auto item = followItem();
    if (!item) {
        const QString symbol = PriceSeries ? PriceSeries->Symbol() : QString();
        const QString why = FollowItemId != 0 || symbol.isEmpty()
                                ? QStringLiteral("its symbol is not in the follow list")
                                : QStringLiteral("%1 is not in the follow list").arg(symbol);
        MsgBoxShow(QStringLiteral("The trend line %1 was not saved: %2.")
                       .arg(m_storedName.Of(m_name), why),
                   MsgBox::Exclamation);
        return false;
    }
    DBConnection &db = *G().MainConnection;
    const QString notSaved = m_storedName.NotSaved(QStringLiteral("trend line"), m_name);
    DBConnection::Transaction transaction(db);
    if (!transaction.Begun(notSaved))
        return false;
    // A new row's id, its follow item and the line's being clean stand only once the save
    // commits.
    UndoSaveOnRollback(db, *this, RecId, m_dirty, RecId);
    db.UndoOnRollback([self = QPointer<TrendLine>(this), former = FollowItemId] {
        if (self)
            self->FollowItemId = former;
    });
    if (!writeRow(item->RecId, notSaved))
        return false;
    if (!transaction.Committed(notSaved, MsgBox::Critical))
        return false;
    FollowItemId = item->RecId;
    m_dirty = false;
    m_storedName.Written(db, *this);
    return true;
}

bool TrendLine::writeRow(qint32 followItemId, const QString &notSaved)
{
    // The pane the line is on, or the one it was stored with when it is on none.
    const QString chartName = Chart ? Chart->Name() : ChartName;
    const int chartIndex = !Chart                               ? ChartIndex
                           : chartName == ChartNames::Indicator ? Chart->Index()
                                                                : 0;
    // An end beyond the series is stored at its last period, on the line.
    QDate x2Date = m_x2Date;
    float y2 = m_y2;
    const int count = barCount(PriceSeries.get());
    if (count > 0 && m_x2 > float(count) && m_x2 != m_x1) {
        x2Date = PriceSeries->Prices->Item(count).PeriodDate;
        y2 = m_y1 + (float(count) - m_x1) * (m_y2 - m_y1) / (m_x2 - m_x1);
    }
    const SqlParams settings = {m_name,
                                chartName,
                                chartIndex,
                                StoredDate(m_x1Date),
                                m_y1,
                                StoredDate(x2Date),
                                y2,
                                m_lineType,
                                TrendTerm,
                                m_tradeSetup,
                                m_color,
                                int(m_lineStyle),
                                int(m_lineWeight),
                                AutoFit,
                                AutoExtend,
                                Active,
                                Tag};

    DBConnection &db = *G().MainConnection;
    QStringList columns;
    for (const QString &column : settingColumns())
        columns << quoted(column);
    if (RecId == 0) {
        const QString marks = QStringLiteral(", ?").repeated(int(columns.size()));
        const auto id =
            db.InsertRow(QStringLiteral("INSERT INTO \"TrendLine\" (\"FollowItemId\", ") +
                             columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?") +
                             marks + QLatin1Char(')'),
                         SqlParams{followItemId} + settings);
        if (!id) {
            TellNotDone(db, notSaved, MsgBox::Critical);
            return false;
        }
        RecId = qint32(*id);
        return true;
    }
    if (!db.Scalar(QStringLiteral("SELECT \"Id\" FROM \"TrendLine\" WHERE \"Id\" = ?"), {RecId})
             .isValid()) {
        MsgBoxShow(
            QStringLiteral("The row of trend line %1 no longer exists; the line was not saved.")
                .arg(m_storedName.Of(m_name)),
            MsgBox::Exclamation);
        return false;
    }
    if (db.ExecuteSQL(QStringLiteral("UPDATE \"TrendLine\" SET ") +
                          columns.join(QStringLiteral(" = ?, ")) +
                          QStringLiteral(" = ? WHERE \"Id\" = ?"),
                      settings + SqlParams{RecId}) != 0) {
        TellNotDone(db, notSaved, MsgBox::Critical);
        return false;
    }
    return true;
}

bool TrendLine::Delete()
{
    if (RecId != 0) {
        DBConnection &db = *G().MainConnection;
        const QString notDeleted = QStringLiteral("The trend line %1 was not deleted").arg(m_name);
        DBConnection::Transaction transaction(db);
        if (!transaction.Begun(notDeleted))
            return false;
        // Deleted with others that are then rolled back, the line keeps its changes.
        UndoSaveOnRollback(db, *this, RecId, m_dirty, RecId);
        if (db.ExecuteSQL(QStringLiteral("DELETE FROM \"TrendLine\" WHERE \"Id\" = ?"), {RecId}) !=
                0 ||
            !transaction.Commit()) {
            TellNotDone(db, notDeleted, MsgBox::Critical);
            return false;
        }
    }
    m_dirty = false;
    return true;
}

namespace {

// Adds the line of the current row to `lines`; a row without an end is logged and left out.
void addStoredLine(TrendLines &lines, const StoredRow &row)
{
    auto line = std::make_shared<TrendLine>();
    if (!line->ReadStored(row)) {
        logEndless(row[QStringLiteral("Id")]);
        return;
    }
    line->SetKey(NextKey(lines, QStringLiteral("Trendline")));
    lines.Add(line, line->Key());
}

} // namespace

// Read on every symbol switch: through SQLite's own interface, the statement prepared once and
// kept by the connection; through Qt's SQL layer where that cannot run (another database, or
// a failed step, which Qt's road then reports).
std::shared_ptr<TrendLines> FollowItem::ReadTrendlines()
{
    static const QString sql =
        QStringLiteral("SELECT ") + TrendLine::StoredColumns() +
        QStringLiteral(" FROM \"TrendLine\" WHERE \"FollowItemId\" = ? ORDER BY \"Id\"");
    DBConnection &db = *G().MainConnection;
    {
        SqliteStatement statement(db, sql, {RecId});
        if (statement.Ready()) {
            auto lines = std::make_shared<TrendLines>();
            const StoredRow row(statement);
            SqliteStatement::Step step;
            while ((step = statement.Next()) == SqliteStatement::Step::Row)
                addStoredLine(*lines, row);
            if (step == SqliteStatement::Step::Done) {
                Trendlines = std::move(lines);
                return Trendlines;
            }
        }
    }
    Trendlines = std::make_shared<TrendLines>();
    auto rows = db.GetRecordset(sql, {RecId});
    if (!rows)
        return Trendlines;
    const StoredRow row(*rows);
    while (rows->next())
        addStoredLine(*Trendlines, row);
    return Trendlines;
}

} // namespace korvale

/*
 * Moves a security between its row in table Symbol and an object in memory. ReadStored fills the
 * object from a selected row and leaves it clean, the property table applies edits, and Save
 * writes them back in a transaction. UpdateLastPrice takes the newest row of table Price into the
 * cached last bar, which reaches table Symbol only with a later Save. The object's own operations
 * use the global main connection, while the static helpers that change rows work on the connection
 * of their caller.
 */
#include "market/Symbol.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "core/SaveUndo.h"
#include "core/StoredDate.h"
#include "core/StoredRow.h"
#include "market/MarketHost.h"
#include "market/MarketTables.h"
#include "market/PriceRowReader.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/VB.h"
#include "platform/VBConvert.h"

#include <QPointer>
#include <QSqlQuery>

namespace korvale {

QString TickerText(const QString &text)
{
    return text.toUpper();
}

namespace {

float storedNumber(const QVariant &value)
{
    return value.isNull() ? 0.0f : float(value.toDouble());
}

const QString tickerColumn = QStringLiteral("Symbol");
// The columns Save writes besides the ticker, in the order of their values.
const QStringList writtenColumns{
    QStringLiteral("SecurityName"),    QStringLiteral("EarningsDate"),
    QStringLiteral("LastPriceUpdate"), QStringLiteral("LastPeriodDate"),
    QStringLiteral("LastVolume"),      QStringLiteral("LastOpen"),
    QStringLiteral("LastHigh"),        QStringLiteral("LastLow"),
    QStringLiteral("LastClose"),       QStringLiteral("LastAdjustedClose")};
} // namespace

Symbol::Symbol(QObject *parent) : QObject(parent) {}

const PropertyTable<Symbol> &Symbol::Properties()
{
    // EarningsDate has a setter but no getter: SetProperty accepts it, yet it does not appear in
    // the sheet that GetProperties returns.
    static const PropertyTable<Symbol> table{
        .Rows = {{.Name = QStringLiteral("Symbol"),
                  .Get = [](Symbol &symbol) -> QVariant { return symbol.m_ticker; },
                  .Set = [](Symbol &symbol, const QVariant &value) { symbol.SetTicker(value); }},
                 {.Name = QStringLiteral("Name"),
                  .Get = [](Symbol &symbol) -> QVariant { return symbol.m_name; },
                  .Set = [](Symbol &symbol, const QVariant &value) { symbol.SetName(value); }},
                 {.Name = QStringLiteral("EarningsDate"),
                  .Set = [](Symbol &symbol,
                            const QVariant &value) { symbol.EarningsDate = vb::CDate(value); }}},
        .ShowErrors = MsgBox::OKOnly};
    return table;
}

PropertyItems Symbol::GetProperties()
{
    return Properties().Items(*this);
}

void Symbol::SetProperties(const PropertyItems &items)
{
    Properties().SetAll(*this, items);
}

void Symbol::SetProperty(const QString &name, const QVariant &value)
{
    Properties().Set(*this, name, value);
}

void Symbol::SetTicker(const QVariant &value)
{
    // Converted before anything is stored, so a value that raises an error leaves the old ticker
    // in place.
    m_ticker = vb::CString(value);
    // For a symbol without a row this inserts the new ticker; for a stored one Save updates the
    // other columns only.
    if (Dirty)
        Save();
}

bool Symbol::Save()
{
    DBConnection &db = *G().MainConnection;
    const QString notSaved = QStringLiteral("The symbol %1 was not saved").arg(m_ticker);
    DBConnection::Transaction transaction(db);
    if (!transaction.Begun(notSaved))
        return false;
    // A new row's id, and the symbol's being clean, stand only once the save commits.
    UndoSaveOnRollback(db, *this, RecId, Dirty, RecId);
    if (RecId == 0) {
        if (const auto id =
                db.InsertRow(SymbolTable().InsertStatement({tickerColumn}), {m_ticker})) {
            RecId = qint32(*id);
        } else {
            // Taken before the lookup below, which runs another statement on the connection and
            // could replace the message.
            const QString failure = db.LastError();
            // The insert may have failed because the ticker is already stored, so that row is
            // looked for and adopted. Ordering by Id settles the choice: of rows 4 and 9, row 4 is
            // taken.
            const QVariant stored =
                db.Scalar(QStringLiteral(
                              "SELECT \"Id\" FROM \"Symbol\" WHERE \"Symbol\" = ? ORDER BY \"Id\""),
                          {m_ticker});
            // No such row means the insert failed for another reason, so its own message is
            // raised.
            if (!stored.isValid())
                throw Error(ErrorNumber::Unspecified, failure);
            RecId = stored.toInt();
        }
    }
    // An UPDATE that matches no row still succeeds in SQL, so without this check a symbol whose
    // row was deleted meanwhile would pass for saved.
    if (!db.Scalar(QStringLiteral("SELECT \"Id\" FROM \"Symbol\" WHERE \"Id\" = ?"), {RecId})
             .isValid()) {
        MsgBoxShow(
            QStringLiteral("The row of symbol %1 no longer exists; the symbol was not saved.")
                .arg(m_ticker));
        return false;
    }
    // The ten values stand in the order of writtenColumns, and RecId comes last to select the row.
    // A column added to that list needs its value at the same position here.
    const long failed = db.ExecuteSQL(
        SymbolTable().UpdateStatement(writtenColumns),
        {m_name, StoredDate(EarningsDate), StoredDate(LastPriceUpdate),
         StoredDate(m_lastPeriodDate), double(LastVolume), double(LastOpen), double(LastHigh),
         double(LastLow), double(LastClose), double(LastAdjustedClose), RecId});
    // The commit is tried only after a successful update, and a failed commit counts as a failed
    // save.
    if (failed != 0 || !transaction.Commit()) {
        TellNotDone(db, notSaved);
        return false;
    }
    Dirty = false;
    return true;
}

bool Symbol::Delete()
{
    // A symbol that was never stored has no row to remove, so this succeeds without touching the
    // database.
    if (RecId == 0)
        return true;
    DBConnection &db = *G().MainConnection;
    const QString notDeleted = QStringLiteral("The symbol %1 was not deleted").arg(m_ticker);
    DBConnection::Transaction transaction(db);
    if (!transaction.Begun(notDeleted))
        return false;
    if (!DeleteRow(db, RecId) || !transaction.Commit()) {
        TellNotDone(db, notDeleted);
        return false;
    }
    // RecId keeps its value, so a later Save finds no row of that Id and refuses, rather than
    // inserting the symbol again.
    return true;
}

bool Symbol::DeleteRow(DBConnection &connection, qint32 recId)
{
    return connection.ExecuteSQL(QStringLiteral("DELETE FROM \"Symbol\" WHERE \"Id\" = ?"),
                                 {recId}) == 0;
}

bool Symbol::RenameTickerNamed(DBConnection &connection, const QString &oldTicker,
                               const QString &newTicker)
{
    // The row is looked up by the new ticker, so its ticker must have been changed before this
    // runs. After AAA became BBB, a row named AAA is now named BBB, while one with a real security
    // name keeps it.
    return connection.ExecuteSQL(QStringLiteral("UPDATE \"Symbol\" SET \"SecurityName\" = ? "
                                                "WHERE \"Symbol\" = ? AND \"SecurityName\" = ?"),
                                 {newTicker, newTicker, oldTicker}) == 0;
}

std::optional<std::shared_ptr<Symbol>> Symbol::ReadByTicker(const QString &ticker)
{
    auto rows = G().MainConnection->GetRecordset(
        QStringLiteral("SELECT ") + StoredColumns() +
            QStringLiteral(" FROM \"Symbol\" WHERE \"Symbol\" = ?"),
        {ticker});
    if (!rows)
        return std::nullopt;
    if (!rows->next())
        return nullptr;
    auto symbol = std::make_shared<Symbol>();
    symbol->ReadStored(StoredRow(*rows));
    return symbol;
}

bool Symbol::UpdateLastPrice()
{
    auto query = G().MainConnection->GetRecordset(
        QStringLiteral(
            "SELECT \"Date\", \"OpenPrice\", \"HighPrice\", \"LowPrice\", \"ClosePrice\", "
            "\"Volume\", "
            "\"AdjustedClose\" FROM \"Price\" WHERE \"Symbol\" = ? ORDER BY \"Date\" DESC LIMIT 1"),
        {m_ticker});
    if (!query)
        return false;
    PriceRow row; // no row: every value 0 and both dates day 0
    // Having no price row is not a failure: the zeros in row then replace the former bar.
    if (query->next()) {
        PriceRowReader reader(m_ticker, false);
        if (!reader.Read(*query, row)) {
            reader.ReportSkipped();
            return false;
        }
    }
    // Inside a transaction that is rolled back the symbol keeps the bar it had.
    G().MainConnection->UndoOnRollback([self = QPointer<Symbol>(this), former = lastBar()] {
        // The undo can run after the symbol is gone; QPointer is null by then and the restore is
        // skipped.
        if (self)
            self->setLastBar(former);
    });
    // The values fill LastBar by position, so they must keep the order of its fields; two swapped
    // floats would still compile. Today's date is set only when a price row was found, otherwise
    // both dates are null. The final true sets Dirty, as nothing has been written to the symbol's
    // row yet.
    setLastBar({row.Date, row.Date.isValid() ? Host().Today() : QDate(), float(row.Volume),
                row.OpenPrice, row.HighPrice, row.LowPrice, row.ClosePrice, row.AdjustedClose,
                true});
    return true;
}

Symbol::LastBar Symbol::lastBar() const
{
    // Same field order as the struct. Dirty is included so that an undo brings it back together
    // with the bar.
    return {m_lastPeriodDate, LastPriceUpdate, LastVolume,        LastOpen, LastHigh,
            LastLow,          LastClose,       LastAdjustedClose, Dirty};
}

void Symbol::ShowLastBarOf(const Symbol &other)
{
    LastBar bar = other.lastBar();
    // Both are put back to this object's own values because setLastBar overwrites them too; a
    // dirty source must not make this symbol dirty.
    bar.Updated = LastPriceUpdate;
    bar.Dirty = Dirty;
    setLastBar(bar);
}

void Symbol::setLastBar(const LastBar &bar)
{
    m_lastPeriodDate = bar.PeriodDate;
    LastPriceUpdate = bar.Updated;
    LastVolume = bar.Volume;
    LastOpen = bar.Open;
    LastHigh = bar.High;
    LastLow = bar.Low;
    LastClose = bar.Close;
    LastAdjustedClose = bar.AdjustedClose;
    Dirty = bar.Dirty;
}

QString Symbol::StoredColumns(const QString &prefix)
{
    return SymbolTable().SelectList({}, prefix);
}

QString Symbol::JoinOnTicker(const QString &tickerColumn)
{
    // The parameter hides the constant of the same name. It goes into the SQL text as it stands,
    // so it must be a quoted column name from code, not a value.
    return QStringLiteral(" LEFT JOIN \"Symbol\" ON ") + JoinedTicker() + QStringLiteral(" = ") +
           tickerColumn;
}

QString Symbol::JoinedTicker()
{
    return QStringLiteral("\"Symbol\".\"Symbol\"");
}

void Symbol::ReadStored(const StoredRow &row)
{
    // In a left join that found no symbol the Id is NULL and reads as 0, which marks the object as
    // not stored.
    RecId = row[QStringLiteral("Id")].toInt();
    m_ticker = row[tickerColumn].toString();
    // Kept as a variant, so a NULL name stays NULL and is not turned into empty text by the next
    // Save.
    m_name = row[QStringLiteral("SecurityName")];
    EarningsDate = ReadStoredDate(row[QStringLiteral("EarningsDate")]);
    LastPriceUpdate = ReadStoredDate(row[QStringLiteral("LastPriceUpdate")]);
    m_lastPeriodDate = ReadStoredDate(row[QStringLiteral("LastPeriodDate")]);
    LastVolume = storedNumber(row[QStringLiteral("LastVolume")]);
    LastOpen = storedNumber(row[QStringLiteral("LastOpen")]);
    LastHigh = storedNumber(row[QStringLiteral("LastHigh")]);
    LastLow = storedNumber(row[QStringLiteral("LastLow")]);
    LastClose = storedNumber(row[QStringLiteral("LastClose")]);
    LastAdjustedClose = storedNumber(row[QStringLiteral("LastAdjustedClose")]);
    // The fields now match the row. Left dirty, a reused object would save itself at the next
    // SetTicker.
    Dirty = false;
}

} // namespace korvale

/*
 * Moves one followed symbol between memory and the database: fills the fields from its row, writes
 * them back, and deletes the row with what belongs to it. ReadStored does the filling both for
 * Read and for FollowList::Read, so the columns selected and the columns taken must stay in step.
 * Save and Delete each work in one transaction, and a step that fails ends it without a commit.
 * RecId steers the writing: 0 means that the item has no row yet. An item may lack a Symbol
 * record; Name and Caption then give a placeholder, while EarningsDate raises an error.
 */
#include "annotations/FollowItem.h"

#include "annotations/AnnotationTables.h"
#include "annotations/FollowItemDependant.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "core/SaveUndo.h"
#include "core/StoredDate.h"
#include "core/StoredRow.h"
#include "core/UserProperties.h"
#include "market/PriceMaintenance.h"
#include "market/Symbol.h"
#include "platform/DialogService.h"
#include "platform/Error.h"

#include <QSqlQuery>

namespace korvale {

namespace {

const QString missingSymbol = QStringLiteral("<missing>");

const QString archivedColumn = QStringLiteral("Archived");
// The item's own columns that Save writes, in the order of their values.
const QStringList writtenColumns{QStringLiteral("Rating"),
                                 QStringLiteral("Description"),
                                 QStringLiteral("Comments"),
                                 QStringLiteral("Exclude"),
                                 QStringLiteral("Flag"),
                                 QStringLiteral("PrefStrategyId"),
                                 QStringLiteral("LastStrategy"),
                                 QStringLiteral("LastSignal"),
                                 QStringLiteral("LastSignalDate"),
                                 QStringLiteral("LastAction"),
                                 QStringLiteral("LastActionDate"),
                                 QStringLiteral("Tag"),
                                 archivedColumn};

// The columns it reads back: its Id and what it writes but the archive flag.
QStringList readColumns()
{
    QStringList columns = QStringList{QStringLiteral("Id")} + writtenColumns;
    columns.removeOne(archivedColumn);
    return columns;
}

// A NULL column can't be converted: the field keeps what it had.
template <typename T> void readUnlessNull(const QVariant &column, T &field)
{
    // On a reused item the old text survives: with "abc" in memory and NULL in the row, a new Read
    // leaves "abc".
    if (!column.isNull())
        field = column.value<T>();
}

} // namespace

FollowItem::FollowItem() = default;
FollowItem::~FollowItem() = default;

QObject *FollowItem::symbolObject() const
{
    return SymbolObject.get();
}

korvale::Symbol &FollowItem::symbolRecord() const
{
    if (!SymbolObject)
        throw Error(ErrorNumber::ObjectVariableNotSet);
    return *SymbolObject;
}

QString FollowItem::Name() const
{
    return SymbolObject ? SymbolObject->Name().toString() : missingSymbol;
}

QString FollowItem::Caption() const
{
    return SymbolObject ? Symbol : missingSymbol;
}

QDate FollowItem::EarningsDate() const
{
    return symbolRecord().EarningsDate;
}

QString FollowItem::StoredColumns()
{
    return FollowItemTable().SelectList(readColumns());
}

void FollowItem::ReadStored(const StoredRow &row)
{
    RecId = row[QStringLiteral("Id")].toInt();
    Rating = qint16(row[QStringLiteral("Rating")].toInt());
    readUnlessNull(row[QStringLiteral("Description")], m_description);
    readUnlessNull(row[QStringLiteral("Comments")], Comments);
    readUnlessNull(row[QStringLiteral("Exclude")], Exclude);
    readUnlessNull(row[QStringLiteral("Flag")], Flag);
    PrefStrategyId = row[QStringLiteral("PrefStrategyId")].toInt();
    // A name saved as empty comes back as "none", because writeRow stores it that way; in the item
    // just saved the field stays empty.
    LastStrategy = row[QStringLiteral("LastStrategy")].toString();
    LastSignal = row[QStringLiteral("LastSignal")].toString();
    LastSignalDate = ReadStoredDate(row[QStringLiteral("LastSignalDate")]);
    LastAction = row[QStringLiteral("LastAction")].toString();
    LastActionDate = ReadStoredDate(row[QStringLiteral("LastActionDate")]);
    Tag = row[QStringLiteral("Tag")].toString();
}

void FollowItem::Read()
{
    auto row = G().MainConnection->GetRecordset(
        QStringLiteral("SELECT ") + StoredColumns() +
            QStringLiteral(" FROM \"FollowItem\" WHERE \"Id\" = ?"),
        {RecId});
    if (!row || !row->next())
        return;
    ReadStored(StoredRow(*row));
    // Copies that do not exist yet need no refresh: buildUserProperties reads the stored values
    // when it makes them.
    if (UserProperties)
        for (const auto &entry : *UserProperties)
            entry.value->Value = ReadUserPropertyValue(entry.value->Id, RecId);
}

bool FollowItem::Save()
{
    DBConnection &db = *G().MainConnection;
    const QString notSaved = QStringLiteral("The follow item %1 was not saved").arg(Symbol);
    DBConnection::Transaction transaction(db);
    if (!transaction.Begun(notSaved))
        return false;
    // A new row's id, and the item's being clean, stand only once the save commits.
    UndoSaveOnRollback(db, *this, RecId, m_dirty, RecId);
    // Symbol::Save can raise an error as well as return false; both must end here as a plain
    // false, since callers such as Release have no handler.
    if (SymbolObject && SymbolObject->Dirty) {
        try {
            if (!SymbolObject->Save())
                return false;
        } catch (const Error &e) {
            MsgBoxShow(e.Description, MsgBox::Exclamation);
            return false;
        }
    }
    // The row goes first, for a new item gets its RecId there and the user's property values are
    // stored under that id.
    if (!writeRow(notSaved) ||
        !SaveUserPropertyValues(QStringLiteral("FollowItem"), RecId, UserProperties.get()))
        return false;
    if (!transaction.Committed(notSaved, MsgBox::Critical))
        return false;
    m_dirty = false;
    return true;
}

// A new item is inserted with just its user and ticker and then takes the same UPDATE as an old
// one, so the other columns are written in one place.
bool FollowItem::writeRow(const QString &notSaved)
{
    Globals &g = G();
    DBConnection &db = *g.MainConnection;
    if (RecId == 0) {
        const auto id = db.InsertRow(
            FollowItemTable().InsertStatement({QStringLiteral("UserId"), QStringLiteral("Symbol")}),
            {Current().UserId(), Symbol});
        if (!id) {
            TellNotDone(db, notSaved, MsgBox::Critical);
            return false;
        }
        RecId = qint32(*id);
    } else if (!db.Scalar(QStringLiteral("SELECT \"Id\" FROM \"FollowItem\" WHERE \"Id\" = ?"),
                          {RecId})
                    .isValid()) {
        // An UPDATE that matches no row is no error in SQL, so without this test the edits would
        // be lost while Save reported success.
        MsgBoxShow(
            QStringLiteral("The row of follow item %1 no longer exists; the item was not saved.")
                .arg(Symbol),
            MsgBox::Exclamation);
        return false;
    }
    // An empty strategy name is stored as "none".
    const QString lastStrategy = LastStrategy.isEmpty() ? QStringLiteral("none") : LastStrategy;
    // The values are bound by position: the thirteen of writtenColumns in their order, then RecId
    // for the condition. A column put into that list needs its value at the same place here.
    if (db.ExecuteSQL(FollowItemTable().UpdateStatement(writtenColumns),
                      {int(Rating), m_description, Comments, Exclude, Flag, PrefStrategyId,
                       lastStrategy, LastSignal, StoredDate(LastSignalDate), LastAction,
                       StoredDate(LastActionDate), Tag, Archived, RecId}) != 0) {
        TellNotDone(db, notSaved, MsgBox::Critical);
        return false;
    }
    return true;
}

bool FollowItem::Delete(PriceHistory history)
{
    Globals &g = G();
    DBConnection &db = *g.MainConnection;
    const QString notDeleted = QStringLiteral("The follow item %1 was not deleted").arg(Symbol);
    DBConnection::Transaction transaction(db);
    if (!transaction.Begun(notDeleted))
        return false;
    // From here each step runs only while ok holds, so the first failure skips the rest and the
    // connection's last error is still the one that step left.
    bool ok =
        db.ExecuteSQL(QStringLiteral("DELETE FROM \"FollowItem\" WHERE \"Id\" = ?"), {RecId}) == 0;
    // In a shared database other users may follow the symbol: its row and prices stay.
    if (ok && history == PriceHistory::Remove && !g.Settings.MultiUser) {
        // Without a Symbol record there is no row to delete, but prices can still be stored under
        // the ticker and are removed below.
        if (SymbolObject)
            ok = korvale::Symbol::DeleteRow(db, SymbolObject->RecId);
        ok = ok && DeletePriceHistory(db, Symbol);
    }
    for (const auto &dependant : g.FollowItemDependants)
        ok = ok && dependant->Delete(*this, db);
    ok = ok && db.ExecuteSQL(QStringLiteral("DELETE FROM \"TrendLine\" WHERE \"FollowItemId\" = ?"),
                             {RecId}) == 0;
    ok = ok && db.ExecuteSQL(QStringLiteral("DELETE FROM \"Note\" WHERE \"FollowItemId\" = ?"),
                             {RecId}) == 0;
    ok = ok && DeleteUserPropertyValues(db, QStringLiteral("FollowItem"), RecId);
    if (!ok || !transaction.Commit()) {
        TellNotDone(db, notDeleted, MsgBox::Critical);
        return false;
    }
    // Memory has no rollback, so the dependants drop their objects only now.
    for (const auto &dependant : g.FollowItemDependants)
        dependant->Deleted(*this);
    return true;
}

void FollowItem::Release()
{
    // The result is not passed on: a failed save has shown its message and the item stays dirty.
    if (m_dirty)
        Save();
}

} // namespace korvale

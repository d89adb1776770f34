#include "annotations/FollowItem.h"

#include "annotations/FollowItemDependant.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/StoredDate.h"
#include "core/UserProperties.h"
#include "market/Symbol.h"
#include "platform/DialogService.h"
#include "platform/Error.h"

#include <QSqlQuery>

namespace korvale {

namespace {

constexpr long ObjectVariableNotSet = 91;
const QString missingSymbol = QStringLiteral("<missing>");

// A NULL column can't be converted: the field keeps what it had.
template <typename T> void readUnlessNull(const QVariant &column, T &field)
{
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
        throw Error(ObjectVariableNotSet,
                    QStringLiteral("Object variable or With block variable not set"));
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
    return QStringLiteral(
        "\"FollowItem\".\"Id\", \"FollowItem\".\"Rating\", \"FollowItem\".\"Description\", "
        "\"FollowItem\".\"Comments\", \"FollowItem\".\"Exclude\", \"FollowItem\".\"Flag\", "
        "\"FollowItem\".\"PrefStrategyId\", \"FollowItem\".\"LastStrategy\", "
        "\"FollowItem\".\"LastSignal\", \"FollowItem\".\"LastSignalDate\", "
        "\"FollowItem\".\"LastAction\", \"FollowItem\".\"LastActionDate\", \"FollowItem\".\"Tag\"");
}

void FollowItem::ReadStored(const QSqlQuery &row, int first)
{
    const auto column = [&row, first](int i) { return row.value(first + i); };
    RecId = column(0).toInt();
    Rating = qint16(column(1).toInt());
    readUnlessNull(column(2), m_description);
    readUnlessNull(column(3), Comments);
    readUnlessNull(column(4), Exclude);
    readUnlessNull(column(5), Flag);
    PrefStrategyId = column(6).toInt();
    LastStrategy = column(7).toString();
    LastSignal = column(8).toString();
    LastSignalDate = ReadStoredDate(column(9));
    LastAction = column(10).toString();
    LastActionDate = ReadStoredDate(column(11));
    Tag = column(12).toString();
}

void FollowItem::Read()
{
    auto row = G().MainConnection->GetRecordset(
        QStringLiteral("SELECT ") + StoredColumns() +
            QStringLiteral(" FROM \"FollowItem\" WHERE \"Id\" = ?"),
        {RecId});
    if (!row || !row->next())
        return;
    ReadStored(*row);
    if (UserProperties)
        for (const auto &entry : *UserProperties)
            entry.value->Value = ReadUserPropertyValue(entry.value->Id, RecId);
}

bool FollowItem::Save()
{
    if (SymbolObject && SymbolObject->Dirty) {
        try {
            if (!SymbolObject->Save())
                return false;
        } catch (const Error &e) {
            MsgBoxShow(e.Description);
            return false;
        }
    }
    DBConnection &db = *G().MainConnection;
    const qint32 storedId = RecId;
    DBConnection::Transaction transaction(db);
    if (!transaction.Active()) {
        MsgBoxShow(db.LastError());
        return false;
    }
    if (writeRow() &&
        SaveUserPropertyValues(QStringLiteral("FollowItem"), RecId, UserProperties.get())) {
        if (transaction.Commit()) {
            m_dirty = false;
            return true;
        }
        MsgBoxShow(db.LastError());
    }
    RecId = storedId; // a row inserted here was rolled back
    return false;
}

bool FollowItem::writeRow()
{
    Globals &g = G();
    DBConnection &db = *g.MainConnection;
    if (RecId == 0) {
        const auto id = db.InsertRow(
            QStringLiteral("INSERT INTO \"FollowItem\" (\"UserId\", \"Symbol\") VALUES (?, ?)"),
            {g.CurrentUserId, Symbol});
        if (!id) {
            MsgBoxShow(db.LastError());
            return false;
        }
        RecId = qint32(*id);
    } else if (!db.Scalar(QStringLiteral("SELECT \"Id\" FROM \"FollowItem\" WHERE \"Id\" = ?"),
                          {RecId})
                    .isValid()) {
        MsgBoxShow(
            QStringLiteral("The row of follow item %1 no longer exists; the item was not saved.")
                .arg(Symbol));
        return false;
    }
    // An empty strategy name is stored as "none".
    const QString lastStrategy = LastStrategy.isEmpty() ? QStringLiteral("none") : LastStrategy;
    if (db.ExecuteSQL(
            QStringLiteral(
                "UPDATE \"FollowItem\" SET \"Description\" = ?, \"Comments\" = ?, \"Rating\" = ?, "
                "\"Exclude\" = ?, \"Flag\" = ?, \"PrefStrategyId\" = ?, \"LastStrategy\" = ?, "
                "\"LastSignal\" = ?, \"LastSignalDate\" = ?, \"LastAction\" = ?, "
                "\"LastActionDate\" = ?, \"Archived\" = ?, \"Tag\" = ? WHERE \"Id\" = ?"),
            {m_description, Comments, int(Rating), Exclude, Flag, PrefStrategyId, lastStrategy,
             LastSignal, StoredDate(LastSignalDate), LastAction, StoredDate(LastActionDate),
             Archived, Tag, RecId}) != 0) {
        MsgBoxShow(db.LastError());
        return false;
    }
    return true;
}

bool FollowItem::Delete(PriceHistory history)
{
    Globals &g = G();
    DBConnection &db = *g.MainConnection;
    DBConnection::Transaction transaction(db);
    bool ok =
        transaction.Active() &&
        db.ExecuteSQL(QStringLiteral("DELETE FROM \"FollowItem\" WHERE \"Id\" = ?"), {RecId}) == 0;
    // In a shared database other users may follow the symbol: its row and prices stay.
    if (ok && history == PriceHistory::Remove && !g.Settings.MultiUser) {
        if (SymbolObject)
            ok = db.ExecuteSQL(QStringLiteral("DELETE FROM \"Symbol\" WHERE \"Id\" = ?"),
                               {SymbolObject->RecId}) == 0;
        ok = ok && db.ExecuteSQL(QStringLiteral("DELETE FROM \"Price\" WHERE \"Symbol\" = ?"),
                                 {Symbol}) == 0;
    }
    for (const auto &dependant : g.FollowItemDependants)
        ok = ok && dependant->Delete(*this, db);
    ok = ok && db.ExecuteSQL(QStringLiteral("DELETE FROM \"TrendLine\" WHERE \"FollowItemId\" = ?"),
                             {RecId}) == 0;
    ok = ok &&
         db.ExecuteSQL(QStringLiteral("DELETE FROM \"UserPropertyValue\" WHERE \"ObjectId\" = ? "
                                      "AND \"PropertyId\" IN (SELECT \"Id\" FROM \"UserProperty\" "
                                      "WHERE \"ObjectClassName\" = ? AND \"UserId\" = ?)"),
                       {RecId, QStringLiteral("FollowItem"), g.CurrentUserId}) == 0;
    if (!ok || !transaction.Commit()) {
        MsgBoxShow(db.LastError());
        return false;
    }
    for (const auto &dependant : g.FollowItemDependants)
        dependant->Deleted(*this);
    return true;
}

void FollowItem::Release()
{
    if (m_dirty)
        Save();
}

} // namespace korvale

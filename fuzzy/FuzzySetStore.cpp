/*
 * Stores a fuzzy set and its functions in the database, reads them back and deletes them. The set
 * is one row and its functions are rows that carry its id, so saving and deleting touch both
 * tables inside one transaction. Save checks the name, updates or inserts the set's row, rewrites
 * the functions and clears the dirty flag after the commit. Failure messages are built inside the
 * transaction's block and shown after it. RecId links the methods: 0 means the set has no row yet.
 */
#include "fuzzy/FuzzySet.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "core/SaveUndo.h"
#include "platform/DialogService.h"

namespace korvale {

bool FuzzySet::Save()
{
    // An unchanged set counts as saved, even without a connection.
    if (!m_dirty)
        return true;
    DBConnection *db = G().MainConnection.get();
    if (!db)
        return false;
    // The name is unique among the view's sets without regard to letter case.
    if (db->Scalar(QStringLiteral("SELECT \"Id\" FROM \"FuzzySet\" WHERE \"ViewId\" = ? AND "
                                  "\"Name\" = ? AND \"Id\" <> ?"),
                   {ViewId, m_name, RecId})
            .isValid()) {
        MsgBoxShow(QStringLiteral("That name is already in use.  Please try another."),
                   MsgBox::Exclamation);
        return false;
    }
    QString failure;
    bool gone = false;
    {
        DBConnection::Transaction transaction(*db);
        // The set's own row first: a set another program deleted is not written back, since its
        // functions would name no set.
        bool saved = transaction.Active() && (RecId == 0 || updateRow());
        // updateRow hands rowGone() to the database as its error text, so finding that same text
        // again tells a missing row from any other failed update. Both calls must build the same
        // message for this to work.
        gone = !saved && transaction.Active() && db->LastError() == rowGone();
        if (saved) {
            // Saved with its view, the set keeps a new id and stays clean only once the view's
            // transaction commits.
            UndoSaveOnRollback(*db, *this, RecId, m_dirty, RecId);
            saved = saveRows() && transaction.Commit();
        }
        if (saved) {
            m_dirty = false;
            m_storedName.Written(*db, *this);
            return true;
        }
        failure =
            gone ? rowGone()
                 : db->NotDoneMessage(m_storedName.NotSaved(QStringLiteral("fuzzy set"), m_name));
    }
    // With no row to hold them, the changes are given up: kept, no closing could ever end.
    if (gone)
        m_dirty = false;
    // Told once the transaction has ended, so that the database is not held meanwhile.
    MsgBoxShow(failure, gone ? MsgBox::Exclamation : NotDoneStyle(*db, MsgBox::Critical));
    return false;
}

QString FuzzySet::rowGone() const
{
    return QStringLiteral("The row of fuzzy set ") + m_storedName.Of(m_name) +
           QStringLiteral(" no longer exists; the set was not saved.");
}

// Used for a set that already has an id; true when the statement reports 0, its code for success.
bool FuzzySet::updateRow()
{
    return G().MainConnection->ExecuteUpdate(
               QStringLiteral("UPDATE \"FuzzySet\" SET \"ViewId\" = ?, \"Name\" = ?, "
                              "\"Defuzzifier\" = ?, \"DefuzzMethod\" = ? WHERE \"Id\" = ?"),
               {ViewId, m_name, m_defuzzifier, DefuzzMethod, RecId}, rowGone()) == 0;
}

// Runs inside the transaction of Save, which rolls back a half-written set when this returns
// false.
bool FuzzySet::saveRows()
{
    DBConnection &db = *G().MainConnection;
    if (RecId == 0) {
        const auto id = db.InsertRow(
            QStringLiteral("INSERT INTO \"FuzzySet\" (\"ViewId\", \"Name\", \"Defuzzifier\", "
                           "\"DefuzzMethod\") VALUES (?, ?, ?, ?)"),
            {ViewId, m_name, m_defuzzifier, DefuzzMethod});
        if (!id)
            return false;
        // Needed before the functions are written, because their rows store this id.
        RecId = qint32(*id);
    }
    // Function rows have no id of their own, so they are replaced as a group instead of matched
    // one by one. A set stored with three functions and now holding two ends with two rows.
    if (db.ExecuteSQL(QStringLiteral("DELETE FROM \"FuzzyFunction\" WHERE \"FuzzySetId\" = ?"),
                      {RecId}) != 0)
        return false;
    for (const auto &entry : Functions) {
        const FuzzyFunction &f = *entry.value;
        if (db.ExecuteSQL(QStringLiteral("INSERT INTO \"FuzzyFunction\" (\"FuzzySetId\", "
                                         "\"Predicate\", \"PointA\", \"PointB\", \"PointC\", "
                                         "\"PointD\", \"Color\", \"FuncStyle\") VALUES (?, ?, ?, "
                                         "?, ?, ?, ?, ?)"),
                          {RecId, f.Predicate(), double(f.PointA), double(f.PointB),
                           double(f.PointC), double(f.PointD), f.Color, f.FuncStyle}) != 0)
            return false;
    }
    return true;
}

// Fills the set from its rows. Nothing in the set changes until both queries have succeeded, so a
// lost connection or a missing row leaves it as it was.
void FuzzySet::Read()
{
    DBConnection *db = G().MainConnection.get();
    if (RecId == 0 || !db)
        return;
    QString name;
    bool defuzzifier = false;
    qint32 method = 0;
    {
        // Taken before the next statement runs: a server may drop what is left of a result.
        auto row = db->GetRecordset(QStringLiteral("SELECT * FROM \"FuzzySet\" WHERE \"Id\" = ?"),
                                    {RecId});
        if (!row || !row->next())
            return;
        name = row->value(QStringLiteral("Name")).toString();
        defuzzifier = row->value(QStringLiteral("Defuzzifier")).toBool();
        method = row->value(QStringLiteral("DefuzzMethod")).toInt();
    }
    // Sorts from the rightmost function to the leftmost by the sum of the first two points. With
    // points -0.5 and 0.5 the sum is 0, with 1 and 2 it is 3, so the latter comes first; functions
    // with equal sums come in no fixed order.
    auto functions = db->GetRecordset(
        QStringLiteral("SELECT * FROM \"FuzzyFunction\" WHERE \"FuzzySetId\" = ? ORDER BY "
                       "(\"PointA\" + \"PointB\") DESC"),
        {RecId});
    if (!functions)
        return;
    m_name = name;
    m_defuzzifier = defuzzifier;
    DefuzzMethod = method;
    Functions.Clear();
    while (functions->next()) {
        const Function f = CreateFunction(functions->value(QStringLiteral("FuncStyle")).toInt(),
                                          functions->value(QStringLiteral("Predicate")).toString());
        f->PointA = functions->value(QStringLiteral("PointA")).toFloat();
        f->PointB = functions->value(QStringLiteral("PointB")).toFloat();
        f->PointC = functions->value(QStringLiteral("PointC")).toFloat();
        f->PointD = functions->value(QStringLiteral("PointD")).toFloat();
        f->Color = functions->value(QStringLiteral("Color")).toInt();
    }
    // Cleared last, so that filling in the functions can't leave a freshly read set marked as
    // changed.
    m_dirty = false;
}

// Removes the functions before the set that they name, and both or neither. A set that was never
// stored has nothing to remove and succeeds without a connection. The object in memory keeps its
// functions and RecId.
bool FuzzySet::Delete()
{
    DBConnection *db = G().MainConnection.get();
    if (RecId == 0)
        return true;
    if (!db)
        return false;
    QString failure;
    {
        DBConnection::Transaction transaction(*db);
        if (transaction.Active() &&
            db->ExecuteSQL(QStringLiteral("DELETE FROM \"FuzzyFunction\" WHERE \"FuzzySetId\" = ?"),
                           {RecId}) == 0 &&
            db->ExecuteSQL(QStringLiteral("DELETE FROM \"FuzzySet\" WHERE \"Id\" = ?"), {RecId}) ==
                0 &&
            transaction.Commit())
            return true;
        failure =
            db->NotDoneMessage(QStringLiteral("The fuzzy set %1 was not deleted").arg(m_name));
    }
    MsgBoxShow(failure, NotDoneStyle(*db, MsgBox::Critical));
    return false;
}

} // namespace korvale

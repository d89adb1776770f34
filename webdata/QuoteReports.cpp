/*
 * Keeps the user's quote reports in memory and in the tables Report and ReportItem. A Reports
 * collection files its reports by name and reads only their own rows; a report's columns arrive
 * with Report::Read and go back with SaveDef, which replaces them whole in one transaction. The
 * dirty flag ties this together: a report still dirty is saved when the collection is released or
 * the report destroyed. RegisterQuoteReports puts the collection into the object registry, and
 * CurrentReports finds it there.
 */
#include "webdata/QuoteReports.h"

#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "core/ObjectPaths.h"
#include "core/SaveUndo.h"
#include "core/StoredRow.h"
#include "platform/DialogService.h"
#include "platform/Error.h"

namespace korvale {

namespace {

const QString CollectionKey = QStringLiteral("Reports");

QStringList namesOf(const Reports &reports)
{
    QStringList names;
    for (const auto &entry : reports)
        names << entry.value->Name();
    return names;
}

// A text as stored: never NULL, so that a column left empty reads back empty.
QString stored(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// Null when there are no globals or no main connection; callers check it before touching the
// database.
DBConnection *connection()
{
    const Globals *g = GlobalsOrNull();
    return g && g->MainConnection ? g->MainConnection.get() : nullptr;
}

} // namespace

Report::~Report()
{
    // The last chance to store changes. Code that gives a report up must therefore clear the flag
    // first, as Delete does, or the row is written again here.
    if (m_dirty && connection())
        SaveDef();
}

void Report::SetName(const QString &name)
{
    m_storedName.Renaming(RecId != 0, m_name);
    const std::shared_ptr<Reports> reports = CurrentReports();
    // A refused name leaves m_name as it was, so a new report can come out of this with an empty
    // name; Reports::Add then gives it one.
    if (reports && reports->Contains(name)) {
        MsgBoxShow(QStringLiteral("Name is already in use."));
        return;
    }
    const QString former = m_name;
    // Set before refile, which files the report under its present name. A report without a former
    // name is not filed yet and is left to Add.
    m_name = name;
    if (reports && !former.isEmpty())
        reports->refile(former);
}

const PropertyTable<Report> &Report::Properties() const
{
    // One table serves all reports: its functions are handed the report and capture nothing.
    // Setting the name goes through SetName, so an edit gets the same check and refiling.
    static const PropertyTable<Report> table{
        .Rows = {{.Name = QStringLiteral("Name"),
                  .Help = QStringLiteral("User provided unique name."),
                  .Get = [](Report &report) -> QVariant { return report.m_name; },
                  .Set = [](Report &report,
                            const QVariant &value) { report.SetName(value.toString()); }}}};
    return table;
}

bool Report::SaveDef()
{
    DBConnection *db = connection();
    if (!db)
        return false;
    // An empty text means success; anything else is the message to show.
    const QString failure = saveRows(*db);
    if (failure.isEmpty())
        return true;
    // Told once the transaction has ended, so that the database is not held meanwhile.
    MsgBoxShow(failure, NotDoneStyle(*db, MsgBox::OKOnly));
    return false;
}

QString Report::saveRows(DBConnection &db)
{
    // Builds its text when called, and return does so before the transaction is destroyed, so
    // LastError is still that of the step that failed.
    const auto fail = [&] {
        return db.NotDoneMessage(m_storedName.NotSaved(QStringLiteral("report"), m_name),
                                 QStringLiteral("The report %1 could not be saved.  %2")
                                     .arg(m_storedName.Of(m_name), db.LastError()));
    };
    DBConnection::Transaction transaction(db);
    if (!transaction.Active())
        return fail();
    // A RecId of 0 marks a report that has no row yet: it skips the update and is inserted below.
    if (RecId != 0) {
        // A report another program deleted is not written back, since its columns would name
        // no report; with no row to hold them, its changes are given up.
        const QString missing =
            QStringLiteral("The row of report %1 no longer exists; the report was not saved.")
                .arg(m_storedName.Of(m_name));
        const long failed = db.ExecuteUpdate(
            QStringLiteral("UPDATE \"Report\" SET \"UserId\" = ?, \"Name\" = ? WHERE \"Id\" = ?"),
            {Current().UserId(), m_name, RecId}, missing);
        // The text passed in as missing tells a vanished row from other failures. Clearing the
        // flag keeps the destructor from trying the same save again.
        if (failed == ErrorNumber::ObjectError && db.LastError() == missing) {
            m_dirty = false;
            return missing;
        }
        if (failed != 0)
            return fail();
    }
    // Saved inside a command's transaction, the report keeps a new id and stays clean only
    // once that commits.
    UndoSaveOnRollback(db, *this, RecId, m_dirty, RecId);
    if (RecId == 0) {
        const auto id = db.InsertRow(
            QStringLiteral("INSERT INTO \"Report\" (\"UserId\", \"Name\") VALUES (?, ?)"),
            {Current().UserId(), m_name});
        if (!id)
            return fail();
        RecId = qint32(*id);
    }
    // The stored columns are replaced by those in memory, so ReportItems must hold the full list
    // by now: a report whose columns were never read would be saved with none.
    if (db.ExecuteSQL(QStringLiteral("DELETE FROM \"ReportItem\" WHERE \"ReportId\" = ?"),
                      {RecId}) != 0)
        return fail();
    const QString insert = QStringLiteral(
        "INSERT INTO \"ReportItem\" (\"ReportId\", \"Name\", \"OrderIdx\", \"Code\", "
        "\"DataType\", \"Format\", \"Decimals\", \"ColumnWidth\", \"ColumnAlignment\") VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The position in the list is what gets stored as OrderIdx, not the item's own OrderIdx, so
    // moving an item within the list is enough to reorder the columns.
    for (int i = 1; i <= ReportItems.Count(); ++i) {
        const ReportItem &item = *ReportItems.Item(i);
        if (db.ExecuteSQL(insert, {RecId, stored(item.Name), i, stored(item.Code), item.DataType,
                                   stored(item.Format), item.Decimals, item.ColumnWidth,
                                   item.ColumnAlignment}) != 0)
            return fail();
    }
    if (!transaction.Commit())
        return fail();
    // Reached only after the commit; the failures that go through fail leave the flag set, so the
    // changes can be saved later.
    m_dirty = false;
    m_storedName.Written(db, *this);
    return {};
}

bool Report::Read()
{
    // Emptied before the query, so a failed read leaves no columns. With the flag cleared as well,
    // that empty list is not written over the stored one when the report goes away, but unsaved
    // changes are lost: callers check Dirty() first.
    ReportItems.Clear();
    m_dirty = false;
    DBConnection *db = connection();
    if (!db)
        return false;
    auto rows = db->GetRecordset(QStringLiteral("SELECT * FROM \"ReportItem\" WHERE "
                                                "\"ReportId\" = ? ORDER BY \"OrderIdx\""),
                                 {RecId});
    if (!rows)
        return false;
    const StoredRow row(*rows);
    while (rows->next()) {
        auto item = std::make_shared<ReportItem>();
        item->OrderIdx = qint16(row[QStringLiteral("OrderIdx")].toInt());
        item->Name = row[QStringLiteral("Name")].toString();
        item->Code = row[QStringLiteral("Code")].toString();
        item->DataType = qint16(row[QStringLiteral("DataType")].toInt());
        item->Format = row[QStringLiteral("Format")].toString();
        item->Decimals = qint16(row[QStringLiteral("Decimals")].toInt());
        item->ColumnWidth = row[QStringLiteral("ColumnWidth")].toInt();
        item->ColumnAlignment = row[QStringLiteral("ColumnAlignment")].toInt();
        // A second stored column of one caption is passed over: captions key the columns.
        if (!ReportItems.Contains(item->Name))
            ReportItems.Add(item, item->Name);
    }
    return true;
}

bool Report::Delete()
{
    DBConnection *db = connection();
    // Without a row there is nothing to delete. Clearing the flag keeps the report from being
    // written when it is let go, and the result only says whether a database is connected.
    if (!db || RecId == 0) {
        m_dirty = false;
        return db != nullptr;
    }
    QString failure;
    {
        // The inner block ends the transaction before the message box opens. Columns go before
        // their report, and a failure in either step keeps both and leaves the flag as it was.
        DBConnection::Transaction transaction(*db);
        if (transaction.Active() &&
            db->ExecuteSQL(QStringLiteral("DELETE FROM \"ReportItem\" WHERE \"ReportId\" = ?"),
                           {RecId}) == 0 &&
            db->ExecuteSQL(QStringLiteral("DELETE FROM \"Report\" WHERE \"Id\" = ?"), {RecId}) ==
                0 &&
            transaction.Commit()) {
            // Gone, it is not written again when it is let go.
            m_dirty = false;
            return true;
        }
        failure = db->NotDoneMessage(QStringLiteral("The report %1 was not deleted").arg(m_name));
    }
    MsgBoxShow(failure, MsgBox::Exclamation);
    return false;
}

void Reports::Add(const Item_t &report)
{
    QString key = report->Name();
    // An unnamed report gets a free name here. Its former name is empty, so SetName does not
    // refile it and the Add below is the only one.
    if (key.isEmpty()) {
        key = NewUniqueName(namesOf(*this), QStringLiteral("Report"));
        report->SetName(key);
    } else if (m_items.Contains(key)) {
        key = NewUniqueName(namesOf(*this), key);
    }
    m_items.Add(report, key);
}

Report *Reports::Item(const QVariant &indexKey) const
{
    bool number = false;
    // A string is a key even when it is made of digits: "2" looks for a report of that name, while
    // the number 2 takes the second report, counted from 1. The pointer returned does not own the
    // report.
    const int position = indexKey.typeId() == QMetaType::QString ? 0 : indexKey.toInt(&number);
    if (number)
        return position >= 1 && position <= Count() ? m_items.Item(position).get() : nullptr;
    return Find(indexKey.toString()).get();
}

void Reports::Remove(const QVariant &indexKey)
{
    const Report *named = Item(indexKey);
    // Held until it has been told, so that those who hear of it can still look at it.
    const Item_t report = named ? Find(named->Key()) : nullptr;
    if (!report)
        return;
    // Taken out before Removed is emitted, so a listener that looks through the collection no
    // longer finds the report.
    m_items.Remove(m_items.IndexOf(report->Key()));
    emit Removed(report.get());
}

void Reports::refile(const QString &formerKey)
{
    // The shared pointer carries the report from the old key to the new one; without it the
    // removal could destroy it. Removed is not emitted, since a rename must not make the quote
    // window let go of its report.
    const Item_t filed = Find(formerKey);
    if (!filed)
        return;
    m_items.Remove(m_items.IndexOf(formerKey));
    Add(filed);
}

Report *Reports::CreateNew(const QString &name)
{
    auto report = std::make_shared<Report>();
    // When SetName turns down a name in use, the report is still unnamed and Add picks a free
    // name, so the caller gets a report either way and should read its name back.
    report->SetName(name.isEmpty() ? NewUniqueName(namesOf(*this), QStringLiteral("Report"))
                                   : name);
    Add(report);
    // A new report left untouched is not stored; it needs a later change that marks it dirty, or a
    // direct SaveDef.
    report->SetDirty(false);
    return report.get();
}

bool Reports::Read()
{
    m_items.Clear();
    DBConnection *db = connection();
    if (!db)
        return false;
    auto rows = db->GetRecordset(
        QStringLiteral("SELECT * FROM \"Report\" WHERE \"UserId\" = ? ORDER BY \"Name\""),
        {Current().UserId()});
    if (!rows)
        return false;
    const StoredRow row(*rows);
    while (rows->next()) {
        const QString name = row[QStringLiteral("Name")].toString();
        // Names key the collection, so of two rows with one name only the first is loaded.
        if (m_items.Contains(name))
            continue;
        auto report = std::make_shared<Report>();
        // The id is set ahead of the name because SetName tells m_storedName whether the report
        // has a row. The columns are not read here.
        report->RecId = row[QStringLiteral("Id")].toInt();
        report->SetName(name);
        m_items.Add(report, name);
    }
    return true;
}

std::shared_ptr<Reports> CurrentReports()
{
    const Globals *g = GlobalsOrNull();
    // After ReleaseQuoteReports the entry is still registered but has no Contents function, which
    // gives null just as a missing entry does.
    const ObjectClass *objectClass = g ? g->ObjectClasses.Find(CollectionKey) : nullptr;
    if (!objectClass || !objectClass->Contents)
        return nullptr;
    return std::dynamic_pointer_cast<Reports>(objectClass->Contents().Collection);
}

void RegisterQuoteReports(Globals &g)
{
    // A collection registered earlier is saved and taken out first, so that registering again does
    // not drop its unsaved reports.
    ReleaseQuoteReports(g);
    auto reports = std::make_shared<Reports>();
    // The registry's entries hold the collection for the run; the explorer and the property
    // grid hold the reports they show.
    g.ObjectClasses.Register(CollectionKey,
                             {[reports](const QString &) -> QObject * { return reports.get(); },
                              {},
                              [reports]() -> SharedContents {
                                  SharedContents contents{reports, {}};
                                  for (const auto &entry : *reports)
                                      contents.Items.push_back(entry.value);
                                  return contents;
                              }});
    g.ObjectClasses.Register(
        QStringLiteral("Report"),
        {[reports](const QString &key) -> QObject * { return reports->Item(key); },
         [reports]() -> QObject * { return reports.get(); }});
    // Read after registration, so CurrentReports already finds this collection while the reports
    // are being named. A failed read leaves it registered and empty.
    reports->Read();
    if (g.ObjectCollections)
        g.ObjectCollections->Add(reports.get(), CollectionKey);
}

void ReleaseQuoteReports(Globals &g)
{
    // This pointer keeps the collection alive to the end of the function, although the entries
    // that held it are replaced below.
    const std::shared_ptr<Reports> reports = CurrentReports();
    if (!reports)
        return;
    // Saved while the collection is still registered, because a rename check or a lookup through
    // CurrentReports finds nothing afterwards.
    for (const auto &entry : *reports)
        if (entry.value->Dirty())
            entry.value->SaveDef();
    if (g.ObjectCollections && g.ObjectCollections->Contains(CollectionKey))
        g.ObjectCollections->Remove(CollectionKey);
    // Empty entries take the place of the old ones, whose functions each held a shared pointer to
    // the collection.
    g.ObjectClasses.Register(CollectionKey, {});
    g.ObjectClasses.Register(QStringLiteral("Report"), {});
}

} // namespace korvale

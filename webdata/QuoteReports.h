#pragma once

#include "core/ExplorerObject.h"
#include "core/PropertyTable.h"
#include "core/StoredName.h"
#include "platform/KeyedCollection.h"

#include <QDateTime>
#include <memory>

namespace korvale {

class DBConnection;
class Globals;

// One column of a quote report: its caption (also its key), the quote service's field code
// that fills it, and how its values are formatted, aligned and sized.
struct ReportItem
{
    QString Name;
    qint16 OrderIdx = 0; // the position last stored, from 1; not consulted afterwards
    QString ItemValue;
    qint16 DataType = 0;
    QString Format; // a display pattern ("0.00", "#,##0")
    qint16 Decimals = 0;
    QString Code;
    qint32 ColumnWidth = 1440;  // twips
    qint32 ColumnAlignment = 0; // 0 left, 1 right, 2 centred
    QString Key() const { return Name; }
};

using ReportItemPtr = std::shared_ptr<ReportItem>;
using ReportColumns = KeyedCollection<ReportItemPtr>;

// A named quote report of the current user: its columns in display order, stored in table
// Report with one ReportItem row per column. Released while Dirty, it saves itself.
class Report : public ExplorerObject, public TablePropertySheet<Report>
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(qint32 RecId MEMBER RecId)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)

public:
    ~Report() override;

    qint32 RecId = 0;
    ReportColumns ReportItems;
    QDateTime LastUpdate;

    QString ImageKey() const override { return QStringLiteral("Report"); }
    QString Class() const override { return QStringLiteral("KRLA.Report.1"); }
    QString Key() const override { return m_name; }
    QString Name() const override { return m_name; }
    // The name its row holds: Name(), or the former one while a rename waits to be stored.
    QString StoredAs() const { return m_storedName.Of(m_name); }
    QString Caption() const override { return m_name; }
    QString Description() const override { return {}; }
    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }

    // A name another report of the global reports has is refused with "Name is already in
    // use."; otherwise the report is filed again under its new name. Dirty is not set.
    void SetName(const QString &name);
    // Writes the report's row and all its column rows (OrderIdx from 1 in column order) in
    // one transaction (its own, or the command's that calls it); clears Dirty. False when it
    // failed, after one message ("The report <name> could not be saved." and the database's
    // reason; "The row of report <name> no longer exists; the report was not saved." when
    // another program deleted it, whose changes are then given up: Dirty is cleared; after a
    // wait for another program's write that ran out, "... The report <name> was not saved; try
    // again when it has finished.", or "... was not renamed" for a new name: <name> is the
    // stored one): nothing is then written, and RecId and Dirty stay.
    Q_INVOKABLE bool SaveDef();
    // The columns as stored, in OrderIdx order; clears Dirty. False when the rows could not
    // be read (the columns are then empty).
    Q_INVOKABLE bool Read();
    // Deletes the stored column rows and the report's row in one transaction, and clears
    // Dirty so that releasing the object doesn't write it back. When that fails, one message
    // names "The report <name> was not deleted" and Dirty stays. The object stays in its
    // collection.
    Q_INVOKABLE bool Delete();

private:
    const PropertyTable<Report> &Properties() const override;
    // SaveDef's statements; the message of a failure, empty when the rows were written.
    QString saveRows(DBConnection &db);

    QString m_name;
    StoredName m_storedName;
    bool m_dirty = false;
};

// The current user's quote reports, filed by name ("Yahoo Report" in the explorer).
class Reports : public ExplorerObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    using Item_t = std::shared_ptr<Report>;

    QString ImageKey() const override { return QStringLiteral("Report"); }
    QString Key() const override { return QStringLiteral("Reports"); }
    QString Name() const override { return QStringLiteral("Reports"); }
    QString Caption() const override { return QStringLiteral("Yahoo Report"); }
    QString Class() const override { return QStringLiteral("KRLA.Reports.1"); }
    QString Description() const override
    {
        return QStringLiteral("A collection of user customized reports.");
    }

    // Files the report under its name; a report without one is named by the next unique
    // name of "Report"; one whose name is taken is filed under the next unique name of it.
    void Add(const Item_t &report);
    // By position from 1 or by name; nothing when there is none.
    Q_INVOKABLE korvale::Report *Item(const QVariant &indexKey) const;
    Item_t Find(const QString &name) const { return m_items.Find(name).value_or(nullptr); }
    Item_t At(int position) const { return m_items.Item(position); }
    bool Contains(const QString &name) const { return m_items.Contains(name); }
    int Count() const { return m_items.Count(); }
    // By position or name, and says so (Removed); one that files nothing changes nothing.
    Q_INVOKABLE void Remove(const QVariant &indexKey);
    // A new report named `name`, or the next unique name of "Report" for none; filed here,
    // not saved, not Dirty.
    Q_INVOKABLE korvale::Report *CreateNew(const QString &name = {});
    // The current user's reports in name order; their columns are read by their users.
    bool Read();

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

signals:
    // The report left the collection (deleted, or taken out by a script); it is still alive
    // while this is told. A rename files it again without this.
    void Removed(const korvale::Report *report);

private:
    friend class Report;
    // Files the report filed under `formerKey` again under its name.
    void refile(const QString &formerKey);

    KeyedCollection<Item_t> m_items;
};

// Makes the reports of the run, read from the database, files them with the collections as
// "Reports" and makes the classes "Reports" and "Report" known to object paths; the class
// registry holds the collection for the run.
void RegisterQuoteReports(Globals &g);
// Saves the reports that have changes and lets go of the collection.
void ReleaseQuoteReports(Globals &g);
// The reports of the run; null before RegisterQuoteReports.
std::shared_ptr<Reports> CurrentReports();

} // namespace korvale

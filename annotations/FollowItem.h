#pragma once

#include "annotations/TrendLineHost.h"
#include "core/ExplorerObject.h"
#include "core/PropertyTable.h"

#include <QDate>
#include <QString>
#include <memory>

namespace korvale {

class StoredRow;
class Symbol;

// One symbol the current user follows (a row of table FollowItem) with what the user keeps
// about it: rating, alert flag, exclusion from back-tests, texts, preferred strategy, the last
// signal and action computed for it, and the user's own properties. It holds the security's
// Symbol record, which is how the rest of the program reaches a followed symbol's row.
//
// A changed item is written by Save, or at its release point (Release(), a new Read of the
// list, shutdown); never by its destructor.
class FollowItem : public ExplorerObject, public TablePropertySheet<FollowItem>
{
    Q_OBJECT
    Q_PROPERTY(qint32 RecId MEMBER RecId)
    Q_PROPERTY(QString Symbol MEMBER Symbol)
    Q_PROPERTY(QObject *SymbolObject READ symbolObject)
    Q_PROPERTY(qint16 Rating MEMBER Rating)
    Q_PROPERTY(QString Comments MEMBER Comments)
    Q_PROPERTY(QString Description READ Description WRITE SetDescription)
    Q_PROPERTY(bool Flag MEMBER Flag)
    Q_PROPERTY(bool Exclude MEMBER Exclude)
    Q_PROPERTY(QString Tag MEMBER Tag)
    Q_PROPERTY(float Signal MEMBER Signal)
    Q_PROPERTY(QString CurrentSignal MEMBER CurrentSignal)
    Q_PROPERTY(bool Filtered MEMBER Filtered)
    Q_PROPERTY(qint32 PrefStrategyId MEMBER PrefStrategyId)
    Q_PROPERTY(QString LastStrategy MEMBER LastStrategy)
    Q_PROPERTY(QString LastSignal MEMBER LastSignal)
    Q_PROPERTY(QDate LastSignalDate MEMBER LastSignalDate)
    Q_PROPERTY(QString LastAction MEMBER LastAction)
    Q_PROPERTY(QDate LastActionDate MEMBER LastActionDate)
    Q_PROPERTY(bool Archived MEMBER Archived)
    Q_PROPERTY(QString Key READ Key WRITE SetKey)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)

public:
    // What Delete does with the symbol's own row and price history.
    enum class PriceHistory
    {
        Keep,
        Remove
    };

    FollowItem();
    ~FollowItem() override;

    qint32 RecId = 0; // Id of the row; 0 until first saved
    // The followed ticker: the Symbol row's text once the list is read, the caller's text for
    // an item made by FollowList::AddItem.
    QString Symbol;
    // The security's row; null only for an item whose ticker has no row in table Symbol.
    std::shared_ptr<korvale::Symbol> SymbolObject;
    qint16 Rating = 0; // 1 Positive, 2 Neutral, 3 Negative; 0 never rated
    QString Comments;
    bool Flag = false;    // alert flag
    bool Exclude = false; // back-tests skip the symbol
    QString Tag;
    // This item's copies of the user-defined property definitions, carrying its values;
    // null until first needed, and again whenever the definitions are replaced.
    PropertyItemsPtr UserProperties;
    float Signal = 0;          // kept in memory only
    QString CurrentSignal;     // "Buy", "Sell" or empty; kept in memory only
    bool Filtered = false;     // passed the follow-list filter
    qint32 PrefStrategyId = 0; // RecId of the preferred strategy; 0 for none
    QString LastStrategy;
    QString LastSignal;
    QDate LastSignalDate; // null: day 0
    QString LastAction;
    QDate LastActionDate; // null: day 0
    bool Archived = false;
    // The item's saved trend lines as the last ReadTrendlines gave them; null before.
    std::shared_ptr<TrendLines> Trendlines;

    QString ImageKey() const override { return QStringLiteral("Symbol"); }
    QString Class() const override { return QStringLiteral("KRLA.FollowItem.1"); }
    QString Key() const override { return m_key; }
    void SetKey(const QString &key) { m_key = key; }
    // The security's name; "<missing>" without a Symbol record.
    QString Name() const override;
    // The ticker; "<missing>" without a Symbol record.
    QString Caption() const override;
    QString Description() const override { return m_description; }
    void SetDescription(const QString &text) { m_description = text; }
    // The Symbol record's next earnings date; raises korvale::Error without a Symbol record.
    QDate EarningsDate() const;

    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }

    // The sheet: the nine fixed properties, then the user-defined ones. A user-defined
    // property whose name repeats one already there is reported and left out. Any other
    // failure is reported and gives an empty collection. SetProperty sets one property (names
    // compared exactly, "Tag" too) and marks the item dirty; a name that is neither a fixed
    // nor a user-defined property changes nothing else. A value that does not convert, or a
    // name of the Symbol record on an item without one, is reported and changes nothing.
    // SetProperties applies every item, then leaves the item clean.
    Q_INVOKABLE QVariant SetProperty(const QString &name, const QVariant &value) override
    {
        return TablePropertySheet::SetProperty(name, value);
    }

    // Reloads the item's own columns and its user-defined values from its row. The ticker,
    // Symbol record, key and Dirty stay; a NULL text or yes/no column keeps the field's value.
    Q_INVOKABLE void Read();
    // Writes a dirty Symbol record first, then the row (inserting it when the item is new)
    // and the user-defined values in one transaction. False, with the reason shown once and
    // the item and its Symbol record as they were (dirty, without an id when new), when it
    // could not be written.
    Q_INVOKABLE bool Save();
    // Deletes the row, its trend lines, the user-defined values and what other subsystems
    // keep for the item (Globals::FollowItemDependants: a portfolio's transactions and
    // positions of the symbol in the current user's unprotected portfolios, for instance), in
    // one transaction. With PriceHistory::Remove and the MultiUser setting off, the symbol's
    // row and prices go too: the caller asks the person first. False, with the reason shown
    // and nothing deleted, when it failed. The item stays in the follow list: the caller
    // removes it.
    bool Delete(PriceHistory history);
    // The point where the item is let go: saves it when dirty.
    void Release();
    // Reads the item's trend lines anew, in the order of their rows, keyed "Trendline1",
    // "Trendline2", ...; they become Trendlines and are returned. Lines are not placed on a
    // pane. A row that lacks an end (a NULL date or value) is left out and logged, other NULL
    // columns read as defaults; no row is ever deleted. A failed query is reported and gives
    // no lines.
    std::shared_ptr<TrendLines> ReadTrendlines();

    // The columns ReadStored takes, qualified by the table's name.
    static QString StoredColumns();
    // Fills the item's own fields (not its ticker) from a row that holds StoredColumns(); a
    // NULL text or yes/no column keeps the field's value.
    void ReadStored(const StoredRow &row);

private:
    const PropertyTable<FollowItem> &Properties() const override;
    // The user-defined properties after the fixed ones.
    void addUserProperties(PropertyItems &sheet);
    QObject *symbolObject() const;
    // The Symbol record; raises korvale::Error when the item has none.
    korvale::Symbol &symbolRecord() const;
    void setUserProperty(const QString &name, const QVariant &value);
    // The copies of the list's definitions with this item's stored values.
    PropertyItemsPtr buildUserProperties() const;
    // The row, inside Save's transaction; a failure is shown (`notSaved` names the item).
    bool writeRow(const QString &notSaved);

    QString m_key;
    QString m_description;
    bool m_dirty = false;
};

} // namespace korvale

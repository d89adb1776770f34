#pragma once

#include "annotations/FollowItem.h"
#include "core/ExplorerObject.h"
#include "core/PropertyTable.h"
#include "market/FollowedSymbols.h"
#include "platform/KeyedCollection.h"

#include <functional>
#include <memory>
#include <optional>

namespace korvale {

class Symbol;

// The current user's follow items in ascending key order (keys compared by character codes,
// so upper case comes first), keyed by ticker without letter case. It also holds the user's
// definitions of the user-defined follow-item properties. One list serves the whole run
// (Globals::FollowList); the market data reaches its Symbol records as FollowedSymbols.
class FollowList : public ExplorerObject,
                   public TablePropertySheet<FollowList>,
                   public FollowedSymbols
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)

public:
    using ItemPtr = std::shared_ptr<FollowItem>;
    using Collection = KeyedCollection<ItemPtr>;

    FollowList();
    ~FollowList() override;

    // The definitions of the user-defined follow-item properties; empty until Read.
    PropertyItemsPtr UserProperties = std::make_shared<PropertyItems>();

    QString ImageKey() const override { return QStringLiteral("Symbol"); }
    QString Key() const override { return Name(); }
    QString Name() const override { return QStringLiteral("FollowList"); }
    QString Caption() const override { return QStringLiteral("FollowList"); }
    QString Class() const override { return QStringLiteral("KRLA.FollowList.1"); }
    QString Description() const override
    {
        return QStringLiteral("List of symbols currently tracked with quote updates.");
    }
    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }

    // Inserts the item before the first item whose key is greater, by character codes; the
    // key is `key`, or the item's Key when that is empty. A key already in the list (in any
    // letter case) is not added again.
    void Add(const ItemPtr &item, const QString &key = {});
    // By 1-based position or key (without letter case); null when there is none.
    ItemPtr Item(const QVariant &indexKey) const;
    int Count() const { return m_items.Count(); }
    // By 1-based position or key; korvale::Error when absent.
    void Remove(const QVariant &indexKey);
    // Saves the changed items, then rebuilds the list from the database: every followed
    // ticker of the current user, each with its Symbol record. A followed ticker without a
    // row in table Symbol becomes an item without a record, keyed by its own text. False when
    // the query failed (reported) and the list was kept.
    bool Read();
    // The first item whose ticker (not its key) equals the text exactly, letter case
    // included; null when none does.
    ItemPtr GetItem(const QString &ticker) const;
    // That item's Symbol record; null when there is no such item.
    std::shared_ptr<korvale::Symbol> GetSymbol(const QString &ticker) const override;
    // The items' tickers, in list order.
    QStringList Tickers() const override;
    // Follows a new ticker for the current user: the ticker is put in upper case
    // (TickerText), its Symbol row is found or made with it, and the new item, holding and
    // keyed by the row's ticker, is appended at the end and saved. Null when nothing was added: an
    // empty ticker, a ticker already in the list (the collection's message is shown), or a failed
    // look-up or save (reported). A failure to make the Symbol row raises korvale::Error. The
    // Symbol row and the item's row are stored in one transaction: on any failure neither is,
    // and the list is as it was.
    ItemPtr AddItem(const QString &ticker);
    // Tools > "Clear flags": every item loses its flag and its signals (Flag, Signal,
    // LastSignal), all saved in one transaction; `visited(i)` is told after the i-th item.
    // The number of items changed; nullopt when nothing was stored (the reason is shown once),
    // every item then keeping its marks.
    std::optional<int> ClearFlags(const std::function<void(int)> &visited = {});
    // The point where the list is let go: every changed item is saved.
    void Release();

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    // One item: the definitions, "UserProperties", carrying UserProperties itself. Setting it
    // stores the given definitions as the user's and makes every item build its copies
    // again; other names are ignored. When they can't be stored (the reason is shown), the
    // definitions in use stay.
    const PropertyTable<FollowList> &Properties() const override;
    void setDefinitions(const QVariant &value);
    int insertPosition(const QString &key) const;

    Collection m_items;
    bool m_inKeyOrder = true; // false once AddItem appended out of order
    bool m_dirty = false;
};

} // namespace korvale

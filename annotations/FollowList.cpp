/*
 * Keeps the current user's follow items in a keyed collection with positions from 1, and holds the
 * definitions of the user's own item properties. Read fills it from one joined query; Add puts an
 * item at its place by key, while AddItem stores a new one and appends it. m_inKeyOrder records
 * whether the keys are still sorted, which decides how insertPosition searches. AddItem and
 * ClearFlags wrap their saves in one outer transaction, so they take effect whole or not at all.
 * Dirty items are written by Release, which Read calls before it replaces them.
 */
#include "annotations/FollowList.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/StoredRow.h"
#include "core/UserProperties.h"
#include "market/PriceQueries.h"
#include "market/Symbol.h"
#include "platform/DialogService.h"
#include "platform/Error.h"

#include <QPointer>
#include <QSqlQuery>
#include <algorithm>

namespace korvale {

namespace {

const QString userPropertiesName = QStringLiteral("UserProperties");

// Text is a key even when it looks like a number, since a QString also counts as convertible to
// int: the string 700 finds the ticker 700, the number 700 the item at that position.
bool isPosition(const QVariant &value)
{
    return value.typeId() != QMetaType::QString && value.canConvert<int>();
}

// Compares by character code, so capitals come before small letters: ZZ sorts before aa.
bool keyBefore(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

} // namespace

FollowList::FollowList() = default;
FollowList::~FollowList() = default;

const PropertyTable<FollowList> &FollowList::Properties() const
{
    static const PropertyTable<FollowList> table{
        .Rows = {{.Name = userPropertiesName,
                  .Type = PropertyType::Definitions,
                  .Help = QStringLiteral("User-defined custom properties."),
                  .Get = [](FollowList &list) -> QVariant {
                      return ItemsToVariant(list.UserProperties);
                  },
                  .Set = [](FollowList &list,
                            const QVariant &value) { list.setDefinitions(value); }}},
        .Dirty = DirtyRule::Never,
        .ShowErrors = MsgBox::Exclamation,
        .LoadClearsDirty = true};
    return table;
}

void FollowList::setDefinitions(const QVariant &value)
{
    const PropertyItemsPtr definitions = ItemsFromVariant(value);
    if (!definitions)
        throw Error(ErrorNumber::TypeMismatch);
    // Copies of definitions that were never stored would carry no Id for their values; the
    // grid shows the stored ones again.
    if (!SaveUserPropertyDefs(QStringLiteral("FollowItem"), *definitions)) {
        NoteRefusedProperty();
        return;
    }
    UserProperties = definitions;
    // The copies go with the values they carry; an item's next sheet clones the new definitions
    // and reads the stored values again.
    for (const auto &entry : m_items)
        entry.value->UserProperties.reset();
}

// Gives the 1-based position of the first item whose key sorts after the new one, or 0 to append.
// With keys A, C, E a new D gives 3 and a new F gives 0.
int FollowList::insertPosition(const QString &key) const
{
    if (m_inKeyOrder) {
        const auto greater = std::upper_bound(m_items.begin(), m_items.end(), key,
                                              [](const QString &k, const Collection::Entry &e) {
                                                  return keyBefore(k, e.value->Key());
                                              });
        return greater == m_items.end() ? 0 : int(greater - m_items.begin()) + 1;
    }
    // The binary search needs sorted keys; once AddItem has appended out of order, the items are
    // gone through one by one. With A, E, C a new D gives 2.
    for (int i = 1; i <= m_items.Count(); ++i)
        if (keyBefore(key, m_items.Item(i)->Key()))
            return i;
    return 0;
}

void FollowList::Add(const ItemPtr &item, const QString &key)
{
    const QString itemKey = key.isEmpty() ? item->Key() : key;
    // A second item with the same key is dropped without a message and the first one stays.
    if (m_items.Contains(itemKey))
        return;
    if (const int before = insertPosition(itemKey))
        m_items.Add(item, itemKey, before);
    else
        m_items.Add(item, itemKey);
}

FollowList::ItemPtr FollowList::Item(const QVariant &indexKey) const
{
    if (isPosition(indexKey)) {
        const int position = indexKey.toInt();
        return position >= 1 && position <= Count() ? m_items.Item(position) : nullptr;
    }
    return m_items.Find(indexKey.toString()).value_or(nullptr);
}

void FollowList::Remove(const QVariant &indexKey)
{
    if (isPosition(indexKey))
        m_items.Remove(indexKey.toInt());
    else
        m_items.Remove(indexKey.toString());
}

bool FollowList::Read()
{
    // Has to come before the query: unsaved edits live only in the items about to be replaced, and
    // the query must see them.
    Release();
    if (auto definitions = ReadUserPropertyDefs(QStringLiteral("FollowItem")))
        UserProperties = std::make_shared<PropertyItems>(std::move(*definitions));
    Globals &g = G();
    // The item's columns with its own ticker, then the Symbol row's, named apart.
    const QString symbolPrefix = QStringLiteral("Symbol_");
    const QString ticker = QStringLiteral("\"FollowItem\".\"Symbol\"");
    auto query = g.MainConnection->GetRecordset(
        QStringLiteral("SELECT ") + FollowItem::StoredColumns() + QStringLiteral(", ") + ticker +
            QStringLiteral(", ") + korvale::Symbol::StoredColumns(symbolPrefix) +
            QStringLiteral(" FROM \"FollowItem\"") + korvale::Symbol::JoinOnTicker(ticker) +
            QStringLiteral(" WHERE \"FollowItem\".\"UserId\" = ? ORDER BY ") +
            korvale::Symbol::JoinedTicker(),
        {Current().UserId()});
    // The collection has not been cleared yet, so a failed query leaves the old items in place.
    if (!query)
        return false;
    m_items.Clear();
    m_inKeyOrder = true;
    const StoredRow itemRow(*query);
    const StoredRow symbolRow(*query, symbolPrefix);
    while (query->next()) {
        auto item = std::make_shared<FollowItem>();
        item->ReadStored(itemRow);
        if (symbolRow[QStringLiteral("Id")].isNull()) {
            item->Symbol = itemRow[QStringLiteral("Symbol")].toString();
        } else {
            item->SymbolObject = std::make_shared<korvale::Symbol>();
            item->SymbolObject->ReadStored(symbolRow);
            item->Symbol = item->SymbolObject->Ticker();
        }
        // The key must be set first, as Add takes it from the item. Add also finds the place by
        // keyBefore, in case the database orders letters differently.
        item->SetKey(item->Symbol);
        Add(item);
    }
    return true;
}

FollowList::ItemPtr FollowList::GetItem(const QString &ticker) const
{
    for (const auto &entry : m_items)
        if (entry.value->Symbol == ticker)
            return entry.value;
    return nullptr;
}

std::shared_ptr<korvale::Symbol> FollowList::GetSymbol(const QString &ticker) const
{
    const ItemPtr item = GetItem(ticker);
    return item ? item->SymbolObject : nullptr;
}

QStringList FollowList::Tickers() const
{
    QStringList tickers;
    for (const auto &entry : m_items)
        tickers << entry.value->Symbol;
    return tickers;
}

FollowList::ItemPtr FollowList::AddItem(const QString &ticker)
{
    if (ticker.isEmpty())
        return nullptr;
    const QString entered = TickerText(ticker);
    DBConnection &db = *G().MainConnection;
    // The symbol's row and the item's go in together, or neither does.
    DBConnection::Transaction adding(db);
    if (!adding.Begun(
            QStringLiteral("The symbol %1 was not added to the follow list").arg(entered)))
        return nullptr;
    const auto stored = korvale::Symbol::ReadByTicker(entered);
    // An empty optional means that the lookup failed; a null record inside it means that the
    // ticker has no Symbol row yet.
    if (!stored)
        return nullptr;
    auto item = std::make_shared<FollowItem>();
    // A symbol row the database refuses (a read-only file, say) is reported like a ticker
    // already in the list: the person hears why nothing was added.
    try {
        auto symbol = *stored;
        if (!symbol) {
            symbol = std::make_shared<korvale::Symbol>();
            symbol->SetTicker(entered);
            symbol->SetName(entered);
        }
        // Prices stored after its cached bar (an import while it was not followed, another
        // user's download) give the symbol its newest bar, at which portfolios value it; a
        // row that can't be read (reported) leaves the bar as it was.
        const std::optional<StoredPriceDay> newest = NewestStoredPrice(db, symbol->Ticker());
        if (newest && newest->Date.isValid() && newest->Date != symbol->LastPeriodDate())
            symbol->UpdateLastPrice();
        if ((symbol->RecId == 0 || symbol->Dirty) && !symbol->Save())
            return nullptr;
        // The item's row names the symbol exactly as its Symbol row does, so that the list's
        // read joins them whatever the letters.
        item->SetDirty(true);
        item->SymbolObject = symbol;
        item->Symbol = symbol->Ticker();
        item->SetKey(symbol->Ticker());
        // Appended, not sorted in: the item takes its place at the next Read.
        m_items.Add(item, item->Key());
    } catch (const Error &e) {
        MsgBoxShow(e.Description, MsgBox::Exclamation);
        return nullptr;
    }
    if (!item->Save() ||
        !adding.Committed(QStringLiteral("The follow item %1 was not saved").arg(item->Symbol),
                          MsgBox::Critical)) {
        // The item was appended, so it is the last one; the transaction ends uncommitted and takes
        // a new symbol row back with it.
        m_items.Remove(m_items.Count());
        return nullptr;
    }
    // Comparing with the item just before is enough, as the others have not moved. After A and M
    // an added C clears the flag, which then stays false until the next Read.
    if (m_items.Count() > 1 && keyBefore(item->Key(), m_items.Item(m_items.Count() - 1)->Key()))
        m_inKeyOrder = false;
    return item;
}

std::optional<int> FollowList::ClearFlags(const std::function<void(int)> &visited)
{
    DBConnection &db = *G().MainConnection;
    const QString notCleared = QStringLiteral("The flags of the follow list were not cleared");
    DBConnection::Transaction clearing(db);
    if (!clearing.Begun(notCleared))
        return std::nullopt;
    int cleared = 0;
    for (int i = 1; i <= m_items.Count(); ++i) {
        FollowItem &item = *m_items.Item(i);
        if (item.Flag || item.Signal != 0 || !item.LastSignal.isEmpty()) {
            // The item shows its marks again when the change is rolled back.
            db.UndoOnRollback([kept = QPointer<FollowItem>(&item), flag = item.Flag,
                               signal = item.Signal, lastSignal = item.LastSignal] {
                // The item may have been destroyed before the rollback, as when the list was read
                // again; the QPointer is null then.
                if (!kept)
                    return;
                kept->Flag = flag;
                kept->Signal = signal;
                kept->LastSignal = lastSignal;
            });
            item.Flag = false;
            item.Signal = 0;
            item.LastSignal.clear();
            // Save doesn't ask whether the item is dirty, so it needs no marking here. A failure
            // leaves the loop and undoes the items already cleared.
            if (!item.Save())
                return std::nullopt;
            ++cleared;
        }
        // Called for items without marks too, so the positions passed run from 1 to the count
        // without gaps.
        if (visited)
            visited(i);
    }
    if (!clearing.Committed(notCleared, MsgBox::Critical))
        return std::nullopt;
    return cleared;
}

void FollowList::Release()
{
    // Each dirty item is saved by itself; one whose save fails doesn't stop those after it.
    for (const auto &entry : m_items)
        entry.value->Release();
}

} // namespace korvale

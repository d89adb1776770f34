/*
 * Holds the securities in one list that stays in ticker order and serves the user-defined property
 * definitions of class "Symbol" next to it. Read fills the list from table Symbol and passes each
 * row it keeps through Add, which alone decides the place of an entry. Lookups then go either by
 * position or key through the collection, or by exact ticker through a scan. The property sheet
 * goes through one static table, whose setter stores new definitions before this object takes
 * them.
 */
#include "market/Symbols.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/StoredRow.h"
#include "core/UserProperties.h"
#include "market/FollowedSymbols.h"
#include "market/Symbol.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/VBConvert.h"

#include <QSet>
#include <algorithm>

namespace korvale {

namespace {

const QString userPropertiesName = QStringLiteral("UserProperties");

// Tells a position from a ticker by the type of the variant, not by its content. Strings are ruled
// out first because Qt can convert a QString to int as well: the number 5 is the fifth entry,
// while the text "5" is looked up as a ticker.
bool isPosition(const QVariant &value)
{
    return value.typeId() != QMetaType::QString && value.canConvert<int>();
}

} // namespace

Symbols::Symbols(QObject *parent) : QObject(parent), Key(Name()) {}

const PropertyTable<Symbols> &Symbols::Properties()
{
    static const PropertyTable<Symbols> table{
        .Rows = {{.Name = QStringLiteral("Name"),
                  .Get = [](Symbols &symbols) -> QVariant { return symbols.Name(); },
                  .ReadOnly = true},
                 {.Name = userPropertiesName,
                  .Type = PropertyType::Definitions,
                  .Help = QStringLiteral("User-defined custom properties."),
                  .Get = [](Symbols &symbols) -> QVariant {
                      return ItemsToVariant(symbols.UserProperties);
                  },
                  .Set =
                      [](Symbols &symbols, const QVariant &value) {
                          // The order matters: the value must be a list, then the list must be
                          // stored, and only then does it replace the one in use. So a refused
                          // list leaves UserProperties equal to what was there before.
                          const PropertyItemsPtr definitions = ItemsFromVariant(value);
                          if (!definitions)
                              throw Error(ErrorNumber::TypeMismatch);
                          // Definitions that can't be stored (the reason is shown) are not
                          // taken: the grid shows those in use again.
                          if (!SaveUserPropertyDefs(QStringLiteral("Symbol"), *definitions)) {
                              NoteRefusedProperty();
                              return;
                          }
                          symbols.UserProperties = definitions;
                      },
                  // A stored sheet leaves the definitions as they are.
                  .Load = [](Symbols &, const QVariant &) {}}},
        .Dirty = DirtyRule::Never,
        .ShowErrors = MsgBox::OKOnly,
        .LoadClearsDirty = true};
    return table;
}

PropertyItems Symbols::GetProperties()
{
    return Properties().Items(*this);
}

void Symbols::SetProperties(const PropertyItems &items)
{
    Properties().SetAll(*this, items);
}

void Symbols::SetProperty(const QString &name, const QVariant &value)
{
    Properties().Set(*this, name, value);
}

// The binary search relies on the list being sorted by the same case-sensitive comparison, so
// entries must come in through here and their tickers must not change while they are listed.
void Symbols::Add(std::shared_ptr<korvale::Symbol> symbol)
{
    // A copy is needed, since the symbol itself is moved into the collection below while the
    // ticker still serves as its key.
    const QString ticker = symbol->Ticker();
    symbol->Key = ticker;
    // The list is always in ticker order, so the first greater ticker is found by halving.
    const auto greater =
        std::upper_bound(m_symbols.begin(), m_symbols.end(), ticker,
                         [](const QString &t, const Collection::Entry &e) {
                             return QString::compare(t, e.value->Ticker(), Qt::CaseSensitive) < 0;
                         });
    // Positions count from 1, hence the + 1. With A, C and D in the list, B finds C at offset 1
    // and goes in before position 2; E finds nothing greater and is appended.
    if (greater == m_symbols.end())
        m_symbols.Add(std::move(symbol), ticker);
    else
        m_symbols.Add(std::move(symbol), ticker, int(greater - m_symbols.begin()) + 1);
}

bool Symbols::Read(bool allSymbols)
{
    // The definitions are read before the symbols and do not depend on the query below, so they
    // can be new even when Read returns false. A fresh list is made instead of changing the old
    // one, so whoever still holds the old pointer keeps the old definitions.
    if (auto definitions = ReadUserPropertyDefs(QStringLiteral("Symbol")))
        UserProperties = std::make_shared<PropertyItems>(std::move(*definitions));
    Globals &g = G();
    // Only followed tickers that have a Symbol row, each once; tickers compare without case.
    QSet<QString> followed;
    if (!allSymbols && g.FollowedSymbols)
        for (const QString &ticker : g.FollowedSymbols->Tickers())
            followed.insert(ticker.toCaseFolded());
    // Rows mostly in ticker order already, so that most of them are appended.
    auto query = g.MainConnection->GetRecordset(
        QStringLiteral("SELECT ") + korvale::Symbol::StoredColumns() +
        QStringLiteral(" FROM \"Symbol\" ORDER BY \"Symbol\""));
    if (!query)
        return false;
    // Cleared only once the query has succeeded, which is what keeps the former list after a
    // failure.
    m_symbols.Clear();
    // One reader serves the whole loop: it refers to the query, and next() moves that on to the
    // following row.
    const StoredRow row(*query);
    while (query->next()) {
        auto symbol = std::make_shared<korvale::Symbol>();
        symbol->ReadStored(row);
        // Add places the row by ordinal comparison even where the database sorts differently, so
        // the ORDER BY only saves work and the order of the list does not depend on it.
        if (allSymbols || followed.contains(symbol->Ticker().toCaseFolded()))
            Add(std::move(symbol));
    }
    return true;
}

// The explicit conversions choose between removal by number and removal by key. After a removal by
// either, the positions of the later entries move down by one.
void Symbols::Remove(const QVariant &indexKey)
{
    if (isPosition(indexKey))
        m_symbols.Remove(indexKey.toInt());
    else
        m_symbols.Remove(indexKey.toString());
}

std::shared_ptr<korvale::Symbol> Symbols::Item(const QVariant &indexKey) const
{
    return isPosition(indexKey) ? m_symbols.Item(indexKey.toInt())
                                : m_symbols.Item(indexKey.toString());
}

// Unlike Item, this compares letter case and gives null instead of an error. With "IBM" in the
// list, "ibm" finds nothing here, though Item would accept it as a key.
std::shared_ptr<korvale::Symbol> Symbols::GetSymbol(const QString &ticker) const
{
    for (const auto &entry : m_symbols)
        if (entry.value->Ticker() == ticker)
            return entry.value;
    return nullptr;
}

} // namespace korvale

#pragma once

#include "core/PropertyTable.h"
#include "platform/KeyedCollection.h"

#include <QObject>
#include <memory>

namespace korvale {

class Symbol;

// The securities of table Symbol, or those the current user follows, in ascending ticker
// order (ordinal comparison) and keyed by ticker without letter case. It also carries the
// user's definitions of the user-defined properties of class "Symbol".
class Symbols : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Key MEMBER Key)
    Q_PROPERTY(QString ImageKey MEMBER ImageKey)
    Q_PROPERTY(bool Dirty MEMBER Dirty)
    Q_PROPERTY(QString Name READ Name CONSTANT)
    Q_PROPERTY(QString Caption READ Caption CONSTANT)
    Q_PROPERTY(QString Class READ Class CONSTANT)
    Q_PROPERTY(QString Description READ Description CONSTANT)
    Q_PROPERTY(int Count READ Count)

public:
    using Collection = KeyedCollection<std::shared_ptr<korvale::Symbol>>;

    explicit Symbols(QObject *parent = nullptr);

    QString Key;
    QString ImageKey;
    std::shared_ptr<PropertyItems> UserProperties = std::make_shared<PropertyItems>();
    bool Dirty = false;

    QString Name() const { return QStringLiteral("Symbols"); }
    QString Caption() const { return QStringLiteral("Symbols"); }
    QString Class() const { return QStringLiteral("KRLA.Symbols.1"); }
    QString Description() const
    {
        return QStringLiteral("Collection of all active symbol objects in the database.");
    }

    // The property sheet: Name and the nested list "UserProperties", whose value holds the
    // UserProperties list itself (a std::shared_ptr<PropertyItems>).
    PropertyItems GetProperties();
    // Applies every item but "UserProperties", then clears Dirty.
    void SetProperties(const PropertyItems &items);
    // "UserProperties" takes the list and stores it for class "Symbol"; other names are ignored.
    Q_INVOKABLE void SetProperty(const QString &name, const QVariant &value);

    // Inserts a symbol before the first one whose ticker is greater and sets its Key to its
    // ticker; korvale::Error when a ticker equal but for letter case is there.
    void Add(std::shared_ptr<korvale::Symbol> symbol);
    // Loads every symbol (allSymbols) or the current user's followed ones (the tickers of
    // Globals::FollowedSymbols, none without it) into a new list, and the user-defined
    // property definitions; false when the query failed (reported) and the list was kept. An
    // error of adding a row reaches the caller.
    bool Read(bool allSymbols = false);
    // By 1-based position or ticker; korvale::Error when absent.
    void Remove(const QVariant &indexKey);
    std::shared_ptr<korvale::Symbol> Item(const QVariant &indexKey) const;
    // The list itself (the member "Symbols"), for going through it.
    const Collection &Items() const { return m_symbols; }
    int Count() const { return m_symbols.Count(); }
    // The first symbol whose ticker equals the text exactly; null when none does.
    std::shared_ptr<korvale::Symbol> GetSymbol(const QString &ticker) const;

private:
    static const PropertyTable<Symbols> &Properties();
    Collection m_symbols;
};

} // namespace korvale

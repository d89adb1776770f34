#pragma once

#include "core/ExplorerObject.h"
#include "platform/KeyedCollection.h"
#include "scripting/Macro.h"

#include <memory>

namespace korvale {

// The current user's macros, filed by name; registered as "Macros".
class Macros : public ExplorerObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Item")
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(bool Explorable READ Explorable CONSTANT)

public:
    using Item_t = std::shared_ptr<Macro>;

    QString Class() const override { return QStringLiteral("PLXR.Macros.1"); }
    QString Key() const override { return QStringLiteral("Macros"); }
    QString Name() const override { return QStringLiteral("Macros"); }
    QString Caption() const override { return QStringLiteral("Macros"); }
    QString Description() const override { return {}; }
    QString ImageKey() const override { return QStringLiteral("Macro"); }
    bool Explorable() const { return true; }

    // Files the macro under its name, an unnamed one under a new name made from "Macro"
    // (the macro itself stays unnamed). A name already filed is shown and gives false.
    bool Add(const Item_t &macro);
    // By position from 1, or by name (without letter case); nullptr when there is none.
    Item_t Item(int position) const;
    Item_t Item(const QString &name) const;
    Item_t Item(const char *name) const { return Item(QString::fromUtf8(name)); }
    Q_INVOKABLE QObject *Item(const QVariant &positionOrName) const;
    bool Contains(const QString &name) const { return m_items.Contains(name); }
    int Count() const { return m_items.Count(); }
    void Remove(int position);
    Q_INVOKABLE void Remove(const QString &name);
    // Adds the current user's macros in name order (the collection is not emptied first).
    void Read();
    // A new macro named `name`, or "Macro" followed by one more than the largest number after
    // it, added to the collection and not saved.
    Q_INVOKABLE QObject *CreateNew(const QString &name = {});

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    KeyedCollection<Item_t> m_items;
};

} // namespace korvale

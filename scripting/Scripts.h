#pragma once

#include "core/ExplorerObject.h"
#include "platform/KeyedCollection.h"
#include "scripting/Script.h"

#include <QVariant>
#include <memory>

namespace korvale {

class ScriptHost;

// The current user's script modules, filed by name. After Read it always holds "Global",
// kept in memory only until it is saved with some code.
class Scripts : public ExplorerObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Item")
    Q_PROPERTY(int Count READ Count)

public:
    using Module = std::shared_ptr<Script>;

    // The modules of the host, which loads them into its engine.
    explicit Scripts(ScriptHost &host) : m_host(host) {}
    ScriptHost &Host() const { return m_host; }

    QString Class() const override { return QStringLiteral("KRLA.Scripts.1"); }
    QString Key() const override { return QStringLiteral("Scripts"); }
    QString Name() const override { return QStringLiteral("Scripts"); }
    QString Caption() const override { return Name(); }
    QString Description() const override
    {
        return QStringLiteral("A collection of user created scripts.");
    }
    QString ImageKey() const override { return QStringLiteral("Script"); }

    // Files the module under its name. An unnamed module is named from "Script" ("Script",
    // then one more than the largest number after it); a name already filed gets a unique
    // key made from it, the module keeping its name.
    void Add(const Module &module);
    // By position from 1, or by name (without letter case); nullptr when there is none.
    Module Item(int position) const;
    Module Item(const QString &name) const;
    Module Item(const char *name) const { return Item(QString::fromUtf8(name)); }
    // The same for scripts: a position or a name.
    Q_INVOKABLE QObject *Item(const QVariant &positionOrName) const;
    bool Contains(const QString &name) const { return m_items.Contains(name); }
    int Count() const { return m_items.Count(); }
    void Remove(int position);
    void Remove(const QString &name);

    // Replaces the collection by the current user's modules in name order, then adds an
    // empty "Global" when no module has that name. A failed query has been shown and leaves
    // the collection empty.
    bool Read();
    // Loads every module into the script engine (ScriptHost::LoadScripts).
    Q_INVOKABLE bool LoadScripts() const;

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    ScriptHost &m_host;
    KeyedCollection<Module> m_items;
};

} // namespace korvale

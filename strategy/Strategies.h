#pragma once

#include "core/ExplorerObject.h"
#include "platform/KeyedCollection.h"
#include "strategy/Strategy.h"

#include <memory>

namespace korvale {

// The strategies of one view, filed by name in the order they were added. Keys are unique
// without regard to letter case; names are compared exactly where a strategy is named or
// found by name.
class Strategies : public ExplorerObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    using Ptr = std::shared_ptr<Strategy>;

    qint32 ViewId = 0;

    QString ImageKey() const override { return QStringLiteral("Strategy"); }
    QString Key() const override { return QStringLiteral("Strategies"); }
    QString Name() const override { return QStringLiteral("Strategies"); }
    QString Caption() const override { return QStringLiteral("Strategies"); }
    QString Class() const override { return QStringLiteral("KRLA.Strategies.1"); }
    QString Description() const override
    {
        return QStringLiteral(
            "Workflow objects that express trading strategies for automated back-testing.");
    }

    // Files the strategy last under its name. An unnamed strategy is named "Strategy", or
    // "Strategy" and one more than the largest number after it; a name that is filed already
    // takes the next such number (and more while the key, compared without case, is taken).
    void Add(const Ptr &strategy);
    // The strategy at the 1-based position (another position shows the error's description
    // titled "Strategies") or under the key (silently); nullptr when there is none.
    Ptr Item(int position) const;
    Ptr Item(const QString &key) const;
    Ptr Item(const char *key) const { return Item(QString::fromUtf8(key)); }
    // The same for scripts and the object commands, which reach the collection by its
    // published members: a position from 1, or a key.
    Q_INVOKABLE QObject *Item(const QVariant &positionOrKey) const;
    int Count() const { return m_items.Count(); }
    // Raises the collection's Error for a missing position or key. Nothing is deleted.
    void Remove(int position) { m_items.Remove(position); }
    Q_INVOKABLE void Remove(const QString &key) { m_items.Remove(key); }
    void Clear() { m_items.Clear(); }
    // The first strategy whose name equals the text exactly; nullptr when none.
    Ptr z_ItemNamed(const QString &name) const;
    // A new strategy of this view, added (under a free name) and not yet saved: named `name`,
    // or unnamed "Strategy" made unique among the current view's strategies.
    Ptr CreateNew(const QString &name = {});

    // The name of the first strategy whose net has a transition standing for the object of
    // that class and name (nets not yet read are read); empty when none has.
    QString Using(const QString &className, const QString &objectName) const;

    // Adds the stored strategies of ViewId in name order, without their nets (the collection
    // is not emptied first).
    void Read();
    // Saves every changed strategy (its own flag or its net's), all in one transaction
    // (SaveChanged). With `prompt`, asks first, for each, "Strategy <name> has changed.  Do
    // you want to save the changes?" and leaves a strategy the person says No to changed.
    // When a save failed, or the database could not be had (one message names the strategies
    // not saved), every strategy stays changed with its former ids; false then.
    bool Save(bool prompt = false);

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    // The name, or its base followed by a number, that no key of the collection holds.
    QString freeName(const QString &name) const;

    KeyedCollection<Ptr> m_items;
};

} // namespace korvale

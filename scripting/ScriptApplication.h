#pragma once

#include "platform/KeyedCollection.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

namespace korvale {

// A keyed collection of values that scripts fill: add with an optional key, an item by
// position (from 1) or by key, count, remove, enumerate. It belongs to the program, so what
// scripts keep in it survives every reset of the script engine.
class ScriptContents : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Item")
    Q_PROPERTY(int Count READ Count)

public:
    int Count() const { return m_items.Count(); }
    // A key already in use raises the keyed collection's error.
    Q_INVOKABLE void Add(const QVariant &item, const QString &key = {});
    // A position outside 1 to Count, or a key that is not there, raises an Error. An object
    // that has gone since it was added gives Nothing.
    Q_INVOKABLE QVariant Item(const QVariant &indexOrKey) const;
    Q_INVOKABLE void Remove(const QVariant &indexOrKey);

private:
    struct Entry
    {
        QVariant Value;
        // Set for an object: an object the scripts owned is gone with the engine that made it.
        QPointer<QObject> Object;
        bool IsObject = false;
    };
    int position(const QVariant &indexOrKey) const;

    KeyedCollection<Entry> m_items;
};

// "Application", the root object that every script receives: one for the whole run, with
// the collection Contents.
class ScriptApplication : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *Contents READ Contents)

public:
    QObject *Contents() { return &m_contents; }
    ScriptContents &ContentsCollection() { return m_contents; }

private:
    ScriptContents m_contents;
};

} // namespace korvale

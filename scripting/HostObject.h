#pragma once

#include "core/ScriptOwnership.h"

#include <QList>
#include <QMetaMethod>
#include <QString>
#include <QStringList>
#include <QStringView>

struct QMetaObject;

namespace korvale {

// How scripts see a class of program objects through Qt's meta-object system, the same for
// every script language: its Q_PROPERTYs and its public Q_INVOKABLE methods and slots (those
// a class adds to QObject's own), found by name without letter case.
//
// A class's default member is the one its Q_CLASSINFO("DefaultMember", name) names, else a
// member called Item. A collection is a class with a Count and an Item that takes one
// argument: scripts enumerate it as Item(1) to Item(Count).
//
// An object that a method returns without a parent stays the program's, unless the program
// marked it with SetScriptOwned (core/ScriptOwnership.h): then it belongs to the scripts, which
// delete it when they drop it.
class HostClass
{
public:
    struct Member
    {
        QString Name;
        int Property = -1;          // absolute property index, -1 when none
        QList<QMetaMethod> Methods; // the overloads, fewest parameters first
        // The overload taking this many arguments, or nullptr.
        const QMetaMethod *Overload(qsizetype argumentCount) const;
    };

    // The description of a class, made once and kept for the process.
    static const HostClass &Of(const QMetaObject *meta);

    const Member *Find(QStringView name) const;
    const Member *Default() const { return m_default; }
    const Member *Count() const { return m_count; }
    const Member *Item() const { return m_item; }
    bool IsCollection() const;
    // The members' names in declaration order: properties first, then methods.
    QStringList MemberNames() const;

private:
    explicit HostClass(const QMetaObject &meta);

    QList<Member> m_members;
    QHash<QString, qsizetype> m_byName; // lower-case name to member
    const Member *m_default = nullptr;
    const Member *m_count = nullptr;
    const Member *m_item = nullptr;
};

// What a method returns of the program's own objects (a collection's item): marked as the
// program's, since JScript would otherwise take a parentless object it gets from a method
// for its own and delete it once it drops it. An object the scripts own stays theirs.
QObject *ProgramOwned(QObject *object);

} // namespace korvale

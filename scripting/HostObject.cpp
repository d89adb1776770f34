#include "scripting/HostObject.h"

#include <QHash>
#include <QMetaObject>
#include <QMutex>
#include <algorithm>
#include <memory>
#include <unordered_map>

namespace korvale {

const QMetaMethod *HostClass::Member::Overload(qsizetype argumentCount) const
{
    for (const QMetaMethod &method : Methods)
        if (method.parameterCount() == argumentCount)
            return &method;
    return nullptr;
}

const HostClass &HostClass::Of(const QMetaObject *meta)
{
    static QMutex mutex;
    static std::unordered_map<const QMetaObject *, std::unique_ptr<HostClass>> classes;
    const QMutexLocker lock(&mutex);
    auto &entry = classes[meta];
    if (!entry)
        entry.reset(new HostClass(*meta));
    return *entry;
}

HostClass::HostClass(const QMetaObject &meta)
{
    auto memberNamed = [this](const QString &name) -> Member & {
        const QString key = name.toLower();
        auto it = m_byName.constFind(key);
        if (it == m_byName.cend()) {
            it = m_byName.insert(key, m_members.size());
            m_members.append(Member{name, -1, {}});
        }
        return m_members[*it];
    };
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i)
        memberNamed(QString::fromLatin1(meta.property(i).name())).Property = i;
    for (int i = QObject::staticMetaObject.methodCount(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        const bool callable =
            method.methodType() == QMetaMethod::Method || method.methodType() == QMetaMethod::Slot;
        if (callable && method.access() == QMetaMethod::Public)
            memberNamed(QString::fromLatin1(method.name())).Methods.append(method);
    }
    for (Member &member : m_members)
        std::stable_sort(member.Methods.begin(), member.Methods.end(),
                         [](const QMetaMethod &a, const QMetaMethod &b) {
                             return a.parameterCount() < b.parameterCount();
                         });

    const int info = meta.indexOfClassInfo("DefaultMember");
    const QString defaultName =
        info >= 0 ? QString::fromLatin1(meta.classInfo(info).value()) : QStringLiteral("Item");
    m_default = Find(defaultName);
    m_count = Find(u"Count");
    m_item = Find(u"Item");
}

const HostClass::Member *HostClass::Find(QStringView name) const
{
    const auto it = m_byName.constFind(name.toString().toLower());
    return it == m_byName.cend() ? nullptr : &m_members[*it];
}

bool HostClass::IsCollection() const
{
    return m_count && m_item && (m_item->Property >= 0 || m_item->Overload(1));
}

QStringList HostClass::MemberNames() const
{
    QStringList names;
    for (const Member &member : m_members)
        names << member.Name;
    return names;
}

QObject *ProgramOwned(QObject *object)
{
    if (object && !IsScriptOwned(object))
        SetScriptOwned(object, false);
    return object;
}

} // namespace korvale

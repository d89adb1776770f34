#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

namespace korvale {

// One undo entry: the object, the property, the value to restore and what was done.
struct UndoItem
{
    const QObject *UndoObject = nullptr;
    QString Action;
    QString PropertyName;
    QVariant PropertyValue;
};

// At most 25 entries, oldest first; a further entry drops the oldest.
class UndoStack
{
public:
    static constexpr int Capacity = 25;

    void Add(const QObject *pObj, const QString &pPropertyName = {},
             const QVariant &pPropertyValue = {}, const QString &pAction = {});
    // Removes the newest entry about that very object; nothing when there is none.
    void Remove(const QObject *pObj);

    QList<UndoItem> Undos;
};

} // namespace korvale

/*
 * Keeps a bounded list of property changes, newest last, which callers read directly through
 * Undos.
 */
#include "core/UndoStack.h"

namespace korvale {

void UndoStack::Add(const QObject *pObj, const QString &pPropertyName,
                    const QVariant &pPropertyValue, const QString &pAction)
{
    if (Undos.size() >= Capacity)
        Undos.removeFirst();
    Undos.append(UndoItem{pObj, pAction, pPropertyName, pPropertyValue});
}

void UndoStack::Remove(const QObject *pObj)
{
    // Searches from the end to meet the newest entry first; older entries about the object stay.
    for (qsizetype i = Undos.size() - 1; i >= 0; --i) {
        if (Undos[i].UndoObject == pObj) {
            Undos.removeAt(i);
            return;
        }
    }
}

} // namespace korvale

#pragma once

#include <QString>

class QObject;

namespace korvale {

class FuzzySet;
class ObjectCommandHost;

// Deleting the person's objects, as the Delete key, Edit > Delete, the explorer's Delete and
// scripts ask for it: what must stay is refused with a fixed message, the rest is confirmed,
// the window's current view, symbol or strategy moves away from the object, the object
// deletes its rows, and only then it leaves its collection and the explorer.
class ObjectDeletion
{
public:
    explicit ObjectDeletion(ObjectCommandHost &host) : m_host(host) {}

    // `noPrompt` skips only the general question; refusals and the other questions remain.
    void DeleteObject(QObject *object, bool noPrompt = false);
    // True when a strategy of the current view stands for the fuzzy set in its net.
    bool FuzzySetUsage(const FuzzySet &set) const;
    // True, after the refusal message, when a strategy's net of the current view stands for
    // the strategy of that name.
    bool CheckStrategyUsage(const QString &strategyName) const;

private:
    // The class's own refusal and preparation; false when the deletion stops.
    bool prepare(QObject *object, const QString &bareClass);
    // Deletes the object's rows; false (the object stays) when that failed.
    bool deleteRows(QObject *object, const QString &bareClass);
    // Takes the object out of its collection, the explorer and the chart's selection.
    void forget(QObject *object, const QString &bareClass);

    ObjectCommandHost &m_host;
};

} // namespace korvale

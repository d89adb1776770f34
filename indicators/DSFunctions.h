#pragma once

#include "core/ExplorerObject.h"
#include "core/PropertyItem.h"
#include "indicators/DSFunction.h"
#include "platform/KeyedCollection.h"

#include <QStringList>
#include <memory>

namespace korvale {

class DataSeries;

// The indicator catalogue: one entry per listed code of the indicator table, in its order,
// each with its description and the user's current argument values, kept per user in table
// SavedProperty.
// It is an explorer folder, the store the insert commands read argument values from, and the
// dispatcher that turns a code and its argument texts into a computed series. Entries are
// keyed by code without letter case; every other comparison of codes is exact.
class DSFunctions final : public ExplorerObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    using Entry = std::shared_ptr<DSFunction>;

    // Builds every entry with its argument set; every value starts empty but the fixed ones.
    DSFunctions();

    QString Key() const override { return QStringLiteral("DSFunctions"); }
    QString ImageKey() const override { return QStringLiteral("DSFunction"); }
    QString Name() const override { return QStringLiteral("DSFunctions"); }
    QString Caption() const override { return Name(); }
    QString Class() const override { return QStringLiteral("KRLA.DSFunctions.1"); }
    QString Description() const override
    {
        return QStringLiteral("Functions that can be used to create new data series.");
    }

    // Collection members; a missing position or code and a code already held raise the keyed
    // collection's error.
    void Add(const Entry &entry) { m_entries.Add(entry, entry->Name()); }
    Entry Item(int position) const { return m_entries.Item(position); }
    Entry Item(const QString &code) const { return m_entries.Item(code); }
    int Count() const { return m_entries.Count(); }
    void Remove(int position) { m_entries.Remove(position); }
    void Remove(const QString &code) { m_entries.Remove(code); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    // Computes the series of an indicator code (compared exactly) from a 1-based argument
    // array (element 1 the source text) and adds it to the current view unless the view
    // already holds its formula. An unknown code is reported and gives nullptr; a missing
    // element or an argument that does not convert raises its error.
    std::shared_ptr<DataSeries> GetSeries(const QString &code, const QStringList &parm);
    // A new argument set of the code filled with the current values; nullptr for a code
    // without one (see BuildArgumentSet).
    PropertyItemsPtr GetArguments(const QString &code) const;

    // Restores the current user's saved values into the entries; Dirty is left as it is. Stops
    // at the first query that fails (its message shown).
    void Read();
    // Writes the arguments of every dirty entry in one transaction and then clears their Dirty;
    // on a failure nothing is written, the entries stay dirty and the failure is shown. Inside a
    // caller's transaction that rolls back, they are dirty again.
    bool Save();

    // Statistics of a series for scripts: mean and sample standard deviation of the included
    // values. DSAvg reports an object that is not a series; both give 0 then.
    Q_INVOKABLE double DSAvg(QObject *series) const;
    Q_INVOKABLE double DSStdDev(QObject *series) const;
    // The object's Formula.
    Q_INVOKABLE QString TestText(QObject *series) const;
    // A new series, not in any view, of each value divided by the series' sample standard
    // deviation (0 where that is 0), with the same flags, Name and Formula. The caller owns
    // it (a script's engine takes it over); nullptr for an object that is not a series.
    Q_INVOKABLE QObject *DSNormalize(QObject *series) const;

private:
    KeyedCollection<Entry> m_entries;
};

} // namespace korvale

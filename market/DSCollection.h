#pragma once

#include "core/ExplorerObject.h"
#include "market/DataSeries.h"
#include "platform/KeyedCollection.h"

#include <QStringList>
#include <memory>

namespace korvale {

// The data series of one view, in insertion order, keyed by formula (without letter case).
class DSCollection : public ExplorerObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    using Series = std::shared_ptr<DataSeries>;

    QString Key() const override { return Name(); }
    QString ImageKey() const override { return QStringLiteral("DataSeries"); }
    QString Name() const override { return QStringLiteral("DSCollection"); }
    QString Caption() const override { return QStringLiteral("Data Series"); }
    QString Class() const override { return QStringLiteral("KRLA.DSCollection.1"); }
    QString Description() const override
    {
        return QStringLiteral("Collection of data series that have been added to this view.");
    }

    // Adds the series under its formula; false (silently) when the formula is already held.
    bool Add(const Series &series);
    // The series at a 1-based position or under a formula; a missing one is reported in a
    // message box and gives nullptr.
    Series Item(int position) const;
    Series Item(const QString &formula) const;
    int Count() const { return m_items.Count(); }
    // Removes by position or formula; a missing one is reported and changes nothing.
    void Remove(int position);
    void Remove(const QString &formula);

    // Writes every dirty series except the volume and signal series.
    void Save();
    // Derives every series again from the current prices, keeping each one's settings.
    void Compile();
    // A new series (not added): named `name` or a new unique name, on the pane given. A pane
    // kind or indicator index that does not exist is reported and gives nullptr.
    Series CreateDataSeries(const QString &name = {}, const QString &chartName = {},
                            int chartIndex = 0);
    // A new point for scripts: value 0, no flag, colour or tag. It belongs to the script that
    // asked for it.
    Q_INVOKABLE QObject *CreateDataPoint() const;
    // The series of a script function "=" module "." function.
    Series GetScriptedDataSeries(const QString &formula);
    // Drops every series' values; the series stay.
    void ClearData();
    // The first series whose Name equals `name` exactly; nullptr when none.
    Series ItemNamed(const QString &name) const;
    // The series' names in order, as NewUniqueName takes them.
    QStringList Names() const;
    // True when some series has exactly that formula.
    bool SeriesExists(const QString &formula) const { return FindByFormula(formula) != nullptr; }
    // The first series whose Formula equals the text exactly (case and blanks count); nullptr
    // when none.
    Series FindByFormula(const QString &formula) const;
    // The formula of the main price series' volume, which a view holds from its first symbol.
    static QString VolumeFormula() { return QStringLiteral("?.Volume"); }
    // The view's volume series; nullptr before the view has a symbol.
    Series VolumeSeries() const { return FindByFormula(VolumeFormula()); }
    void RemoveUnkeptSeries();
    // True when some series' formula is built on the price series of that key.
    bool SourceInUse(const QString &source) const;
    // The highest ChartIndex of all series; 0 when empty.
    int MaxChartIndex() const;

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    void compileScripted(KeyedCollection<Series> &old);
    void compileIndicators(const KeyedCollection<Series> &old);
    void compileSignals(const KeyedCollection<Series> &old);

    KeyedCollection<Series> m_items;
};

// Copies the settings that a re-derived series takes over from the one it replaces.
void TakeOverSettings(DataSeries &target, const DataSeries &source, bool withViewId = true);

} // namespace korvale

#pragma once

#include "core/ExplorerObject.h"
#include "core/PropertyTable.h"
#include "core/StoredName.h"

#include <QString>
#include <memory>

namespace korvale {

class DataSeries;
class DSCollection;
class PriceSeries;
class PSCollection;

// A user's named chart layout: its data series, overlays, bar interval and study length,
// stored as a row of table View with the rows of its series and overlays.
class View : public ExplorerObject,
             public TablePropertySheet<View>,
             public std::enable_shared_from_this<View>
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString Description READ Description WRITE SetDescription)
    Q_PROPERTY(QString CurrentSymbol READ CurrentSymbol WRITE SetCurrentSymbol)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)
    Q_PROPERTY(qint32 StudyPeriods MEMBER StudyPeriods)
    Q_PROPERTY(qint32 BarInterval MEMBER BarInterval)
    Q_PROPERTY(QString Tag MEMBER Tag)

public:
    View();
    ~View() override;

    qint32 RecId = 0;
    std::shared_ptr<korvale::DSCollection> DSCollection;
    std::shared_ptr<korvale::PSCollection> PSCollection;
    qint32 PortfolioId = 0;
    qint32 StrategyId = 0;
    QString Tag;
    qint32 StudyPeriods = 0;
    qint32 BarInterval = 0; // 0 Day, 1 Week, 2 Month

    QString ImageKey() const override { return QStringLiteral("View"); }
    QString Key() const override { return m_name; }
    QString Class() const override { return QStringLiteral("KRLA.View.1"); }
    QString Caption() const override { return m_name; }
    // The view's free text (column Description), also its explorer description.
    QString Description() const override { return m_description; }
    void SetDescription(const QString &text) { m_description = text; }
    QString Name() const override { return m_name; }
    // The name its row holds: Name(), or the former one while a rename waits to be stored.
    QString StoredAs() const { return m_storedName.Of(m_name); }
    // Renames: a name another view has (compared without case) is refused with "Name is
    // already in use."; otherwise the view is filed again under its new name in Views.
    void SetName(const QString &name);
    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }
    QString CurrentSymbol() const { return m_currentSymbol; }
    // The symbol switch: loads the new main series and re-derives every data series.
    void SetCurrentSymbol(const QString &symbol);
    // A new main series ("?") of the symbol with the view's study length and bar interval,
    // its bars read.
    std::shared_ptr<PriceSeries> ReadMainSeries(const QString &symbol) const;
    // The volume series of the main series' bars, kept, on the volume pane; nothing without
    // bars.
    static std::shared_ptr<DataSeries> MainVolumeSeries(const PriceSeries &series);

    // Makes the view current: the registry of collections then holds its data series and
    // price series in place of the previous current view's.
    void MakeCurrent();
    // Makes the view current and loads its series definitions, overlays and children.
    void Read();
    void ReadDataSeries();
    void ReadOverlays();
    void ReadOverlayPrices();
    // Drops unkept series of the current view, which then says its series changed.
    void Refresh();
    // Writes the view, its series and overlays in one transaction; false (with a message
    // naming the view by its stored name) when it failed, leaving the stored rows as they
    // were and the view dirty.
    Q_INVOKABLE bool Save();
    // Deletes the view and every row that belongs to it in one transaction.
    bool Delete();
    int CreateIndicatorChart();

signals:
    // Said once the stored rows behind the view's series changed (prices stored, a series
    // whose bars are read differently, the view's series dropped): whoever shows the view
    // reads its symbol again.
    void SeriesChanged();

private:
    // The grid hands the whole sheet back: a new name goes through the same rule as a rename,
    // so that Views stays filed under the view's name.
    const PropertyTable<View> &Properties() const override;
    // A current view's new collection takes its place in the registry of collections.
    void registerIfCurrent(QObject *collection);
    bool saveRows();
    bool saveOverlays();

    QString m_name;
    StoredName m_storedName;
    QString m_description;
    QString m_currentSymbol;
    bool m_dirty = false;
};

// The current view's row id, bar interval and study periods; all 0 without a current view.
struct ViewSettings
{
    qint32 RecId = 0;
    qint32 BarInterval = 0;
    qint32 StudyPeriods = 0;
};
ViewSettings CurrentViewSettings();

// The view whose series are being derived: the view of the deriving context (ComputingScope),
// else the current view; nullptr when there is neither.
const View *DerivingView();
// The main price series ("?") of that view: the deriving context's, else the current price
// series.
PriceSeries *DerivingPrices();

} // namespace korvale

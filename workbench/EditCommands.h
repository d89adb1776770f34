#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace korvale {

class ObjectCommandHost;

// What the Edit menu's items depend on when the menu opens.
struct EditMenuInputs
{
    struct SeriesPane
    {
        QString ChartName;
        int ChartIndex = 0;
    };

    int ChartView = 0;
    // The current pane ("PriceChart", "VolumeChart", "IndicatorChart"); empty for none.
    QString PaneName;
    int PaneIndex = 0;
    int TrendlineCount = 0;
    bool FibonacciLine = false;
    // The view's price series: the main one and its overlays.
    int PriceSeriesCount = 0;
    QList<SeriesPane> DataSeriesPanes;
    bool HasCurrentObject = false;
    QString CurrentObjectName;
    bool CurrentObjectIsMainSeries = false;
    bool CurrentObjectDirty = false;
    int DiagramSelection = 0;
    int DiagramClipboard = 0;
    bool DiagramWorkflow = false;
};

// The items the menu's opening switches, by name, and whether each is enabled. Tick Data and
// the separators are not among them: the page switch sets Tick Data.
QHash<QString, bool> EditMenuEnabling(const EditMenuInputs &in);

// Weekly and monthly bars are computed, so the tick editor only browses them.
inline bool TickEditingAllowed(int barInterval)
{
    return barInterval == 0;
}

// The Edit menu's commands over the current object and the panes, without the window.
class EditCommands
{
public:
    explicit EditCommands(ObjectCommandHost &host) : m_host(host) {}

    // Discards the current object's unsaved changes by reading it again from its row.
    void Undo();
    // Asks whether indicator pane n goes with its contents; true when it was removed.
    bool Remove(int index);
    // The diagram's selection when the diagram has the focus, else the current object.
    void Delete();

private:
    ObjectCommandHost &m_host;
};

} // namespace korvale

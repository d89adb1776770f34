#pragma once

#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace korvale {

class DataSeries;
class FuzzySet;
class Portfolio;
class View;

// What the File and Edit commands over the person's objects need of the main window. The
// window's adapter answers what the window has; the rest keeps the defaults here (doing
// nothing) until the part of the window that owns it (the explorer tree, the view switch,
// the strategy page, the pane commands) answers it.
class ObjectCommandHost
{
public:
    virtual ~ObjectCommandHost() = default;

    // ---- The chart's symbol and the page shown ----
    virtual QString Symbol() const = 0;
    // Switches the chart to a symbol (the same one reloads it).
    virtual void SetSymbol(const QString &symbol) = 0;
    // 0 the chart page, 1 the strategy page.
    virtual int ChartView() const = 0;
    virtual void SetChartView(int page) = 0;
    virtual void SetRedrawOn(bool on) = 0;

    // ---- The current object ----
    virtual QObject *CurrentObject() const { return nullptr; }
    // The current object held for a command that works on it: one only the grid holds (a
    // trade of the chart's markers) outlives what the command makes current meanwhile.
    virtual std::shared_ptr<QObject> HeldCurrentObject() const
    {
        return std::shared_ptr<QObject>(std::shared_ptr<QObject>(), CurrentObject());
    }
    virtual void SetCurrentObject(QObject *object) {}
    // Makes the main window itself the current object (its settings show in the grid).
    virtual void MakeWindowCurrent() {}
    virtual void OpenObject(QObject *object) {}
    // Forgets the line, trade and note selected on the chart.
    virtual void ClearChartSelections() {}
    // Takes a trend line out of the chart's lines.
    virtual void RemoveTrendline(const QString &key) {}
    // Puts every line of the chart back on the bars of its dates and draws it.
    virtual void ReanchorTrendlines() {}
    // The notes' own Delete: asks, then deletes the note selected on the chart; true when it
    // went.
    virtual bool DeleteSelectedNote() { return false; }
    // Deletes the trade a click on its marker made current, without asking, `prepare` first
    // once the database can be written (false from it stops the delete); true when it went.
    virtual bool DeleteTrade(QObject &trade, const std::function<bool()> &prepare) { return false; }

    // ---- The current view ----
    // Makes a view the current one: the window's view switch.
    virtual void SwitchView(const std::shared_ptr<View> &view) = 0;
    // Draws the chart and the explorer again for the current view.
    virtual void RefreshView() {}

    // ---- The explorer tree (nodes keyed by object paths) ----
    virtual void AddTreeNode(const QString &parentKey, const QString &key, const QString &text,
                             const QString &imageKey)
    {
    }
    virtual void RemoveTreeNode(const QString &key) {}
    virtual void SetTreeNodeText(const QString &key, const QString &text) {}
    virtual void CollapseTreeNode(const QString &key) {}
    virtual void SelectTreeViewNode(const QString &key) {}
    virtual void SortTreeNode(const QString &key) {}
    // The key of the node after the selected node at its level, else of the one before it;
    // empty when it has no neighbour.
    virtual QString SelectedNodeNeighbour() const { return {}; }

    // ---- The chart window's portfolio ----
    virtual std::shared_ptr<Portfolio> CurrentPortfolio() const { return nullptr; }
    // Makes a portfolio (or none) the chart window's; its trade markers follow.
    virtual void SetPortfolio(const std::shared_ptr<Portfolio> &portfolio) {}

    // ---- Other parts of the window ----
    // Whether a price history download can be offered now (the history service is set and
    // reachable); ImportPriceHistory downloads a new symbol's history at once, true when
    // prices were imported and the chart shows them.
    virtual bool CanImportPriceHistory() const { return false; }
    virtual bool ImportPriceHistory(const QString &ticker) { return false; }
    // Deletes a data series with the chart's own checks and question; false when kept.
    virtual bool DeleteDataSeries(DataSeries &series) { return false; }
    // Removes indicator pane n with its data series and closes the gap.
    virtual void RemoveIndicatorChart(int index) {}
    // The fuzzy-set editor on the set (and the data series to shape it against), modal.
    virtual void ShowFuzzySetEditor(const std::shared_ptr<FuzzySet> &set, DataSeries *series) {}
    // The name of the first strategy of the current view whose net has a transition standing
    // for the object of that class and name; empty when none does.
    virtual QString StrategyUsing(const QString &className, const QString &name) const
    {
        return {};
    }
    // The current strategy's name; empty when there is none.
    virtual QString StrategyName() const { return {}; }
    // Makes the current view's strategy of that name current (none for an empty name).
    virtual void SetStrategyByName(const QString &name) {}
    // File > Save As on the strategy page: the copy of the current strategy.
    virtual void SaveStrategyAs() {}
    // Deletes what is selected in the strategy diagram when the diagram has the focus;
    // false when it did nothing.
    virtual bool DeleteDiagramSelection() { return false; }
};

} // namespace korvale

#pragma once

#include "workbench/ObjectCommandHost.h"

#include <QObject>

namespace korvale {

class MainWindowHost;

// The main window as the File and Edit commands see it: the window's symbol, view and
// panes, its explorer and its current object (ObjectHost). What the window has no part for
// yet (the strategy page, the chart's selections) keeps the host's defaults.
class MainObjectHost : public QObject, public ObjectCommandHost
{
    Q_OBJECT
public:
    explicit MainObjectHost(MainWindowHost &window);
    // The window's host, made on first use.
    static MainObjectHost &Of(MainWindowHost &window);

    QString Symbol() const override;
    void SetSymbol(const QString &symbol) override;
    int ChartView() const override;
    void SetChartView(int page) override;
    void SetRedrawOn(bool on) override;
    QObject *CurrentObject() const override;
    std::shared_ptr<QObject> HeldCurrentObject() const override;
    void SetCurrentObject(QObject *object) override;
    void MakeWindowCurrent() override;
    void OpenObject(QObject *object) override;
    void SwitchView(const std::shared_ptr<View> &view) override;
    std::shared_ptr<Portfolio> CurrentPortfolio() const override;
    void SetPortfolio(const std::shared_ptr<Portfolio> &portfolio) override;
    void RefreshView() override;
    void AddTreeNode(const QString &parentKey, const QString &key, const QString &text,
                     const QString &imageKey) override;
    void RemoveTreeNode(const QString &key) override;
    void SetTreeNodeText(const QString &key, const QString &text) override;
    void CollapseTreeNode(const QString &key) override;
    void SelectTreeViewNode(const QString &key) override;
    void SortTreeNode(const QString &key) override;
    QString SelectedNodeNeighbour() const override;
    void RemoveIndicatorChart(int index) override;
    bool CanImportPriceHistory() const override;
    bool ImportPriceHistory(const QString &ticker) override;
    void ShowFuzzySetEditor(const std::shared_ptr<FuzzySet> &set, DataSeries *series) override;
    QString StrategyUsing(const QString &className, const QString &name) const override;
    QString StrategyName() const override;
    void SetStrategyByName(const QString &name) override;
    void SaveStrategyAs() override;
    bool DeleteDiagramSelection() override;
    // The chart's series removal, selection and trend lines (ReruZuvudChartInput.cpp).
    bool DeleteDataSeries(DataSeries &series) override;
    void ClearChartSelections() override;
    void RemoveTrendline(const QString &key) override;
    void ReanchorTrendlines() override;
    bool DeleteSelectedNote() override;
    bool DeleteTrade(QObject &trade, const std::function<bool()> &prepare) override;

private:
    MainWindowHost &m_window;
};

// Sets the commands of the File menu's objects (New, Open, Save, Save As) and of the Edit
// menu (its opening rule, Undo, Remove, Delete, Tick Data).
void RegisterObjectCommands(MainWindowHost &window);

} // namespace korvale

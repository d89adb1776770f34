#pragma once

#include "workbench/ObjectCommandHost.h"

#include <QObject>

namespace korvale {

class ReruZuvud;

// The main window as the File and Edit commands see it: what the window has is answered
// here; the explorer, the view switch, the strategy page and the pane commands answer the
// rest once they give the window those members.
class MainObjectHost : public QObject, public ObjectCommandHost
{
    Q_OBJECT
public:
    explicit MainObjectHost(ReruZuvud &window);

    QString Symbol() const override;
    void SetSymbol(const QString &symbol) override;
    int ChartView() const override;
    void SetChartView(int page) override;
    void SetRedrawOn(bool on) override;
    void SwitchView(const std::shared_ptr<View> &view) override;
    void RefreshView() override;
    void ShowFuzzySetEditor(const std::shared_ptr<FuzzySet> &set, DataSeries *series) override;
    void RemoveTrendline(const QString &key) override;
    void DeleteSelectedNote() override;

private:
    ReruZuvud &m_window;
};

// Sets the commands of the File menu's objects (New, Open, Save, Save As) and of the Edit
// menu (its opening rule, Undo, Remove, Delete, Tick Data).
void RegisterObjectCommands(ReruZuvud &window);

} // namespace korvale

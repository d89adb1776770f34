// The Insert menu on the main window: its items' commands, its enabling rule, and the
// window's side of the insert commands (InsertHost).
#include "workbench/InsertCommandsWindow.h"

#include "chart/DrawingSwitch.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "core/PropertiesForm.h"
#include "core/PropertyGrid.h"
#include "indicators/DSFunctions.h"
#include "indicators/IndicatorTable.h"
#include "market/DataSeries.h"
#include "platform/Check.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "scripting/HostObject.h"
#include "workbench/Explorer.h"
#include "workbench/InsertCommands.h"
#include "workbench/MainMenuBar.h"
#include "workbench/MainWindowHost.h"

#include <algorithm>

namespace korvale {

namespace {

class MainInsertHost final : public InsertHost
{
public:
    explicit MainInsertHost(MainWindowHost &window) : m_window(window) {}

    QObject *CurrentSeries() const override { return m_window.CurrentSeries(); }
    void SetCurrentSeries(QObject *series) override { m_window.SetCurrentSeries(series); }
    qint16 RepPrice() const override { return m_window.RepPrice(); }
    bool SettingsPrompt() const override { return m_window.SettingsPrompt(); }

    bool PromptArguments(DSFunction &entry, const QString &focusArgument) override
    {
        PropertySheetPtr subject;
        if (const auto &catalogue = G().DSFunctions)
            subject = catalogue->Item(entry.Name());
        if (!subject)
            subject = PropertySheetPtr(PropertySheetPtr(), &entry);
        PropertiesForm *form = PropertiesForm::Instance();
        form->SetSubject(subject);
        form->ctlProperties->FocusItem(focusArgument);
        form->Action.clear();
        form->exec();
        form->hide();
        return form->Action == QLatin1String("Okay");
    }

    int EmptyIndicatorChart() override
    {
        return m_window.chart().GetEmptyIndicatorChart()->Index();
    }
    bool IndicatorChartExists(int index) const override
    {
        return m_window.chart().IndicatorChart(index) != nullptr;
    }
    void SetRedrawOn(bool on) override { m_window.chart().State.RedrawOn = on; }
    void ResetSelections() override { m_window.chart().ResetSelections(); }

    void ArrangeAndRefresh(const QString &chartName, int chartIndex) override
    {
        Chart &chart = m_window.chart();
        {
            const DrawingSwitch immediate(chart.State.TimeRedraw, false);
            m_window.Form_Resize();
        }
        chart.RefreshChart(chart.Pane(chartName, chartIndex), true);
    }
    void RefreshChart(const QString &chartName, int chartIndex, bool noCls) override
    {
        Chart &chart = m_window.chart();
        if (Canvas *pane = chart.Pane(chartName, chartIndex))
            chart.RefreshChart(pane, noCls);
    }

    void AddSeriesNode(const std::shared_ptr<DataSeries> &series) override
    {
        m_window.Explorer().AddNode(Explorer::SeriesFolderKey(), series);
    }
    void SetSeriesNodeText(const DataSeries &series) override
    {
        m_window.Explorer().SetNodeText(GetObjectPath(&series), series.Caption());
    }
    void RefreshTreeView() override { m_window.RefreshTreeView(); }

    bool DeleteDataSeries(DataSeries &series) override
    {
        return static_cast<ChartHost &>(m_window).DeleteDataSeries(series);
    }
    void RemoveIndicatorChart(int index) override
    {
        if (m_window.chart().RemoveIndicatorChart(index))
            m_window.chart().ArrangeIndicatorCharts();
    }

private:
    MainWindowHost &m_window;
};

// Runs one command of the menu; a failure it does not handle itself is shown.
void runInsert(MainWindowHost &window, void (InsertCommands::*command)())
{
    MainInsertHost host(window);
    InsertCommands commands(host);
    try {
        (commands.*command)();
    } catch (const Error &error) {
        MsgBoxShow(error.Description);
    }
}

void openInsertMenu(MainWindowHost &window)
{
    const InsertMenuEnabling enabling = InsertMenuOpening(
        window.ChartView(), SignalSeriesSelected(), window.chart().State.Crosshairs);
    CommandActions &commands = window.Commands();
    const std::pair<const char *, const std::optional<bool> &> items[] = {
        {"mnuStdInsertIndicator", enabling.Indicator},
        {"mnuStdInsertTrendline", enabling.Trendline},
        {"mnuStdInsertNote", enabling.Note},
        {"mnuStdInsertChart", enabling.Chart}};
    for (const auto &[name, enabled] : items)
        if (enabled)
            commands.SetEnabled(QString::fromLatin1(name), *enabled);
    if (enabling.SwitchDrawingOn)
        window.chart().State.RedrawOn = true;
}

} // namespace

void RegisterInsertCommands(MainWindowHost &window)
{
    window.Menus().SetOpening(QStringLiteral("mnuStdInsert"),
                              [&window] { openInsertMenu(window); });
    CommandActions &commands = window.Commands();
    commands.SetCommand(QStringLiteral("mnuStdInsertChart"), [&window] { window.InsertChart(); });
    // The commands of the group items, by item name.
    const std::pair<const char *, void (InsertCommands::*)()> groups[] = {
        {"Bollinger", &InsertCommands::BollingerBands},
        {"ADX", &InsertCommands::DirectionalIndicators},
        {"Donchian", &InsertCommands::DonchianChannels},
        {"Keltner", &InsertCommands::KeltnerBands},
        {"LREG", &InsertCommands::LinearRegression},
        {"MACD", &InsertCommands::MacdOscillators},
        {"STOC", &InsertCommands::StochasticOscillators}};
    for (const IndicatorDescriptor *row : IndicatorMenuRows()) {
        const QString item = IndicatorMenuName(*row);
        const QString name = QStringLiteral("mnuStdInsertIndicator") + item;
        if (!row->menu->group) {
            commands.SetCommand(name, [&window, code = QString::fromLatin1(row->code)] {
                MainInsertHost host(window);
                InsertCommands(host).InsertSingleSeries(code);
            });
            continue;
        }
        const auto group =
            std::find_if(std::begin(groups), std::end(groups),
                         [&item](const auto &g) { return item == QLatin1String(g.first); });
        if (KORVALE_CHECK_X(group != std::end(groups), qPrintable(item)))
            commands.SetCommand(name,
                                [&window, command = group->second] { runInsert(window, command); });
    }
}

QObject *InsertCatalogueEntry(MainWindowHost &window, QObject *indicator, const QString &chartName,
                              int chartIndex, bool prompt)
{
    auto *entry = qobject_cast<DSFunction *>(indicator);
    if (!entry) {
        MsgBoxShow(Error(ErrorNumber::TypeMismatch).Description);
        return nullptr;
    }
    MainInsertHost host(window);
    return ProgramOwned(
        InsertCommands(host).InsertIndicator(*entry, chartName, chartIndex, prompt).get());
}

} // namespace korvale

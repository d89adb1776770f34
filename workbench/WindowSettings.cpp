#include "workbench/WindowSettings.h"

#include "chart/ChartData.h"
#include "chart/ChartState.h"
#include "core/Globals.h"
#include "core/ctlHScroll.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "market/Views.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/VBConvert.h"
#include "portfolio/model/Portfolios.h"
#include "workbench/CommandActions.h"
#include "workbench/MainClientArea.h"
#include "workbench/ReruZuvud.h"

#include <QAction>

namespace korvale {

namespace {

// The count shown when the stored one is 0.
constexpr qint32 StoredDisplayDefault = 100;

void yesNo(PropertyItem &item)
{
    item.AddOption(QStringLiteral("Yes"), true);
    item.AddOption(QStringLiteral("No"), false);
}

void choices(PropertyItem &item, const QStringList &prompts)
{
    for (int i = 0; i < prompts.size(); ++i)
        item.AddOption(prompts[i], i);
}

qint16 toInteger(const QVariant &value)
{
    const std::optional<qint16> number = vb::ToInteger(value);
    if (!number)
        throw Error(ErrorNumber::TypeMismatch, vb::ConversionError(value));
    return *number;
}

float toSingle(const QVariant &value)
{
    const std::optional<float> number = vb::ToSingle(value);
    if (!number)
        throw Error(ErrorNumber::TypeMismatch, vb::ConversionError(value));
    return *number;
}

std::shared_ptr<View> viewNamed(const QString &name)
{
    const Globals &g = G();
    return g.Views ? g.Views->Item(name) : nullptr;
}

std::shared_ptr<Portfolio> portfolioNamed(const QString &name)
{
    const Globals &g = G();
    Portfolio *portfolio = g.Portfolios ? g.Portfolios->Item(name) : nullptr;
    return portfolio ? portfolio->shared_from_this() : nullptr;
}

} // namespace

PropertyItems WindowSettings::GetProperties()
{
    const ReruZuvud &w = m_window;
    const ChartState &state = w.m_chart.State;
    const View *view = CurrentViewOrNull();
    PropertyItems items;
    AddPropertyItem(items, QStringLiteral("DisplayPeriods"), PropertyType::Number,
                    w.m_displayFit.Chosen(state.DisplayPeriods),
                    QStringLiteral("Maximum number of periods that are displayed in the chart."))
        .Marked2 = false;
    AddPropertyItem(items, QStringLiteral("PLXRBackcolor"), PropertyType::Color,
                    w.m_client->Plexaran->BackColor(),
                    QStringLiteral("Plexaran's background color."))
        .Marked2 = true;
    AddPropertyItem(items, QStringLiteral("LineColor"), PropertyType::Color, w.m_lineColor,
                    QStringLiteral("Color used for new trendlines."));
    AddPropertyItem(items, QStringLiteral("LineWeight"), PropertyType::Number, w.m_lineWeight,
                    QStringLiteral("Line weight used for new trendlines."));
    yesNo(AddPropertyItem(items, QStringLiteral("ViewGrid"), PropertyType::YesNo, state.ViewGrid,
                          QStringLiteral("Display gridlines?")));
    yesNo(AddPropertyItem(items, QStringLiteral("Outlines"), PropertyType::YesNo, state.Outlines,
                          QStringLiteral("Outline bars?")));
    const auto portfolio = w.Portfolio();
    AddPropertyItem(items, QStringLiteral("Portfolio"), PropertyType::Text,
                    portfolio ? portfolio->Name() : QString(),
                    QStringLiteral("Current prtfolio in use."))
        .Marked = true;
    PropertyItem &scale =
        AddPropertyItem(items, QStringLiteral("PriceScale"), PropertyType::Number, state.PriceScale,
                        QStringLiteral("Scale type for price axis."));
    scale.Marked = false;
    choices(scale,
            {QStringLiteral("Linear"), QStringLiteral("Logarithmic"), QStringLiteral("Percent")});
    PropertyItem &interval =
        AddPropertyItem(items, QStringLiteral("BarInterval"), PropertyType::Choice,
                        view ? view->BarInterval : 0, QStringLiteral("Time period of each bar."));
    interval.Marked = false;
    choices(interval, {QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month")});
    choices(AddPropertyItem(items, QStringLiteral("RepPrice"), PropertyType::Number, w.m_repPrice,
                            QStringLiteral("Price used when period's price is represented as a "
                                           "single value.")),
            {QStringLiteral("Close"), QStringLiteral("Open"), QStringLiteral("High"),
             QStringLiteral("Low"), QStringLiteral("Average"), QStringLiteral("Middle")});
    yesNo(AddPropertyItem(items, QStringLiteral("SettingsPrompt"), PropertyType::YesNo,
                          w.m_settingsPrompt,
                          QStringLiteral("Determines whether settings dialog form is displayed "
                                         "when inserting indicators from the menu.")));
    AddPropertyItem(items, QStringLiteral("StudyPeriods"), PropertyType::Number, state.StudyPeriods,
                    QStringLiteral("Maximum number of past periods that will be used in the "
                                   "study."));
    PropertyItem &symbol = AddPropertyItem(items, QStringLiteral("Symbol"), PropertyType::Text,
                                           w.m_symbolText, QStringLiteral("Current symbol."));
    symbol.Marked = false;
    symbol.Marked2 = false;
    AddPropertyItem(items, QStringLiteral("TrendlineOffset"), PropertyType::Number,
                    w.m_trendlineOffset, QStringLiteral("Default trendline sigma offset."));
    yesNo(AddPropertyItem(items, QStringLiteral("UseIntraday"), PropertyType::YesNo,
                          w.m_useIntraday,
                          QStringLiteral("Determines whether current intraday prices are "
                                         "included in the price series.")));
    PropertyItem &viewItem =
        AddPropertyItem(items, QStringLiteral("View"), PropertyType::Text,
                        view ? view->Name() : QString(), QStringLiteral("Current view in use."));
    viewItem.Marked = false;
    viewItem.Marked2 = false;
    yesNo(AddPropertyItem(items, QStringLiteral("ViewNotes"), PropertyType::YesNo, state.ViewNotes,
                          QStringLiteral("Determines whether note icons are displayed on the "
                                         "price chart.")));
    yesNo(AddPropertyItem(items, QStringLiteral("ViewTrades"), PropertyType::YesNo,
                          state.ViewTrades,
                          QStringLiteral("Determines whether transactions for the current "
                                         "portfolio are displayed on the price chart.")));
    PropertyItem &macro = AddPropertyItem(
        items, QStringLiteral("ToolbarMacro"), PropertyType::Text, state.ToolbarMacro,
        QStringLiteral("Macro executed by the toolbar macro button."));
    if (w.m_receivers.MacroNames)
        for (const QString &name : w.m_receivers.MacroNames())
            macro.AddOption(name, name);
    return items;
}

void WindowSettings::SetProperties(const PropertyItems &items)
{
    ReruZuvud &w = m_window;
    ChartState &state = w.m_chart.State;
    for (const auto &entry : items) {
        const QString &name = entry.value->Name;
        const QVariant &value = entry.value->Value;
        try {
            if (name == QLatin1String("Symbol")) {
                w.m_symbolText = vb::CString(value);
            } else if (name == QLatin1String("StudyPeriods")) {
                state.StudyPeriods = vb::CLng(value);
            } else if (name == QLatin1String("DisplayPeriods")) {
                const qint32 count = vb::CLng(value);
                state.DisplayPeriods = count == 0 ? StoredDisplayDefault : count;
                if (count > 1)
                    w.m_client->HScroll->SetLargeChange(count - 1);
            } else if (name == QLatin1String("PriceScale")) {
                state.PriceScale = vb::CLng(value);
            } else if (name == QLatin1String("ViewNotes")) {
                state.ViewNotes = vb::CBool(value);
                w.m_commands->SetChecked(QStringLiteral("mnuStdViewNotes"), state.ViewNotes);
            } else if (name == QLatin1String("ViewTrades")) {
                state.ViewTrades = vb::CBool(value);
                w.m_commands->SetChecked(QStringLiteral("mnuStdViewTrades"), state.ViewTrades);
            } else if (name == QLatin1String("Outlines")) {
                state.Outlines = vb::CBool(value);
            } else if (name == QLatin1String("UseIntraday")) {
                w.m_useIntraday = vb::CBool(value);
            } else if (name == QLatin1String("Portfolio")) {
                G().CurrentPortfolio = portfolioNamed(vb::CString(value));
            } else if (name == QLatin1String("View")) {
                G().CurrentView = viewNamed(vb::CString(value));
            } else if (name == QLatin1String("BarInterval")) {
                if (View *view = CurrentViewOrNull())
                    view->BarInterval = vb::CLng(value);
            } else {
                SetProperty(name, value);
            }
        } catch (const Error &) {
        }
    }
    m_dirty = false;
}

QVariant WindowSettings::SetProperty(const QString &name, const QVariant &value)
{
    ReruZuvud &w = m_window;
    ChartState &state = w.m_chart.State;
    const auto step = [](const auto &fn) {
        try {
            fn();
        } catch (const Error &error) {
            MsgBoxShow(error.Description, MsgBox::OKOnly | MsgBox::Exclamation);
        }
    };
    m_dirty = true;
    if (name == QLatin1String("Symbol")) {
        step([&] { w.SetSymbol(vb::CString(value)); });
    } else if (name == QLatin1String("StudyPeriods")) {
        step([&] { w.SetStudyPeriods(vb::CLng(value)); });
    } else if (name == QLatin1String("DisplayPeriods")) {
        step([&] { setDisplayPeriods(toInteger(value)); });
    } else if (name == QLatin1String("RepPrice")) {
        step([&] { w.m_repPrice = toInteger(value); });
    } else if (name == QLatin1String("PriceScale")) {
        step([&] { w.m_chart.SetPriceScale(vb::CLng(value)); });
    } else if (name == QLatin1String("BarInterval")) {
        step([&] {
            if (View *view = CurrentViewOrNull()) {
                view->BarInterval = vb::CLng(value);
                view->SetDirty(true);
            }
        });
    } else if (name == QLatin1String("ViewGrid")) {
        step([&] { state.ViewGrid = vb::CBool(value); });
    } else if (name == QLatin1String("Outlines")) {
        step([&] { w.m_chart.SetOutlines(vb::CBool(value)); });
    } else if (name == QLatin1String("UseIntraday")) {
        step([&] { w.m_useIntraday = vb::CBool(value); });
        step([&] { w.SetSymbol(w.m_symbolText); });
    } else if (name == QLatin1String("View")) {
        step([&] { w.SetView(viewNamed(vb::CString(value))); });
    } else if (name == QLatin1String("Portfolio")) {
        step([&] { w.SetPortfolio(portfolioNamed(vb::CString(value))); });
    } else if (name == QLatin1String("ViewNotes")) {
        step([&] {
            state.ViewNotes = vb::CBool(value);
            w.DrawNotes();
        });
    } else if (name == QLatin1String("ViewTrades")) {
        step([&] {
            state.ViewTrades = vb::CBool(value);
            w.DrawTrades();
        });
    } else if (name == QLatin1String("SettingsPrompt")) {
        step([&] { w.m_settingsPrompt = vb::CBool(value); });
    } else if (name == QLatin1String("LineColor")) {
        step([&] { w.m_lineColor = vb::CLng(value); });
    } else if (name == QLatin1String("LineWeight")) {
        step([&] { w.m_lineWeight = vb::CLng(value); });
    } else if (name == QLatin1String("TrendlineOffset")) {
        step([&] { w.m_trendlineOffset = toSingle(value); });
    } else if (name == QLatin1String("PLXRBackcolor")) {
        step([&] { w.m_client->Plexaran->SetBackColor(vb::CLng(value)); });
    } else if (name == QLatin1String("ToolbarMacro")) {
        step([&] { state.ToolbarMacro = vb::CString(value); });
        if (QAction *button = w.m_commands->Action(QStringLiteral("Macro")))
            button->setToolTip(state.ToolbarMacro);
    }
    return {};
}

// The chart's own window rule places the periods; the count becomes the person's choice.
void WindowSettings::setDisplayPeriods(qint32 count)
{
    m_window.m_displayFit = DisplayFit();
    m_window.m_chart.SetDisplayPeriods(count);
}

} // namespace korvale

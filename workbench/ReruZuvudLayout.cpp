// The main window's layout: placing the controls for the window's size, the splitters the
// person drags, and the dividers of a pane the chart loads.
#include "workbench/ReruZuvud.h"

#include "core/Globals.h"
#include "core/TwipRect.h"
#include "platform/DialogService.h"
#include "platform/VB.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainStatusBar.h"
#include "workbench/MainToolbar.h"
#include "workbench/SplitterBar.h"

namespace korvale {

namespace {

// Runs a layout with the deferred redraw off, restoring the switch afterwards.
template <typename Layout> void withoutDeferredRedraw(ChartState &state, Layout layout)
{
    const bool timeRedraw = state.TimeRedraw;
    state.TimeRedraw = false;
    layout();
    state.TimeRedraw = timeRedraw;
}

} // namespace

QSizeF ReruZuvud::outerSize() const
{
    return MainFrame::OuterSize(m_client->ClientSize(),
                                vb::PixelsToTwips(float(m_status->height())),
                                GlobalsOrNull() && G().ThemeClassic);
}

void ReruZuvud::Form_Resize()
{
    MainLayoutInput in;
    const QSizeF outer = outerSize();
    in.Width = float(outer.width());
    in.Height = float(outer.height());
    in.StatusBarHeight = vb::PixelsToTwips(float(m_status->height()));
    in.ToolbarWidth = m_client->ToolbarWidth();
    in.ThemeClassic = GlobalsOrNull() && G().ThemeClassic;
    in.Minimized = isMinimized();
    in.RedrawOn = m_chart.State.RedrawOn;
    in.TimeRedraw = m_chart.State.TimeRedraw;
    const LayoutOutcome outcome = FormResize(m_client->Geometry, in);
    if (outcome.DisableControls)
        DisableControls();
    if (outcome.End != LayoutEnd::Done)
        return;
    m_client->Apply();
    Dialogs().DoEvents();
    m_chart.RedrawAfterResize();
    RefreshToolbar();
}

void ReruZuvud::DistributeDividers()
{
    korvale::DistributeDividers(m_client->Geometry);
    Form_Resize();
}

// A pane the chart loaded gets its divider, and the indicator panes share their area anew.
void ReruZuvud::paneLoaded()
{
    MainGeometry &geometry = m_client->Geometry;
    geometry.HDivider.push_back(geometry.HDivider.back());
    geometry.IndicatorChart.emplace_back();
    korvale::DistributeDividers(geometry);
    m_client->Apply();
    m_client->HDivider(m_client->HDividerCount() - 1)->setVisible(m_chartView == 0);
    // The keyboard reaches the new pane after the one above it.
    const std::vector<QWidget *> panes = m_client->Panes();
    setTabOrder(panes[panes.size() - 2], panes.back());
    withoutDeferredRedraw(m_chart.State, [this] { Form_Resize(); });
}

void ReruZuvud::connectSplitters()
{
    SplitterBar *tree = m_client->HRDivider;
    connect(tree, &SplitterBar::MouseDown, this, [this, tree] {
        m_chart.State.TimeRedraw = false;
        tree->SetArmed(true);
    });
    connect(tree, &SplitterBar::MouseMove, this, [this, tree](int button, int, float, float y) {
        if (button != 1 || !tree->Armed())
            return;
        m_client->Geometry.HRDivider.translate(0, y);
        tree->setGeometry(TwipsToPixelRect(m_client->Geometry.HRDivider));
    });
    connect(tree, &SplitterBar::MouseUp, this, [this, tree] {
        tree->SetArmed(false);
        ReleaseHRDivider(m_client->Geometry, float(m_client->ClientSize().height()));
        m_client->Apply();
        m_chart.State.TimeRedraw = true;
    });

    SplitterBar *column = m_client->VDivider;
    connect(column, &SplitterBar::MouseDown, this, [this, column] {
        m_chart.State.TimeRedraw = false;
        m_chart.State.RedrawOn = false;
        column->SetArmed(true);
    });
    connect(column, &SplitterBar::MouseMove, this, [this, column](int button, int, float x) {
        if (button != 1 || !column->Armed())
            return;
        m_client->Geometry.VDivider.translate(x, 0);
        column->setGeometry(TwipsToPixelRect(m_client->Geometry.VDivider));
    });
    connect(column, &SplitterBar::MouseUp, this, [this, column] {
        column->SetArmed(false);
        ReleaseVDivider(m_client->Geometry, float(outerSize().width()));
        m_client->Apply();
        ChartState &state = m_chart.State;
        state.TimeRedraw = false;
        state.RedrawOn = true;
        Form_Resize();
        m_chart.Redraw(false);
        state.TimeRedraw = true;
    });
}

} // namespace korvale

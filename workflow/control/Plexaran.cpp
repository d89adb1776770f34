/*
 * Sets up the diagram control, ties its parts together and keeps its display settings in step with
 * the attached workflow and the shared context. The constructor creates the canvas, frame, menus
 * and scroll bars, connects their signals, and only then lets start claim the context and paint
 * the background. Just before a popup shows, a snapshot of the control's state goes through the
 * menu rules and back to the menus. The context and the control hold plain pointers to objects
 * that can go away, so these are cleared or swapped whenever their target does.
 */
#include "workflow/control/Plexaran.h"

#include "platform/VBConvert.h"
#include "workflow/control/DiagramCanvas.h"
#include "workflow/control/DiagramLayout.h"
#include "workflow/control/DiagramMenus.h"
#include "workflow/control/MenuRules.h"
#include "workflow/control/ctlFocusFrame.h"
#include "workflow/dialogs/ComDlg32.h"
#include "workflow/dialogs/FiringWindows.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Elbow.h"
#include "workflow/model/PLXRDB.h"
#include "workflow/model/Place.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Vector.h"
#include "workflow/model/Workflow.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>

namespace plxr {

// The frame is built from the canvas, so m_canvas must stay declared before m_focusFrame: members
// are initialised in the order of their declaration, not of this list. A null context is replaced
// by a new one of the control's own.
Plexaran::Plexaran(QWidget *parent, std::shared_ptr<Context> context,
                   const std::function<void(Plexaran &)> &beforeStart)
    : QWidget(parent), m_context(context ? std::move(context) : std::make_shared<Context>()),
      m_imageList(Pictures::Library()), m_canvas(new DiagramCanvas(this)),
      m_focusFrame(new ctlFocusFrame(*this, *m_canvas)), m_menus(new DiagramMenus(this)),
      m_hscroll(new QScrollBar(Qt::Horizontal, this)), m_vscroll(new QScrollBar(Qt::Vertical, this))
{
    setObjectName(QStringLiteral("Plexaran"));
    m_hscroll->setObjectName(QStringLiteral("HScroll"));
    m_vscroll->setObjectName(QStringLiteral("VScroll"));
    m_hscroll->resize(m_hscroll->sizeHint());
    m_vscroll->resize(m_vscroll->sizeHint());
    for (QScrollBar *bar : {m_hscroll, m_vscroll}) {
        bar->setRange(0, 0);
        // Ten pixels a step.
        bar->setSingleStep(150);
    }
    connect(m_canvas, &DiagramCanvas::ElementRemoved, this, &Plexaran::elementRemoved);
    connect(m_focusFrame, &ctlFocusFrame::Resized, this, &Plexaran::frameResized);
    // The bar's value is the canvas origin in twips, so it is handed over unconverted and the
    // diagram redrawn from there.
    connect(m_hscroll, &QScrollBar::valueChanged, this, [this](int value) {
        m_canvas->SetScaleLeft(float(value));
        Refresh();
    });
    connect(m_vscroll, &QScrollBar::valueChanged, this, [this](int value) {
        m_canvas->SetScaleTop(float(value));
        Refresh();
    });
    connect(m_menus->mnuDesignPopup, &QMenu::aboutToShow, this, &Plexaran::updateDesignMenu);
    connect(m_menus->mnuTestPopup, &QMenu::aboutToShow, this, &Plexaran::updateTestMenu);
    m_menus->Bind(QStringLiteral("mnuFormatBackcolor"), [this] { SetBackcolor(); });
    // Clicking has already toggled the action's own check mark, but m_lockControls decides:
    // SetLockControls sets the mark to match it. The workflow is marked changed here and not in
    // SetLockControls, so a host that sets the lock doesn't mark it.
    m_menus->Bind(QStringLiteral("mnuFormatLockControls"), [this] {
        SetLockControls(!m_lockControls);
        if (m_workflow)
            m_workflow->SetDirty(true);
    });
    startTesting();
    connect(m_canvas, &DiagramCanvas::CanvasMouse, this, &Plexaran::canvasMouse);
    connect(m_canvas, &DiagramCanvas::ElementMouse, this, &Plexaran::elementMouse);
    connect(m_canvas, &DiagramCanvas::KeyDown, this, &Plexaran::KeyDown);
    connect(m_canvas, &DiagramCanvas::MenuKey, this, &Plexaran::keyboardPopup);
    connect(m_canvas, &DiagramCanvas::FocusLost, this,
            [this] { m_canvas->SetMultiSelectVisible(false); });
    connect(m_canvas, &DiagramCanvas::Dropped, this, &Plexaran::dropped);
    connect(m_canvas, &DiagramCanvas::NodeClick, this, &Plexaran::rolesNodeClick);
    bindCommands();
    // Runs once everything is connected but before start, so a handler attached here receives the
    // DirtyChange that start raises through SetBackColor.
    if (beforeStart)
        beforeStart(*this);
    start();
}

Plexaran::~Plexaran()
{
    // The elements of the attached workflow leave the canvas before it goes.
    if (m_workflow)
        Clear();
    stopTesting();
    // Another control sharing the context may have become current since, so its pointers are
    // cleared only while they still refer to this control and its list. Left in place, they would
    // outlive what they point to.
    if (m_context->CurrentDiagram == this) {
        m_context->CurrentDiagram = nullptr;
        if (m_context->CurrentImageList == m_imageList.get())
            m_context->CurrentImageList = nullptr;
    }
    // The canvas goes with the widget's children, after the control: the elements it drops
    // then and the focus it loses must no longer reach the control.
    m_canvas->disconnect(this);
}

void Plexaran::start()
{
    m_selection = std::make_shared<ObjectCollection>();
    m_context->DefaultInputPosition = plxLeft;
    m_context->DefaultOutputPosition = plxRight;
    m_clipboard = std::make_shared<ObjectCollection>();
    // The latest control to start takes over a shared context, replacing the previous current
    // diagram and picture list.
    m_context->CurrentDiagram = this;
    m_context->CurrentImageList = m_imageList.get();
    m_refreshOn = true;
    m_context->CurrentUseMode = plxDesign;
    m_currentX = 200;
    m_currentY = 200;
    SetBackColor(0xFFFFFF);
    layOut();
}

void Plexaran::SetImageList(std::shared_ptr<Pictures> list)
{
    // The context holds a plain pointer to the list, so it is moved to the new one before the old
    // one is released. This happens only while this control is current and its own list is the one
    // in use.
    if (m_context->CurrentDiagram == this && m_context->CurrentImageList == m_imageList.get())
        m_context->CurrentImageList = list.get();
    m_imageList = std::move(list);
}

void Plexaran::SetRefreshOn(bool on)
{
    m_refreshOn = on;
}

const std::shared_ptr<PLXRDB> &Plexaran::PLXRDB() const
{
    return m_context->Persistence();
}

QString Plexaran::UseModeName(const QVariant &pUseModeConstant)
{
    // The number must equal 0, 1, 2 or 3 exactly: 2 gives "StepTest", while 1.5, 4 or a value that
    // is no number gives the empty text.
    const std::optional<double> mode = korvale::vb::ToDouble(pUseModeConstant);
    if (!mode)
        return {};
    static const char *const names[] = {"Design", "Test", "StepTest", "Run"};
    for (int i = 0; i < 4; ++i)
        if (*mode == i)
            return QString::fromLatin1(names[i]);
    return {};
}

QString Plexaran::Name() const
{
    return m_workflow ? QStringLiteral("Plexaran") : QString();
}

void Plexaran::SetRunStyle(qint32 style)
{
    m_runStyle = style;
    if (m_workflow)
        m_workflow->RunStyle = style;
}

void Plexaran::RunAction(Transition *pobjTransition)
{
    if (pobjTransition)
        m_testMode->RunAction(pobjTransition);
}

void Plexaran::SetBackColor(qint32 color)
{
    m_backColor = color;
    // The canvas gets the colour at once, and the change always counts as an edit, even when the
    // colour is the same as before.
    m_canvas->SetBackColor(color);
    SetDirty(true);
}

void Plexaran::SetContentsEnabled(bool enabled)
{
    m_contentsEnabled = enabled;
    m_canvas->ImageTemplate().AcceptsDrops = enabled;
}

void Plexaran::SetBackcolor()
{
    SetBackColor(ComDlg32().SelectColor(m_backColor));
    SetDirty(true);
}

void Plexaran::SetLockControls(bool locked)
{
    m_lockControls = locked;
    if (m_workflow)
        m_workflow->LockControls = locked;
    m_menus->Item(QStringLiteral("mnuFormatLockControls"))->setChecked(locked);
}

void Plexaran::SetDirty(bool dirty)
{
    m_dirty = dirty;
    emit DirtyChange(dirty);
}

void Plexaran::SetRestrictTesting(bool restricted)
{
    m_restrictTesting = restricted;
    // Item returns null for a name it doesn't know, so the names used here must match those
    // DiagramMenus registers. The separator goes along with "Test", which leaves mnuSeperator6 to
    // divide "Properties" from the items above.
    m_menus->Item(QStringLiteral("mnuTestWorkflow"))->setVisible(!restricted);
    m_menus->Item(QStringLiteral("mnuSeperator5"))->setVisible(!restricted);
}

std::unique_ptr<CanvasLine> Plexaran::NewLineControl()
{
    return m_canvas->NewLineControl();
}

std::unique_ptr<CanvasImage> Plexaran::NewHandleControl()
{
    return m_canvas->NewHandleControl();
}

bool Plexaran::FocusFrameVisible() const
{
    // isHidden looks at the frame's own state, whereas isVisible would also be false whenever a
    // parent window isn't on screen.
    return !m_focusFrame->isHidden();
}

void Plexaran::RefitFocusFrame()
{
    m_focusFrame->FrameControl();
}

std::shared_ptr<Workflow> Plexaran::ReadWorkflow(qint32 recId)
{
    return PLXRDB()->ReadWorkflow(recId);
}

void Plexaran::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void Plexaran::layOut()
{
    constexpr float twips = CanvasMapping::TwipsPerPixel;
    // The layout is reckoned in twips while widgets measure in pixels, hence the factor on each
    // size: at 15 twips a pixel, a control 800 pixels wide is 12000 twips wide.
    const DiagramLayout layout =
        LayOutDiagram(QSizeF(width() * twips, height() * twips), m_vscroll->width() * twips,
                      m_hscroll->height() * twips);
    m_canvas->setGeometry(layout.Canvas.Applied(m_canvas->geometry()));
    m_vscroll->setGeometry(layout.VScroll.Applied(m_vscroll->geometry()));
    m_hscroll->setGeometry(layout.HScroll.Applied(m_hscroll->geometry()));
    // A page of the bars is what the canvas shows.
    m_hscroll->setPageStep(int(m_canvas->width() * twips));
    // Both page steps are read after the canvas has its new geometry; taken earlier, they would
    // describe the old size.
    m_vscroll->setPageStep(int(m_canvas->height() * twips));
    if (m_workflow)
        Refresh();
}

void Plexaran::updateDesignMenu()
{
    DesignMenuState state;
    state.WorkflowAttached = m_workflow != nullptr;
    state.Selected = m_selection->Count();
    state.ClipboardFilled = !m_clipboard->IsEmpty();
    state.Locked = m_lockControls;
    if (m_workflow)
        state.HasNodes = !m_workflow->Places.IsEmpty() || !m_workflow->Transitions.IsEmpty();
    if (m_currentControl) {
        // Set before the lookup that may throw, so the rules still know the element's kind when
        // its tag names nothing.
        state.CurrentArray = m_currentControl->ArrayName();
        try {
            // The cast gives null for anything but a segment, which leaves CurrentArcBends false
            // and "Remove Elbow" disabled. The lookup raises an Error for a key that isn't found,
            // and catching it here lets the rules still be applied as the menu opens.
            const auto segment =
                std::dynamic_pointer_cast<Vector>(GetPLXRObject(m_currentControl->Tag()));
            state.CurrentArcBends = segment && segment->Arc && !segment->Arc->Elbows().IsEmpty();
        } catch (const korvale::Error &) {
            // A tag that names nothing has no bend points.
        }
    }
    m_menus->ApplyRules(DesignMenuItems(state));
}

void Plexaran::updateTestMenu()
{
    TestMenuState state;
    // With no current object, or one that isn't a place, the cast gives null and the flags stay
    // false: "Start case" is then enabled and both token items are disabled.
    if (const auto place = std::dynamic_pointer_cast<Place>(m_currentObject)) {
        state.PlaceCurrent = true;
        state.PlaceHoldsToken = !place->Tokens().IsEmpty();
        // Compares the objects themselves, not their keys, so only the very place the workflow
        // holds as its start counts.
        state.PlaceIsStart = m_workflow && m_workflow->StartPlace == place;
    }
    m_menus->ApplyRules(TestMenuItems(state));
}

void Plexaran::elementRemoved(DiagramElement *element)
{
    // The pointer is cleared directly, since SetCurrentControl would do more than forget the
    // element. The frame may hold a different element from the current one, so it is checked
    // separately.
    if (m_currentControl == element)
        m_currentControl = nullptr;
    if (m_focusFrame->SelectedControl() == element)
        m_focusFrame->SetSelectedControl(nullptr);
}

} // namespace plxr

/*
 * Sets up and takes down what a test run by hand needs, and turns input on the canvas into changes
 * of the model. startTesting must come first, as the test commands go through m_testMode without
 * asking whether it is there. A press on a place leaves that place in m_currentObject, and the
 * token commands of the popup act on it. Both end in afterTokenCommand, which clears it again, so
 * the next token command needs a place made current anew.
 */
#include "workflow/control/Plexaran.h"
#include "workflow/control/DiagramCanvas.h"
#include "workflow/control/DiagramMenus.h"
#include "workflow/control/PlexaranTestMouse.h"
#include "workflow/control/ctlFocusFrame.h"
#include "workflow/dialogs/FiringWindows.h"
#include "workflow/dialogs/TokenSelector.h"
#include "workflow/model/Context.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Token.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

#include <QMenu>

// Running the attached workflow by hand: starting and stopping a test, its work cases, the
// Test popup, the clicks that fire transitions and open a place's tokens, and Reset.
namespace plxr {

namespace {

// Runs the step; a failing one is shown in a message box, as the control's trapped members do.
template <typename Step> void trapped(const Step &step)
{
    // Only korvale::Error is caught; an exception of another type passes through to the caller.
    try {
        step();
    } catch (const korvale::Error &e) {
        ShowMessage(e.Description);
    }
}

// Runs the step; a failing one is passed over.
template <typename Step> void skipping(const Step &step)
{
    // The caller carries on with its next statement after a failed step, so this suits steps whose
    // result the rest does not depend on.
    try {
        step();
    } catch (const korvale::Error &) {
    }
}

// A null image gives null, as does an image that is no DiagramElement.
DiagramElement *elementOf(CanvasImage *image)
{
    return dynamic_cast<DiagramElement *>(image);
}

} // namespace

void Plexaran::startTesting()
{
    // The menu actions below look m_testMode up when they run, not when they are bound.
    m_testMode = std::make_unique<TestMode>(m_context, *this);
    connect(m_testMode.get(), &TestMode::RunCommand, this, &Plexaran::RunCommand);
    m_firingWindows = std::make_unique<FiringWindows>(m_context);
    // The context gets a bare pointer while the control keeps ownership, so stopTesting has to
    // withdraw it before m_firingWindows goes.
    m_context->SetDialogs(m_firingWindows.get());

    // The text that StartTest returns is dropped on this path; a direct caller still receives it.
    m_menus->Bind(QStringLiteral("mnuTestWorkflow"), [this] { StartTest(); });
    m_menus->Bind(QStringLiteral("mnuTestStartCase"),
                  [this] { trapped([this] { m_testMode->StartCheckedCase(); }); });
    m_menus->Bind(QStringLiteral("mnuTestAddToken"), [this] { addTestToken(); });
    m_menus->Bind(QStringLiteral("mnuTestRemoveToken"), [this] { removeTestToken(); });
    m_menus->Bind(QStringLiteral("mnuTestStop"), [this] { StopTest(); });
    // The control is the parent of this object, but stopTesting deletes it earlier, by hand.
    m_testMouse = new PlexaranTestMouse(*this, *m_canvas);
}

void Plexaran::stopTesting()
{
    // The canvas outlives the control's own members: it must no longer ask the control.
    delete m_testMouse;
    // Deleting null does nothing, so with the pointer cleared the mouse is not deleted a second
    // time.
    m_testMouse = nullptr;
    // The context may hold other dialogs by now; those are left in place, and only this control's
    // own are withdrawn.
    if (&m_context->Dialogs() == m_firingWindows.get())
        m_context->SetDialogs(nullptr);
}

QString Plexaran::CheckWorkflow(const plxr::Workflow *pobjWorkflow)
{
    return TestMode::CheckWorkflow(pobjWorkflow);
}

QString Plexaran::StartTest()
{
    return m_testMode->StartTest();
}

void Plexaran::StopTest()
{
    m_testMode->StopTest();
}

void Plexaran::StartTestCase()
{
    m_testMode->StartTestCase();
}

std::shared_ptr<WorkCase> Plexaran::CreateCase()
{
    return m_testMode->CreateCase();
}

void Plexaran::ReportCommandError(qint32 errorNumber)
{
    m_testMode->ReportCommandError(errorNumber);
}

void Plexaran::Reset()
{
    if (!m_workflow)
        return;
    // The run is cleared before the pictures are put back, so the loops below only have to bring
    // places and transitions to their idle look.
    ClearTestRun(*m_workflow, *m_context);
    for (const auto &entry : m_workflow->Places) {
        Place &place = *entry.value;
        place.SetTokenCount(0);
        // An emptied place shows its empty picture.
        place.SetCaseEnabled(false);
        // A place may have no count label or no picture, so each is asked for before it is
        // touched.
        if (place.CountLabel) {
            place.CountLabel->SetVisible(false);
            place.CountLabel->SetCaption(QString());
        }
        if (place.Image)
            place.Image->BringToFront();
    }
    for (const auto &entry : m_workflow->Transitions) {
        Transition &transition = *entry.value;
        // A transition whose disabled picture is not in the image list keeps the picture it shows
        // now.
        if (transition.Image && ImageList()->Contains(transition.DisabledImageKey))
            ShowPicture(*transition.Image, ImageList(), transition.DisabledImageKey);
    }
}

void Plexaran::addTestToken()
{
    // The cast gives null when nothing or a transition is current. No token is made then, but the
    // selection is still cleared below.
    if (const auto place = std::dynamic_pointer_cast<Place>(m_currentObject); place && m_workflow)
        trapped([&] { place->AddToken(m_workflow->CreateToken(place.get(), nullptr, nullptr)); });
    afterTokenCommand();
}

void Plexaran::removeTestToken()
{
    // The last token goes: with three tokens Count() is 3 and Item(3) is removed, as items count
    // from 1. The check for an empty place keeps Item(0) from being asked for.
    if (const auto place = std::dynamic_pointer_cast<Place>(m_currentObject);
        place && !place->Tokens().IsEmpty())
        trapped([&] { place->RemoveToken(place->Tokens().Item(place->Tokens().Count())); });
    afterTokenCommand();
}

// After a token command nothing stays current or selected, as after a press on the empty
// canvas at its origin.
void Plexaran::afterTokenCommand()
{
    SetCurrentControl(nullptr);
    m_currentObject.reset();
    m_currentX = 0;
    m_currentY = 0;
    MultiSelectOn = false;
    SetSelection(nullptr);
    m_focusFrame->SetSelectedControl(nullptr);
    // Sent last, so that listeners find the selection already cleared.
    emit Selected(this);
}

void Plexaran::popUpTestMenu(const QPoint &globalPos)
{
    // popup() returns at once, unlike exec(); the chosen command runs later and reads
    // m_currentObject as it is then.
    m_menus->mnuTestPopup->popup(globalPos);
}

void Plexaran::TestNodePress(const std::shared_ptr<Object> &node, Qt::MouseButton button,
                             const QPoint &globalPos)
{
    m_focusFrame->SetSelectedControl(nullptr);
    // The mouse filter also sends presses in step test mode; they lose the frame above but neither
    // fire nor select anything.
    if (UseMode() != plxTest)
        return;
    SetSelection(nullptr);
    if (auto *transition = dynamic_cast<Transition *>(node.get())) {
        // A press with another button, or on a transition that is not enabled, has no effect and
        // opens no popup.
        if (transition->Enabled() && button == Qt::LeftButton && m_workflow)
            m_workflow->FireNext(transition);
        return;
    }
    auto *place = dynamic_cast<Place *>(node.get());
    if (!place)
        return;
    // Set before the step that may fail, so the popup's token commands find the place even when
    // its picture cannot be made current.
    m_currentObject = node;
    skipping([&] { SetCurrentControl(elementOf(place->Image.get())); });
    if (button == Qt::RightButton)
        popUpTestMenu(globalPos);
}

void Plexaran::TestPlaceDoubleClick(Place &place)
{
    const qint32 mode = UseMode();
    if (mode != plxTest && mode != plxStepTest)
        return;
    TokenSelector *selector = TokenSelector::Instance();
    selector->SetContext(m_context);
    selector->SetWorkflow(m_workflow.get());
    selector->SetPlace(&place);
    // One selector is shared. If it is already open it has just been pointed at the new place, and
    // a second exec() must not be started on it.
    if (!selector->isVisible())
        selector->exec();
}

void Plexaran::TestCanvasRightPress(const QPointF &point, const QPoint &globalPos)
{
    // The point is kept and RightClick is sent even when the popup is switched off or the mode is
    // another one.
    m_currentX = float(point.x());
    m_currentY = float(point.y());
    if (m_enablePopups && UseMode() == plxTest)
        popUpTestMenu(globalPos);
    emit RightClick(this);
}

} // namespace plxr

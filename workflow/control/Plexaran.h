#pragma once

#include "core/PropertyItem.h"
#include "core/PropertySheet.h"
#include "workflow/PlexaranExport.h"
#include "workflow/control/DiagramObjects.h"
#include "workflow/control/Pictures.h"
#include "workflow/dialogs/TestMode.h"
#include "workflow/model/Diagram.h"
#include "workflow/model/Object.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QMenu;
class QScrollBar;

namespace plxr {

class Context;
class Node;
class ctlFocusFrame;
class DiagramCanvas;
class DiagramElement;
class DiagramMenus;
class FiringWindows;
class PlexaranTestMouse;
class PLXRDB;
enum class MouseAction;

// The workflow diagram control ("PLXR.Plexaran.1"): shows one attached Workflow on its canvas
// (ChartArea), every place, transition, arc, bend point and note as elements of the canvas'
// arrays, tagged with the key of the object they show; frames the selected label or node with
// its selection frame (FocusFrame); keeps the selection; switches the use mode of its context;
// presents the diagram's own property sheet; and reports to its host through thirteen signals,
// declared below in the order hosts know them. Coordinates are twips on the canvas; colours
// 0x00BBGGRR.
//
// A control belongs to a library context (Context.h), its own unless the host shares one:
// when it starts it becomes the context's CurrentDiagram with its picture list, sets the use
// mode to design and the connector sides of new nodes to left and right, and marks itself
// changed (its start-up background colour), which raises DirtyChange once.
class PLEXARAN_EXPORT Plexaran : public QWidget, public Diagram, public Object, public TestHost
{
    Q_OBJECT
public:
    // Starts the control in the context given, or in one of its own. `beforeStart` is called
    // with the control before it starts, for handlers that must see the events of the start.
    explicit Plexaran(QWidget *parent = nullptr, std::shared_ptr<Context> context = {},
                      const std::function<void(Plexaran &)> &beforeStart = {});
    ~Plexaran() override;

    const std::shared_ptr<Context> &LibraryContext() const { return m_context; }

    // ---- Public variables ----
    // The pictures of nodes, connectors and expanders by key: at start the library's own
    // (PlexaranImages); the host adds its pictures, or shares another control's list.
    Pictures *ImageList() const override { return m_imageList.get(); }
    const std::shared_ptr<Pictures> &SharedImageList() const { return m_imageList; }
    void SetImageList(std::shared_ptr<Pictures> list);
    // The selection frame and the canvas.
    ctlFocusFrame *FocusFrame() const { return m_focusFrame; }
    DiagramCanvas *ChartArea() const { return m_canvas; }
    // The current selection is one that a press on a selected node keeps.
    bool MultiSelectOn = false;
    // Where the next new node, note or pasted group goes: 200, 200 at start.
    float CurrentX() const override { return m_currentX; }
    void SetCurrentX(float x) { m_currentX = x; }
    float CurrentY() const override { return m_currentY; }
    void SetCurrentY(float y) { m_currentY = y; }
    // Drawing on the canvas is allowed (off while a workflow's elements are made).
    bool RefreshOn() const { return m_refreshOn; }
    void SetRefreshOn(bool on);
    // The persistence object of the control's context; the host sets its connection.
    const std::shared_ptr<plxr::PLXRDB> &PLXRDB() const;
    // The pictures of role nodes in the roles trees; none until the host sets them.
    std::shared_ptr<Pictures> RolesImageList;
    // Offers the case-history settings KeepHistory and CaseTracking in the property sheet.
    bool CaseTestingEnabled = false;

    // ---- Members ----
    // "Design", "Test", "StepTest", "Run" for 0 to 3; the empty text for anything else.
    static QString UseModeName(const QVariant &pUseModeConstant);
    QString Class() const override { return QStringLiteral("PLXR.Plexaran.1"); }
    // The diagram's property items: StartPlace, EndPlace, BackColor, (KeepHistory and
    // CaseTracking while CaseTestingEnabled), ShowGuards, ShowWeights; null while no workflow
    // is attached.
    korvale::PropertyItemsPtr GetProperties();
    // SetProperty of each item, in order.
    void SetProperties(const korvale::PropertyItems &pcolProperties);
    // Applies one value by its exact name (StartPlace, EndPlace, KeepHistory, CaseTracking,
    // ShowGuards, ShowWeights, RunStyle, BackColor; any other name does nothing). A failure,
    // such as no attached workflow, is shown in a message box and ends the call.
    QVariant SetProperty(const QString &pstrPropertyName, const QVariant &pvarNewValue);
    // "Plexaran" while a workflow is attached, else the empty text.
    QString Name() const;
    // The attached workflow's flags; false without one. Setting one that differs marks the
    // workflow changed and redraws every arc; without a workflow it raises the
    // object-not-set Error.
    bool ShowWeights() const;
    void SetShowWeights(bool show);
    bool ShowGuards() const;
    void SetShowGuards(bool show);

    // The canvas element last selected, or null. Setting an element selects its object
    // (adding it to Selection and marking it), raises Selected with it and, in design mode,
    // enables the design menu's items for its kind and frames a label; null lets go of the
    // frame and disables "Insert Arc".
    DiagramElement *CurrentControl() const { return m_currentControl; }
    void SetCurrentControl(DiagramElement *pctlCurrentControl);

    // The attached workflow, or null. Attaching clears the old workflow's elements and
    // selection, gives every object of the new one its elements, draws it, fits the scroll
    // range and marks the workflow loaded and unchanged (which clears Dirty); null leaves a
    // grey canvas. A workflow with a position or size beyond the canvas (CanvasRange.h) is
    // refused with the Overflow Error before anything changes.
    std::shared_ptr<plxr::Workflow> Workflow() const override { return m_workflow; }
    void SetWorkflow(std::shared_ptr<plxr::Workflow> pWorkflow);

    // The context's use mode. Setting it switches every control of the context; with a
    // workflow attached, any mode but design hides the frame and design hides the token
    // counts; UseModeChange follows with the value, whatever it is.
    qint32 UseMode() const;
    void SetUseMode(qint32 pUseMode) override;

    // Draws every place, transition, arc and note of the attached workflow again (nothing in
    // run mode) and fits the frame; a failure is shown in a message box.
    void Refresh();
    // The model object whose key the tag is: a transition, place, arc, segment or note of the
    // attached workflow, told by the key's beginning; null for any other key. A key that
    // begins like one but names nothing raises the not-found Error, as does a call without a
    // workflow.
    std::shared_ptr<Object> GetPLXRObject(const QString &pstrObjectKey) const;
    // The selected model objects, keyed by their keys. Setting a collection marks its objects
    // selected and makes it the selection; null unmarks every place, transition, arc and note
    // and starts an empty one. Without a workflow setting does nothing.
    const ObjectCollectionPtr &Selection() const { return m_selection; }
    void SetSelection(ObjectCollectionPtr pcolSelection);
    // Takes every element of the attached workflow off the canvas; the workflow stays.
    void Clear();
    // Gives the transition its roles expander and draws it.
    void LoadRolesImage(Transition *pobjTransition);
    // Fills the transition's open roles tree with its roles.
    void RefreshContents(Transition *pTransition);
    // Lowers the scroll bars' minimum to the smallest left and top of the node pictures and
    // labels; called when a dragged node picture is let go.
    void ExtendScrollMinimum();

    // The run style taken from the workflow when attached; setting it also sets the attached
    // workflow's.
    qint32 RunStyle() const { return m_runStyle; }
    void SetRunStyle(qint32 style);
    // Raises RunCommand with the transition's Action (after a leading "=", the rest without
    // surrounding blanks); nothing for an empty Action.
    void RunAction(Transition *pobjTransition) override;

    // ---- Test mode (PlexaranTest.cpp) ----
    // Why the workflow cannot be tested, or the empty text when it can.
    static QString CheckWorkflow(const plxr::Workflow *pobjWorkflow);
    // Checks the attached workflow: when it cannot be tested shows the reason and returns
    // it; else switches to test mode, starts a first case and returns the empty text.
    QString StartTest();
    // Back to design mode, then Reset.
    void StopTest();
    // A new case with its token in the start place.
    void StartTestCase();
    // A new case "WorkCase" and the next number, kept in the context's TestCases.
    std::shared_ptr<WorkCase> CreateCase();
    // Called by a RunCommand handler whose command failed (TestMode::ActionFailed).
    void ReportCommandError(qint32 errorNumber);
    // The traces of a test run go: every place gives up its tokens and shows its empty
    // picture without a count, every transition is disabled and shows so, the workflow's
    // tokens and the context's test cases are emptied. Nothing without a workflow.
    void Reset() override;
    // What a press on a node's picture (or connector) does outside design mode: the frame
    // lets go; in test mode the selection empties, the left button fires an enabled
    // transition, and a place becomes the current object, the right button opening the Test
    // popup at the screen point.
    void TestNodePress(const std::shared_ptr<Object> &node, Qt::MouseButton button,
                       const QPoint &globalPos);
    // A double click on a place's picture in test or step-test mode opens the token selector
    // on the place, modally unless it shows already.
    void TestPlaceDoubleClick(Place &place);
    // A right press on the empty canvas outside design mode, at the canvas point: the point
    // becomes CurrentX, CurrentY; in test mode the Test popup opens while EnablePopups; then
    // RightClick is raised with the control.
    void TestCanvasRightPress(const QPointF &point, const QPoint &globalPos);

    // ---- Display and behaviour properties ----
    // The canvas colour: setting it paints the canvas and marks the control changed.
    qint32 BackColor() const { return m_backColor; }
    void SetBackColor(qint32 color);
    // Node pictures made from now on accept dropped host objects.
    bool ContentsEnabled() const { return m_contentsEnabled; }
    void SetContentsEnabled(bool enabled);
    // Lets the person choose the canvas colour (Cancel keeps it); marks the control changed.
    void SetBackcolor();
    // Canvas objects cannot be moved; copied to the attached workflow and shown by the check
    // mark of "Lock controls".
    bool LockControls() const { return m_lockControls; }
    void SetLockControls(bool locked);
    // The control's own popup menus open on a right click.
    bool EnablePopups() const { return m_enablePopups; }
    void SetEnablePopups(bool enabled) { m_enablePopups = enabled; }
    // "Properties" opens the property dialog.
    bool PropertyPopupEnabled() const { return m_propertyPopupEnabled; }
    void SetPropertyPopupEnabled(bool enabled) { m_propertyPopupEnabled = enabled; }
    // Changed since attached or saved; setting it raises DirtyChange with the value, every
    // time.
    bool Dirty() const { return m_dirty; }
    void SetDirty(bool dirty) override;
    // The model object last clicked.
    std::shared_ptr<Object> CurrentObject() const { return m_currentObject; }
    void SetCurrentObject(std::shared_ptr<Object> object) { m_currentObject = std::move(object); }
    // Hides "Test" and the separator above it in the design menu.
    bool RestrictTesting() const { return m_restrictTesting; }
    void SetRestrictTesting(bool restricted);

    // The popup menus.
    DiagramMenus &Menus() const { return *m_menus; }
    // The scroll bars beside the canvas; their values are the canvas' scale origin in twips.
    QScrollBar *HScroll() const { return m_hscroll; }
    QScrollBar *VScroll() const { return m_vscroll; }

    // ---- What the net model asks of its diagram (Diagram.h) ----
    std::unique_ptr<CanvasLine> NewLineControl() override;
    std::unique_ptr<CanvasImage> NewHandleControl() override;
    void ClearCurrentControl() override { SetCurrentControl(nullptr); }
    bool FocusFrameVisible() const override;
    void RefitFocusFrame() override;
    std::shared_ptr<plxr::Workflow> ReadWorkflow(qint32 recId) override;

    // ---- Editing (PlexaranInsert.cpp) ----
    // A new place (transition) of the attached workflow at CurrentX, CurrentY: keyed "Place"
    // and the next number, named "Place" or "Place" and one more than the highest number of
    // such names, captioned with the caption given or else its name, on the canvas, drawn; the
    // workflow is changed. A failure (no workflow) is shown in a message box: null.
    std::shared_ptr<Place> InsertPlace(const QString &pstrCaption = {});
    std::shared_ptr<Transition> InsertTransition(const QString &pstrCaption = {});
    // A new arc between a place and a transition, from the first to the second, on the
    // canvas; null, with a message, for two nodes of one kind or a pair that an arc already
    // joins. The pointer becomes the default either way. Anything but places and transitions
    // raises the type-mismatch Error. A new input arc enables its transition anew
    // (Transition::EnableAnew).
    std::shared_ptr<Arc> InsertArc(Object *pobjFrom, Object *pobjTo);
    // Starts drawing an arc from the node of the current element: the next press on a node
    // picture ends it. Refused with a message without a current element or from the end place.
    void StartArcInsert();
    // An arc is being drawn.
    bool ArcDrawing() const { return m_arcDrawing; }
    // A new note of the attached workflow at CurrentX, CurrentY (whole twips), 1200 by 600,
    // flat with a single border; the workflow and the control are changed.
    void AddNotation();
    // A new workflow: start place "StartPlace" ("Start") at 500 half-way down the canvas, the
    // transition "Begin" 1500 to its right joined to it, the end place "EndPlace" ("End")
    // 2000 further; attached, unchanged.
    std::shared_ptr<plxr::Workflow> NewWorkflow();
    // Splits the segment of the current element at its middle with a new bend point, and
    // takes the segment of the current element out with its bend point; the control is
    // changed. Without a segment as current element the not-found Error, nothing changed.
    void InsertElbow();
    void RemoveElbow();

    // ---- Deleting (PlexaranDelete.cpp) ----
    // Removes a place, transition, arc (also given one of its segments) or note from the
    // attached workflow with its canvas elements, the arcs of a node included; marks the
    // workflow changed and leaves no element current. Other kinds are not deleted. The
    // transitions that took from a deleted input arc or place are enabled anew by what their
    // remaining inputs hold (Transition::EnableAnew).
    void DeleteObject(const std::shared_ptr<Object> &pObj);
    // Deletes every selected object, empties the selection, leaves no element current, marks
    // the control changed and redraws.
    void Delete();

    // ---- Selection and clipboard (PlexaranClipboard.cpp) ----
    // The copied objects (the control's own clipboard; the system's is not used).
    const ObjectCollectionPtr &Clipboard() const { return m_clipboard; }
    void SetClipboard(ObjectCollectionPtr pcolClipboard) { m_clipboard = std::move(pcolClipboard); }
    // The selection becomes the clipboard, with the arcs whose both ends are selected.
    void Copy();
    // Deletes the selection, then adds copies of the clipboard's notes, places, transitions
    // and arcs with new keys, their group's top left corner at CurrentX, CurrentY, selects
    // them and raises Pasted with the clipboard.
    void Paste();
    // The selection holds that very object.
    bool InSelections(const Object *pObject) const;
    // The bend points, transitions, places and notes wholly inside the rubber band; null when
    // none is (or without a workflow).
    ObjectCollectionPtr GetSelections() const;
    // Selects every transition, place, bend point and note, in that order; returns them.
    ObjectCollectionPtr SelectAll();
    // "Horizontal": the selected nodes' pictures centred on the line through the centre of
    // the first selected node's; "Vertical" the same across. Notes and bend points stay. The
    // workflow and the control are changed.
    void AlignSelection(const QString &pstrDirection);

    // ---- Host objects, properties, keys (PlexaranCommands.cpp) ----
    // The host object being dragged onto the canvas; a drop does not clear it.
    const std::shared_ptr<QObject> &DragObject() const { return m_dragObject; }
    void SetDragObject(std::shared_ptr<QObject> object) { m_dragObject = std::move(object); }
    // What "Properties" edits: the object of the current element (a segment's arc), the
    // diagram itself without a current element; null for an element without an object.
    korvale::PropertySheetPtr PropertySubject();
    // Opens the property dialog on PropertySubject while PropertyPopupEnabled.
    void ShowObjectProperties();
    // A key on the canvas (46 Delete, 27 Esc, 37 to 40 the arrows; Shift 1 Shift, 2 Ctrl, 4
    // Alt): ends an arc being drawn, deletes the selection, lets go of it, or moves it 75
    // twips (15 with Shift alone).
    void KeyDown(int KeyCode, int Shift);
    // The canvas point where the rubber band now is, and whether it shows.
    QRectF MultiSelect() const;
    bool MultiSelectVisible() const;

signals:
    // The events, in their order.
    void RunCommand(const QString &pstrCommandString, plxr::Transition *pobjTransition);
    void ObjectDragDrop(const std::shared_ptr<QObject> &pobjDragObject, int Button, int Shift,
                        float X, float y);
    void Message(const QString &pstrMessage);
    void TransitionDblClick(plxr::Transition *pobjTransition);
    void TokenAdded(plxr::Place *pobjPlace, const plxr::TokenRef &pobjToken);
    void ObjectDropped(plxr::Transition *pobjTarget, const std::shared_ptr<QObject> &pobjSource);
    void ContentsClick(plxr::Transition *pobjTransition, const QString &pstrNodeKey);
    void Selected(plxr::Object *pobjObject);
    void RightClick(plxr::Object *pobjObject);
    void Pasted(const plxr::ObjectCollectionPtr &pobjCollection);
    void ArcInserted(plxr::Arc *pobjArc);
    void UseModeChange(qint32 pUseMode);
    void DirtyChange(bool pblnDirty);
    // A place, transition, arc or note is deleted (by the person, the Delete key or the
    // host; the arcs of a deleted node each on their own): its elements are off the canvas
    // and it is leaving its workflow.
    void Deleted(plxr::Object *pobjObject);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class ctlFocusFrame;

    void start();
    void layOut();
    void updateDesignMenu();
    void updateTestMenu();
    void elementRemoved(DiagramElement *element);

    // Test mode (PlexaranTest.cpp): its windows are installed in the context, the Test
    // popup and "Test" are bound, and the canvas' test-mode clicks are followed.
    void startTesting();
    void stopTesting();
    // "Add Token" and "Remove Token" on the place last clicked.
    void addTestToken();
    void removeTestToken();
    void afterTokenCommand();
    void popUpTestMenu(const QPoint &globalPos);

    // Drawing the attached workflow (PlexaranDrawing.cpp).
    void loadWorkflowControls();
    void loadTransitionControls(Transition &transition);
    void loadPlaceControls(Place &place);
    void loadArcControls(Arc &arc);
    void loadNotationControl(Notation &note);
    void showNodePicture(CanvasImage &image, const PictureList *list, QString &disabledKey,
                         QString &enabledKey, const QString &fallback,
                         const QString &enabledFallback);
    void fitScrollRange();
    void scrolled();

    // What the selection frame asks of the diagram: the text a framed label edits, taking
    // an edited text into the label's object, and the Delete key on a framed element.
    std::optional<QString> labelText(DiagramElement &label) const;
    void acceptLabelText(DiagramElement &label, const QString &text);
    void deleteFramed(DiagramElement &element);
    void frameResized(float height, float width);
    // Sets the workflow's ShowGuards or ShowWeights and redraws the arcs when it changes.
    void showArcLabels(bool plxr::Workflow::*flag, bool show);

    // The mouse (PlexaranMouse.cpp): on the empty canvas, a node picture or connector, a
    // label, a bend-point handle, a roles expander.
    void bindCommands();
    void canvasMouse(MouseAction action, int button, int shift, float x, float y);
    void canvasPress(int button, float x, float y);
    void canvasMove(int button, float x, float y);
    void canvasRelease();
    void elementMouse(MouseAction action, DiagramElement *element, int button, int shift, float x,
                      float y);
    void nodePress(DiagramElement &picture, Node &node, int button, int shift, float x, float y);
    void nodeMove(int button, float x, float y);
    void labelMouse(MouseAction action, DiagramElement &label, int button, float x, float y);
    void labelReleased(DiagramElement &label, const std::shared_ptr<Object> &object, float x,
                       float y);
    void handleMouse(MouseAction action, DiagramElement &handle, int button, float x, float y);
    void dropped(DiagramElement *element, int button, int shift, float x, float y);
    // The roles expanders and trees (PlexaranRoles.cpp): a click on an expander opens or
    // closes its transition's tree; a press in a tree makes its transition the current
    // object, and a right press on a tree with a selected node opens the Role popup, whose
    // Delete deletes that role; a node click raises ContentsClick, a drop ObjectDropped.
    void expanderClick(DiagramElement &expander);
    void rolesPress(DiagramElement &tree, int button, float x, float y);
    void rolesNodeClick(DiagramElement *tree, const QString &nodeKey);
    void rolesDropped(DiagramElement &tree);
    void deleteRole();
    void popUp(QMenu *menu);
    // The menu key opens the popup a right press would open, under the current element or
    // else at the last press on the canvas.
    void keyboardPopup();
    void endArcDrawing();
    // The node the arc being drawn starts from, to the point given.
    void drawRubberLine(float x, float y);
    DiagramElement *hitSegment(float x, float y) const;
    // The model object of the element's tag; null when it names none.
    std::shared_ptr<Object> objectOf(const DiagramElement &element) const;
    // Moves the selection by the distance; objects without a position are passed over.
    void moveSelection(float dx, float dy);
    // Deleting each kind with what depends on it (PlexaranDelete.cpp). Each input arc that goes
    // leaves its transition in m_lostInput, enabled anew once the whole deletion is done.
    void deleteObject(const std::shared_ptr<Object> &pObj);
    void enableLostInput();
    void deletePlace(Place &place);
    void deleteTransition(Transition &transition);
    void deleteArc(Arc &arc);
    void deleteNotation(Notation &note);
    template <typename NodeType, typename Collection>
    std::shared_ptr<NodeType> insertNode(Collection plxr::Workflow::*nodes, const QString &kind,
                                         const QString &caption);

    std::shared_ptr<Context> m_context;
    std::shared_ptr<Pictures> m_imageList;
    std::shared_ptr<plxr::Workflow> m_workflow;
    DiagramCanvas *m_canvas;
    ctlFocusFrame *m_focusFrame;
    DiagramMenus *m_menus;
    QScrollBar *m_hscroll;
    QScrollBar *m_vscroll;
    ObjectCollectionPtr m_selection;
    QList<QPointer<Transition>> m_lostInput;
    ObjectCollectionPtr m_clipboard;
    std::shared_ptr<Object> m_currentObject;
    bool m_dirty = false;
    DiagramElement *m_currentControl = nullptr;
    float m_currentX = 200;
    float m_currentY = 200;
    bool m_refreshOn = true;
    qint32 m_runStyle = 0;
    qint32 m_backColor = 0xFFFFFF;
    bool m_contentsEnabled = false;
    bool m_lockControls = false;
    bool m_enablePopups = false;
    bool m_propertyPopupEnabled = false;
    bool m_restrictTesting = false;
    std::unique_ptr<TestMode> m_testMode;
    std::unique_ptr<FiringWindows> m_firingWindows;
    PlexaranTestMouse *m_testMouse = nullptr;
    std::shared_ptr<QObject> m_dragObject;
    bool m_arcDrawing = false;
    // Where the last press on a node picture, label or handle hit it.
    QPointF m_grab;
    bool m_moving = false;
    // The left button went down on the empty canvas: a move draws the rubber band.
    bool m_bandArmed = false;
};

} // namespace plxr

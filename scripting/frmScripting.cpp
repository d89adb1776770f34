// The script editor window: its controls and layout, the module and procedure lists, the code
// box and the Edit, View, Tools and Help menus. The command line is in
// frmScriptingCommandLine.cpp, the File menu's module commands in frmScriptingModules.cpp.
#include "scripting/frmScripting.h"

#include "core/Globals.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/FormRegistry.h"
#include "platform/MenuBuilder.h"
#include "platform/PropertyBag.h"
#include "platform/VB.h"
#include "platform/VBConvert.h"
#include "platform/WindowState.h"
#include "scripting/CodeNavigation.h"
#include "scripting/Script.h"
#include "scripting/ScriptEngine.h"
#include "scripting/ScriptHost.h"
#include "scripting/Scripts.h"
#include "scripting/frmScriptSearch.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>

namespace korvale {

namespace {

const QString WindowName = QStringLiteral("frmScripting");
const QString Title = QStringLiteral("Script Editor");

// Turns a designed length in twips into whole pixels; the 0.5 added before the cut rounds positive
// lengths to the nearest. At 15 twips to the pixel, 8205 gives 547 and 575 gives 38.
int px(int twips)
{
    return int(twips / vb::TwipsPerPixel + 0.5f);
}

// The panels of the status bar by key, with their designed widths in twips.
const struct
{
    // Also the label's object name, by which StatusPanel finds it.
    const char *Key;
    // Half of this, in pixels, is the label's minimum width, and the number itself is its stretch
    // factor, so the panels share spare room in these proportions.
    int Width;
} Panels[] = {{"Message", 9790},
              {"Language", 1402},
              {"Line", 952},
              {"ReturnsValue", 847},
              {"Arguments", 847}};

QPlainTextEdit *codeBox(QWidget *parent, const char *name)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1String(name));
    QFont font(QStringLiteral("Courier New"));
    // Where Courier New is missing, the hint asks for another typewriter font, so that indented
    // code still lines up.
    font.setStyleHint(QFont::TypeWriter);
    box->setFont(font);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    return box;
}

// The box's caret as a caret of its text written with CR LF.
int crLfCaret(const QPlainTextEdit *box, int position)
{
    // The box counts one character for a line break and the CR LF text has two, so each break
    // before the caret adds one: with the lines ab and cd, position 4 becomes 5.
    const QString text = box->toPlainText();
    return position + int(text.left(position).count(u'\n'));
}

} // namespace

// m_current starts as an empty, unnamed Script and SetCurrentScript puts a new one in place of
// null, so that ChooseModule and the questions about saving can use it without a test. The
// controls in m_client have no layout object; layoutControls places them by hand.
frmScripting::frmScripting(QWidget *owner)
    : QMainWindow(owner, Qt::Window), cboModule(new QComboBox), cboProcedure(new QComboBox),
      m_current(std::make_shared<Script>()), m_client(new QWidget(this))
{
    setObjectName(WindowName);
    setWindowTitle(Title);
    setCentralWidget(m_client);
    resize(px(8205), px(6930));

    auto *header = new QFrame(m_client);
    header->setObjectName(QStringLiteral("frmHeader"));
    cboModule->setParent(header);
    cboModule->setObjectName(QStringLiteral("cboModule"));
    cboProcedure->setParent(header);
    cboProcedure->setObjectName(QStringLiteral("cboProcedure"));
    // Editable so that the edit line can show the procedure at the caret without an entry being
    // chosen; NoInsert keeps typed names out of the list.
    cboProcedure->setEditable(true);
    cboProcedure->setInsertPolicy(QComboBox::NoInsert);
    txtScript = codeBox(m_client, "txtScript");
    HDivider = new QFrame(m_client);
    HDivider->setObjectName(QStringLiteral("HDivider"));
    HDivider->setFrameShape(QFrame::HLine);
    HDivider->setCursor(Qt::SizeVerCursor);
    HDivider->setAutoFillBackground(true);
    txtImmediate = codeBox(m_client, "txtImmediate");
    // The immediate window shows printed values: Tab goes on to the next control. The code
    // box keeps Tab for indenting; Ctrl+Tab and Ctrl+Shift+Tab leave it (the event filter).
    txtImmediate->setTabChangesFocus(true);
    frmCommand = new QGroupBox(QStringLiteral("Command"), m_client);
    frmCommand->setObjectName(QStringLiteral("frmCommand"));
    btnExecute = new QPushButton(QStringLiteral("Execute"), frmCommand);
    btnExecute->setObjectName(QStringLiteral("btnExecute"));
    cboCommand = new QComboBox(frmCommand);
    cboCommand->setObjectName(QStringLiteral("cboCommand"));
    cboCommand->setEditable(true);
    cboCommand->setInsertPolicy(QComboBox::NoInsert);
    cboCommand->setEditText(QStringLiteral("<Enter Command>"));
    btnExecute->setMinimumWidth(px(855));
    auto *commandRow = new QHBoxLayout(frmCommand);
    commandRow->addWidget(btnExecute);
    commandRow->addSpacing(px(135));
    commandRow->addWidget(cboCommand, 1);
    setTabOrder(cboModule, cboProcedure);
    setTabOrder(cboProcedure, txtScript);
    setTabOrder(txtScript, txtImmediate);
    setTabOrder(txtImmediate, cboCommand);
    setTabOrder(cboCommand, btnExecute);

    for (const auto &panel : Panels) {
        auto *label = new QLabel(statusBar());
        label->setObjectName(QLatin1String(panel.Key));
        label->setMinimumWidth(px(panel.Width) / 2);
        statusBar()->addWidget(label, panel.Width);
    }
    buildMenus();

    connect(cboModule, &QComboBox::activated, this, &frmScripting::ChooseModule);
    connect(cboProcedure, &QComboBox::activated, this,
            [this] { ShowProcedure(cboProcedure->currentText()); });
    // Text put in while the window is hidden doesn't count as an edit. While it is visible this
    // also runs for text set by SetCodeText, so a caller that shows stored text has to clear the
    // dirty mark afterwards.
    connect(txtScript, &QPlainTextEdit::textChanged, this, [this] {
        if (isVisible() && m_current)
            m_current->SetDirty(true);
    });
    connect(btnExecute, &QPushButton::clicked, this, &frmScripting::Execute);
    // The window sees Enter and the arrow keys first; the code box's clicks; the splitter.
    for (QWidget *control : m_client->findChildren<QWidget *>())
        control->installEventFilter(this);
    // A text box's mouse events arrive at its viewport, so the event filter compares with the
    // viewport for clicks and with txtScript for keys.
    txtScript->viewport()->installEventFilter(this);

    // The command history, the unnamed first module, and the lists when there are modules.
    FillCommandHistory();
    // Written again because filling an editable combo box can change its edit text.
    cboCommand->setEditText(QStringLiteral("<Enter Command>"));
    if (modules())
        FillModuleList();
    RegisterForm(this);
}

frmScripting::~frmScripting() = default;

// Gives the registered window when there is one, so that callers share it with its unsaved text,
// and otherwise builds a new one that the owner, if given, deletes.
frmScripting *frmScripting::Instance(QWidget *owner)
{
    if (auto *loaded = qobject_cast<frmScripting *>(FindForm(WindowName)))
        return loaded;
    return new frmScripting(owner);
}

// Null while there is no script host or the host has no engine. Callers ask anew at each use and
// test the result, rather than keep a pointer across a reset.
ScriptEngine *frmScripting::engine() const
{
    ScriptHost *host = ScriptHost::Current();
    return host ? host->Engine().get() : nullptr;
}

Scripts *frmScripting::modules() const
{
    ScriptHost *host = ScriptHost::Current();
    return host ? host->Modules().get() : nullptr;
}

QLabel *frmScripting::StatusPanel(const QString &key) const
{
    return statusBar()->findChild<QLabel *>(key);
}

// Entries name their parent menu by key; the top menus have an empty one. Exit only hides the
// window, so closeEvent with its question doesn't run, and m_loaded stays set for the next show.
void frmScripting::buildMenus()
{
    using namespace menus;
    const BuiltMenus built = BuildMenus(
        {
            menu("mnuFile", "", "&File"),
            menu("mnuFileNew", "mnuFile", "&New"),
            item("mnuFileNewModule", "mnuFileNew", "&Module", [this] { NewModule(); }),
            separator("mnuFileNewSep1", "mnuFileNew"),
            item("mnuFileNewFunction", "mnuFileNew", "&Function",
                 [this] { NewProcedure(QStringLiteral("Function")); }),
            item("mnuFileNewSubRoutine", "mnuFileNew", "&Subroutine",
                 [this] { NewProcedure(QStringLiteral("Sub")); }),
            separator("mnuFileSep1", "mnuFile"),
            item("mnuFileImport", "mnuFile", "&Import",
                 [this] {
                     ImportModuleFile();
                     Action = QStringLiteral("Refresh");
                 }),
            item("mnuFileExport", "mnuFile", "&Export", [this] { ExportModuleFile(); }),
            separator("mnuFileSep2", "mnuFile"),
            item("mnuFileRemove", "mnuFile", "Re&move",
                 [this] {
                     RemoveModule(ModuleText());
                     if (Scripts *all = modules())
                         all->LoadScripts();
                 }),
            separator("mnuFileSep3", "mnuFile"),
            item("mnuFileRename", "mnuFile", "&Rename", [this] { Rename(); }),
            item("mnuFileSave", "mnuFile", "&Save", [this] { Save(); }),
            item("mnuFileSaveAs", "mnuFile", "Save &As ...", [this] { SaveAs(); }),
            separator("mnuFileSep4", "mnuFile"),
            item("mnuFileExit", "mnuFile", "E&xit", [this] { hide(); }),

            menu("mnuEdit", "", "&Edit"),
            item("mnuEditUndo", "mnuEdit", "&Undo",
                 [this] {
                     // Goes back to the script's stored text in one step, not edit by edit. The
                     // dirty mark is cleared second, because setting the text fires textChanged,
                     // which sets it.
                     SetCodeText(m_current->ScriptText());
                     m_current->SetDirty(false);
                 }),
            separator("mnuEditSep1", "mnuEdit"),
            item("mnuEditCut", "mnuEdit", "Cu&t",
                 [this] {
                     // focusWidget() is the control that has the focus within this window, so it
                     // still names the text box while the menu is open. For an editable combo box
                     // it can be the line edit inside, hence the second cast.
                     if (auto *box = qobject_cast<QPlainTextEdit *>(focusWidget()))
                         box->cut();
                     else if (auto *line = qobject_cast<QLineEdit *>(focusWidget()))
                         line->cut();
                 }),
            item("mnuEditCopy", "mnuEdit", "&Copy",
                 [this] {
                     if (auto *box = qobject_cast<QPlainTextEdit *>(focusWidget()))
                         box->copy();
                     else if (auto *line = qobject_cast<QLineEdit *>(focusWidget()))
                         line->copy();
                 }),
            item("mnuEditPaste", "mnuEdit", "&Paste",
                 [this] {
                     if (auto *box = qobject_cast<QPlainTextEdit *>(focusWidget()))
                         box->insertPlainText(QApplication::clipboard()->text());
                     else if (auto *line = qobject_cast<QLineEdit *>(focusWidget()))
                         line->insert(QApplication::clipboard()->text());
                 }),
            item("mnuEditDelete", "mnuEdit", "&Delete",
                 [this] {
                     if (focusWidget() == txtScript)
                         txtScript->textCursor().removeSelectedText();
                 }),
            item("mnuEditSelectAll", "mnuEdit", "Select &All",
                 [this] {
                     if (focusWidget() == txtScript)
                         txtScript->selectAll();
                 }),
            separator("mnuEditSep2", "mnuEdit"),
            item("mnuEditFind", "mnuEdit", "&Find", [this] { OpenSearch(false); }),
            item("mnuEditReplace", "mnuEdit", "&Replace", [this] { OpenSearch(true); }),
            separator("mnuEditSep3", "mnuEdit"),
            item("mnuEditTab", "mnuEdit", "Ta&b",
                 [this] {
                     // A cancelled box and an answer that is no whole number both leave whole
                     // false, and nothing changes. SetTabSpacing counts quarters of a character,
                     // so an answer of 4 is passed on as 16.
                     const auto answer = Dialogs().InputBox(QStringLiteral("Tab spacing:"), Title);
                     bool whole = false;
                     const int characters = answer ? answer->trimmed().toInt(&whole) : 0;
                     if (whole && characters >= 0)
                         SetTabSpacing(4 * characters);
                 }),

            menu("mnuView", "", "&View"),
            checkItem("mnuViewCommandLine", "mnuView", "&Command Line",
                      [this] { toggleCommandLine(); }),
            checkItem("mnuViewImmediateWindow", "mnuView", "&Debug Window",
                      [this] { toggleImmediateWindow(); }),
            separator("mnuViewSep1", "mnuView"),
            item("mnuViewRefresh", "mnuView", "&Refresh", [this] { RefreshForm(); }),

            menu("mnuTools", "", "&Tools"),
            item("mnuToolsReset", "mnuTools", "&Reset", [this] { ToolsReset(); }),

            menu("mnuHelp", "", "&Help"),
            item("mnuHelpReference", "mnuHelp", "&Reference",
                 [] { Dialogs().ShowHelpTopic(QStringLiteral("ObjectReference.htm")); }),
            item("mnuHelpTopics", "mnuHelp", "&Topics",
                 [] { Dialogs().ShowHelpTopic(QStringLiteral("WorkingWithScripts.htm")); }),
        },
        menuBar(), this);
    mnuEdit = built.Menu(QStringLiteral("mnuEdit"));
    // The entries' states are worked out each time the menu opens, as they depend on the focus,
    // the selection and the clipboard at that moment.
    connect(mnuEdit, &QMenu::aboutToShow, this, &frmScripting::updateEditMenu);
    m_commandLineItem = built.Action(QStringLiteral("mnuViewCommandLine"));
    m_debugWindowItem = built.Action(QStringLiteral("mnuViewImmediateWindow"));
}

// Reads the stored geometry and tab spacing and sets the panes to their opening state, once for
// each opening: m_loaded blocks later calls until closeEvent clears it. A window that was only
// hidden therefore comes back as it was left.
void frmScripting::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    const PropertyBag bag = PropertyBag::ReadFromProgramFolder(WindowName);
    ReadWindowGeometry(this, bag, true);
    // Stays false when no number is stored, and the tab stops then keep their present width. The
    // number is in quarters of a character, as closeEvent wrote it.
    bool whole = false;
    const int spacing = bag.ReadProperty(QStringLiteral("TabSpacing")).toInt(&whole);
    if (whole)
        SetTabSpacing(spacing);
    frmCommand->show();
    m_commandLineItem->setChecked(true);
    txtImmediate->hide();
    m_debugWindowItem->setChecked(false);
    HDivider->hide();
    if (ScriptEngine *running = engine())
        StatusPanel(QStringLiteral("Language"))->setText(running->Language());
    RefreshForm();
    // A module the person types into: Global until another is chosen.
    if (m_current->Name().isEmpty() && modules())
        chooseModuleNamed(ScriptEngine::GlobalModule);
    layoutControls();
}

void frmScripting::showEvent(QShowEvent *event)
{
    load();
    QMainWindow::showEvent(event);
    // Needed besides the call in load(), which returns at once when the window was loaded before.
    layoutControls();
}

void frmScripting::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutControls();
}

// Stacks the panes from the bottom up: bottom is the lower edge of the room still free and moves
// up past the command frame, the immediate window and the divider, and the code box gets what is
// left under the header. It asks isHidden and not isVisible, because isVisible is false for every
// control until the window itself is shown.
void frmScripting::layoutControls()
{
    const int width = m_client->width();
    const int height = m_client->height();
    const int inset = G().ThemeClassic ? 0 : px(32);
    auto *header = cboModule->parentWidget();
    const int listHeight = cboModule->sizeHint().height();
    // The header grows with the list's height: at 15 twips to the pixel, a list 24 pixels high
    // needs 24 + 16 = 40, more than the designed 38, and listTop becomes 8.
    const int headerHeight = qMax(px(575), listHeight + px(240));
    header->setGeometry(0, 0, width - inset, headerHeight);
    const int headerWidth = header->width();
    const int listTop = (headerHeight - listHeight) / 2;
    cboModule->setGeometry(px(90), listTop, headerWidth / 2 - px(180), listHeight);
    cboProcedure->setGeometry(headerWidth / 2 + px(90), listTop, headerWidth / 2 - px(180),
                              listHeight);

    int bottom = height;
    if (!frmCommand->isHidden()) {
        const int commandHeight = qMax(px(765), frmCommand->sizeHint().height());
        frmCommand->setGeometry(0, height - commandHeight, width, commandHeight);
        bottom = frmCommand->y();
    }
    if (!txtImmediate->isHidden()) {
        // The immediate window's own height is the only record of its size: toggling and dragging
        // set it, and this line keeps it, cut down where the code box would otherwise get too
        // little room.
        const int immediateHeight = qMin(txtImmediate->height(), bottom - headerHeight - px(600));
        txtImmediate->setGeometry(0, bottom - immediateHeight, headerWidth, immediateHeight);
        HDivider->setGeometry(0, txtImmediate->y() - px(60), headerWidth, px(60));
        HDivider->raise();
        bottom = HDivider->y();
    }
    txtScript->setGeometry(0, headerHeight, headerWidth, qMax(0, bottom - headerHeight));
}

void frmScripting::toggleCommandLine()
{
    // isHidden tells the frame's own state, so the switch and the tick also agree while the whole
    // window is hidden.
    frmCommand->setVisible(frmCommand->isHidden());
    m_commandLineItem->setChecked(!frmCommand->isHidden());
    layoutControls();
}

void frmScripting::toggleImmediateWindow()
{
    const bool show = txtImmediate->isHidden();
    // Sized before it is shown, since layoutControls keeps the height it finds. Each showing
    // starts again at a quarter of the window's height.
    if (show)
        txtImmediate->resize(txtImmediate->width(), height() / 4);
    txtImmediate->setVisible(show);
    HDivider->setVisible(show);
    m_debugWindowItem->setChecked(show);
    layoutControls();
}

// Follows a drag with the left button from press to release. While the mouse moves only the
// divider does; the boxes get their new sizes at the release, through layoutControls.
void frmScripting::dragDivider(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return; // the divider gets other events too (polish, paint): no mouse event to read
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        m_dragging = mouse->button() == Qt::LeftButton;
        if (m_dragging) {
            HDivider->setBackgroundRole(QPalette::Highlight);
            // Keeps the divider above the two boxes while it moves across them.
            HDivider->raise();
        }
        break;
    case QEvent::MouseMove: {
        if (!m_dragging)
            break;
        // The mouse position is relative to the divider, so adding the divider's own y gives a
        // height within m_client.
        const int top = HDivider->y() + int(mouse->position().y());
        const int limit = frmCommand->isHidden() ? m_client->height() : frmCommand->y();
        // A position outside the limits is ignored and the divider stays at the last good one. The
        // limits leave room for the code box above and the immediate window below.
        if (top >= txtScript->y() + px(1045) && top <= limit - px(600))
            HDivider->move(0, top);
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_dragging)
            break;
        m_dragging = false;
        HDivider->setBackgroundRole(QPalette::Window);
        const int limit = frmCommand->isHidden() ? m_client->height() : frmCommand->y();
        // The immediate window takes the room from under the divider down to the limit: a divider
        // at 300 that is 4 high, with a limit of 500, gives a top of 304 and a height of 196.
        // layoutControls then works back from that height to the same divider position.
        const int top = HDivider->y() + HDivider->height();
        txtImmediate->setGeometry(0, top, txtImmediate->width(), limit - top);
        layoutControls();
        break;
    }
    default:
        break;
    }
}

// Runs before the watched control handles the event. Returning true ends the event here;
// everything else goes on to the control after the procedure name has been updated.
bool frmScripting::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == HDivider)
        dragDivider(event);
    if (event->type() == QEvent::KeyPress) {
        const auto *press = static_cast<QKeyEvent *>(event);
        const int key = press->key();
        // Shift+Tab arrives as Key_Backtab, so both keys are tested. Without Ctrl the key goes on
        // to the code box, which indents with it.
        if (watched == txtScript && (key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
            press->modifiers().testFlag(Qt::ControlModifier))
            return focusNextPrevChild(key == Qt::Key_Tab);
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // The codes of Left, Up, Right and Down follow one another, so the range holds just the
        // four arrow keys. Without an engine the list of procedures is empty.
        if (enter || (key >= Qt::Key_Left && key <= Qt::Key_Down))
            cboProcedure->setEditText(FindProcedureAtCaret(CodeText(), CodeCaret(), [this] {
                ScriptEngine *running = engine();
                return running ? ModuleProcedureNames(*running, ModuleText()) : QStringList();
            }()));
        // Enter may be seen at the combo box or at the line edit inside it, so both are compared.
        // Returning true keeps the key from being handled further once the command has run.
        if (enter && (watched == cboCommand || watched == cboCommand->lineEdit())) {
            Execute();
            return true;
        }
    }
    if (watched == txtScript->viewport() && event->type() == QEvent::MouseButtonRelease) {
        procedureAtCaret();
        StatusPanel(QStringLiteral("Line"))
            ->setText(QString::number(CaretLine(CodeText(), CodeCaret())));
    }
    return QMainWindow::eventFilter(watched, event);
}

// Writes the procedure name first, because showProcedurePanels reads it back from the combo box's
// edit line.
void frmScripting::procedureAtCaret()
{
    ScriptEngine *running = engine();
    const QStringList procedures =
        running ? ModuleProcedureNames(*running, ModuleText()) : QStringList();
    cboProcedure->setEditText(FindProcedureAtCaret(CodeText(), CodeCaret(), procedures));
    showProcedurePanels();
}

void frmScripting::showProcedurePanels()
{
    ScriptEngine *running = engine();
    if (!running)
        return;
    try {
        // Names are compared without regard to case. When none matches, the panels keep their
        // texts, as they do for a module the engine doesn't know.
        for (const ScriptProcedure &procedure : running->Module(ModuleText()).Procedures())
            if (procedure.Name.compare(cboProcedure->currentText(), Qt::CaseInsensitive) == 0) {
                StatusPanel(QStringLiteral("ReturnsValue"))
                    ->setText(vb::CStr(procedure.HasReturnValue));
                StatusPanel(QStringLiteral("Arguments"))
                    ->setText(QString::number(procedure.NumArgs));
                return;
            }
    } catch (const Error &) {
        // No such module: the panels keep their texts.
    }
}

// The code with CR LF line ends, the form in which scripts are stored and carets are counted
// outside the box. SetCodeText and SetCodeCaret turn text and caret back into the box's own form.
QString frmScripting::CodeText() const
{
    return txtScript->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void frmScripting::SetCodeText(const QString &text)
{
    QString shown = text;
    // CR LF must go before the single CR; the other way round, each CR LF would become two line
    // breaks and double the lines.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    txtScript->setPlainText(shown);
}

int frmScripting::CodeCaret() const
{
    return crLfCaret(txtScript, txtScript->textCursor().position());
}

// The reverse of CodeCaret: it takes one off for each CR LF before the caret, so with the lines ab
// and cd a caret of 5 becomes position 4. A caret below 0 or past the end is moved to the nearer
// end.
void frmScripting::SetCodeCaret(int caret)
{
    const QString text = CodeText();
    const int bounded = qBound(0, caret, int(text.size()));
    const int position = bounded - int(text.left(bounded).count(QStringLiteral("\r\n")));
    QTextCursor cursor = txtScript->textCursor();
    cursor.setPosition(position);
    txtScript->setTextCursor(cursor);
}

QString frmScripting::ImmediateText() const
{
    return txtImmediate->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

QString frmScripting::ModuleText() const
{
    return cboModule->currentText();
}

// A name that isn't in the list gives index -1, which clears the choice and makes ModuleText
// empty. Setting the index from code doesn't emit activated, so ChooseModule doesn't run by
// itself.
void frmScripting::SetModuleText(const QString &name)
{
    cboModule->setCurrentIndex(cboModule->findText(name, Qt::MatchExactly));
}

// The order matters: filling the module list clears its choice, the choice is then put back, and
// FillProcedureList reads it to know whose procedures to list.
void frmScripting::RefreshForm()
{
    if (modules()) {
        FillModuleList();
        // The list names the module the code box shows.
        SetModuleText(m_current->Name());
        FillProcedureList();
    }
    if (isVisible())
        cboModule->setFocus();
    FillCommandHistory();
}

// Global comes first whether or not it is among the stored modules, and the loop skips it so that
// it isn't listed twice. The list ends with nothing chosen, so callers choose afterwards.
void frmScripting::FillModuleList()
{
    cboModule->clear();
    cboModule->addItem(ScriptEngine::GlobalModule);
    if (Scripts *all = modules())
        for (const auto &entry : *all)
            if (entry.value->Name() != ScriptEngine::GlobalModule)
                cboModule->addItem(entry.value->Name());
    cboModule->setCurrentIndex(-1);
}

// Lists the procedures the engine knows for the chosen module. When the engine doesn't hold that
// module, the stored scripts are loaded into it and the names are asked for again.
void frmScripting::FillProcedureList()
{
    ScriptEngine *running = engine();
    Scripts *all = modules();
    if (!running || !all)
        return;
    const QString module = ModuleText();
    QStringList names = ModuleProcedureNames(*running, module);
    const auto held = [&] {
        // The engine counts its modules from 1, so the last index is ModuleCount itself.
        for (int i = 1; i <= running->ModuleCount(); ++i)
            if (running->Module(i).Name().compare(module, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // A script that is running keeps its engine: nothing is reloaded under it.
    if (!held() && !running->Running()) {
        all->LoadScripts();
        names = ModuleProcedureNames(*running, module);
    }
    cboProcedure->clear();
    cboProcedure->addItems(names);
}

// When this runs the list already names the new module, while m_current and the code box still
// belong to the former one. Cancel and a failed save therefore put the former name back in the
// list before returning.
void frmScripting::ChooseModule()
{
    const QString name = ModuleText();
    // Unsaved edits are never dropped without asking, also when the module shown is chosen
    // again.
    if (m_current->Dirty()) {
        const int answer =
            MsgBoxShow(QStringLiteral("Do you want to save changes?"), MsgBox::YesNoCancel);
        if (answer == MsgBox::Cancel) {
            SetModuleText(m_current->Name());
            return;
        }
        if (answer == MsgBox::Yes) {
            // A module that could not be saved keeps its stored text and stays shown.
            const QString former = m_current->ScriptText();
            // Save works on the script's own text, so the box's text has to be put into the script
            // first; a failed save is undone with the copy taken above.
            m_current->SetScriptText(CodeText());
            if (!m_current->Save()) {
                m_current->SetScriptText(former);
                SetModuleText(m_current->Name());
                return;
            }
        }
        // Reached after a successful save and after No. With No the edits are given up, and the
        // script found below fills the box with its stored text.
        m_current->SetDirty(false);
    }
    if (name.isEmpty() || !modules())
        return;
    if (const auto script = modules()->Item(name))
        SetCurrentScript(script);
}

void frmScripting::chooseModuleNamed(const QString &name)
{
    SetModuleText(name);
    ChooseModule();
}

void frmScripting::SetCurrentScript(const std::shared_ptr<Script> &script)
{
    // Null stands for an empty, unnamed script, which keeps m_current usable.
    m_current = script ? script : std::make_shared<Script>();
    SetCodeText(m_current->ScriptText());
    // Has to follow SetCodeText, whose textChanged marks the script dirty while the window is
    // visible.
    m_current->SetDirty(false);
    FillProcedureList();
}

// The script stays owned by m_current; callers mustn't delete it.
QObject *frmScripting::CurrentScriptObject() const
{
    return m_current.get();
}

// A bare pointer can't share ownership, so the entry holding the same object is looked up and its
// shared pointer is passed on. An object that isn't in the collection raises an error and leaves
// the current script as it is.
void frmScripting::SetCurrentScriptObject(QObject *script)
{
    if (Scripts *all = modules())
        for (const auto &entry : *all)
            if (entry.value.get() == script)
                return SetCurrentScript(entry.value);
    RaiseToScript(Error(ErrorNumber::InvalidProcedureCall,
                        QStringLiteral("The script is not one of the user's modules.")));
}

void frmScripting::ShowProcedure(const QString &pstrProcedureName)
{
    txtScript->moveCursor(QTextCursor::End);
    txtScript->setFocus();
    // FindProcedureStart counts from 1 and the caret from 0, hence the 1 taken off. A start of 0
    // would give -1, which SetCodeCaret turns into the beginning of the text.
    SetCodeCaret(FindProcedureStart(CodeText(), pstrProcedureName) - 1);
    txtScript->centerCursor();
    showProcedurePanels();
}

// The file is read before the module is added, so that an unreadable file adds none, and the code
// box changes only when both steps have worked. m_current stays the same script.
void frmScripting::LoadScriptFile(const QString &pstrFileName)
{
    const QString module = moduleNameOf(pstrFileName);
    QString problem;
    const std::optional<QString> text = readModuleFile(pstrFileName, problem);
    if (!text)
        return RaiseToScript(Error(ErrorNumber::ObjectError, problem));
    ScriptEngine *running = engine();
    try {
        if (running && module != ScriptEngine::GlobalModule)
            running->AddModule(module);
    } catch (const Error &error) {
        return RaiseToScript(error);
    }
    txtScript->clear();
    SetCodeText(*text);
}

void frmScripting::GoToLine()
{
    const auto answer = Dialogs().InputBox(QStringLiteral("Line:"));
    if (!answer || answer->isEmpty())
        return;
    // Both the conversion of the answer and the search for the line are inside the try, so an
    // Error from either is raised to the script and the caret stays where it was.
    try {
        SetCodeCaret(LineStart(CodeText(), vb::CLng(*answer)));
    } catch (const Error &error) {
        return RaiseToScript(error);
    }
    txtScript->ensureCursorVisible();
}

QString frmScripting::GetLineIndent(const QString &text, int position) const
{
    // The namespace is needed: without it the name would mean this method, which would call itself
    // without end.
    return korvale::GetLineIndent(text, position);
}

QString frmScripting::moduleNameOf(const QString &fileName)
{
    // Without a separator lastIndexOf gives -1 and mid starts at 0, so the whole name is kept.
    // Tools.v1.bas in a folder gives Tools, as the name ends at its first dot; a name without a
    // dot is kept whole, because left(-1) returns the full string.
    QString name =
        fileName.mid(fileName.lastIndexOf(QRegularExpression(QStringLiteral("[/\\\\]"))) + 1);
    return name.left(name.indexOf(u'.'));
}

// Takes quarters of an average character: 16 makes a tab stop 4 characters wide. The number is
// kept for closeEvent to store even when it is 0 or less, but the boxes then keep their present
// tab stops.
void frmScripting::SetTabSpacing(int spacing)
{
    m_tabSpacing = spacing;
    if (spacing <= 0)
        return;
    for (QPlainTextEdit *box : {txtScript, txtImmediate})
        box->setTabStopDistance(box->fontMetrics().averageCharWidth() * spacing / 4.0);
}

void frmScripting::updateEditMenu()
{
    // Starts with everything off, so that the lines below only have to name what can be used with
    // the present focus.
    for (QAction *item : mnuEdit->actions())
        item->setEnabled(false);
    const auto item = [this](const char *name) {
        return mnuEdit->findChild<QAction *>(QLatin1String(name));
    };
    // Undo goes back to the stored text, so it is on only while the script is marked dirty.
    item("mnuEditUndo")->setEnabled(m_current->Dirty());
    item("mnuEditTab")->setEnabled(true);
    QWidget *focused = focusWidget();
    if (focused == cboModule || focused == cboProcedure || focused == cboProcedure->lineEdit()) {
        item("mnuEditDelete")->setEnabled(true);
    } else if (focused == txtScript) {
        const bool selected = txtScript->textCursor().hasSelection();
        item("mnuEditCut")->setEnabled(selected);
        item("mnuEditCopy")->setEnabled(selected);
        item("mnuEditDelete")->setEnabled(selected);
        item("mnuEditPaste")->setEnabled(!QApplication::clipboard()->text().isEmpty());
        const bool text = !txtScript->document()->isEmpty();
        for (const char *name : {"mnuEditSelectAll", "mnuEditFind", "mnuEditReplace"})
            item(name)->setEnabled(text);
    }
}

void frmScripting::OpenSearch(bool replacing)
{
    if (!m_search)
        m_search = new frmScriptSearch(this);
    const QTextCursor selection = txtScript->textCursor();
    m_search->SetScriptBox(txtScript);
    // The start point must come after the text. With foo selected from 4 to 7, SetSearchText moves
    // the insertion point to the caret, and SetStartPoint sets it to 4, where FindNext recognises
    // the selection and searches from 7.
    m_search->SetSearchText(selection.selectedText());
    m_search->SetStartPoint(selection.selectionStart());
    m_search->lblReplacementText->setVisible(replacing);
    m_search->tbxReplacementText->setVisible(replacing);
    m_search->cmdReplace->setVisible(replacing);
    m_search->cmdReplaceAll->setVisible(replacing);
    if (replacing) {
        // Replacing is modal and blocks until the dialog closes; plain finding leaves the editor
        // usable beside it. The same dialog object serves both.
        m_search->exec();
    } else {
        m_search->show();
        m_search->raise();
        m_search->activateWindow();
    }
}

// The control is set up before the scripts are loaded, so that they go into the new setup. The
// lists aren't touched here; ToolsReset refreshes them afterwards.
void frmScripting::reloadEngine()
{
    if (ScriptHost *host = ScriptHost::Current()) {
        host->SetupScriptControl();
        host->Modules()->LoadScripts();
    }
}

void frmScripting::ToolsReset()
{
    reloadEngine();
    RefreshForm();
}

// Puts the box's text into the script before asking, so that a save after Yes stores what is
// shown. An empty result means that there was nothing to ask about, which callers treat as leave
// to go on.
std::optional<int> frmScripting::askToSave()
{
    m_current->SetScriptText(CodeText());
    if (!m_current->Dirty())
        return std::nullopt;
    return MsgBoxShow(QStringLiteral("Do you want to save changes?"), MsgBox::YesNoCancel, Title);
}

bool frmScripting::AskBeforeTheClosing()
{
    // Forgets a script declined in an earlier closing, so that GiveBackDeclined can't mark it
    // again.
    m_declined.reset();
    const std::optional<int> answer = askToSave();
    if (answer == MsgBox::Cancel)
        return false;
    // Clearing the mark keeps the closing from treating these edits as unsaved. The script is
    // remembered, because the closing may still be refused and the edits must then count again.
    if (answer == MsgBox::No) {
        m_current->SetDirty(false);
        m_declined = m_current;
    }
    return true;
}

// Marks the declined script dirty again after a refused closing. It forgets the script afterwards,
// so a second call does nothing.
void frmScripting::GiveBackDeclined()
{
    if (m_declined)
        m_declined->SetDirty(true);
    m_declined.reset();
}

// Refused holds this window's pointer, so the result mustn't be used after the window is gone.
ChangeSaver frmScripting::HeldChanges()
{
    // The modules themselves are the program's, stored by its closing.
    return {.Unsaved = [] { return QStringList(); },
            .Save = [] { return true; },
            .Refused = [this] { GiveBackDeclined(); }};
}

// Everything that can keep the window open comes first; only then are the geometry and tab spacing
// stored and the immediate window emptied. Without unsaved changes there is no answer and the
// closing goes straight on.
void frmScripting::closeEvent(QCloseEvent *event)
{
    if (const std::optional<int> answer = askToSave()) {
        if (*answer == MsgBox::Cancel) {
            event->ignore();
            return;
        }
        // Modules that could not be saved keep the window open, with their edits.
        if (*answer == MsgBox::Yes && !SaveAllModules()) {
            event->ignore();
            return;
        }
        if (*answer == MsgBox::No)
            m_current->SetDirty(false);
    }
    // The window leaves its maximized or minimized state before its geometry is written, so that
    // the normal size is what gets stored.
    showNormal();
    PropertyBag bag;
    WriteWindowGeometry(this, bag);
    bag.WriteProperty(QStringLiteral("TabSpacing"), m_tabSpacing);
    bag.WriteToProgramFolder(WindowName);
    txtImmediate->clear();
    // Lets the next show run load() again, which reads back the properties just written.
    m_loaded = false;
    QMainWindow::closeEvent(event);
    // Told last, after the base class has handled the event, and not at all when the closing was
    // refused above.
    if (Closed)
        Closed();
}

} // namespace korvale

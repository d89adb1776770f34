// Every window the program opens from its menus and its explorer, and in each every input whose
// text becomes a stored value: a valid value typed, the focus left in it, the window closed by
// its own close and then the main window (a window that stays open beside the main window also
// by the main window's close alone). Each input ends stored, asked about (Yes storing what was
// typed), in a dialog whose close means Cancel (nothing stored), or holds no stored value.
// The menus and the explorer are swept for the windows they open: one the table does not name,
// or an input of a named window the table does not name, fails the sweep.
#include "workbench/tests/MainWindowFixture.h"

#include "core/CommandActions.h"
#include "core/MemoForm.h"
#include "core/PropertiesForm.h"
#include "core/PropertyDefinitionsForm.h"
#include "core/PropertyEditors.h"
#include "core/PropertyGrid.h"
#include "core/frmAdministrator.h"
#include "core/frmConnection.h"
#include "core/frmSettings.h"
#include "fuzzy/FuzzySet.h"
#include "fuzzy/FuzzySetEditor.h"
#include "fuzzy/ctlFuzzySet.h"
#include "fuzzy/frmFuzzySet.h"
#include "market/DataSeries.h"
#include "market/PriceSeries.h"
#include "market/frmTickEdit.h"
#include "platform/FormRegistry.h"
#include "platform/MenuItemDef.h"
#include "portfolio/forms/TransactionForm.h"
#include "scripting/frmScheduler.h"
#include "scripting/frmScriptSearch.h"
#include "scripting/frmScripting.h"
#include "strategy/frmCase.h"
#include "webdata/ImportForm.h"
#include "webdata/frmReportConfigurator.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainMenuBar.h"
#include "workbench/MainMenuTable.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <map>
#include <set>

namespace korvale::testing {
namespace {

// A window's class as the table names it, without its namespace.
QString ClassOf(const QWidget &window)
{
    return QString::fromLatin1(window.metaObject()->className()).section(QStringLiteral("::"), -1);
}

// Whether the control shows with its window: on any page of a tab or stack, too.
bool shownWith(QWidget &control, QWidget &window)
{
    for (QWidget *up = &control; up && up != &window; up = up->parentWidget())
        if (up->isHidden() && !qobject_cast<QStackedWidget *>(up->parentWidget()))
            return false;
    return true;
}

// The controls of a window that take typed text, by object name (a grid as one control).
QList<QWidget *> TypedInputs(QWidget &window)
{
    QList<QWidget *> inputs;
    for (QWidget *child : window.findChildren<QWidget *>()) {
        if (!shownWith(*child, window) || !child->isEnabled() || child->window() != &window)
            continue;
        bool takes = false;
        if (auto *line = qobject_cast<QLineEdit *>(child))
            takes = !line->isReadOnly() && !qobject_cast<QAbstractSpinBox *>(line->parent()) &&
                    !qobject_cast<QComboBox *>(line->parent());
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(child))
            takes = !plain->isReadOnly();
        else if (auto *rich = qobject_cast<QTextEdit *>(child))
            takes = !rich->isReadOnly();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(child))
            takes = !spin->isReadOnly();
        else if (auto *combo = qobject_cast<QComboBox *>(child))
            takes = combo->isEditable();
        else if (qobject_cast<PropertyGrid *>(child))
            takes = true;
        bool insideAGrid = false;
        for (QWidget *up = child->parentWidget(); up && up != &window; up = up->parentWidget())
            insideAGrid = insideAGrid || qobject_cast<PropertyGrid *>(up);
        if (takes && !insideAGrid)
            inputs << child;
    }
    return inputs;
}

// An input by its object name, else by the label that names it.
QString NameOf(const QWidget &input)
{
    if (!input.objectName().isEmpty())
        return input.objectName();
    for (const QLabel *label : input.window()->findChildren<QLabel *>())
        if (label->buddy() == &input)
            return QStringLiteral("the box \"%1\"").arg(label->text());
    return QStringLiteral("an unnamed %1").arg(input.metaObject()->className());
}

// Hears each window other than the main window as it is shown, once the show is done (so that
// a dialog's own event loop runs by then).
class ShownWindows : public QObject
{
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }

    std::function<void(QWidget &)> Shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow() || qobject_cast<ReruZuvud *>(window) ||
            qobject_cast<QMenu *>(window) || window->windowType() == Qt::Popup ||
            window->windowType() == Qt::ToolTip || window->windowType() == Qt::SplashScreen)
            return false;
        QPointer<QWidget> shown(window);
        QTimer::singleShot(0, window, [this, shown] {
            if (shown && shown->isVisible() && Shown)
                Shown(*shown);
        });
        return false;
    }
};

// Closes a window by its own close; one that refuses is hidden (a dialog cancelled) so that
// the sweep goes on.
void CloseOrHide(QWidget &window)
{
    window.close();
    if (!window.isVisible())
        return;
    if (auto *dialog = qobject_cast<QDialog *>(&window))
        dialog->reject();
    window.hide();
}

// The commands the sweep does not run: they end the program or switch its database.
const std::set<QString> notRun{
    "mnuStdFileExit",
    "mnuStdToolsUtilitiesSwitchDatabase",
};

// How the text typed into an input ends when its window closes.
enum class Ending
{
    Stored,    // the window's own close, or the main window's, stores it
    Asked,     // a question comes at the window's close, and its Yes stores it
    Cancelled, // the window's close means Cancel: nothing is stored
    NotStored, // a search, a filter or a position: no stored value
};

const char *NameOf(Ending ending)
{
    switch (ending) {
    case Ending::Stored:
        return "stored";
    case Ending::Asked:
        return "asked about";
    case Ending::Cancelled:
        return "cancelled";
    case Ending::NotStored:
        return "holds no stored value";
    }
    return "";
}

class TypedTextSweep;

// Finds an input in its shown window.
using Finder = std::function<QWidget *(QWidget &window)>;

Finder Named(const char *name)
{
    return
        [name](QWidget &window) { return window.findChild<QWidget *>(QString::fromLatin1(name)); };
}

template <class Form, class Pick> Finder Of(Pick pick)
{
    return [pick](QWidget &window) -> QWidget * {
        auto *form = qobject_cast<Form *>(&window);
        return form ? pick(*form) : nullptr;
    };
}

struct SweptInput
{
    const char *Name;
    Finder Find;
    Ending Ends;
    // A grid's row typed into; the text typed (none: the input is listed, not typed into).
    const char *Row;
    QString Typed;
    // The rows that hold the value, and what they hold once it is stored; else they stay.
    QString Query;
    QList<QStringList> Stored;
    // What the person does in the shown window before typing (a row chosen, Edit pressed).
    std::function<void(QWidget &)> Ready;
};

struct SweptWindow
{
    const char *Class;
    std::function<void(TypedTextSweep &)> Open;
    QList<SweptInput> Inputs;
    // Stays open beside the main window (no dialog), which may close with text typed in it.
    bool Beside = false;
};

class TypedTextSweep : public MainWindowTest
{
public:
    using MainWindowTest::ClickNode;
    using MainWindowTest::Dialogs;
    using MainWindowTest::InsertRsi;
    using MainWindowTest::Main;
    using MainWindowTest::Settle;

    // Runs a command as its menu does, the menu's items set as it opens.
    void trigger(const QString &menu, const QString &command)
    {
        if (QMenu *opening = Main->Menus().Menu(menu))
            emit opening->aboutToShow();
        Main->Commands().Trigger(command);
        Settle();
    }
    // Opens the object of that explorer node, as its menu does.
    void openNode(const QString &key)
    {
        ClickNode(key);
        trigger(QStringLiteral("mnuExplorerPopup"), QStringLiteral("mnuExplorerPopupOpen"));
    }

protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Follow(QStringLiteral("IBM"), 30);
        StorePortfolio(QStringLiteral("Growth"));
        StoreUser(QStringLiteral("dave"));
        // Back-tests trade this amount.
        Globals.Settings.DefaultTransactionAmount = 1000;
    }

    // Runs every command of the menus, then opens and edits every object the explorer shows;
    // each window shown is recorded with its inputs and closed.
    void sweepMenusAndExplorer(const std::function<void(QWidget &)> &eachWindow)
    {
        ShownWindows watcher;
        watcher.Shown = [&eachWindow](QWidget &window) {
            eachWindow(window);
            CloseOrHide(window);
        };
        EXPECT_TRUE(Start());
        // The menus make one object of each kind, which the explorer then opens and edits;
        // the menus again with the portfolio it loaded and IBM charted.
        sweepMenus(true);
        sweepExplorer();
        Main->SetSymbol(QStringLiteral("IBM"));
        Settle();
        sweepMenus(false);
    }

private:
    void sweepMenus(bool makeObjects)
    {
        // The names File > New asks for.
        const std::map<QString, QString> named{
            {"mnuStdFileNewSymbol", "MSFT"},    {"mnuStdFileNewPortfolio", "Swept"},
            {"mnuStdFileNewFuzzySet", "Swept"}, {"mnustdFileNewMacro", "Swept"},
            {"mnustdFileNewReport", "Swept"},
        };
        for (const MenuItemDef &item : MainMenuTable()) {
            if (item.Kind != MenuItemDef::Item || notRun.count(item.Name) || !Main)
                continue;
            SCOPED_TRACE(item.Name.toStdString());
            const auto name = named.find(item.Name);
            if (name != named.end() && !makeObjects)
                continue;
            if (name != named.end())
                Dialogs.Answer(name->second);
            trigger(item.Parent, item.Name);
        }
    }

    // Every object the explorer shows, opened and edited as its menu does.
    void sweepExplorer()
    {
        QStringList keys;
        for (QTreeWidgetItemIterator it(Main->Controls().TreeView); *it; ++it)
            keys << static_cast<ExplorerItem *>(*it)->Key();
        for (const QString &key : keys)
            for (const char *command : {"mnuExplorerPopupOpen", "mnuExplorerPopupEdit"}) {
                if (!Main || !Main->Explorer().Node(key))
                    break;
                SCOPED_TRACE(key.toStdString() + " " + command);
                ClickNode(key);
                trigger(QStringLiteral("mnuExplorerPopup"), QString::fromLatin1(command));
            }
    }
};

void Run(TypedTextSweep &t, const char *menu, const char *command)
{
    t.trigger(QString::fromLatin1(menu), QString::fromLatin1(command));
}

const QString settingRows =
    QStringLiteral("SELECT \"Name\", \"Value\" FROM \"Setting\" ORDER BY 1");
const QString ibmCloseOn5January =
    QStringLiteral("SELECT \"ClosePrice\", \"AdjustedClose\" FROM \"Price\" WHERE \"Symbol\" = "
                   "'IBM' AND \"Date\" = '2024-01-05'");
const QString scriptRows = QStringLiteral("SELECT \"Name\", \"ScriptText\" FROM \"Script\"");
const QString transactionRows = QStringLiteral("SELECT COUNT(*) FROM \"Transaction\"");

SweptInput Setting(const char *name, const QString &typed)
{
    return {name, Named(name), Ending::Cancelled, nullptr, typed, settingRows, {}, {}};
}

// An input that holds no stored value, listed but not typed into.
SweptInput Untyped(const char *name, Finder find)
{
    return {name, std::move(find), Ending::NotStored, nullptr, {}, {}, {}, {}};
}

SweptInput Connection(const char *name, QWidget *(*pick)(frmODBCLogon &), const QString &typed)
{
    return {name, Of<frmODBCLogon>(pick), Ending::Cancelled, nullptr, typed, settingRows, {}, {}};
}

SweptInput Trade(const char *name, QWidget *(*pick)(TransactionForm &), const QString &typed)
{
    return {name, Of<TransactionForm>(pick), Ending::Cancelled, nullptr, typed, transactionRows, {},
            {}};
}

// Every window the menus and the explorer open, with its inputs.
const QList<SweptWindow> &Windows()
{
    static const QList<SweptWindow> windows{
        {"frmAdministrator",
         [](TypedTextSweep &t) { Run(t, "mnuStdAdminister", "mnuStdAdministerUsers"); },
         {{"a user's First Name",
           Named("ctlProperties"),
           Ending::Stored,
           "FirstName",
           "Dave",
           "SELECT \"FirstName\" FROM \"User\" WHERE \"UserName\" = 'dave'",
           {{"Dave"}},
           [](QWidget &window) {
               auto &users = static_cast<frmAdministrator &>(window);
               users.lvwUsers->setCurrentItem(
                   users.lvwUsers->findItems("dave", Qt::MatchExactly, 0).value(0));
           }}},
         true},
        {"PropertiesForm",
         [](TypedTextSweep &t) {
             t.Main->Settings().SetProperty(QStringLiteral("SettingsPrompt"), true);
             Run(t, "mnuStdInsertIndicator", "mnuStdInsertIndicatorRSI");
         },
         {{"an indicator's Periods as it is inserted",
           Named("ctlProperties"),
           Ending::Cancelled,
           "Periods",
           "21",
           SavedPropertyQuery("DSFunction", "Periods"),
           {},
           {}}}},
        // Reached from the follow list's custom property definitions in the explorer's grid.
        {"PropertyDefinitionsForm",
         [](TypedTextSweep &t) {
             t.ClickNode(QStringLiteral("FollowList.FollowList"));
             auto *definitions = qobject_cast<ButtonPropertyEditor *>(
                 t.Main->Controls().ctlProperties->Editor(QStringLiteral("UserProperties")));
             ASSERT_TRUE(definitions);
             definitions->Button->click();
             t.Settle();
         },
         {{"a definition's Caption",
           Named("ctlProperties"),
           Ending::Cancelled,
           "Caption",
           "Sector",
           "SELECT \"Name\", \"Caption\" FROM \"UserProperty\"",
           {},
           [](QWidget &window) {
               static_cast<PropertyDefinitionsForm &>(window).btnAdd->click();
           }}}},
        {"frmSettings",
         [](TypedTextSweep &t) { Run(t, "mnuStdView", "mnuStdViewSettings"); },
         {Setting("DBConnectionString", "Other.db"), Setting("WFConnectionString", "Other.db"),
          Setting("ScriptLanguage", "JScript"), Setting("PriceSource", "Yahoo"),
          Setting("DefaultStudyPeriods", "30"), Setting("DefaultTransactionCost", "9.95"),
          Setting("DefaultTransactionAmount", "500"), Setting("EarliestDate", "1/2/2020")}},
        // Reached from View > Settings' connection buttons; Cancel there too.
        {"frmODBCLogon",
         [](TypedTextSweep &t) {
             QTimer::singleShot(0, [] {
                 auto *settings = qobject_cast<frmSettings *>(QApplication::activeModalWidget());
                 ASSERT_TRUE(settings);
                 settings->cmdKorvaleConnection->click();
                 settings->close();
             });
             Run(t, "mnuStdView", "mnuStdViewSettings");
         },
         {Connection(
              "a database", [](frmODBCLogon &f) -> QWidget * { return f.txtDatabase; }, "Other.db"),
          Connection(
              "a user", [](frmODBCLogon &f) -> QWidget * { return f.txtUID; }, "dave"),
          Connection(
              "a password", [](frmODBCLogon &f) -> QWidget * { return f.txtPWD; }, "secret")}},
        {"frmTickEdit",
         [](TypedTextSweep &t) { Run(t, "mnuStdEdit", "mnuStdEditTickData"); },
         {{"the bar shown",
           Of<frmTickEdit>([](frmTickEdit &f) -> QWidget * { return f.txtPeriod; }),
           Ending::NotStored,
           nullptr,
           "5",
           ibmCloseOn5January,
           {},
           {}},
          {"a bar's actual Close",
           Of<frmTickEdit>(
               [](frmTickEdit &f) -> QWidget * { return f.Actual[std::size_t(TickBox::Close)]; }),
           Ending::Asked,
           nullptr,
           "99",
           ibmCloseOn5January,
           {{"99", "99"}},
           [](QWidget &window) {
               auto &editor = static_cast<frmTickEdit &>(window);
               editor.SetCurrentPeriod(editor.Series()->Prices->Index(QDate(2024, 1, 5)));
               editor.btnEdit->click();
           }}},
         true},
        {"frmFuzzySet",
         [](TypedTextSweep &t) {
             // The set of the RSI's values.
             const auto rsi = t.InsertRsi();
             ASSERT_TRUE(rsi);
             t.Main->SetCurrentSeries(rsi.get());
             t.Dialogs.Answer(QStringLiteral("Trend"));
             Run(t, "mnustdFileNew", "mnuStdFileNewFuzzySet");
         },
         {{"a function's Predicate",
           Named("tbxPredicate"),
           Ending::Asked,
           nullptr,
           "Rising",
           "SELECT \"Predicate\" FROM \"FuzzyFunction\" ORDER BY \"PointA\"",
           {{"Negative"}, {"Rising"}},
           [](QWidget &window) {
               auto &editor = static_cast<frmFuzzySet &>(window);
               editor.Editor().InsertFullSet(2);
               editor.Editor().Save();
               ASSERT_EQ(editor.Editor().FuzzySet()->Functions.Count(), 2);
               // The box shows the function last made.
               ASSERT_EQ(editor.FuzzyControl->tbxPredicate->text(), "Positive");
           }}}},
        {"frmScripting",
         [](TypedTextSweep &t) { Run(t, "mnuStdTools", "mnuStdToolsScripting"); },
         {{"a module's script",
           Named("txtScript"),
           Ending::Asked,
           nullptr,
           "' Swept",
           scriptRows,
           {{"Global", "' Swept"}},
           {}},
          {"the procedure gone to",
           Named("cboProcedure"),
           Ending::NotStored,
           nullptr,
           "Main",
           scriptRows,
           {},
           {}},
          {"the command run",
           Named("cboCommand"),
           Ending::NotStored,
           nullptr,
           "MsgBox 1",
           scriptRows,
           {},
           {}}},
         true},
        // Reached from the script editor's Edit > Find and Replace.
        {"frmScriptSearch",
         [](TypedTextSweep &t) {
             Run(t, "mnuStdTools", "mnuStdToolsScripting");
             auto *editor = qobject_cast<frmScripting *>(FindForm(QStringLiteral("frmScripting")));
             ASSERT_TRUE(editor);
             editor->OpenSearch(true);
         },
         {{"the text looked for",
           Of<frmScriptSearch>([](frmScriptSearch &f) -> QWidget * { return f.tbxSearchText; }),
           Ending::NotStored,
           nullptr,
           "Sub",
           scriptRows,
           {},
           {}},
          {"the text put in its place",
           Of<frmScriptSearch>(
               [](frmScriptSearch &f) -> QWidget * { return f.tbxReplacementText; }),
           Ending::NotStored,
           nullptr,
           "Function",
           scriptRows,
           {},
           {}}}},
        {"frmScheduler",
         [](TypedTextSweep &t) { Run(t, "mnuStdTools", "mnuStdToolsScheduler"); },
         {{"a schedule's Interval",
           Named("ctlProperties"),
           Ending::Stored,
           "Interval",
           "15",
           "SELECT \"Interval\" FROM \"MacroSchedule\"",
           {{"15"}},
           [](QWidget &window) { static_cast<frmScheduler &>(window).cmdNew->click(); }}},
         true},
        {"frmCase",
         [](TypedTextSweep &t) {
             Run(t, "mnustdFileNew", "mnuStdFileNewStrategy");
             Run(t, "mnuStdStrategy", "mnuStdStrategyDebug");
         },
         {{"the period shown",
           Named("txtPeriod"),
           Ending::NotStored,
           nullptr,
           "5",
           settingRows,
           {},
           {}}},
         true},
        {"frmFilter",
         [](TypedTextSweep &t) { Run(t, "mnuStdTools", "mnuStdToolsFilter"); },
         // The follow items' custom properties, as a filter; none are defined here.
         {Untyped("a custom property's condition", Named("ctlProperties"))}},
        {"ImportForm",
         [](TypedTextSweep &t) { Run(t, "mnuStdTools", "mnuStdToolsUpdatePrices"); },
         {{"the first day to download",
           Of<ImportForm>([](ImportForm &f) -> QWidget * { return f.txtFromDate; }),
           Ending::NotStored,
           nullptr,
           "1/2/2024",
           "SELECT COUNT(*) FROM \"Price\"",
           {},
           {}},
          // The days whose prices Execute deletes, on the panel Modify shows.
          Untyped("the last day kept before",
                  Of<ImportForm>([](ImportForm &f) -> QWidget * { return f.txtBefore; })),
          Untyped("the first day kept after",
                  Of<ImportForm>([](ImportForm &f) -> QWidget * { return f.txtAfter; })),
          Untyped("the first day deleted",
                  Of<ImportForm>([](ImportForm &f) -> QWidget * { return f.txtFrom; })),
          Untyped("the last day deleted",
                  Of<ImportForm>([](ImportForm &f) -> QWidget * { return f.txtTo; }))}},
        {"MemoForm",
         [](TypedTextSweep &t) {
             Run(t, "mnuStdView", "mnuStdViewNotes");
             t.Main->SetCurrentPeriod(Current().PriceSeries()->Index(QDate(2024, 1, 4)));
             Run(t, "mnuStdInsert", "mnuStdInsertNote");
         },
         {{"the memo of a new note",
           Of<MemoForm>([](MemoForm &f) -> QWidget * { return f.TextBox; }),
           Ending::Cancelled,
           nullptr,
           "Breakout",
           "SELECT \"Note\" FROM \"Note\"",
           {},
           {}}}},
        {"TransactionForm",
         [](TypedTextSweep &t) {
             t.openNode(QStringLiteral("Portfolio.Growth"));
             Run(t, "mnuStdPortfolio", "mnuStdPortfolioTrade");
         },
         {Trade(
              "Date", [](TransactionForm &f) -> QWidget * { return f.tbxDate; }, "1/8/2024"),
          Trade(
              "Symbol", [](TransactionForm &f) -> QWidget * { return f.tbxSymbol; }, "IBM"),
          Trade(
              "Units", [](TransactionForm &f) -> QWidget * { return f.tbxUnits; }, "10"),
          Trade(
              "Price", [](TransactionForm &f) -> QWidget * { return f.tbxPrice; }, "12"),
          Trade(
              "Commission", [](TransactionForm &f) -> QWidget * { return f.tbxCommission; }, "5"),
          Trade(
              "Total", [](TransactionForm &f) -> QWidget * { return f.tbxTotal; }, "125"),
          Trade(
              "Memo", [](TransactionForm &f) -> QWidget * { return f.tbxMemo; }, "Breakout")}},
        // Windows without inputs.
        {"EarningsCalendar", {}, {}},
        {"IntradayChart", {}, {}},
        {"NewsFeed", {}, {}},
        {"PortfolioForm", {}, {}},
        {"PortfolioReports", {}, {}},
        {"YahooReport", {}, {}},
        {"frmAbout", {}, {}},
        {"frmProgress", {}, {}},
        {"frmReport", {}, {}},
        {"frmReportConfigurator",
         [](TypedTextSweep &t) {
             t.Dialogs.Answer(QStringLiteral("Quotes"));
             Run(t, "mnustdFileNew", "mnustdFileNewReport");
             t.ClickNode(QStringLiteral("Report.Quotes"));
             Run(t, "mnuExplorerPopup", "mnuExplorerPopupEdit");
         },
         {{"a column's Format",
           Named("tbxFormat"),
           Ending::Asked,
           nullptr,
           "0.00",
           "SELECT \"Name\", \"Format\" FROM \"ReportItem\"",
           {{"52-week High", "0.00"}},
           [](QWidget &window) {
               // A column added and saved, then chosen.
               auto &configurator = static_cast<frmReportConfigurator &>(window);
               configurator.cmdAdd->click();
               configurator.mnuFileSave->trigger();
               configurator.lbxSelected->setCurrentRow(0);
           }}}},
    };
    return windows;
}

const SweptWindow *Listed(const QString &name)
{
    for (const SweptWindow &window : Windows())
        if (name == QLatin1String(window.Class))
            return &window;
    return nullptr;
}

TEST_F(TypedTextSweep, EveryWindowTheMenusAndTheExplorerOpenIsListed)
{
    QStringList unlisted;
    std::set<QString> found;
    sweepMenusAndExplorer([&](QWidget &window) {
        const QString name = ClassOf(window);
        found.insert(name);
        const SweptWindow *listed = Listed(name);
        if (!listed) {
            QStringList inputs;
            for (QWidget *input : TypedInputs(window))
                inputs << NameOf(*input);
            unlisted << name + QStringLiteral(" (") + inputs.join(QStringLiteral(", ")) + ")";
            return;
        }
        for (QWidget *input : TypedInputs(window)) {
            bool named = false;
            for (const SweptInput &swept : listed->Inputs)
                named = named || swept.Find(window) == input;
            if (!named)
                unlisted << name + QStringLiteral(": ") + NameOf(*input);
        }
    });
    unlisted.removeDuplicates();
    EXPECT_EQ(unlisted, QStringList());
    // The sweep reaches the windows of the person's data.
    for (const char *window : {"frmAdministrator", "frmSettings", "frmTickEdit", "frmFuzzySet",
                               "frmScripting", "frmScheduler", "TransactionForm", "MemoForm",
                               "PortfolioForm", "YahooReport", "frmReportConfigurator"})
        EXPECT_TRUE(found.count(QString::fromLatin1(window))) << window;
}

// One input of one window.
struct SweptCase
{
    const SweptWindow *Window;
    const SweptInput *Input;
};

// The inputs typed into, of every window or of those beside the main window.
std::vector<SweptCase> TypedCases(bool besideOnly)
{
    std::vector<SweptCase> cases;
    for (const SweptWindow &window : Windows())
        for (const SweptInput &input : window.Inputs)
            if (!input.Typed.isEmpty() && (window.Beside || !besideOnly))
                cases.push_back({&window, &input});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<SweptCase> &info)
{
    QString name = QString::fromLatin1(info.param.Window->Class) + '_' +
                   QString::fromLatin1(info.param.Input->Name);
    name.replace(QRegularExpression("[^A-Za-z0-9_]"), QString());
    return name.toStdString();
}

class SweptInputs : public TypedTextSweep, public ::testing::WithParamInterface<SweptCase>
{
protected:
    void SetUp() override
    {
        TypedTextSweep::SetUp();
        // A first run stores what the program shows, so that the closing below has only the
        // typed text to store.
        ASSERT_TRUE(Start());
        Close();
        ASSERT_TRUE(Main.isNull());
        ASSERT_TRUE(OpenDatabase());
    }

    // Types the text into the input as the person does: the focus in it, what it holds
    // selected and typed over.
    static void TypeInto(QWidget &input, const char *row, const QString &typed)
    {
        QApplication::setActiveWindow(input.window());
        if (auto *grid = qobject_cast<PropertyGrid *>(&input))
            grid->FocusItem(QString::fromLatin1(row));
        else
            input.setFocus(Qt::OtherFocusReason);
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_TRUE(focused == &input || input.isAncestorOf(focused))
            << focused->metaObject()->className();
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused, typed);
    }

    // What became of the window the input was typed into.
    struct Typed
    {
        bool Shown = false;
        bool Modal = false;
        // The window's own close: what it said, and whether the window stayed up.
        QList<TestDialogs::Prompt> AtClose;
        bool StayedUp = false;
    };

    // Opens the window and types the input's text into it; the window is closed by its own close
    // when `closeIt`, and a modal one in any case (which holds the test in its loop while up).
    Typed openAndType(bool closeIt)
    {
        const SweptWindow &window = *GetParam().Window;
        const SweptInput &input = *GetParam().Input;
        Typed typed;
        ShownWindows watcher;
        watcher.Shown = [&](QWidget &shown) {
            if (typed.Shown || ClassOf(shown) != QLatin1String(window.Class))
                return;
            typed.Shown = true;
            typed.Modal = shown.isModal();
            // The window closes also when the typing failed, so that the sweep goes on.
            [&] {
                if (input.Ready)
                    input.Ready(shown);
                QWidget *control = input.Find(shown);
                ASSERT_NE(control, nullptr);
                TypeInto(*control, input.Row, input.Typed);
            }();
            if (!closeIt && !typed.Modal)
                return;
            const qsizetype prompts = Dialogs.Prompts.size();
            shown.close();
            typed.AtClose = Dialogs.Prompts.mid(prompts);
            typed.StayedUp = shown.isVisible();
            if (typed.StayedUp && typed.Modal)
                CloseOrHide(shown);
        };
        window.Open(*this);
        Settle();
        EXPECT_TRUE(typed.Shown) << window.Class << " was not shown";
        return typed;
    }

    // Whether a question was asked (the workspace's is no question about a value); the texts.
    static std::pair<bool, QStringList> Asked(const QList<TestDialogs::Prompt> &prompts)
    {
        bool asked = false;
        QStringList said;
        for (const TestDialogs::Prompt &prompt : prompts) {
            said << prompt.text;
            const int buttons = prompt.style & MsgBox::ButtonsMask;
            asked = asked || ((buttons == MsgBox::YesNo || buttons == MsgBox::YesNoCancel) &&
                              prompt.text != QLatin1String("Save workspace?"));
        }
        return {asked, said};
    }

    // The main window closed, the rows hold the typed text when it ends stored or asked about
    // (Yes), else what they held before.
    void closeMainAndCheck(const QList<QStringList> &before)
    {
        const SweptInput &input = *GetParam().Input;
        Close();
        ASSERT_TRUE(Main.isNull()) << Dialogs.Messages().join('|').toStdString();
        ASSERT_TRUE(OpenDatabase());
        const bool stores = input.Ends == Ending::Stored || input.Ends == Ending::Asked;
        EXPECT_EQ(Rows(input.Query), stores ? input.Stored : before)
            << NameOf(input.Ends) << "; said: " << Dialogs.Messages().join('|').toStdString();
    }
};

// The window closed by its own close, then the main window.
TEST_P(SweptInputs, EndsStoredAskedOrCancelled)
{
    const SweptInput &input = *GetParam().Input;
    const QList<QStringList> before = Rows(input.Query);
    ASSERT_TRUE(Start());
    const Typed typed = openAndType(true);
    ASSERT_TRUE(typed.Shown);
    const auto [asked, said] = Asked(typed.AtClose);
    EXPECT_FALSE(typed.StayedUp) << said.join('|').toStdString();
    EXPECT_EQ(asked, input.Ends == Ending::Asked)
        << NameOf(input.Ends) << "; said: " << said.join('|').toStdString();
    closeMainAndCheck(before);
}

// A window that stays open beside the main window, the text still typed in it as the main
// window closes.
class SweptBeside : public SweptInputs
{
};

TEST_P(SweptBeside, EndsStoredOrAskedAtTheMainWindowsClose)
{
    const SweptInput &input = *GetParam().Input;
    const QList<QStringList> before = Rows(input.Query);
    ASSERT_TRUE(Start());
    const Typed typed = openAndType(false);
    ASSERT_TRUE(typed.Shown);
    ASSERT_FALSE(typed.Modal) << "a dialog is no window beside the main window";
    const qsizetype prompts = Dialogs.Prompts.size();
    closeMainAndCheck(before);
    const auto [asked, said] = Asked(Dialogs.Prompts.mid(prompts));
    EXPECT_EQ(asked, input.Ends == Ending::Asked)
        << NameOf(input.Ends) << "; said: " << said.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, SweptInputs, ::testing::ValuesIn(TypedCases(false)), CaseName);
INSTANTIATE_TEST_SUITE_P(Windows, SweptBeside, ::testing::ValuesIn(TypedCases(true)), CaseName);

} // namespace
} // namespace korvale::testing

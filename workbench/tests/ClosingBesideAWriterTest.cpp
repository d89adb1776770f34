// File > Exit beside another program's write, with what the person changed still only in memory
// or in a window left open. Beside a writer that lets go within the wait, the closing waits for
// it and keeps every change; beside one that holds on past the wait, one message names every
// change, the program and its windows stay open, and once the writer is done, File > Exit
// stores everything.
#include "workbench/tests/MainWindowFixture.h"

#include "annotations/Note.h"
#include "annotations/NoteMarker.h"
#include "core/CommandActions.h"
#include "core/Database.h"
#include "core/PropertyEditors.h"
#include "core/PropertyGrid.h"
#include "core/frmAdministrator.h"
#include "core/frmConnection.h"
#include "core/frmSettings.h"
#include "platform/FormRegistry.h"
#include "portfolio/forms/PortfolioForm.h"
#include "portfolio/model/Portfolio.h"
#include "portfolio/model/Portfolios.h"
#include "scripting/frmScripting.h"
#include "testing/FixtureHttpServer.h"
#include "testing/WriteLockHolder.h"
#include "webdata/ImportForm.h"
#include "webdata/QuoteReports.h"
#include "webdata/WebServices.h"
#include "webdata/YahooReport.h"
#include "webdata/tests/ServiceAddresses.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace korvale;
using korvale::testing::BriefWriter;
using korvale::testing::BusyMessage;
using korvale::testing::FixtureHttpServer;
using korvale::testing::SavedPropertyQuery;
using korvale::testing::ShortBusyWait;
using korvale::testing::WriteLockHolder;

namespace {

class ClosingBesideAWriter : public ShortBusyWait, public korvale::testing::MainWindowTest
{
public:
    // For the changes below, made as the person makes them.
    using MainWindowTest::Db;
    using MainWindowTest::Dialogs;
    using MainWindowTest::Main;
    using MainWindowTest::Rows;
    using MainWindowTest::Settle;

protected:
    ClosingBesideAWriter()
    {
        Server.Generate = [](const FixtureHttpServer::Request &) {
            return QByteArray("\"IBM\",92.5,5123456\n\"MSFT\",25.1,61234567\n");
        };
        EXPECT_TRUE(Server.Start());
    }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        Follow("IBM", 30);
        Follow("MSFT", 30);
        StorePortfolio(QStringLiteral("Growth"));
        StoreUser(QStringLiteral("dave"));
        ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Note\" (\"FollowItemId\", \"NoteDate\", "
                                  "\"Note\") VALUES (2, '2024-01-05', 'Earnings')"),
                  0);
    }

    // The program started again on a database it has run on, and ended with, before: with the
    // portfolio Growth on the chart and the report Quotes of the last price, so that everything
    // the closing writes is stored as it is.
    ReruZuvud *StartAgain()
    {
        if (!Start())
            return nullptr;
        Main->SetPortfolio(G().Portfolios->Item("Growth")->shared_from_this());
        if (!CurrentReports()->Contains(QStringLiteral("Quotes"))) {
            Report *report = CurrentReports()->CreateNew(QStringLiteral("Quotes"));
            auto last = std::make_shared<ReportItem>();
            last->Name = QStringLiteral("Last");
            last->Code = QStringLiteral("l1");
            report->ReportItems.Add(last, last->Name);
            if (!report->SaveDef())
                return nullptr;
        }
        if (!Main->Commands().Trigger("mnuStdFileExit") || !Closed())
            return nullptr;
        return Start();
    }

public:
    // Double-clicks the explorer's node of that key, as the person does: the first click
    // selects it.
    void DoubleClickNode(const QString &key)
    {
        ClickNode(key);
        QTreeWidget &tree = *Main->Controls().TreeView;
        const ExplorerItem *node = Main->Explorer().Node(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        tree.scrollToItem(node);
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
        Settle();
    }

protected:
    // The windows other than the main window that are on screen, by name.
    static QStringList otherWindowsShown()
    {
        QStringList names;
        for (QObject *form : LoadedForms())
            if (form->objectName() != "ReruZuvud" && form->property("visible").toBool())
                names << form->objectName();
        names.sort();
        return names;
    }

public:
    FixtureHttpServer Server;
};

// A change the closing stores, made as the person makes it.
struct PersonsChange
{
    const char *Name;
    std::function<void(ClosingBesideAWriter &)> Make;
    QString Unsaved;           // as the closing's message names it
    QString Stored;            // the rows that hold it
    QList<QStringList> Before; // those rows before the closing
    QList<QStringList> After;  // and once it is stored
    QString Window = {};       // a window left open with it
};

const PersonsChange personsChanges[] = {
    {"the symbol switched by a double-click on its follow item",
     [](ClosingBesideAWriter &t) {
         t.DoubleClickNode("FollowItem.MSFT");
         EXPECT_EQ(t.Main->Symbol(), "MSFT");
     },
     "the settings of the main window",
     SavedPropertyQuery("ReruZuvud", "Symbol"),
     {{"IBM"}},
     {{"MSFT"}}},
    {"View > Notes",
     [](ClosingBesideAWriter &t) { ASSERT_TRUE(t.Main->Commands().Trigger("mnuStdViewNotes")); },
     "the settings of the main window",
     SavedPropertyQuery("ReruZuvud", "ViewNotes"),
     {{"False"}},
     {{"True"}}},
    {"a setting stored by the settings window, then switched back in the data management window",
     [](ClosingBesideAWriter &t) {
         QTimer::singleShot(0, [] {
             auto *settings = qobject_cast<frmSettings *>(QApplication::activeModalWidget());
             ASSERT_NE(settings, nullptr);
             settings->AutoAdjust->setChecked(true);
             settings->cmdOkay->click();
         });
         ASSERT_TRUE(t.Main->Commands().Trigger("mnuStdViewSettings"));
         ASSERT_EQ(t.Rows("SELECT \"Value\" FROM \"Setting\" WHERE \"Name\" = 'AutoAdjust'"),
                   QList<QStringList>{{"True"}});
         ImportForm *dataManagement = ImportForm::Instance(t.Main);
         ASSERT_TRUE(dataManagement->chkAutoAdjust->isChecked());
         dataManagement->chkAutoAdjust->click();
         delete dataManagement;
     },
     "the settings",
     "SELECT \"Value\" FROM \"Setting\" WHERE \"Name\" = 'AutoAdjust'",
     {{"True"}},
     {{"False"}}},
    {"a user's right changed in the Administration window, left open",
     [](ClosingBesideAWriter &t) {
         ASSERT_TRUE(t.Main->Commands().Trigger("mnuStdAdministerUsers"));
         auto *users = qobject_cast<frmAdministrator *>(FindForm("frmAdministrator"));
         ASSERT_NE(users, nullptr);
         const auto rows = users->lvwUsers->findItems("dave", Qt::MatchExactly, 0);
         ASSERT_EQ(rows.size(), 1);
         users->lvwUsers->setCurrentItem(rows.first());
         users->chkAddSymbol->click();
         users->btnUpdate->click();
     },
     "the user dave",
     "SELECT \"Permissions\" FROM \"User\" WHERE \"UserName\" = 'dave'",
     {{"0"}},
     {{"2"}},
     "frmAdministrator"},
    {"the portfolio window's filter",
     [](ClosingBesideAWriter &t) {
         ASSERT_TRUE(t.Main->Commands().Trigger("mnuStdPortfolioView"));
         PortfolioForm::Instance().mnuFilterStatusOpen->trigger();
     },
     "the settings of the portfolio window",
     SavedPropertyQuery("PortfolioForm", "StatusFilter"),
     {},
     {{"Open"}},
     "PortfolioForm"},
    {"a quote report's column widened",
     [](ClosingBesideAWriter &t) {
         // Named only now: a quote service loads the data management window unseen at each
         // symbol switch, which would then show the settings of that moment.
         korvale::testing::SetServiceAddress(QStringLiteral("QuoteService"),
                                             t.Server.BaseAddress());
         YahooReport *report = YahooReport::Instance(t.Main);
         report->Model().ReportKey = QStringLiteral("Quotes");
         report->Update();
         report->List->setColumnWidth(1, 120);
     },
     "the report Quotes",
     "SELECT \"ColumnWidth\" FROM \"ReportItem\" JOIN \"Report\" ON \"Report\".\"Id\" = "
     "\"ReportId\" WHERE \"Report\".\"Name\" = 'Quotes'",
     {{"1440"}},
     {{"1800"}},
     "YahooReport"},
    {"a note's edit refused in the property grid",
     [](ClosingBesideAWriter &t) {
         // The note of the symbol shown, on view; the first change switched to MSFT.
         if (!t.Main->chart().State.ViewNotes) {
             ASSERT_TRUE(t.Main->Commands().Trigger("mnuStdViewNotes"));
         }
         ASSERT_EQ(t.Main->Symbol(), "MSFT");
         t.Main->NoteImage_Click(QStringLiteral("Note1"));
         WriteLockHolder other(t.Db().CurrentCatalog());
         ASSERT_TRUE(other.Held()) << other.Output();
         t.Dialogs.Prompts.clear();
         emit t.Main->Controls().ctlProperties->Editor("Text")->Edited(QStringLiteral("Gap"));
         t.Settle();
         EXPECT_EQ(t.Dialogs.Messages(),
                   QStringList{BusyMessage("The note of MSFT for 1/5/2024 was not saved")});
         ASSERT_TRUE(other.Release()) << other.Output();
     },
     "the note of MSFT for 1/5/2024",
     "SELECT \"NoteDate\", \"Note\" FROM \"Note\"",
     {{"2024-01-05", "Earnings"}},
     {{"2024-01-05", "Gap"}}},
};

TEST_F(ClosingBesideAWriter, WithinTheWaitEveryChangeIsKept)
{
    for (const PersonsChange &change : personsChanges) {
        SCOPED_TRACE(change.Name);
        ASSERT_TRUE(StartAgain());
        change.Make(*this);
        ASSERT_EQ(Rows(change.Stored), change.Before);
        // The workspace is asked about while another window is on screen.
        const QStringList expected =
            otherWindowsShown().isEmpty() ? QStringList() : QStringList{"Save workspace?"};
        {
            BriefWriter other(G().MainConnection);
            ASSERT_TRUE(other.Held()) << other.Output();
            Dialogs.Prompts.clear();
            ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
            EXPECT_TRUE(other.Met());
        }
        EXPECT_EQ(Dialogs.Messages(), expected);
        ASSERT_TRUE(Closed());
        ASSERT_TRUE(OpenDatabase());
        EXPECT_EQ(Rows(change.Stored), change.After);
    }
}

TEST_F(ClosingBesideAWriter, PastTheWaitOneMessageNamesEveryChangeAndEverythingStaysOpen)
{
    ASSERT_TRUE(StartAgain());
    QStringList windows;
    for (const PersonsChange &change : personsChanges) {
        SCOPED_TRACE(change.Name);
        change.Make(*this);
        if (!change.Window.isEmpty())
            windows << change.Window;
    }
    windows.sort();
    {
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        Dialogs.Prompts.clear();
        ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
        EXPECT_EQ(
            Dialogs.Messages(),
            (QStringList{"Save workspace?",
                         BusyMessage("The changes to the note of MSFT for 1/5/2024, the report "
                                     "Quotes, the settings of the portfolio window, the user "
                                     "dave, the settings and the settings of the main "
                                     "window were not saved and the program stays open")}));
        EXPECT_EQ(Dialogs.Prompts.last().style, MsgBox::Exclamation);
        ASSERT_FALSE(Closed());
        EXPECT_TRUE(Main->isVisible());
        EXPECT_EQ(otherWindowsShown(), windows);
        for (const PersonsChange &change : personsChanges) {
            SCOPED_TRACE(change.Name);
            EXPECT_EQ(Rows(change.Stored), change.Before);
        }
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    Dialogs.Prompts.clear();
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Save workspace?"});
    ASSERT_TRUE(Closed());
    ASSERT_TRUE(OpenDatabase());
    for (const PersonsChange &change : personsChanges) {
        SCOPED_TRACE(change.Name);
        EXPECT_EQ(Rows(change.Stored), change.After);
    }
}

// The program on MSFT with its notes shown, as it ended before, so that its closing has
// nothing of the window's own to store.
class RefusedNote : public ClosingBesideAWriter
{
protected:
    ReruZuvud *StartOnTheNotesOfMsft()
    {
        if (!Start())
            return nullptr;
        if (Main->Symbol() != "MSFT") {
            DoubleClickNode("FollowItem.MSFT");
        }
        if (!Main->chart().State.ViewNotes)
            Main->Commands().Trigger("mnuStdViewNotes");
        if (!Main->Commands().Trigger("mnuStdFileExit") || !Closed())
            return nullptr;
        return Start();
    }
    PropertyGrid &Grid() const { return *Main->Controls().ctlProperties; }
    QString TextShown() const
    {
        auto *editor = qobject_cast<LongTextPropertyEditor *>(Grid().Editor("Text"));
        return editor ? editor->Edit->toPlainText() : QStringLiteral("<no editor>");
    }
    std::shared_ptr<Note> Note1() const
    {
        return Main->NoteList() ? Main->NoteList()->Item(QStringLiteral("Note1")) : nullptr;
    }

    const QString stored = QStringLiteral("SELECT \"NoteDate\", \"Note\" FROM \"Note\"");
};

// What the person does after the note's edit was refused.
struct AfterTheRefusal
{
    const char *Name;
    std::function<void(ClosingBesideAWriter &)> Do;
    QStringList Unsaved; // what the closing names
};

const AfterTheRefusal afterTheRefusal[] = {
    {"nothing", [](ClosingBesideAWriter &) {}, {"the note of MSFT for 1/5/2024"}},
    {"another symbol chosen",
     [](ClosingBesideAWriter &t) {
         t.DoubleClickNode("FollowItem.IBM");
         ASSERT_EQ(t.Main->Symbol(), "IBM");
     },
     {"the note of MSFT for 1/5/2024", "the settings of the main window"}},
    {"the notes switched off",
     [](ClosingBesideAWriter &t) {
         ASSERT_TRUE(t.Main->Commands().Trigger("mnuStdViewNotes"));
         ASSERT_EQ(t.Main->NoteList(), nullptr);
     },
     {"the note of MSFT for 1/5/2024", "the settings of the main window"}},
    {"another symbol chosen and the note's own again",
     [](ClosingBesideAWriter &t) {
         t.DoubleClickNode("FollowItem.IBM");
         t.DoubleClickNode("FollowItem.MSFT");
         ASSERT_TRUE(t.Main->NoteList());
         const std::shared_ptr<Note> note = t.Main->NoteList()->Item(QStringLiteral("Note1"));
         EXPECT_EQ(note->Text, "Gap");
         EXPECT_EQ(t.Main->NoteImage(QStringLiteral("Note1"))->ToolTip,
                   ChartNotes::ShortTip("Gap"));
     },
     {"the note of MSFT for 1/5/2024"}},
};

// A note's text typed over in the grid while another program holds the write lock: the save
// is refused, and the note and the grid keep what was typed, changed. Whatever becomes of the
// note's marker, the closing names the note beside the writer and stores it once it is done.
TEST_F(RefusedNote, KeepsTheTypedTextUntilTheClosingStoresIt)
{
    for (const AfterTheRefusal &after : afterTheRefusal) {
        SCOPED_TRACE(after.Name);
        ASSERT_EQ(Db().ExecuteSQL("UPDATE \"Note\" SET \"Note\" = 'Earnings'"), 0);
        ASSERT_TRUE(StartOnTheNotesOfMsft());
        Main->NoteImage_Click(QStringLiteral("Note1"));
        {
            WriteLockHolder other(Db().CurrentCatalog());
            ASSERT_TRUE(other.Held()) << other.Output();
            Dialogs.Prompts.clear();
            emit Grid().Editor("Text")->Edited(QStringLiteral("Gap"));
            Settle();
            EXPECT_EQ(Dialogs.Messages(),
                      QStringList{BusyMessage("The note of MSFT for 1/5/2024 was not saved")});
            EXPECT_EQ(TextShown(), "Gap");
            EXPECT_EQ(Note1()->Text, "Gap");
            EXPECT_TRUE(Note1()->Dirty());
            // Its marker tips the note as it is, its whole text, as after any edit.
            EXPECT_EQ(Main->NoteImage(QStringLiteral("Note1"))->ToolTip, "Gap");
            ASSERT_TRUE(other.Release()) << other.Output();
        }
        after.Do(*this);
        {
            WriteLockHolder other(Db().CurrentCatalog());
            ASSERT_TRUE(other.Held()) << other.Output();
            Dialogs.Prompts.clear();
            ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
            ASSERT_FALSE(Closed());
            const QString listed = after.Unsaved.size() == 1
                                       ? after.Unsaved[0]
                                       : after.Unsaved.join(QStringLiteral(" and "));
            EXPECT_EQ(Dialogs.Messages(),
                      QStringList{BusyMessage("The changes to " + listed +
                                              " were not saved and the program stays open")});
            ASSERT_TRUE(other.Release()) << other.Output();
        }
        EXPECT_EQ(Rows(stored), (QList<QStringList>{{"2024-01-05", "Earnings"}}));
        Dialogs.Prompts.clear();
        ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
        EXPECT_EQ(Dialogs.Messages(), QStringList());
        ASSERT_TRUE(Closed());
        ASSERT_TRUE(OpenDatabase());
        EXPECT_EQ(Rows(stored), (QList<QStringList>{{"2024-01-05", "Gap"}}));
    }
}

// A note kept changed after its symbol left the chart follows its ticker renamed by Tools >
// Utilities > Change Symbol: the closing names it by the new ticker and stores it under the
// renamed follow item.
TEST_F(RefusedNote, AKeptNoteFollowsItsTickerChanged)
{
    ASSERT_TRUE(StartOnTheNotesOfMsft());
    Main->NoteImage_Click(QStringLiteral("Note1"));
    {
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        emit Grid().Editor("Text")->Edited(QStringLiteral("Gap"));
        Settle();
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    DoubleClickNode("FollowItem.IBM");
    ASSERT_EQ(Main->Symbol(), "IBM");
    Dialogs.Prompts.clear();
    Dialogs.Answer(QStringLiteral("MSFT"));
    Dialogs.Answer(QStringLiteral("MSFX"));
    Dialogs.Answer(MsgBox::Yes);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdToolsUtilitiesChangeSymbol"));
    Settle();
    ASSERT_EQ(Dialogs.Messages(), QStringList{"Change symbol MSFT to MSFX.  Is that correct?"});
    const QString notes = QStringLiteral(
        "SELECT \"FollowItem\".\"Symbol\", \"NoteDate\", \"Note\" FROM \"Note\" JOIN "
        "\"FollowItem\" ON \"FollowItem\".\"Id\" = \"FollowItemId\"");
    ASSERT_EQ(Rows(notes), (QList<QStringList>{{"MSFX", "2024-01-05", "Earnings"}}));
    {
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        Dialogs.Prompts.clear();
        ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
        ASSERT_FALSE(Closed());
        EXPECT_EQ(Dialogs.Messages(),
                  QStringList{BusyMessage("The changes to the note of MSFX for 1/5/2024 and the "
                                          "settings of the main window were not saved and the "
                                          "program stays open")});
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    Dialogs.Prompts.clear();
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
    EXPECT_EQ(Dialogs.Messages(), QStringList());
    ASSERT_TRUE(Closed());
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(Rows(notes), (QList<QStringList>{{"MSFX", "2024-01-05", "Gap"}}));
}

// Typing into the note marks it changed; Esc puts its text back. It then holds what its row
// holds, and File > Exit beside a writer that holds on ends at once.
TEST_F(RefusedNote, ANoteThatHoldsItsRowIsNeverNamed)
{
    ASSERT_TRUE(StartOnTheNotesOfMsft());
    Main->NoteImage_Click(QStringLiteral("Note1"));
    QApplication::setActiveWindow(Main);
    Grid().FocusItem(QStringLiteral("Text"));
    QWidget *typing = QApplication::focusWidget();
    ASSERT_EQ(typing, Grid().Editor("Text")->focusProxy());
    QTest::keyClicks(typing, QStringLiteral("Gap"));
    ASSERT_TRUE(Note1()->Dirty());
    QTest::keyClick(typing, Qt::Key_Escape);
    ASSERT_EQ(TextShown(), "Earnings");
    WriteLockHolder other(Db().CurrentCatalog());
    ASSERT_TRUE(other.Held()) << other.Output();
    Dialogs.Prompts.clear();
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
    EXPECT_EQ(Dialogs.Messages(), QStringList());
    EXPECT_TRUE(Closed());
}

// The script editor's Yes to "Do you want to save changes?" makes its modules part of the
// program's closing: beside a writer that holds on, one message names them with the main
// window's change, and the program, the editor and every change stay; No gives the module up
// until the closing stores nothing, so that the next closing asks again.
TEST_F(ClosingBesideAWriter, TheScriptEditorsModulesAreStoredWithEverythingElse)
{
    ASSERT_TRUE(StartAgain());
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdViewNotes"));
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdToolsScripting"));
    auto *editor = qobject_cast<frmScripting *>(FindForm("frmScripting"));
    ASSERT_NE(editor, nullptr);
    const QString text = QStringLiteral("Sub Hello()\r\nEnd Sub");
    editor->SetCodeText(text);
    const QString modules = QStringLiteral("SELECT \"Name\", \"ScriptText\" FROM \"Script\"");
    const QString viewNotes = SavedPropertyQuery("ReruZuvud", "ViewNotes");
    const QString question = QStringLiteral("Do you want to save changes?");
    const QString notSaved = BusyMessage("The changes to the script module Global and the "
                                         "settings of the main window were not saved and the "
                                         "program stays open");
    // Yes, then No, each answered beside the writer; the editor is no part of the workspace.
    for (const int answer : {MsgBox::Yes, MsgBox::No}) {
        SCOPED_TRACE(answer);
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        Dialogs.Prompts.clear();
        Dialogs.Answer(answer);
        ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
        const QString named =
            answer == MsgBox::Yes
                ? notSaved
                : BusyMessage("The changes to the settings of the main window were not saved "
                              "and the program stays open");
        EXPECT_EQ(Dialogs.Messages(), (QStringList{question, named}));
        ASSERT_FALSE(Closed());
        EXPECT_TRUE(Main->isVisible());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->CodeText(), text);
        EXPECT_EQ(Rows(modules), QList<QStringList>());
        EXPECT_EQ(Rows(viewNotes), QList<QStringList>{{"False"}});
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    Dialogs.Prompts.clear();
    Dialogs.Answer(MsgBox::Yes);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
    EXPECT_EQ(Dialogs.Messages(), QStringList{question});
    ASSERT_TRUE(Closed());
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(Rows(modules), (QList<QStringList>{{"Global", text}}));
    EXPECT_EQ(Rows(viewNotes), QList<QStringList>{{"True"}});
}

// A report opened in the quote report window whose quotes can't be had leaves the list with the
// columns of the report before: their widths are that report's, and the other gets none of them.
TEST_F(ClosingBesideAWriter, AReportWhoseColumnsWereNeverShownKeepsItsWidths)
{
    ASSERT_TRUE(StartAgain());
    Report *volume = CurrentReports()->CreateNew(QStringLiteral("Volume"));
    auto vol = std::make_shared<ReportItem>();
    vol->Name = QStringLiteral("Vol");
    vol->Code = QStringLiteral("v0");
    vol->ColumnWidth = 3000;
    volume->ReportItems.Add(vol, vol->Name);
    ASSERT_TRUE(volume->SaveDef());
    const QString widths = QStringLiteral(
        "SELECT \"Report\".\"Name\", \"ReportItem\".\"Name\", \"ColumnWidth\" FROM "
        "\"ReportItem\" JOIN \"Report\" ON \"Report\".\"Id\" = \"ReportId\" ORDER BY 1");
    const QList<QStringList> stored = {{"Quotes", "Last", "1440"}, {"Volume", "Vol", "3000"}};
    ASSERT_EQ(Rows(widths), stored);

    korvale::testing::SetServiceAddress(QStringLiteral("QuoteService"), Server.BaseAddress());
    YahooReport *report = YahooReport::Instance(Main);
    report->Model().ReportKey = QStringLiteral("Quotes");
    report->Update();
    ASSERT_EQ(report->List->headerItem()->text(1), "Last");
    Server.Generate = [](const FixtureHttpServer::Request &) {
        return QByteArray("<html>Service unavailable</html>");
    };
    report->Model().ReportKey = QStringLiteral("Volume");
    Dialogs.Prompts.clear();
    report->Update();
    ASSERT_EQ(report->Model().Message(), UnexpectedReplyMessage(WebService::Quotes));
    ASSERT_EQ(report->List->headerItem()->text(1), "Last");

    WriteLockHolder other(Db().CurrentCatalog());
    ASSERT_TRUE(other.Held()) << other.Output();
    Dialogs.Answer(MsgBox::No);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Save workspace?"});
    ASSERT_TRUE(Closed());
    ASSERT_TRUE(other.Release()) << other.Output();
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(Rows(widths), stored);
}

} // namespace

// File > Exit beside another program's write, with what the person changed still only in memory
// or in a window left open. Beside a writer that lets go within the wait, the closing waits for
// it and keeps every change; beside one that holds on past the wait, one message names every
// change, the program and its windows stay open, and once the writer is done, File > Exit
// stores everything.
#include "workbench/tests/MainWindowFixture.h"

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
#include "testing/FixtureHttpServer.h"
#include "testing/WriteLockHolder.h"
#include "webdata/ImportForm.h"
#include "webdata/QuoteReports.h"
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
        ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Portfolio\" (\"UserId\", \"Name\") VALUES (1, "
                                  "'Growth')"),
                  0);
        ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"User\" (\"UserName\", \"Permissions\") VALUES "
                                  "('dave', 0)"),
                  0);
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
        if (!Main->Commands().Trigger("mnuStdFileExit") || !closed())
            return nullptr;
        return Start();
    }

public:
    // The window closed (it is deleted on close) or not.
    bool closed()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return Main.isNull();
    }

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

QString savedProperty(const char *className, const char *name)
{
    return QStringLiteral("SELECT \"Value\" FROM \"SavedProperty\" WHERE \"ClassName\" = '%1' AND "
                          "\"PropertyName\" = '%2'")
        .arg(QLatin1String(className), QLatin1String(name));
}

const PersonsChange personsChanges[] = {
    {"the symbol switched by a double-click on its follow item",
     [](ClosingBesideAWriter &t) {
         t.DoubleClickNode("FollowItem.MSFT");
         EXPECT_EQ(t.Main->Symbol(), "MSFT");
     },
     "the settings of the main window",
     savedProperty("ReruZuvud", "Symbol"),
     {{"IBM"}},
     {{"MSFT"}}},
    {"View > Notes",
     [](ClosingBesideAWriter &t) { ASSERT_TRUE(t.Main->Commands().Trigger("mnuStdViewNotes")); },
     "the settings of the main window",
     savedProperty("ReruZuvud", "ViewNotes"),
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
     savedProperty("PortfolioForm", "StatusFilter"),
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
         if (!t.Main->chart().State.ViewNotes)
             ASSERT_TRUE(t.Main->Commands().Trigger("mnuStdViewNotes"));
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
     // The grid took the edit back: the note holds what its row holds, and is stored so.
     {{"2024-01-05", "Earnings"}},
     {{"2024-01-05", "Earnings"}}},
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
        ASSERT_TRUE(closed());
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
        ASSERT_FALSE(closed());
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
    ASSERT_TRUE(closed());
    ASSERT_TRUE(OpenDatabase());
    for (const PersonsChange &change : personsChanges) {
        SCOPED_TRACE(change.Name);
        EXPECT_EQ(Rows(change.Stored), change.After);
    }
}

} // namespace

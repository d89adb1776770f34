/*
 * Seeds a test database with rows, runs the program's own start-up on it and then works the main
 * window through menu commands, mouse clicks and calls to its handlers. The rows a test needs at
 * start-up are stored before Start(), which answers the logon window from a timer and keeps the
 * result in Main. Main is a guarded pointer that turns null when the window is deleted, so closing
 * is judged by it. TearDown() closes the window, checks the rows it left behind and only then
 * hands over to the base fixture.
 */
#include "workbench/tests/MainWindowFixture.h"

#include "core/CommandActions.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/MemoForm.h"
#include "core/frmLogon.h"
#include "indicators/DSFunctions.h"
#include "market/DSCollection.h"
#include "market/View.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"
#include "workbench/Startup.h"
#include "workbench/tests/OrphanRows.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace korvale::testing {

QString SavedPropertyQuery(const char *className, const char *name)
{
    return QStringLiteral("SELECT \"Value\" FROM \"SavedProperty\" WHERE \"ClassName\" = '%1' AND "
                          "\"PropertyName\" = '%2'")
        .arg(QLatin1String(className), QLatin1String(name));
}

MainWindowTest::~MainWindowTest()
{
    // Runs before the base fixture is destroyed, so a window still open goes while that part
    // exists. With Main already null this only flushes pending deletions.
    Close();
}

void MainWindowTest::TearDown()
{
    Close();
    // The program's closing lets go of the database: the check opens it again.
    if (Globals.MainConnection || OpenDatabase()) {
        // An expectation, not an assertion, so the base clean-up below runs even when orphans are
        // found.
        EXPECT_EQ(OrphanRows(Db()), QStringList());
    }
    MarketTest::TearDown();
}

ReruZuvud *MainWindowTest::Start()
{
    // With several users the start-up asks who logs on: the seed user, who has no password.
    QTimer logon;
    // The logon window is modal and holds up RunStartup(), so only a timer can reach it. A tick
    // that finds no such window does nothing and the next one tries again; without a logon the
    // timer ends with this method.
    QObject::connect(&logon, &QTimer::timeout, [&logon] {
        if (auto *window = qobject_cast<MultiUser_frmLogOn *>(QApplication::activeModalWidget())) {
            // Stopped before the click, so no later tick can submit the same window twice.
            logon.stop();
            window->txtUserName->setText(QStringLiteral("Administrator"));
            window->cmdSubmit->click();
        }
    });
    logon.start(10);
    Main = RunStartup();
    EXPECT_FALSE(Main.isNull()) << Dialogs.Messages().join('|').toStdString();
    if (Main)
        Settle();
    return Main;
}

void MainWindowTest::Follow(const QString &ticker, int bars)
{
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Symbol\" (\"Symbol\") VALUES (?)", {ticker}), 0);
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"FollowItem\" (\"UserId\", \"Symbol\") VALUES (1, ?)",
                              {ticker}),
              0);
    InsertWeekdays(ticker, QDate(2024, 1, 2), bars);
}

QStringList MainWindowTest::Shown() const
{
    QStringList messages;
    for (const auto &prompt : Dialogs.Prompts)
        if (prompt.kind == TestDialogs::Kind::Message)
            messages << QString::number(prompt.style) + QLatin1Char(' ') + prompt.text;
    return messages;
}

void MainWindowTest::StorePortfolio(const QString &name)
{
    ASSERT_EQ(
        Db().ExecuteSQL("INSERT INTO \"Portfolio\" (\"UserId\", \"Name\") VALUES (1, ?)", {name}),
        0);
}

void MainWindowTest::StoreQuotesReport()
{
    // The column below names report 1, so this has to be the first report stored.
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Report\" (\"UserId\", \"Name\") VALUES (1, 'Quotes')"),
              0);
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"ReportItem\" (\"ReportId\", \"Name\", \"OrderIdx\", "
                              "\"Code\", \"ColumnWidth\") VALUES (1, 'Last', 1, 'l1', 1440)"),
              0);
}

void MainWindowTest::StoreUser(const QString &userName)
{
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"User\" (\"UserName\", \"Permissions\") VALUES (?, 0)",
                              {userName}),
              0);
}

void MainWindowTest::StoreRisingLine()
{
    // Belongs to follow item 1, the first ticker given to Follow(), which must have run before.
    ASSERT_EQ(
        Db().ExecuteSQL("INSERT INTO \"TrendLine\" (\"FollowItemId\", \"Name\", \"ChartName\", "
                        "\"ChartIndex\", \"X1Date\", \"Y1\", \"X2Date\", \"Y2\", \"LineType\", "
                        "\"Color\", \"Style\", \"LineWeight\") VALUES (1, 'Up', 'PriceChart', "
                        "0, '2024-01-02', 100, '2024-01-09', 120, 0, 255, 1, 2)"),
        0);
}

QString MainWindowTest::WriteFile(const QString &name, const QByteArray &contents)
{
    const QString path = Home.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The local QFile flushes and closes on return, so the caller can hand the path on at once.
    file.write(contents);
    return path;
}

void MainWindowTest::ClickNode(const QString &key)
{
    QTreeWidget &tree = *Main->Controls().TreeView;
    const ExplorerItem *node = Main->Explorer().Node(key);
    ASSERT_NE(node, nullptr) << key.toStdString();
    // The item's rectangle is relative to the viewport; a node scrolled out of view would be
    // clicked outside it.
    tree.scrollToItem(node);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(node).center());
    QCoreApplication::processEvents();
}

QString MainWindowTest::HighlightedNode() const
{
    const QList<QTreeWidgetItem *> selected = Main->Controls().TreeView->selectedItems();
    EXPECT_LE(selected.size(), 1);
    return selected.isEmpty() ? QString() : static_cast<ExplorerItem *>(selected[0])->Key();
}

void MainWindowTest::Settle()
{
    QCoreApplication::processEvents();
    // Calls the timer's handler directly instead of waiting out its interval. Main is tested after
    // the events, which may have closed the window.
    if (Main && Main->chart().RedrawPending())
        Main->chart().RedrawTimer_Timer();
}

void MainWindowTest::AnswerMemo(const QString &text)
{
    // Call this before the command that opens the memo: the modal window blocks the caller, and
    // the queued shot fires from its event loop. The text is captured by value because the lambda
    // outlives this call.
    QTimer::singleShot(0, [text] {
        MemoForm *memo = MemoForm::Instance();
        memo->TextBox->setPlainText(text);
        memo->btnOk->click();
        // A text that could not be stored keeps the window up: the person gives it up.
        if (memo->isVisible())
            memo->btnCancel->click();
    });
}

void MainWindowTest::Close()
{
    if (Main)
        Main->close();
    // Deferred deletions are sent explicitly, as plain event processing may leave them queued;
    // only then does Main turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool MainWindowTest::Closed()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return Main.isNull();
}

bool MainWindowTest::Exit()
{
    EXPECT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
    return Closed();
}

std::shared_ptr<DataSeries> MainWindowTest::InsertRsi()
{
    DSFunction &rsiEntry = *Globals.DSFunctions->Item("RSI");
    // Set before the command runs; the formula looked up below must spell the same 14 and False.
    rsiEntry.SetProperty("Periods", 14);
    rsiEntry.SetProperty("Normalize", false);
    if (!Main->Commands().Trigger("mnuStdInsertIndicatorRSI"))
        return nullptr;
    return Current().View()->DSCollection->FindByFormula("RSI(?,14,False)");
}

} // namespace korvale::testing

/*
 * Drives exporting and importing a view by triggering the two File commands in a started main
 * window, with scripted dialogs in place of the file chooser and message boxes. An answer has to
 * be queued before the command that asks for it, because the command asks while Trigger runs. A
 * good import is read back from places that must agree: the current view, the Views collection,
 * the View table, the explorer's node and the grid. Imports that are cancelled or refused must
 * leave the view in use and the number of views as they were.
 */
#include "workbench/tests/MainWindowFixture.h"

#include "annotations/FollowList.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "core/PropertyGrid.h"
#include "market/View.h"
#include "market/Views.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainStatusBar.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>

using namespace korvale;

namespace {

class ExchangeCommands : public korvale::testing::MainWindowTest
{
};

} // namespace

TEST_F(ExchangeCommands, ExportedViewImportsAsTheNewCurrentView)
{
    ASSERT_TRUE(Start());
    const std::shared_ptr<View> source = Current().View();
    ASSERT_TRUE(source);
    // The ampersand has to be escaped in XML and restored on the way back, so this text shows that
    // the round trip does both.
    source->SetDescription(QStringLiteral("Mine & yours"));
    source->SetDirty(true);
    const QString path = Path(QStringLiteral("shared.xml"));
    Dialogs.Answer(path);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExportView"));
    // The chooser is offered the view's own name as the file name, although the answer given here
    // is a different path.
    EXPECT_EQ(Dialogs.Prompts.last().text, source->Name() + QStringLiteral(".xml"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "Done");
    EXPECT_FALSE(Main->Status().ProgressBar()->isVisible());

    // The same path now answers the import's chooser, so the file just written is the one read.
    Dialogs.Answer(path);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileImportView"));
    const std::shared_ptr<View> imported = Current().View();
    ASSERT_TRUE(imported);
    EXPECT_NE(imported, source);
    // The source still holds its name, so the import takes that name with 1 appended: a view named
    // Main would come back as Main1.
    EXPECT_EQ(imported->Name(), source->Name() + QStringLiteral("1"));
    EXPECT_EQ(imported->Description(), "Mine & yours");
    EXPECT_EQ(G().Views->Item(imported->Name()), imported);
    // The row is looked up by the imported view's own record id, which shows that the import
    // stored the view and gave it to user 1.
    EXPECT_EQ(Rows("SELECT \"UserId\" FROM \"View\" WHERE \"Id\" = ?", {imported->RecId}),
              QList<QStringList>({{"1"}}));
    ASSERT_TRUE(Main->Explorer().SelectedNode());
    EXPECT_EQ(Main->Explorer().SelectedNode()->Key(), GetObjectPath(imported.get()));
    EXPECT_EQ(Dialogs.Messages().last(),
              QStringLiteral("Import was succcesful.  The new view as been named %1.")
                  .arg(imported->Name()));
    EXPECT_FALSE(Main->Status().ProgressBar()->isVisible());
}

// The imported view's node is selected, and the grid shows that view rather than the symbol
// it showed before the import.
TEST_F(ExchangeCommands, TheGridShowsTheImportedViewItsNodeSelects)
{
    // Followed before the start, so that the window opens with this symbol's follow item in the
    // grid. The import then has something to replace there.
    Follow(QStringLiteral("IBM"), 5);
    ASSERT_TRUE(Start());
    PropertyGrid &grid = *Main->Controls().ctlProperties;
    // The grid holds its subject as a property sheet, so it is cast across to QObject before the
    // two addresses can be compared.
    ASSERT_EQ(dynamic_cast<QObject *>(grid.Subject().get()), G().FollowList->Item("IBM").get());
    const QString path = Path(QStringLiteral("shared.xml"));
    Dialogs.Answer(path);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExportView"));

    Dialogs.Answer(path);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileImportView"));
    const std::shared_ptr<View> imported = Current().View();
    ASSERT_TRUE(Main->Explorer().SelectedNode());
    ASSERT_EQ(Main->Explorer().SelectedNode()->Key(), GetObjectPath(imported.get()));
    EXPECT_EQ(Main->CurrentObject(), imported.get());
    EXPECT_EQ(dynamic_cast<QObject *>(grid.Subject().get()), imported.get());
    // Find gives an optional iterator, so it is checked for a value before it is dereferenced
    // below.
    const auto name = grid.Items().Find(QStringLiteral("Name"));
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ((*name)->Value.toString(), imported->Name());
}

// The view in use is saved with the import, once the file is chosen: a cancelled choice
// stores nothing, and the view keeps its changes.
TEST_F(ExchangeCommands, CancellingImportChangesNothing)
{
    ASSERT_TRUE(Start());
    const std::shared_ptr<View> source = Current().View();
    // Read before the view is changed, so that the comparison at the end shows whether the
    // cancelled import wrote the new description.
    const QList<QStringList> stored =
        Rows("SELECT \"Description\" FROM \"View\" WHERE \"Id\" = ?", {source->RecId});
    source->SetDescription(QStringLiteral("kept"));
    source->SetDirty(true);
    const int views = G().Views->Count();
    // No answer is queued here, which leaves the chooser cancelled.
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileImportView"));
    EXPECT_EQ(Current().View(), source);
    EXPECT_EQ(G().Views->Count(), views);
    EXPECT_TRUE(source->Dirty());
    EXPECT_EQ(Rows("SELECT \"Description\" FROM \"View\" WHERE \"Id\" = ?", {source->RecId}),
              stored);
}

TEST_F(ExchangeCommands, AFileThatIsNoExchangeFileIsRefused)
{
    ASSERT_TRUE(Start());
    const std::shared_ptr<View> source = Current().View();
    const QString path = Path(QStringLiteral("prices.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Plain comma-separated text in a file with an .xml ending: the contents decide the refusal,
    // not the name.
    file.write("Date,Open,High\r\n");
    file.close();
    Dialogs.Answer(path);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileImportView"));
    EXPECT_EQ(Current().View(), source);
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    // Just the start is compared, because the parser's own description of the error follows it.
    EXPECT_TRUE(Dialogs.Messages()[0].startsWith("The file is not well-formed XML: "));
    EXPECT_FALSE(Main->Status().ProgressBar()->isVisible());
}

// An import that ends before it is complete hides the status bar's progress and says nothing
// there, its message box having said why; what an earlier export said ("Done") is not left to
// stand for it. The database in use is refused in the chooser, before the import begins: the
// chooser, cancelled then, leaves the status bar as it was.
TEST_F(ExchangeCommands, AnImportThatEndsEarlyLeavesNoProgressInTheStatusBar)
{
    ASSERT_TRUE(Start());
    const QString exported = Path(QStringLiteral("shared.xml"));
    // Run before each case so that the panel reads "Done" when the import begins; this tells a
    // panel that was cleared from one left alone. An ASSERT that fails in here leaves the lambda,
    // not the test.
    const auto exportView = [&] {
        Dialogs.Answer(exported);
        ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExportView"));
        ASSERT_EQ(Main->Status().PanelText(StatusKeys::Message), "Done");
    };
    exportView();
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return at the end of each line, so joining
    // with a line feed later gives back the same bytes apart from the changed line.
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    // The view's Id, on line 3, is no number.
    QList<QByteArray> refused = lines;
    // value() gives an empty array when the file has too few lines, so a changed export format
    // fails here instead of indexing past the end below.
    ASSERT_EQ(refused.value(2), "    <Id type=\"3\">1</Id>\r");
    refused[2] = "    <Id type=\"3\">x</Id>\r";
    const QString unstorable = Path(QStringLiteral("unstorable.xml"));
    QFile written(unstorable);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(refused.join('\n'));
    written.close();
    // A folder whose name ends like an exchange file, so that the name alone can't tell them
    // apart.
    const QString folder = Path(QStringLiteral("folder.xml"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString database = Db().CurrentCatalog();

    const struct
    {
        // The path given to the chooser, then the complete list of messages expected, then the
        // status bar's text afterwards.
        QString Chosen;
        QStringList Said;
        QString Panel;
    } cases[] = {
        {database,
         {QDir::toNativeSeparators(database) +
          " is a file of the database in use.  Choose another file."},
         "Done"},
        {folder, {QDir::toNativeSeparators(folder) + " is not a regular file."}, ""},
        {unstorable,
         {"Nothing was imported. The View on line 2 has an Id that is not a number."},
         ""},
    };
    // Counted once before the loop, so a view left behind by an earlier case also shows in the
    // later ones.
    const int views = G().Views->Count();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Chosen.toStdString());
        exportView();
        // The export has added prompts of its own; they go first because the messages are compared
        // as a whole list.
        Dialogs.Prompts.clear();
        Dialogs.Answer(c.Chosen);
        ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileImportView"));
        EXPECT_EQ(Dialogs.Messages(), c.Said);
        EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), c.Panel);
        EXPECT_FALSE(Main->Status().ProgressBar()->isVisible());
        EXPECT_EQ(G().Views->Count(), views);
    }
}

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
    source->SetDescription(QStringLiteral("Mine & yours"));
    source->SetDirty(true);
    const QString path = Path(QStringLiteral("shared.xml"));
    Dialogs.Answer(path);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExportView"));
    EXPECT_EQ(Dialogs.Prompts.last().text, source->Name() + QStringLiteral(".xml"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(Main->Status().PanelText(StatusKeys::Message), "Done");
    EXPECT_FALSE(Main->Status().ProgressBar()->isVisible());

    Dialogs.Answer(path);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileImportView"));
    const std::shared_ptr<View> imported = Current().View();
    ASSERT_TRUE(imported);
    EXPECT_NE(imported, source);
    EXPECT_EQ(imported->Name(), source->Name() + QStringLiteral("1"));
    EXPECT_EQ(imported->Description(), "Mine & yours");
    EXPECT_EQ(G().Views->Item(imported->Name()), imported);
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
    Follow(QStringLiteral("IBM"), 5);
    ASSERT_TRUE(Start());
    PropertyGrid &grid = *Main->Controls().ctlProperties;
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
    const QList<QStringList> stored =
        Rows("SELECT \"Description\" FROM \"View\" WHERE \"Id\" = ?", {source->RecId});
    source->SetDescription(QStringLiteral("kept"));
    source->SetDirty(true);
    const int views = G().Views->Count();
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
    file.write("Date,Open,High\r\n");
    file.close();
    Dialogs.Answer(path);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileImportView"));
    EXPECT_EQ(Current().View(), source);
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_TRUE(Dialogs.Messages()[0].startsWith("The file is not well-formed XML: "));
    EXPECT_FALSE(Main->Status().ProgressBar()->isVisible());
}

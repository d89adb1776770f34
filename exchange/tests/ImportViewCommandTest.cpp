// File > Import View... through its command, with a window that records what the command did
// to it: the status bar's progress, the view switched to and the explorer node selected.
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "exchange/ExchangeCommands.h"
#include "market/View.h"
#include "market/Views.h"
#include "market/WorkbenchHost.h"
#include "testing/TestApp.h"
#include "testing/WriteLockHolder.h"

#include <QFile>
#include <QWidget>

using namespace korvale;
using namespace korvale::testing;

namespace {

class RecordingWindow final : public WorkbenchHost
{
public:
    QWidget &MainWidget() override { return m_widget; }
    CommandActions &Commands() const override { return m_commands; }
    void SetOpener(const QString &, std::function<void(QObject &)>) override {}
    void SetEditor(const QString &, std::function<void(QObject &)>) override {}
    void MakeCurrent(QObject *) override {}
    void SelectTreeViewNode(const QString &key) override { Calls << "node " + key; }
    void MarkNode(const QString &, bool) override {}
    void RegisterStartupWindow(const QString &, std::function<void()>) override {}
    void RefreshWindowsMenu() override {}
    QString Symbol() const override { return {}; }
    void SetSymbol(const QString &) override {}
    void ShowFollowedSymbol(const QString &) override {}
    void FollowSymbol(std::function<void(const QString &)>) override {}
    int CurrentPeriod() const override { return 0; }
    void FollowPeriod(std::function<void(int)>) override {}
    void SetView(const std::shared_ptr<View> &view) override { Calls << "view " + view->Name(); }
    void BeginProgress(int maximum) override { Calls << "begin " + QString::number(maximum); }
    void ShowProgress(const QString &text, int value) override
    {
        Calls << text + ' ' + QString::number(value);
    }
    void EndProgress() override { Calls << "end"; }

    QStringList Calls;

private:
    QWidget m_widget;
    mutable CommandActions m_commands;
};

class ImportViewCommand : public ShortBusyWait, public TestApp
{
protected:
    ImportViewCommand()
    {
        Globals.Views = std::make_shared<Views>();
        auto mine = std::make_shared<View>();
        mine->SetName(QStringLiteral("Mine"));
        EXPECT_TRUE(mine->Save());
        Globals.Views->Add(mine);
        Current().SetView(mine);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                   "<View id=\"View_9\" newrecid=\"\">\r\n"
                   "    <Id type=\"3\">9</Id>\r\n"
                   "    <Name type=\"202\">Trend</Name>\r\n"
                   "</View>\r\n");
    }
    QList<QStringList> viewRows()
    {
        return Rows(QStringLiteral("SELECT \"Name\", \"Description\" FROM \"View\" ORDER BY "
                                   "\"Id\""));
    }

    const QString path = Path(QStringLiteral("shared.xml"));
    RecordingWindow window;
};

} // namespace

// Another program holding the database's write lock past the wait: after the file is chosen
// the command says once what was not imported, stores nothing (the view in use included), and
// leaves the views, the status bar and the explorer as they were; once the other program has
// finished, it imports.
TEST_F(ImportViewCommand, AnImportThatCanNotGetTheDatabaseChangesNothing)
{
    const std::shared_ptr<View> mine = Current().View();
    mine->SetDescription(QStringLiteral("Changed"));
    mine->SetDirty(true);
    {
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        Dialogs.Answer(path);
        ImportView(window);
        EXPECT_EQ(
            Dialogs.Messages(),
            QStringList{BusyMessage(QStringLiteral("The view of shared.xml was not imported"))});
        EXPECT_TRUE(window.Calls.isEmpty());
        EXPECT_EQ(Globals.Views->Count(), 1);
        EXPECT_EQ(Current().View(), mine);
        EXPECT_TRUE(mine->Dirty());
        EXPECT_EQ(viewRows(), (QList<QStringList>{{"Mine", "<null>"}}));
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    Dialogs.Answer(path);
    ImportView(window);
    EXPECT_EQ(viewRows(), (QList<QStringList>{{"Mine", "Changed"}, {"Trend", "<null>"}}));
    EXPECT_FALSE(mine->Dirty());
    EXPECT_EQ(Globals.Views->Count(), 2);
    const std::shared_ptr<View> imported = Globals.Views->Item(QStringLiteral("Trend"));
    ASSERT_TRUE(imported);
    ASSERT_GE(window.Calls.size(), 4);
    EXPECT_EQ(window.Calls.first(), QStringLiteral("begin 100"));
    EXPECT_EQ(window.Calls.mid(window.Calls.size() - 3),
              (QStringList{"end", "view Trend", "node " + GetObjectPath(imported.get())}));
    EXPECT_EQ(Dialogs.Messages().last(), QStringLiteral("Import was succcesful."));
}

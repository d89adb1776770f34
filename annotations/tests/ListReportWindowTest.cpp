#include "annotations/ReportCommands.h"
#include "annotations/frmReport.h"
#include "annotations/tests/FollowCommandsFixture.h"
#include "platform/FormRegistry.h"
#include "platform/PropertyBag.h"
#include "platform/VB.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

namespace korvale::testing {
namespace {

class ListReportWindow : public FollowCommandsTest
{
protected:
    ~ListReportWindow() override
    {
        if (Form)
            delete Form.data();
    }

    frmReport &Open()
    {
        Form = new frmReport;
        return *Form;
    }

    // Symbol and Risk columns with these rows, shown.
    frmReport &OpenWithRows(const QList<QStringList> &rows,
                            const QString &firstKey = QStringLiteral("Symbol"))
    {
        frmReport &form = Open();
        form.Report().AddColumn({firstKey, QStringLiteral("Symbol"), 800, false});
        form.Report().AddColumn({QStringLiteral("Risk"), QStringLiteral("Risk"), 800, true});
        for (const QStringList &row : rows)
            form.Report().AddRow(row);
        form.RefreshList();
        return form;
    }

    QStringList Shown() const
    {
        QStringList texts;
        for (int i = 0; i < Form->List->topLevelItemCount(); ++i)
            texts << Form->List->topLevelItem(i)->text(0);
        return texts;
    }

    QStringList Selected() const
    {
        QStringList texts;
        for (const QTreeWidgetItem *item : Form->List->selectedItems())
            texts << item->text(0);
        return texts;
    }

    QPointer<frmReport> Form;
};

TEST_F(ListReportWindow, TheFirstStartShowsTheDesignedWindowAtTheLeftEdge)
{
    frmReport &form = Open();
    EXPECT_EQ(form.geometry().x(), 0);
    EXPECT_EQ(form.width(), 787);
    EXPECT_TRUE(form.ReportName.isEmpty());
    EXPECT_EQ(form.windowTitle(), "List Form");
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("frmReport")));
}

TEST_F(ListReportWindow, ClosingWritesThePlaceSizeAndReportNameForTheNextStart)
{
    frmReport &form = Open();
    form.setGeometry(30, 40, 500, 300);
    form.ReportName = QStringLiteral("TrendlinesReport");
    EXPECT_TRUE(form.close());

    const PropertyBag bag = PropertyBag::ReadFromProgramFolder(QStringLiteral("frmReport"));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Left")), QVariant(450.0f));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Width")), QVariant(7500.0f));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Top")), QVariant(600.0f));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Height")), QVariant(4500.0f));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("ReportName")), QVariant("TrendlinesReport"));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("frmReport.bag"))));

    frmReport &again = Open();
    EXPECT_EQ(again.geometry(), QRect(30, 40, 500, 300));
    EXPECT_EQ(again.ReportName, "TrendlinesReport");
}

TEST_F(ListReportWindow, ASavedLeftBeyondTheScreenPutsTheWindowAtTheLeftEdge)
{
    const float screen =
        vb::PixelsToTwips(float(QGuiApplication::primaryScreen()->geometry().width()));
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Left"), screen - 999);
    bag.WriteProperty(QStringLiteral("Top"), 600.0f);
    bag.WriteProperty(QStringLiteral("Width"), QStringLiteral("wide"));
    ASSERT_TRUE(bag.WriteToProgramFolder(QStringLiteral("frmReport")));

    frmReport &form = Open();
    EXPECT_EQ(form.geometry().topLeft(), QPoint(0, 40));
    EXPECT_EQ(form.width(), 787); // a Width that is no number leaves the designed one
}

TEST_F(ListReportWindow, TheNextStartRebuildsTheTrendReport)
{
    Follow({QStringLiteral("AAA"), QStringLiteral("BBB")});
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("ReportName"), QStringLiteral("TrendlinesReport"));
    ASSERT_TRUE(bag.WriteToProgramFolder(QStringLiteral("frmReport")));

    Form = ReopenReportWindow(nullptr);

    EXPECT_EQ(Form->windowTitle(), "Trends and Signals");
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Shown(), (QStringList{"AAA", "BBB"}));
    EXPECT_EQ(Form->List->headerItem()->text(1), "Long ");
    EXPECT_EQ(Form->List->columnWidth(11), 133); // 2000 twips
    EXPECT_EQ(Window.ExplorerShown, 1);
    EXPECT_EQ(Window.Bar.Calls.first(), "begin 2");
    EXPECT_EQ(Window.Bar.Calls.mid(Window.Bar.Calls.size() - 2),
              (QStringList{"message Done", "end"}));
}

TEST_F(ListReportWindow, AnotherReportNameIsShownWithoutARebuild)
{
    Follow({QStringLiteral("AAA")});
    Form = ReopenReportWindow(nullptr);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Form->List->topLevelItemCount(), 0);
    EXPECT_TRUE(Window.Bar.Calls.isEmpty());
}

TEST_F(ListReportWindow, TheTrendReportFillsTheOneWindow)
{
    Follow({QStringLiteral("AAA")});
    TrendlinesReport();
    Form = qobject_cast<frmReport *>(FindForm(QStringLiteral("frmReport")));
    ASSERT_TRUE(Form);
    TrendlinesReport();
    EXPECT_EQ(Form, FindForm(QStringLiteral("frmReport")));
    EXPECT_EQ(Form->ReportName, "TrendlinesReport");
    EXPECT_EQ(Shown(), QStringList{"AAA"});
}

TEST_F(ListReportWindow, ExportWritesTheListAsCommaSeparatedText)
{
    frmReport &form = OpenWithRows({{"XYZ", "12%"}});
    form.setWindowTitle(QStringLiteral("Trends and Signals"));
    const QString file = Path(QStringLiteral("out.csv"));
    Dialogs.Answer(file);

    form.mnuFileExport->trigger();

    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("\"Symbol\",\"Risk\"\r\nXYZ,\"12%\"\r\n"));
    EXPECT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].title, "Export");
}

TEST_F(ListReportWindow, ACancelledExportWritesNothing)
{
    OpenWithRows({{"XYZ", "12%"}}).Export();
    EXPECT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_TRUE(Dialogs.Messages().isEmpty());
}

TEST_F(ListReportWindow, AnExportThatCannotBeWrittenSaysWhy)
{
    const QString file = Path(QStringLiteral("missing/out.csv"));
    Dialogs.Answer(file);
    OpenWithRows({{"XYZ", "12%"}}).Export();
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_TRUE(
        Dialogs.Messages()[0].startsWith("The list could not be exported to " + file + ": "))
        << Dialogs.Messages()[0].toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ListReportWindow, ClickingAColumnSortsByItsTextAndAgainChangesNothing)
{
    frmReport &form = OpenWithRows({{"A", "9%"}, {"B", "10%"}, {"C", "2%"}});
    form.List->setCurrentItem(form.List->topLevelItem(0));
    emit form.List->header()->sectionClicked(1);
    EXPECT_EQ(Shown(), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(Selected(), QStringList{"A"});
    emit form.List->header()->sectionClicked(1);
    EXPECT_EQ(Shown(), (QStringList{"B", "C", "A"}));
}

TEST_F(ListReportWindow, ADoubleClickShowsAFollowedSymbolInTheVisibleChart)
{
    Follow({QStringLiteral("AAA")});
    frmReport &form = OpenWithRows({{"AAA", "1"}, {"ZZZ", "2"}});
    auto doubleClick = [&form](int row) {
        QTreeWidgetItem *item = form.List->topLevelItem(row);
        form.List->setCurrentItem(item);
        emit form.List->itemDoubleClicked(item, 0);
    };
    doubleClick(0);
    doubleClick(1); // not followed
    Window.Shown = false;
    doubleClick(0);
    EXPECT_EQ(Window.SymbolsShown, QStringList{"AAA"});
}

TEST_F(ListReportWindow, EnterOnTheSelectedRowShowsItsSymbolAsADoubleClickDoes)
{
    Follow({QStringLiteral("AAA"), QStringLiteral("BBB")});
    frmReport &form = OpenWithRows({{"AAA", "1"}, {"BBB", "2"}});
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.List->setFocus();
    form.List->setCurrentItem(form.List->topLevelItem(0));
    QTest::keyClick(form.List, Qt::Key_Down);
    QTest::keyClick(form.List, Qt::Key_Return);
    EXPECT_EQ(Window.SymbolsShown, QStringList{"BBB"});
    QTest::keyClick(form.List, Qt::Key_Up);
    QTest::keyClick(form.List, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Window.SymbolsShown, (QStringList{"BBB", "AAA"}));
}

TEST_F(ListReportWindow, ADoubleClickOnAListOfOtherThingsDoesNothing)
{
    Follow({QStringLiteral("AAA")});
    frmReport &form = OpenWithRows({{"AAA", "1"}}, QStringLiteral("Name"));
    form.List->setCurrentItem(form.List->topLevelItem(0));
    emit form.List->itemDoubleClicked(form.List->topLevelItem(0), 0);
    EXPECT_TRUE(Window.SymbolsShown.isEmpty());
}

TEST_F(ListReportWindow, TheCurrentSymbolSelectsTheFirstRowBeginningWithIt)
{
    frmReport &form = OpenWithRows({{"XYZ", "1"}, {"ABC", "2"}, {"AB", "3"}});
    form.SetCurrentSymbol(QStringLiteral("AB"));
    EXPECT_EQ(Selected(), QStringList{"ABC"});
    form.SetCurrentSymbol(QStringLiteral("Q"));
    EXPECT_TRUE(Selected().isEmpty());
}

TEST_F(ListReportWindow, OnAListOfOtherThingsTheCurrentSymbolOnlyClearsTheSelection)
{
    frmReport &form = OpenWithRows({{"AB", "1"}}, QStringLiteral("Name"));
    form.List->setCurrentItem(form.List->topLevelItem(0));
    form.SetCurrentSymbol(QStringLiteral("AB"));
    EXPECT_TRUE(Selected().isEmpty());
}

TEST_F(ListReportWindow, ExitHidesTheWindowAndKeepsItLoaded)
{
    frmReport &form = OpenWithRows({{"AB", "1"}});
    form.show();
    form.mnuFileExit->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("frmReport")));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("frmReport.bag"))));
}

TEST_F(ListReportWindow, AColumnTooNarrowForItsTextsWidensAndAWideOneKeepsItsWidth)
{
    frmReport &form = Open();
    form.Report().AddColumn({QStringLiteral("Symbol"), QStringLiteral("Symbol"), 150, false});
    form.Report().AddColumn({QStringLiteral("Note"), QStringLiteral("Note"), 3000, false});
    form.Report().AddRow({QStringLiteral("A rather long symbol text"), QStringLiteral("x")});
    form.RefreshList();
    EXPECT_GT(form.List->columnWidth(0), 10);
    EXPECT_EQ(form.List->columnWidth(1), 200);
}

TEST_F(ListReportWindow, TheKeyboardReachesTheFileMenu)
{
    frmReport &form = OpenWithRows({{"XYZ", "12%"}});
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.List->setFocus();
    QTest::keyClick(form.List, Qt::Key_F, Qt::AltModifier);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions(), (QList<QAction *>{form.mnuFileExport, form.mnuFileExit}));
    QTest::keyClick(menu, Qt::Key_X);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ListReportWindow, TheWindowDrawsItsRows)
{
    frmReport &form = OpenWithRows({{"XYZ", "12%"}});
    form.show();
    const QImage image = form.grab().toImage();
    EXPECT_EQ(image.size(), form.size());
    EXPECT_EQ(form.menuBar()->actions().first()->text(), "&File");
    EXPECT_EQ(form.List->headerItem()->textAlignment(1) & Qt::AlignRight, int(Qt::AlignRight));
}

} // namespace
} // namespace korvale::testing

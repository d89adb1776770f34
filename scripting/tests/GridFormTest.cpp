#include "scripting/GridForm.h"
#include "scripting/tests/ScriptingFixture.h"

#include <QFile>
#include <QHeaderView>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace korvale;
using namespace korvale::testing;

namespace {

// The list window published to a script, which fills it.
class ListWindow : public ScriptingApp
{
protected:
    ListWindow()
    {
        Host().SetNamedObject(QStringLiteral("GridForm"), [this] { return &form; });
        Host().SetupScriptControl();
    }
    void run(const QString &statements) { Engine().AddCode(statements); }
    int selectedRow() const
    {
        const auto selected = form.List->selectedItems();
        return selected.isEmpty() ? -1 : form.List->indexOfTopLevelItem(selected.first());
    }

    GridForm form;
};

const QString Fill = QStringLiteral("Caption = \"Scan\"\r\n"
                                    "List.ColumnHeaders.Add \"%1\", \"A\"\r\n"
                                    "List.ColumnHeaders.Add \"B\", \"B\", 900\r\n"
                                    "List.ColumnHeaders.Add \"C\", \"C\"\r\n"
                                    "Set row = List.ListItems.Add(\"MSFTX\")\r\n"
                                    "row.SetSubItem 1, \"v2\"\r\n"
                                    "row.SetSubItem 2, \"say \"\"hi\"\"\"\r\n"
                                    "Set row = List.ListItems.Add(\"MSFT\")\r\n"
                                    "row.SetSubItem 1, \"w2\"\r\n"
                                    "row.SetSubItem 2, \"w3\"\r\n");

} // namespace

TEST_F(ListWindow, ScriptsFillItAndItExportsQuotedColumns)
{
    run(Fill.arg(QStringLiteral("Symbol")));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Scan"));
    EXPECT_EQ(form.List->topLevelItemCount(), 2);
    EXPECT_EQ(form.ExportText(), QStringLiteral("\"A\",\"B\",\"C\"\r\n"
                                                "MSFTX,\"v2\",\"say \"\"hi\"\"\"\r\n"
                                                "MSFT,\"w2\",\"w3\"\r\n"));
    const QString file = Path(QStringLiteral("Scan.csv"));
    Dialogs.Answer(file);
    form.Export();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), form.ExportText());
}

TEST_F(ListWindow, FollowsTheSymbolOnlyWhenTheFirstColumnIsKeyedSymbol)
{
    QStringList shown;
    form.ShowSymbol = [&](const QString &symbol) { shown << symbol; };
    run(Fill.arg(QStringLiteral("Symbol")));
    EXPECT_EQ(form.CurrentSymbol(), QString());
    form.SetCurrentSymbol(QStringLiteral("MSFT"));
    EXPECT_EQ(selectedRow(), 0); // the first row that begins with it
    EXPECT_EQ(form.CurrentSymbol(), QStringLiteral("MSFT"));
    emit form.List->itemDoubleClicked(form.List->topLevelItem(1), 0);
    EXPECT_EQ(shown, QStringList{"MSFT"});

    run(QStringLiteral("List.ColumnHeaders.Clear\r\n") + Fill.arg(QStringLiteral("Ticker")));
    form.SetCurrentSymbol(QStringLiteral("MSFT"));
    EXPECT_EQ(selectedRow(), -1);
    emit form.List->itemDoubleClicked(form.List->topLevelItem(0), 0);
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(ListWindow, AClickedColumnSortsInTheChosenOrder)
{
    run(Fill.arg(QStringLiteral("Symbol")) + QStringLiteral("List.SortOrder = 1\r\n"));
    form.List->header()->sectionClicked(0);
    EXPECT_EQ(form.List->topLevelItem(0)->text(0), QStringLiteral("MSFTX"));
    form.List->header()->sectionClicked(1);
    EXPECT_EQ(form.List->topLevelItem(0)->text(0), QStringLiteral("MSFT"));
    // A row that is gone is no longer reachable through an item a script kept.
    run(QStringLiteral("Set kept = List.ListItems.Item(1)\r\nList.ListItems.Clear\r\n"
                       "On Error Resume Next\r\nx = kept.Text\r\nfailed = Err.Number\r\n"));
    EXPECT_EQ(Engine().Eval(QStringLiteral("failed")).toInt(), 91);
}

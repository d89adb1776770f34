#include "workbench/tests/MainWindowFixture.h"

#include "annotations/FollowItem.h"
#include "annotations/FollowList.h"
#include "core/CommandActions.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/PropertyGrid.h"
#include "core/SavedProperties.h"
#include "core/Settings.h"
#include "core/ctlHScroll.h"
#include "core/frmSettings.h"
#include "core/tests/ChooseDatabaseFile.h"
#include "indicators/DSFunctions.h"
#include "market/View.h"
#include "market/Views.h"
#include "testing/WriteLockHolder.h"
#include "workbench/DatabaseUtilities.h"
#include "workbench/MainClientArea.h"
#include "workbench/ObjectHost.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>
#include <gtest/gtest.h>

using namespace korvale;
using namespace korvale::testing;

namespace {

PropertyItems itemsOf(const QList<std::pair<QString, QVariant>> &values)
{
    PropertyItems items;
    for (const auto &[name, value] : values)
        AddPropertyItem(items, name, PropertyType::Text, value);
    return items;
}

} // namespace

using WindowSettingsSheet = MainWindowTest;

TEST_F(WindowSettingsSheet, GivesTheNineteenItemsInOrderWithTheirTypeCodes)
{
    ASSERT_TRUE(Start());
    const PropertyItems items = Main->Settings().GetProperties();
    QStringList names;
    QList<int> types;
    for (const auto &entry : items) {
        names << entry.value->Name;
        types << entry.value->DataType;
        EXPECT_EQ(entry.key, entry.value->Name);
        EXPECT_TRUE(entry.value->Caption.isEmpty());
    }
    EXPECT_EQ(names,
              QStringList({"DisplayPeriods", "PLXRBackcolor", "LineColor", "LineWeight", "ViewGrid",
                           "Outlines", "Portfolio", "PriceScale", "BarInterval", "RepPrice",
                           "SettingsPrompt", "StudyPeriods", "Symbol", "TrendlineOffset",
                           "UseIntraday", "View", "ViewNotes", "ViewTrades", "ToolbarMacro"}));
    EXPECT_EQ(types, QList<int>({1, 17, 17, 1, 7, 7, 0, 1, 5, 1, 7, 1, 0, 1, 7, 0, 7, 7, 0}));
    EXPECT_EQ(items.Item("Portfolio")->Value, QString());
    EXPECT_TRUE(items.Item("Portfolio")->Marked);
    EXPECT_TRUE(items.Item("PLXRBackcolor")->Marked2);
    EXPECT_EQ(items.Item("Portfolio")->Description, "Current prtfolio in use.");
    EXPECT_EQ(items.Item("ToolbarMacro")->Options.Count(), 0);
    const PropertyItem &rep = *items.Item("RepPrice");
    ASSERT_EQ(rep.Options.Count(), 6);
    EXPECT_EQ(rep.Options.Item("Middle")->Value, 5);
    EXPECT_EQ(items.Item("ViewGrid")->Options.Item("No")->Value, false);
}

TEST_F(WindowSettingsSheet, StoredItemsAreAppliedWithoutSwitching)
{
    ASSERT_TRUE(Start());
    Main->Settings().SetDirty(true);
    Main->Settings().SetProperties(itemsOf({{"DisplayPeriods", 0},
                                            {"Symbol", "XYZ"},
                                            {"StudyPeriods", "oops"},
                                            {"UseIntraday", true},
                                            {"LineWeight", 3}}));
    EXPECT_EQ(Main->chart().State.DisplayPeriods, 100) << "a stored 0 reads as 100";
    EXPECT_EQ(Main->Symbol(), "XYZ");
    EXPECT_EQ(Main->chart().State.StudyPeriods, 250) << "a failing item is passed over";
    EXPECT_TRUE(Main->UseIntraday());
    EXPECT_EQ(Main->LineWeight(), 3);
    EXPECT_FALSE(Main->Settings().Dirty());
    EXPECT_TRUE(Dialogs.Messages().isEmpty());

    Main->Settings().SetProperties(itemsOf({{"DisplayPeriods", 250}}));
    EXPECT_EQ(Main->Controls().HScroll->LargeChange(), 249);
    Main->Settings().SetProperties(itemsOf({{"DisplayPeriods", 1}}));
    EXPECT_EQ(Main->chart().State.DisplayPeriods, 1);
    EXPECT_EQ(Main->Controls().HScroll->LargeChange(), 249);
}

TEST_F(WindowSettingsSheet, AnEditAppliesItsEffectAndReportsAValueThatDoesNotConvert)
{
    Follow("AAA", 60);
    Follow("BBB", 80);
    ASSERT_TRUE(Start());
    Main->Settings().SetProperty("Symbol", "BBB");
    EXPECT_EQ(Main->Symbol(), "BBB");
    EXPECT_EQ(Current().PriceSeries()->Symbol(), "BBB");

    Main->Settings().SetDirty(false);
    Main->Settings().SetProperty("LineWeight", "thick");
    EXPECT_EQ(Dialogs.Messages(), QStringList({"Type mismatch"}));
    EXPECT_TRUE(Main->Settings().Dirty());

    Main->Settings().SetProperty("NoSuchName", 1);
    EXPECT_EQ(Dialogs.Messages().size(), 1);

    Main->Settings().SetProperty("ToolbarMacro", "Daily");
    EXPECT_EQ(Main->ToolbarMacro(), "Daily");
    EXPECT_EQ(Main->Commands().Action("Macro")->toolTip(), "Daily");
}

// An edit in the property grid of the window's settings has its follow-up: a new bar interval
// loads the symbol's bars anew (60 weekdays from Tuesday 2 January 2024 make 13 weeks, Sunday
// to Saturday).
TEST_F(WindowSettingsSheet, ABarIntervalChosenInThePropertyGridLoadsTheBarsOfThatInterval)
{
    // The bars of the data, past the padding and the excluded periods before it, as "first
    // period start - last period end: count".
    const auto loaded = [this] {
        const PriceSeries &series = *Current().PriceSeries();
        QList<const Price *> bars;
        for (int i = 1; i <= series.Count().toInt(); ++i)
            if (const Price *bar = series.Item(i);
                bar && !bar->Symbol.isEmpty() && !bar->Excluded())
                bars << bar;
        return bars.isEmpty() ? QString()
                              : QStringLiteral("%1 - %2: %3")
                                    .arg(bars.front()->PeriodDate.toString(Qt::ISODate),
                                         bars.back()->PeriodEndDate.toString(Qt::ISODate))
                                    .arg(bars.size());
    };
    Follow("AAA", 60);
    ASSERT_TRUE(Start());
    ASSERT_EQ(loaded(), "2024-01-02 - 2024-03-25: 60");
    Main->Objects().MakeWindowCurrent();
    const PropertySheetPtr subject = Main->Controls().ctlProperties->Subject();
    ASSERT_EQ(subject.get(), &Main->Settings());

    subject->SetProperty("BarInterval", 1);
    Main->Objects().ctlProperties_PropertyChanged("BarInterval", 0);

    EXPECT_EQ(loaded(), "2023-12-31 - 2024-03-30: 13");
}

TEST_F(WindowSettingsSheet, TheViewItemSwitchesToTheNamedView)
{
    Follow("AAA", 60);
    ASSERT_TRUE(Start());
    const auto other = Globals.Views->CreateNew("Other");
    ASSERT_TRUE(other->Save());
    Main->Settings().SetProperty("View", "Other");
    EXPECT_EQ(Current().View(), other);
    EXPECT_EQ(Main->Settings().GetProperties().Item("View")->Value, "Other");
    EXPECT_EQ(other->CurrentSymbol(), "AAA") << "the symbol was applied to the new view";
}

TEST_F(WindowSettingsSheet, TheSettingsAreStoredAtUnloadAndAppliedAtTheNextStart)
{
    Follow("AAA", 60);
    ASSERT_TRUE(Start());
    Main->Settings().SetProperty("LineWeight", 4);
    Main->Settings().SetProperty("ViewGrid", false);
    Close();

    ASSERT_TRUE(Start());
    EXPECT_EQ(Main->LineWeight(), 4);
    EXPECT_FALSE(Main->chart().State.ViewGrid);
    const auto stored = LoadSavedProperties("ReruZuvud", "ReruZuvud");
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->Count(), 19);
    EXPECT_EQ(stored->Item("LineWeight")->Value.toInt(), 4);
    EXPECT_EQ(stored->Item("PLXRBackcolor")->DataType, PropertyType::Color);
    EXPECT_EQ(Main->Symbol(), "AAA");
}

TEST_F(WindowSettingsSheet, ViewSettingsSavesTheViewAndOpensTheSettingsDialog)
{
    ASSERT_TRUE(Start());
    Current().View()->SetDirty(true);
    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            shown = dialog->objectName();
            dialog->reject();
        }
    });
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdViewSettings"));
    EXPECT_EQ(shown, "frmSettings");
    EXPECT_FALSE(Current().View()->Dirty());
    EXPECT_FALSE(Main.isNull()) << "no restart asked for";
}

// View > Settings with the main connection pointed at another database, while the person has
// changes that only the program's closing stores. Everything read from the database in use is
// stored there, the other database is left exactly as it was, and the next start is told to
// open it; when the changes can't be stored, the program stays on its database.
class ViewSettingsWithAnotherDatabase : public korvale::testing::ShortBusyWait,
                                        public MainWindowTest
{
protected:
    // Two followed symbols; the window up; the other database a copy whose settings differ;
    // then the changes: a follow item's rating and description as the property grid sets them,
    // an indicator's argument and the symbol shown switched.
    void SetUp() override
    {
        Follow("AAA", 5);
        Follow("BBB", 5);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(SaveSettings());
        database = Db().CurrentCatalog();
        other = QFileInfo(database).absolutePath() + "/Other.sqlite";
        ASSERT_EQ(BackupDatabase(Db(), other), "");
        {
            DBConnection copy;
            copy.DBConnectionString = "Driver=SQLite;Database=" + other;
            ASSERT_TRUE(copy.TryOpen()) << copy.LastError().toStdString();
            const char *const settings[][2] = {{"DefaultTransactionCost", "7"},
                                               {"DefaultStudyPeriods", "500"},
                                               {"ScriptsRootDirectory", "/srv/scripts"}};
            for (const auto &[name, value] : settings)
                ASSERT_EQ(
                    copy.ExecuteUpdate("UPDATE \"Setting\" SET \"Value\" = ? WHERE \"Name\" = ?",
                                       {value, name}, name),
                    0);
        }
        otherBefore = everyRow(other);
        tested = "DRIVER=SQLite;DATABASE=" + other + ";UID=;";

        const auto item = Globals.FollowList->Item("AAA");
        item->SetProperty("Rating", 4);
        item->SetProperty("Description", "Breakout");
        Globals.DSFunctions->Item("RSI")->SetProperty("Periods", 21);
        Main->SetSymbol("BBB");
        ASSERT_EQ(Rows(changedRows), unchanged);
    }

    // View > Settings: Default Study Periods 30, the other database (or `file`) chosen with the
    // "Korvale" button, then Okay, after which `afterOkay` runs while the dialog's modal loop
    // still does.
    void viewSettings(
        const std::function<void()> &afterOkay = [] {}, QString file = {})
    {
        if (file.isEmpty())
            file = other;
        QTimer::singleShot(0, [afterOkay, file] {
            frmSettings *settings = frmSettings::Instance();
            settings->DefaultStudyPeriods->setText("30");
            QTimer::singleShot(0, [settings, file] {
                korvale::testing::ChooseDatabaseFile(*settings->ConnectionDialog(), file);
            });
            settings->cmdKorvaleConnection->click();
            settings->cmdOkay->click();
            afterOkay();
        });
        Dialogs.Prompts.clear();
        ASSERT_TRUE(Main->Commands().Trigger("mnuStdViewSettings"));
    }

    // The rows of a database file the program does not have open.
    static QList<QStringList> rowsOf(const QString &file, const QString &sql)
    {
        DBConnection db;
        db.DBConnectionString = "Driver=SQLite;Database=" + file;
        db.ReadOnly = true;
        EXPECT_TRUE(db.TryOpen()) << db.LastError().toStdString();
        return korvale::testing::QueryRows(db, sql);
    }

    // Every row of every table, after the table's name.
    static QList<QStringList> everyRow(const QString &file)
    {
        QList<QStringList> rows;
        for (const QStringList &table :
             rowsOf(file, "SELECT \"name\" FROM \"sqlite_master\" WHERE \"type\" = 'table' "
                          "ORDER BY \"name\""))
            for (QStringList row : rowsOf(file, "SELECT * FROM \"" + table[0] + "\"")) {
                row.prepend(table[0]);
                rows << row;
            }
        return rows;
    }

    // File > Exit, the workspace not saved, with the other database chosen: everything is stored
    // where it was read, with the settings naming the other database, which is left as it was
    // and remembered for the next start.
    void exitForTheOtherDatabase()
    {
        Dialogs.Prompts.clear();
        Dialogs.Answer(MsgBox::No);
        ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
        EXPECT_EQ(Dialogs.Messages(), QStringList{"Save workspace?"});
        ASSERT_TRUE(Closed());
        EXPECT_EQ(rowsOf(database, changedRows), stored(tested));
        EXPECT_EQ(everyRow(other), otherBefore);
        EXPECT_EQ(remembered(), tested);
    }

    static QString remembered()
    {
        return QSettings(ProgramConfigFile(), QSettings::IniFormat)
            .value("Database/ConnectionString")
            .toString();
    }

    // The rows that hold the changes, and what they hold before and after these are stored.
    const QString changedRows =
        "SELECT \"Symbol\", \"Rating\", \"Description\" FROM \"FollowItem\" UNION ALL "
        "SELECT \"ObjectKey\", \"PropertyName\", \"Value\" FROM \"SavedProperty\" WHERE "
        "\"PropertyName\" IN ('Periods', 'Symbol') AND \"ObjectKey\" IN ('RSI', 'ReruZuvud') "
        "UNION ALL SELECT 'Setting', \"Name\", \"Value\" FROM \"Setting\" WHERE \"Name\" IN "
        "('DefaultStudyPeriods', 'DBConnectionString') ORDER BY 1, 2";
    const QList<QStringList> unchanged = {{"AAA", "<null>", "<null>"},
                                          {"BBB", "<null>", "<null>"},
                                          {"Setting", "DBConnectionString", "<null>"},
                                          {"Setting", "DefaultStudyPeriods", "0"}};
    // Stored, with the setting of the main database's connection string.
    static QList<QStringList> stored(const QString &mainDatabase)
    {
        return {{"AAA", "4", "Breakout"},
                {"BBB", "<null>", "<null>"},
                {"ReruZuvud", "Symbol", "BBB"},
                {"RSI", "Periods", "21"},
                {"Setting", "DBConnectionString", mainDatabase},
                {"Setting", "DefaultStudyPeriods", "30"}};
    }
    const QString restart =
        "The application will have to be restarted for the new settings to take effect.";

    QString database;
    QString other;
    QList<QStringList> otherBefore;
    QString tested;
};

TEST_F(ViewSettingsWithAnotherDatabase, StoresEveryChangeWhereItWasReadAndLeavesTheOtherAsItWas)
{
    viewSettings();
    EXPECT_EQ(Dialogs.Messages(), QStringList({"Connection test was successful.", restart}));
    ASSERT_TRUE(Closed());
    // The settings confirmed at Okay name the database chosen.
    EXPECT_EQ(rowsOf(database, changedRows), stored(tested));
    EXPECT_EQ(everyRow(other), otherBefore);
    EXPECT_EQ(remembered(), tested);
}

// Cancel to the closing's workspace question keeps the program open on its database, and the
// database confirmed at Okay chosen: the closing that ends the program stores everything where
// it was read, and then names the other database for the next start.
TEST_F(ViewSettingsWithAnotherDatabase, ACancelledCloseKeepsTheOtherDatabaseChosen)
{
    // Another window on screen, so that the closing asks about the workspace.
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdAdministerUsers"));
    for (const int answer : {MsgBox::OK, MsgBox::OK, MsgBox::Cancel})
        Dialogs.Answer(answer);
    viewSettings();
    EXPECT_EQ(Dialogs.Messages(),
              QStringList({"Connection test was successful.", restart, "Save workspace?"}));
    ASSERT_FALSE(Closed());
    EXPECT_EQ(Db().CurrentCatalog(), database);
    EXPECT_EQ(remembered(), "");
    EXPECT_EQ(Globals.Settings.DBConnectionString, tested);

    exitForTheOtherDatabase();
}

// After that cancelled close, View > Settings again with a third database, whose closing can't
// store the changes: that switch is given up, and the other database, chosen before it, stays
// chosen, both in the settings and for the next start, which the closing that ends the program
// names it for.
TEST_F(ViewSettingsWithAnotherDatabase, ARefusedSecondSwitchKeepsTheFirstChosen)
{
    const QString third = QFileInfo(database).absolutePath() + "/Third.sqlite";
    ASSERT_EQ(BackupDatabase(Db(), third), "");
    const QList<QStringList> thirdBefore = everyRow(third);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdAdministerUsers"));
    for (const int answer : {MsgBox::OK, MsgBox::OK, MsgBox::Cancel})
        Dialogs.Answer(answer);
    viewSettings();
    ASSERT_EQ(Globals.Settings.DBConnectionString, tested);

    std::optional<korvale::testing::WriteLockHolder> writer;
    for (const int answer : {MsgBox::OK, MsgBox::OK, MsgBox::No})
        Dialogs.Answer(answer);
    viewSettings([&] { writer.emplace(database); }, third);
    ASSERT_TRUE(writer && writer->Held()) << (writer ? writer->Output() : "");
    EXPECT_EQ(Dialogs.Messages(),
              QStringList({"Connection test was successful.", restart, "Save workspace?",
                           korvale::testing::BusyMessage(
                               "The changes to the arguments of the indicator RSI, the "
                               "follow item AAA and the settings of the main window were not "
                               "saved and the database was not switched")}));
    ASSERT_FALSE(Closed());
    EXPECT_EQ(Db().CurrentCatalog(), database);
    EXPECT_EQ(remembered(), "");
    EXPECT_EQ(Globals.Settings.DBConnectionString, tested);
    ASSERT_TRUE(writer->Release()) << writer->Output();

    exitForTheOtherDatabase();
    EXPECT_EQ(everyRow(third), thirdBefore);
}

TEST_F(ViewSettingsWithAnotherDatabase, ChangesNotStoredKeepTheProgramOnItsDatabase)
{
    // Another program takes the write lock once Okay has stored the settings.
    std::optional<korvale::testing::WriteLockHolder> writer;
    viewSettings([&] { writer.emplace(database); });
    ASSERT_TRUE(writer && writer->Held()) << (writer ? writer->Output() : "");
    EXPECT_EQ(Dialogs.Messages(),
              QStringList({"Connection test was successful.", restart,
                           korvale::testing::BusyMessage(
                               "The changes to the arguments of the indicator RSI, the "
                               "follow item AAA and the settings of the main window were not "
                               "saved and the database was not switched")}));
    ASSERT_FALSE(Closed());
    EXPECT_TRUE(Main->isVisible());
    EXPECT_EQ(Db().CurrentCatalog(), database);
    EXPECT_EQ(remembered(), "");
    EXPECT_EQ(Globals.Settings.DBConnectionString, "");
    EXPECT_EQ(Globals.Settings.DefaultStudyPeriods, 30);
    // Only the settings, which Okay stored; the next closing stores them naming this database.
    EXPECT_EQ(Rows(changedRows), QList<QStringList>({{"AAA", "<null>", "<null>"},
                                                     {"BBB", "<null>", "<null>"},
                                                     {"Setting", "DBConnectionString", tested},
                                                     {"Setting", "DefaultStudyPeriods", "30"}}));
    EXPECT_EQ(everyRow(other), otherBefore);
    ASSERT_TRUE(writer->Release()) << writer->Output();

    // Once the other program has finished, File > Exit stores the changes.
    Dialogs.Prompts.clear();
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
    EXPECT_EQ(Dialogs.Messages(), QStringList());
    ASSERT_TRUE(Closed());
    // The settings name the database in use again (none: the program's own).
    EXPECT_EQ(rowsOf(database, changedRows), stored("<null>"));
    EXPECT_EQ(everyRow(other), otherBefore);
    EXPECT_EQ(remembered(), "");
}

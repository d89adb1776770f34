/*
 * Drives the quote report window and the report configurator as real widgets, with a local HTTP
 * server in place of the quote service and scripted answers in place of dialogs. The fixture
 * stores one report with two columns, and each test opens a window on it, acts through menus,
 * keys, clicks or signals, and then reads the widgets, the prompts or the database rows. An answer
 * to a dialog has to be queued before the action that raises it, since the action does not return
 * until the dialog is answered. The last tests repeat the layout check at several font sizes.
 */
#include "platform/FormRegistry.h"
#include "platform/ProgramFolder.h"
#include "platform/PropertyBag.h"
#include "testing/CaseName.h"
#include "testing/LayoutCheck.h"
#include "webdata/QuoteReports.h"
#include "webdata/YahooReport.h"
#include "webdata/frmReportConfigurator.h"
#include "webdata/tests/WebDataFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace korvale::testing {
namespace {

// The report "Quotes" (Last, Vol) over the followed IBM and MSFT, at a fixture quote service.
class QuoteReportWindows : public WebDataTest
{
protected:
    QuoteReportWindows()
    {
        Globals.ObjectCollections = std::make_unique<KeyedCollection<QObject *>>();
        RegisterQuoteReports(Globals);
        // MSFT comes first here and in the reply, against the alphabet, so that a later sort by
        // symbol visibly changes the order.
        for (const QString &ticker : {QStringLiteral("MSFT"), QStringLiteral("IBM")}) {
            AddSymbol(ticker);
            Follow(ticker);
        }
        SetServiceAddress(QStringLiteral("QuoteService"), Server.BaseAddress());
        // The same two lines answer every request, whatever it asks for; their fields are the
        // symbol and then the values in the order of the report's columns.
        Server.Generate = [](const FixtureHttpServer::Request &) {
            return QByteArray("\"MSFT\",25.1,61234567\n\"IBM\",92.5,5123456\n");
        };
        Report *report = CurrentReports()->CreateNew(QStringLiteral("Quotes"));
        // The formats decide the text in the cells: 25.1 becomes 25.10 with "0.00", and 61234567
        // becomes 61,234,567 with "#,##0".
        for (const auto &[name, code, format] :
             {std::tuple{"Last", "l1", "0.00"}, std::tuple{"Vol", "v", "#,##0"}}) {
            auto item = std::make_shared<ReportItem>();
            item->Name = QString::fromUtf8(name);
            item->Code = QString::fromUtf8(code);
            item->Format = QString::fromUtf8(format);
            item->ColumnAlignment = 1;
            report->ReportItems.Add(item, item->Name);
        }
        EXPECT_TRUE(report->SaveDef());
    }
    ~QuoteReportWindows() override
    {
        // The windows go before the reports, because a report window that closes still writes its
        // column widths to its report.
        UnloadFormsExcept(nullptr);
        ReleaseQuoteReports(Globals);
    }

    // Reads the cells from top to bottom as they stand on screen, so the result follows the
    // current sort and not the order of the reply.
    static QList<QStringList> Shown(const QTreeWidget &list)
    {
        QList<QStringList> rows;
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            QStringList row;
            for (int c = 0; c < list.columnCount(); ++c)
                row << list.topLevelItem(i)->text(c);
            rows << row;
        }
        return rows;
    }
};

TEST_F(QuoteReportWindows, TheReportFillsSortsSelectsAndExports)
{
    auto *window = YahooReport::Instance();
    EXPECT_EQ(window->windowTitle(), "Yahoo Report");
    // Before a report is chosen the list has just the symbol column.
    EXPECT_EQ(window->List->columnCount(), 1);
    EXPECT_EQ(window->List->headerItem()->text(0), "Symbol");
    QString chosen;
    window->SymbolChosen = [&chosen](const QString &symbol) { chosen = symbol; };
    window->Model().ReportKey = QStringLiteral("Quotes");
    window->Update();
    // The start of a symbol is enough: "IB" selects the IBM row.
    window->Model().SetCurrentSymbol(QStringLiteral("IB"));
    EXPECT_EQ(window->windowTitle(), "Quotes");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Shown(*window->List),
              (QList<QStringList>{{"MSFT", "25.10", "61,234,567"}, {"IBM", "92.50", "5,123,456"}}));
    EXPECT_EQ(window->List->topLevelItem(1)->textAlignment(1),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(window->List->currentItem()->text(0), "IBM");
    // Stored widths are 15 units to the pixel, so a column left at 1440 is shown 96 pixels wide.
    EXPECT_EQ(window->List->columnWidth(2), 96);

    // A click on the symbol's header sorts by it, and the sort stays through a refresh.
    QTest::mouseClick(window->List->header()->viewport(), Qt::LeftButton, {},
                      QPoint(window->List->header()->sectionPosition(0) + 5, 5));
    window->Update();
    EXPECT_EQ(Shown(*window->List).first().first(), "IBM");

    // After the sort MSFT has moved from the first row to the second.
    QTreeWidgetItem *msft = window->List->topLevelItem(1);
    emit window->List->itemDoubleClicked(msft, 0);
    EXPECT_EQ(chosen, "MSFT");

    const QString path = Path("export.csv");
    Dialogs.Answer(path);
    // The export follows the rows on screen, so IBM now comes first. The symbols are written bare,
    // while captions and values are quoted.
    window->Export();
    EXPECT_EQ(Dialogs.Prompts.last().text, "Quotes.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "\"Symbol\",\"Last\",\"Vol\"\r\n"
                              "IBM,\"92.50\",\"5,123,456\"\r\n"
                              "MSFT,\"25.10\",\"61,234,567\"\r\n");
}

TEST_F(QuoteReportWindows, ExitHidesAndClosingKeepsThePlaceAndTheWidths)
{
    auto *window = YahooReport::Instance();
    window->Model().ReportKey = QStringLiteral("Quotes");
    window->Update();
    // Exit hides the window but leaves it loaded, so nothing has been written to its property bag
    // yet; that happens on closing.
    window->mnuFileExit->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(IsFormLoaded("YahooReport"));
    EXPECT_FALSE(QFile::exists(ProgramFile(QStringLiteral("YahooReport.bag"))));

    // A refresh builds the columns with the stored widths; a width dragged after it is kept
    // when the window closes.
    window->mnuSettingsFilter->trigger();
    window->List->setColumnWidth(1, 120);
    window->close();
    // Closing only schedules the window's deletion, and no event loop runs in the test, so the
    // pending deletions are carried out by hand. Without this the form would still count as
    // loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(IsFormLoaded("YahooReport"));
    const PropertyBag bag = PropertyBag::ReadFromProgramFolder(QStringLiteral("YahooReport"));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("ReportKey"), QString()).toString(), "Quotes");
    EXPECT_TRUE(bag.ReadProperty(QStringLiteral("Filtered"), false).toBool());
    // The dragged width of 120 pixels is stored as 120 * 15 = 1800; the column left alone keeps
    // 1440.
    EXPECT_EQ(Rows("SELECT \"ColumnWidth\" FROM \"ReportItem\" ORDER BY \"OrderIdx\""),
              (QList<QStringList>{{"1800"}, {"1440"}}));

    // A new window takes both the report and the filter setting from the bag written by the old
    // one.
    auto *again = YahooReport::Instance();
    EXPECT_EQ(again->Model().ReportKey, "Quotes");
    EXPECT_TRUE(again->mnuSettingsFilter->isChecked());
}

// Exit while the quotes are asked for ends the request at once: no more attempts, no
// time-out question, the rows as they were.
TEST_F(QuoteReportWindows, ExitWhileTheQuotesAreAskedForEndsTheRequest)
{
    auto *window = YahooReport::Instance();
    window->Model().ReportKey = QStringLiteral("Quotes");
    window->Update();
    ASSERT_TRUE(window->isVisible());
    // Forgets the request of the first update, so that the count below covers the second one
    // alone.
    Server.Requests.clear();
    Server.Answer.Hang = true;
    bool busy = false;
    // Runs while Update is still waiting for its reply, which is the only moment when Exit can
    // meet a request under way. It has to be set up before Update is called.
    Server.OnceRequested(window, [&] {
        busy = window->Model().Busy();
        window->mnuFileExit->trigger();
    });
    window->Update();
    EXPECT_TRUE(busy);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->Model().Inet().Cancelled());
    EXPECT_EQ(Server.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    // The two rows come from the first update; the cancelled one must not empty the list.
    EXPECT_EQ(window->List->topLevelItemCount(), 2);
}

TEST_F(QuoteReportWindows, TheConfiguratorAddsMovesAndAsksToSaveOnClosing)
{
    frmReportConfigurator configurator;
    configurator.SetReport(CurrentReports()->Find(QStringLiteral("Quotes")));
    EXPECT_EQ(configurator.lbxSelected->count(), 2);
    EXPECT_FALSE(configurator.frOptions->isEnabled());

    const auto change = configurator.lbxAvailable->findItems("Change", Qt::MatchExactly);
    ASSERT_EQ(change.size(), 1);
    configurator.lbxAvailable->setCurrentItem(change.first());
    // Add puts the new column last, at row 2, and makes it the current one. Move up then takes it
    // to row 1, between Last and Vol, with the selection following it.
    configurator.cmdAdd->click();
    configurator.cmdMoveUp->click();
    EXPECT_EQ(configurator.lbxSelected->currentItem()->text(), "Change");
    EXPECT_EQ(configurator.lbxSelected->currentRow(), 1);
    EXPECT_TRUE(configurator.frOptions->isEnabled());
    configurator.cboAlignment->setCurrentIndex(2);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand.
    emit configurator.cboAlignment->activated(2);
    configurator.tbxFormat->setText(QStringLiteral("0.00"));

    Dialogs.Answer(int(MsgBox::Yes));
    configurator.mnuFileExit->trigger();
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Do you want to save your changes?"});
    // The alignment and the format went to the chosen column alone; Last and Vol keep what the
    // fixture gave them.
    EXPECT_EQ(Rows("SELECT \"Name\", \"Format\", \"ColumnAlignment\" FROM \"ReportItem\" ORDER BY "
                   "\"OrderIdx\""),
              (QList<QStringList>{
                  {"Last", "0.00", "1"}, {"Change", "0.00", "2"}, {"Vol", "#,##0", "1"}}));
}

TEST_F(QuoteReportWindows, EnterInTheConfiguratorPressesNoButtonButTheFocusedOne)
{
    frmReportConfigurator configurator;
    configurator.SetReport(CurrentReports()->Find(QStringLiteral("Quotes")));
    configurator.show();
    // The key tests depend on keyboard focus, which a widget gets only inside the active window.
    QApplication::setActiveWindow(&configurator);
    configurator.lbxSelected->setCurrentRow(1);
    configurator.tbxFormat->setFocus();
    configurator.tbxFormat->setText(QStringLiteral("0.0"));
    // Return in the format box must keep the text and leave the columns alone, although the dialog
    // has buttons to add, remove and move them.
    QTest::keyClick(configurator.tbxFormat, Qt::Key_Return);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    EXPECT_EQ(configurator.Logic().Columns(), (QStringList{"Last", "Vol"}));
    EXPECT_EQ(configurator.Logic().Chosen()->Format, QStringLiteral("0.0"));

    // In the catalogue Enter adds the field, as a double click does.
    configurator.lbxAvailable->setCurrentItem(
        configurator.lbxAvailable->findItems("Change", Qt::MatchExactly).first());
    configurator.lbxAvailable->setFocus();
    QTest::keyClick(configurator.lbxAvailable, Qt::Key_Return);
    EXPECT_EQ(configurator.Logic().Columns(), (QStringList{"Last", "Vol", "Change"}));

    configurator.cmdRemove->setFocus();
    // A button that holds the focus is pressed by Enter. It removes Change, the column that was
    // just added.
    QTest::keyClick(configurator.cmdRemove, Qt::Key_Return);
    EXPECT_EQ(configurator.Logic().Columns(), (QStringList{"Last", "Vol"}));
}

// The report and its configurator as a person meets them at the platform's font and at 12, 14
// and 16 points.
class QuoteReportLayout : public QuoteReportWindows, public ::testing::WithParamInterface<FontSize>
{
protected:
    // Built after the base fixture and before the test body, so every window that a test creates
    // is laid out at this font size.
    ApplicationFontSize font{GetParam().points};
};

TEST_P(QuoteReportLayout, TheFilledReport)
{
    auto *window = YahooReport::Instance();
    window->Model().ReportKey = QStringLiteral("Quotes");
    window->Update();
    // Each problem found is one string in the list, so a failure prints what is wrong with the
    // layout.
    EXPECT_EQ(ShownLayoutProblems(*window), QStringList());
}

TEST_P(QuoteReportLayout, TheConfiguratorWithAColumnChosen)
{
    frmReportConfigurator configurator;
    configurator.SetReport(CurrentReports()->Find(QStringLiteral("Quotes")));
    // The options are disabled while no column is chosen, so one is chosen to have them checked in
    // their enabled state.
    configurator.lbxSelected->setCurrentRow(0);
    EXPECT_EQ(ShownLayoutProblems(configurator), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Fonts, QuoteReportLayout, ::testing::ValuesIn(CheckedFontSizes),
                         CaseName());

} // namespace
} // namespace korvale::testing

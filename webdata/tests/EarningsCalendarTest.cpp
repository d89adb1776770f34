/*
 * Drives the EarningsCalendar window against pages served by the fixture server and checks its
 * rows, its signals and its layout. Three followed symbols are set up first, then a test puts
 * pages on the server, creates the window and calls Update. The windows are not deleted by the
 * tests that create them; the fixture's destructor finds the window through the form registry and
 * deletes it.
 */
#include "webdata/EarningsCalendar.h"
#include "platform/FormRegistry.h"
#include "testing/CaseName.h"
#include "testing/LayoutCheck.h"
#include "webdata/tests/WebDataFixture.h"

#include <QAction>
#include <QHeaderView>
#include <QTreeWidget>

namespace korvale::testing {
namespace {

// IBM, MSFT and ORCL followed; the earnings-date service at the fixture server.
class EarningsCalendarWindow : public WebDataTest
{
protected:
    EarningsCalendarWindow()
    {
        for (const char *ticker : {"IBM", "MSFT", "ORCL"}) {
            AddSymbol(ticker);
            Follow(ticker);
        }
        // Files are looked up by the request's whole path, so a page is put under a name such as
        // research/earncal/I/IBM.html, in a folder named by the symbol's first letter.
        Server.FileFor = [](const FixtureHttpServer::Request &r) { return r.Path; };
        SetServiceAddress(QStringLiteral("EarningsDateService"), Server.BaseAddress());
    }
    ~EarningsCalendarWindow() override
    {
        if (auto *form = qobject_cast<QWidget *>(FindForm("EarningsCalendar"))) {
            form->close();
            delete form;
        }
    }
    // Takes columns 0 and 2, the symbol and its earnings date, and leaves out the one between.
    static QList<QStringList> Listed(const EarningsCalendar &calendar)
    {
        QList<QStringList> rows;
        for (int i = 0; i < calendar.ListView->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = calendar.ListView->topLevelItem(i);
            rows << QStringList{row->text(0), row->text(2)};
        }
        return rows;
    }
};

TEST_F(EarningsCalendarWindow, UpdateListsTheSymbolsWithARecentDate)
{
    auto *calendar = new EarningsCalendar;
    EXPECT_EQ(calendar->windowTitle(), "EarningsCalendar");
    EXPECT_EQ(calendar->ListView->columnCount(), 3);
    EXPECT_EQ(calendar->ListView->headerItem()->text(2), "EarningsDate");
    EXPECT_EQ(calendar->ListView->topLevelItemCount(), 0);

    // The two pages write their dates in different forms, and both must be listed as
    // month/day/year in digits. MSFT is followed but has no page, so it gets no row.
    Server.Put("research/earncal/I/IBM.html", "Earnings Calendar for Apr 18, 2024</h1>");
    Server.Put("research/earncal/O/ORCL.html", "Earnings Calendar for 12/16/2023<");
    calendar->Update();
    EXPECT_EQ(calendar->windowTitle(), "Earnings Calendar");
    EXPECT_EQ(Listed(*calendar),
              (QList<QStringList>{{"IBM", "04/18/2024"}, {"ORCL", "12/16/2023"}}));
    // One wait cursor covers the whole update, not one for each symbol.
    EXPECT_EQ(Dialogs.WaitCursorShown, 1);

    QString charted;
    calendar->SymbolChosen = [&charted](const QString &symbol) { charted = symbol; };
    // The signals are emitted directly in place of mouse clicks. Row 1 is ORCL.
    emit calendar->ListView->itemDoubleClicked(calendar->ListView->topLevelItem(1), 0);
    EXPECT_EQ(charted, "ORCL");
    emit calendar->ListView->header()->sectionClicked(2);
    EXPECT_EQ(Listed(*calendar).first(), (QStringList{"IBM", "04/18/2024"}));
}

TEST_F(EarningsCalendarWindow, WithoutAServiceAddressUpdateSaysWhichKeyToSet)
{
    SetServiceAddress(QStringLiteral("EarningsDateService"), QString());
    auto *calendar = new EarningsCalendar;
    calendar->Update();
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_TRUE(Dialogs.Messages()[0].contains("EarningsDateService"));
    Dialogs.Prompts.clear();
    EXPECT_TRUE(Server.Requests.isEmpty());
}

// The window as a person meets it at the platform's font and at 12, 14 and 16 points.
class EarningsCalendarLayout : public EarningsCalendarWindow,
                               public ::testing::WithParamInterface<FontSize>
{
protected:
    // A member is built before the test body runs, so the window Shown creates is laid out at this
    // size.
    ApplicationFontSize font{GetParam().points};
};

TEST_P(EarningsCalendarLayout, Shown)
{
    auto *calendar = new EarningsCalendar;
    EXPECT_EQ(ShownLayoutProblems(*calendar), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Fonts, EarningsCalendarLayout, ::testing::ValuesIn(CheckedFontSizes),
                         CaseName());

} // namespace
} // namespace korvale::testing

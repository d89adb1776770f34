/*
 * Tests the tick editor from its date and text helpers up to the window frmTickEdit, which shows
 * one bar of a price series and writes edits to the Price table. A typical test loads the
 * fixture's five IBM bars, clicks the form's buttons, types into its boxes and compares stored
 * rows, series and boxes, since a refused edit has to leave rows and series alone. Questions are
 * answered from a queue filled before the click that asks them. Later fixtures add a second
 * program that locks the database, and a symbol's last bar that has to follow the newest price
 * row.
 */
#include "market/TickEditor.h"
#include "core/tests/ControlsTestSupport.h"
#include "market/Symbols.h"
#include "market/frmTickEdit.h"
#include "market/tests/MarketFixture.h"
#include "testing/BesideAWriter.h"
#include "testing/CaseName.h"
#include "testing/LayoutCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace korvale;
using korvale::testing::D;

// Since 8 March 2024 is a Friday, that day, the Saturday and the Sunday all lead to Monday the
// 11th. A Monday itself moves on to Tuesday, so the result is later than the day given even when
// that day is a weekday.
TEST(TickEditor, TheNextWeekdaySkipsTheWeekend)
{
    const struct
    {
        const char *day;
        const char *next;
    } cases[] = {{"2024-03-07", "2024-03-08"},
                 {"2024-03-08", "2024-03-11"},
                 {"2024-03-09", "2024-03-11"},
                 {"2024-03-10", "2024-03-11"},
                 {"2024-03-11", "2024-03-12"}};
    for (const auto &c : cases)
        EXPECT_EQ(TickEditor::NextWeekday(D(c.day)), D(c.next)) << c.day;
}

TEST(TickEditor, TheColumnsShowTheBarAsHeldAndAsStored)
{
    Price bar;
    bar.PeriodDate = D("2024-03-04");
    bar.OpenPrice = 10;
    bar.HighPrice = 11;
    bar.LowPrice = 9;
    bar.ClosePrice = 617.25f;
    bar.ActualClose = 1234.5f;
    bar.AdjustedClose = 617.25f;
    bar.Volume = 1234567;
    // The factor is the actual close over the adjusted close, 1234.5 / 617.25 = 2. The actual
    // column multiplies open, high and low by it, so 10 shows as 20.00, but leaves volume and
    // adjusted close as they are.
    EXPECT_EQ(TickEditor::DisplayFactor(bar), 2.0);
    EXPECT_EQ(TickEditor::AdjustedTexts(bar),
              (TickTexts{"3/4/2024", "10.00", "11.00", "9.00", "617.25", "1234567", "617.25"}));
    EXPECT_EQ(TickEditor::ActualTexts(bar),
              (TickTexts{"3/4/2024", "20.00", "22.00", "18.00", "1,234.50", "1234567", "617.25"}));
    // Without an adjusted close there is nothing to divide by, so the factor falls back to 1 and
    // prices show as held.
    bar.AdjustedClose = 0;
    EXPECT_EQ(TickEditor::DisplayFactor(bar), 1.0);
    bar.AdjustedClose = bar.ActualClose;
    EXPECT_EQ(TickEditor::DisplayFactor(bar), 1.0);

    EXPECT_EQ(TickEditor::MessageText(bar), "");
    bar.SetMissing(true);
    EXPECT_EQ(TickEditor::MessageText(bar), "Extrapolated data.");
    // Both flags are set now, and the intraday text wins over the one for extrapolated data.
    bar.SetIntraday(true);
    EXPECT_EQ(TickEditor::MessageText(bar), "Intraday data");
}

// The chart window as the editor sees it: it records where it was sent.
class RecordingChart final : public TickChart
{
public:
    QList<int> Periods;
    int CrossHairMoves = 0;
    void SetCurrentPeriod(int period) override { Periods << period; }
    void PositionVCrossHair() override { ++CrossHairMoves; }
    // The series the chart shows, handed back on every reload, and how many there were.
    std::shared_ptr<PriceSeries> Shown;
    int Reloads = 0;
    std::shared_ptr<PriceSeries> ReloadPrices() override
    {
        ++Reloads;
        return Shown;
    }
};

// Gives each test five IBM bars in the database and helpers to open the form and type into it. The
// form and its series are not made until open() is called, so a test can first add rows or build
// the form in another way.
class TickEdit : public korvale::testing::MarketTest
{
protected:
    TickEdit()
    {
        // IBM: Monday 4 March to Friday 8 March 2024, open 10+i ... close 11+i.
        InsertWeekdays("IBM", D("2024-03-04"), 5);
    }
    // QPointer turns null when an owner window or the test itself has already deleted the form,
    // and deleting null does nothing, so the form can't be deleted twice.
    ~TickEdit() override { delete form; }

    // Zero loads all stored bars; a positive count loads that many of the newest ones, so open(3)
    // gives 6 to 8 March while 4 and 5 March remain in the table.
    void open(qint32 studyPeriods = 0)
    {
        series = Load("IBM", studyPeriods);
        form = new frmTickEdit;
        form->Chart = &chart;
        chart.Shown = series;
        form->SetEditingAllowed(true);
        form->SetPriceSeries(series);
        form->show();
    }

    // The TickBox values double as indexes into Actual, so the enum and the order of the boxes
    // must stay in step.
    QLineEdit *actual(TickBox box) { return form->Actual[std::size_t(box)]; }

    // The person types into a box and leaves it with Tab.
    void type(TickBox box, const QString &text)
    {
        // setText changes the text without moving the focus, so the form would not take the value
        // yet. The FocusOut sent below stands for leaving the box and works without an active
        // window.
        actual(box)->setText(text);
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(actual(box), &leave);
    }

    // Tests pick columns by index: 0 date, 1 open, 2 high, 3 low, 4 close, 5 volume, 6 adjusted
    // close, 7 attributes. A column added in the middle would shift them.
    QList<QStringList> ibmRows()
    {
        return Rows("SELECT \"Date\", \"OpenPrice\", \"HighPrice\", \"LowPrice\", \"ClosePrice\", "
                    "\"Volume\", \"AdjustedClose\", \"Attributes\" FROM \"Price\" "
                    "WHERE \"Symbol\" = 'IBM' ORDER BY \"Date\"");
    }

    // The days in memory, to be compared with those in the table: a moved bar has to change place
    // in both.
    QList<QDate> seriesDates() const
    {
        QList<QDate> dates;
        for (const Price &bar : *series->Prices)
            dates << bar.PeriodDate;
        return dates;
    }

    std::shared_ptr<PriceSeries> series;
    RecordingChart chart;
    QPointer<frmTickEdit> form;
};

TEST_F(TickEdit, ShowsTheFirstBarWithTheFieldsLocked)
{
    open();
    EXPECT_EQ(form->windowTitle(), "Tick Editor");
    EXPECT_EQ(form->CurrentPeriod(), 1);
    EXPECT_EQ(form->txtPeriod->text(), "1");
    EXPECT_EQ(form->Adjusted[0]->text(), "3/4/2024");
    EXPECT_EQ(form->Adjusted[4]->text(), "11.00");
    EXPECT_EQ(actual(TickBox::Volume)->text(), "1000");
    // While viewing, the date and adjusted close are left to the other column; their boxes in this
    // one appear when editing starts.
    EXPECT_FALSE(actual(TickBox::Date)->isVisible());
    EXPECT_FALSE(actual(TickBox::AdjustedClose)->isVisible());
    EXPECT_FALSE(form->lblAdjustedClose->isVisible());
    EXPECT_FALSE(actual(TickBox::Open)->isEnabled());
    EXPECT_TRUE(form->btnAdd->isEnabled());
    EXPECT_TRUE(form->btnEdit->isEnabled());
    EXPECT_TRUE(form->btnDelete->isEnabled());
    EXPECT_FALSE(form->btnSave->isEnabled());
    EXPECT_FALSE(form->btnCancel->isEnabled());
    EXPECT_TRUE(form->btnAdjust->isEnabled());
    EXPECT_FALSE(form->chkExcluded->isVisible());

    // Editing swaps the buttons: Save becomes available and Add is locked, so a new bar can't be
    // started in the middle of an edit.
    form->btnEdit->click();
    EXPECT_TRUE(actual(TickBox::Date)->isVisible());
    EXPECT_TRUE(actual(TickBox::Open)->isEnabled());
    EXPECT_TRUE(form->btnSave->isEnabled());
    EXPECT_FALSE(form->btnAdd->isEnabled());
}

TEST_F(TickEdit, WithoutEditingEverythingStaysLocked)
{
    open();
    form->SetEditingAllowed(false);
    // Moving to another bar sets the buttons anew, which must not bring back those that the
    // missing permission has locked.
    form->SetCurrentPeriod(2);
    for (QPushButton *b : {form->btnAdd, form->btnEdit, form->btnDelete, form->btnSave,
                           form->btnCancel, form->btnAdjust})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_FALSE(actual(TickBox::Date)->isVisible());
}

TEST_F(TickEdit, ANewWindowShowsTheLatestStoredDate)
{
    InsertWeekdays("MSFT", D("2024-03-11"), 2);
    frmTickEdit window;
    // No series was handed over, so the window looks in the table itself: 12 March of MSFT is
    // later than the last IBM day, 8 March.
    EXPECT_EQ(window.CurrentPrice().PeriodDate, D("2024-03-12"));
    EXPECT_EQ(window.Adjusted[0]->text(), "3/12/2024");
}

TEST_F(TickEdit, AddAfterAFridayProposesMondayAndSavingItAddsTheCalendarDay)
{
    open();
    // The proposal builds on the last bar, Friday 8 March, and not on the bar shown, Monday 4
    // March, which would have given the 5th.
    form->btnAdd->click();
    EXPECT_EQ(form->txtPeriod->text(), "New");
    EXPECT_EQ(actual(TickBox::Date)->text(), "3/11/2024");
    EXPECT_TRUE(actual(TickBox::Open)->isEnabled());
    type(TickBox::Open, "20");
    type(TickBox::High, "22.5");
    type(TickBox::Low, "19.75");
    type(TickBox::Close, "21.25");
    // Nobody typed here: leaving the close filled in the adjusted close.
    EXPECT_EQ(actual(TickBox::AdjustedClose)->text(), "21.25");
    type(TickBox::Volume, "1,500");
    form->btnSave->click();
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());

    // A day new to the calendar table gets a row there as well, with its day, month and year as
    // separate columns.
    EXPECT_EQ(Rows("SELECT * FROM \"Date\""),
              (QList<QStringList>{{"45362", "2024-03-11", "11", "3", "2024", "2"}}));
    EXPECT_EQ(ibmRows().last(),
              (QStringList{"2024-03-11", "20", "22.5", "19.75", "21.25", "1500", "21.25", "0"}));
    EXPECT_EQ(series->Prices->Count(), 6);
    EXPECT_EQ(form->CurrentPeriod(), 6);
    EXPECT_EQ(form->txtPeriod->text(), "6");
    const Price &bar = series->Prices->Item(6);
    EXPECT_EQ(bar.Symbol, "IBM");
    EXPECT_EQ(bar.PeriodDate, D("2024-03-11"));
    EXPECT_EQ(bar.ClosePrice, 21.25f);
    EXPECT_EQ(bar.ActualClose, 21.25f);
    EXPECT_EQ(bar.Volume, 1500.0);
    EXPECT_FALSE(bar.Dirty);
    // The bar itself is clean after the save, but the series stays marked as changed since the
    // window was shown.
    EXPECT_TRUE(form->SeriesDirty());
    EXPECT_FALSE(actual(TickBox::Open)->isEnabled());
}

TEST_F(TickEdit, ANewBarOnACalendarDayAlreadyStoredAddsNoCalendarRow)
{
    InsertWeekdays("MSFT", D("2024-03-04"), 5);
    open();
    form->btnAdd->click();
    // The close alone is enough to save a new bar.
    type(TickBox::Close, "20");
    form->btnSave->click();
    // The first save has stored the calendar day 11 March. The second symbol proposes the same day
    // and must find that row instead of adding another, while each symbol gets its own price row.
    form->SetPriceSeries(Load("MSFT", 0));
    form->btnAdd->click();
    EXPECT_EQ(actual(TickBox::Date)->text(), "3/11/2024");
    type(TickBox::Close, "30");
    form->btnSave->click();
    EXPECT_EQ(Rows("SELECT \"id\" FROM \"Date\""), QList<QStringList>{{"45362"}});
    EXPECT_EQ(Rows("SELECT count(*) FROM \"Price\" WHERE \"Date\" = '2024-03-11'"),
              QList<QStringList>{{"2"}});
}

TEST_F(TickEdit, ANewDateMovesTheRowAndTheBarInOneGo)
{
    open();
    form->SetCurrentPeriod(2);
    form->btnEdit->click();
    // Moves the bar of 5 March behind the last one. The series stays sorted by date, so the bar
    // goes from position 2 to 5, and the editor follows it there.
    type(TickBox::Date, "3/13/2024");
    form->btnSave->click();
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
    EXPECT_EQ(seriesDates(), (QList<QDate>{D("2024-03-04"), D("2024-03-06"), D("2024-03-07"),
                                           D("2024-03-08"), D("2024-03-13")}));
    EXPECT_EQ(form->CurrentPeriod(), 5);
    EXPECT_EQ(form->Adjusted[0]->text(), "3/13/2024");
    QStringList dates;
    for (const QStringList &row : ibmRows())
        dates << row[0];
    // Still five days, and 5 March is gone: the row was moved, not copied.
    EXPECT_EQ(dates,
              (QStringList{"2024-03-04", "2024-03-06", "2024-03-07", "2024-03-08", "2024-03-13"}));
    EXPECT_EQ(ibmRows().last(),
              (QStringList{"2024-03-13", "11", "13", "10", "12", "1001", "12", "0"}));
    // A changed date of an existing bar is no new calendar day.
    EXPECT_TRUE(Rows("SELECT * FROM \"Date\"").isEmpty());
}

TEST_F(TickEdit, ADateThatAnotherBarOrRowHasIsRefused)
{
    open(3); // the series holds 6 to 8 March; 4 and 5 March are stored too
    const auto before = ibmRows();
    form->SetCurrentPeriod(3);
    form->btnEdit->click();
    // 6 March is held by the series, but 4 March is found in the table alone. Checking just the
    // bars in memory would let the second date through.
    for (const char *date : {"3/6/2024", "3/4/2024"}) {
        Dialogs.Prompts.clear();
        type(TickBox::Date, date);
        form->btnSave->click();
        EXPECT_EQ(Dialogs.Messages(),
                  QStringList{QString("There is already a price quote of IBM for ") + date + "."});
        EXPECT_EQ(ibmRows(), before);
        EXPECT_EQ(series->Prices->Item(3).PeriodDate, D("2024-03-08"));
        // The refused edit stays open with its changes, which lets the next date be typed without
        // clicking Edit again.
        EXPECT_TRUE(form->CurrentPrice().Dirty);
    }
}

TEST_F(TickEdit, AZeroCloseIsRefusedBeforeAnythingIsWritten)
{
    open();
    const auto before = ibmRows();
    form->btnEdit->click();
    type(TickBox::Close, "0");
    // A valid adjusted close leaves the zero close as the single thing to object to.
    type(TickBox::AdjustedClose, "5");
    form->btnSave->click();
    EXPECT_EQ(Dialogs.Messages(), QStringList{"The close can not be 0."});
    EXPECT_EQ(ibmRows(), before);
    EXPECT_EQ(series->Prices->Item(1).ClosePrice, 11.0f);
    EXPECT_TRUE(form->btnSave->isEnabled());
}

TEST_F(TickEdit, AnImpossibleBarIsRefusedBeforeAnythingIsWritten)
{
    // Each case: the box typed into, its text, and the message.
    const struct
    {
        TickBox Box;
        const char *Text;
        const char *Message;
    } cases[] = {
        {TickBox::High, "8.5", "The high can not be below the low."},
        {TickBox::Low, "13", "The high can not be below the low."},
        {TickBox::Volume, "-5", "Volume can not be negative."},
        {TickBox::Open, "-1", "Open can not be negative."},
        {TickBox::AdjustedClose, "-11", "Adjusted Close can not be negative."},
    };
    // The first bar has high 12 and low 9, so a high of 8.5 or a low of 13 turns the two around.
    // The other cases each make one value negative.
    open();
    const auto before = ibmRows();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        form->btnEdit->click();
        Dialogs.Prompts.clear();
        type(c.Box, c.Text);
        form->btnSave->click();
        EXPECT_EQ(Dialogs.Messages(), QStringList{c.Message});
        EXPECT_EQ(ibmRows(), before);
        // The typed high of 8.5 must not have reached the series, which is shared with the chart.
        EXPECT_EQ(series->Prices->Item(1).HighPrice, 12.0f);
        EXPECT_TRUE(form->btnSave->isEnabled());
        // Cancel restores the bar, so the next case starts with one wrong value and not two.
        form->btnCancel->click();
    }
}

TEST_F(TickEdit, TextThatIsNoNumberIsReportedAndNotSaved)
{
    open();
    const auto before = ibmRows();
    form->btnEdit->click();
    // Leaving the box reports the text but does not mark the bar as changed, since no value was
    // taken from it.
    type(TickBox::High, "lots");
    EXPECT_EQ(Dialogs.Messages(), QStringList{"High must be a number."});
    EXPECT_FALSE(form->CurrentPrice().Dirty);
    // Save reads the boxes again, so the text still standing there brings the same message a
    // second time and stops the save.
    form->btnSave->click();
    EXPECT_EQ(Dialogs.Messages(),
              (QStringList{"High must be a number.", "High must be a number."}));
    type(TickBox::Date, "3/44/2024");
    EXPECT_EQ(Dialogs.Messages().last(), "Date must be a date.");
    EXPECT_EQ(ibmRows(), before);
}

TEST_F(TickEdit, EditsStayChangedUntilSaveOrCancel)
{
    open();
    form->btnEdit->click();
    type(TickBox::Open, "10.5");
    EXPECT_TRUE(form->CurrentPrice().Dirty);
    // The box shows the value already held, 12. An unchanged box must not clear the mark that the
    // open has set.
    type(TickBox::High, "12.00"); // unchanged
    EXPECT_TRUE(form->CurrentPrice().Dirty);

    // Stepping on asks; No drops the edit.
    Dialogs.Answer(MsgBox::No);
    form->btnMoveLast->click();
    // The question is asked inside the click, and the move goes ahead after either answer; No just
    // leaves the stored open at 10.
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].text, "Do you want to save the changes?");
    EXPECT_EQ(Dialogs.Prompts[0].style, MsgBox::YesNo);
    EXPECT_EQ(form->CurrentPeriod(), 5);
    EXPECT_EQ(ibmRows().first()[1], "10");

    // Yes saves it with the boxes as they stand.
    form->btnEdit->click();
    // The editor stands on the fifth bar now, so this volume belongs to the last row.
    type(TickBox::Volume, "2000");
    Dialogs.Answer(MsgBox::Yes);
    form->btnMoveFirst->click();
    EXPECT_EQ(form->CurrentPeriod(), 1);
    EXPECT_EQ(ibmRows().last()[5], "2000");

    // Cancel drops the edit and shows the bar from memory.
    form->btnEdit->click();
    type(TickBox::Open, "99");
    form->btnCancel->click();
    EXPECT_FALSE(form->CurrentPrice().Dirty);
    EXPECT_EQ(actual(TickBox::Open)->text(), "10.00");
    EXPECT_FALSE(actual(TickBox::Open)->isEnabled());
    // Still the two questions from stepping on: Cancel drops the edit without asking.
    EXPECT_EQ(Dialogs.Prompts.size(), 2);
}

// A price still typed, the focus left in its box, belongs to the bar being left, also when the
// chart moves the editor on; Cancel drops it.
TEST_F(TickEdit, WhatIsStillTypedIsAskedAboutWhenTheChartMovesOnAndDroppedByCancel)
{
    open();
    form->btnEdit->click();
    actual(TickBox::Close)->setFocus();
    // No FocusOut follows, so the form has not been told of this text. It has to look at the box
    // itself before it moves on.
    actual(TickBox::Close)->setText("99");
    Dialogs.Answer(MsgBox::Yes);
    form->SetCurrentPeriod(3);
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].text, "Do you want to save the changes?");
    EXPECT_EQ(form->CurrentPeriod(), 3);
    // The price went to the first bar, the one being left, and not to the third, which is shown
    // now.
    EXPECT_EQ(ibmRows().first()[4], "99");

    form->btnEdit->click();
    actual(TickBox::Open)->setFocus();
    actual(TickBox::Open)->setText("77");
    form->btnCancel->click();
    EXPECT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_FALSE(form->CurrentPrice().Dirty);
    // The third bar opens at 12, and the 77 typed over it reaches neither the box nor the row.
    EXPECT_EQ(actual(TickBox::Open)->text(), "12.00");
    EXPECT_EQ(ibmRows()[2][1], "12");
}

// The chart showing another symbol: the edited bar is saved to its own symbol's row before the
// editor takes the new series, whether the box was left or the text is still typed in it.
TEST_F(TickEdit, AnotherSymbolIsTakenOnlyOnceTheEditedBarIsSavedToItsOwnRow)
{
    InsertWeekdays("MSFT", D("2024-03-04"), 5);
    const QString msftQuery = QStringLiteral(
        "SELECT \"Date\", \"OpenPrice\", \"ClosePrice\" FROM \"Price\" WHERE \"Symbol\" = 'MSFT' "
        "ORDER BY \"Date\"");
    const QList<QStringList> msft = Rows(msftQuery);
    open();
    // Each pass uses its own price, 98 and then 99, so the second can't pass on what the first one
    // stored.
    for (const bool leftWithTab : {true, false}) {
        const QString price = leftWithTab ? QStringLiteral("98") : QStringLiteral("99");
        // The pass before ended on MSFT, so IBM has to be shown again before it can be edited.
        ASSERT_TRUE(form->SetPriceSeries(Load("IBM", 0)));
        form->btnEdit->click();
        if (leftWithTab) {
            type(TickBox::Close, price);
        } else {
            actual(TickBox::Close)->setFocus();
            actual(TickBox::Close)->setText(price);
        }
        Dialogs.Prompts.clear();
        Dialogs.Answer(MsgBox::Yes);
        EXPECT_TRUE(form->SetPriceSeries(Load("MSFT", 0)));
        EXPECT_EQ(Dialogs.Prompts.size(), 1) << leftWithTab;
        EXPECT_EQ(form->Series()->Symbol(), "MSFT");
        EXPECT_EQ(ibmRows().first()[4], price) << leftWithTab;
        // Had the new series been taken before the save, the price would have landed in MSFT's row
        // of the same day.
        EXPECT_EQ(Rows(msftQuery), msft) << leftWithTab;
    }
}

TEST_F(TickEdit, APriceHeldWithMoreDecimalsCountsAsChangedWhenItsBoxIsLeft)
{
    InsertPrices("AMD", {{"2024-03-04", 1.2345, 1.3, 1.2, 1.25, 100, 1.25}});
    open();
    form->SetPriceSeries(Load("AMD", 0));
    form->btnEdit->click();
    // The high of 1.3 shows as 1.30, which reads back as the same value, so leaving its box
    // changes nothing.
    type(TickBox::High, actual(TickBox::High)->text());
    EXPECT_FALSE(form->CurrentPrice().Dirty);
    // The open of 1.2345 shows with two decimals as 1.23, so the text reads back as another value
    // even though nobody touched it.
    type(TickBox::Open, actual(TickBox::Open)->text());
    EXPECT_TRUE(form->CurrentPrice().Dirty);
}

TEST_F(TickEdit, DeleteAsksFirstAndLeavesTheBarAsAMissingDay)
{
    open();
    Dialogs.Answer(MsgBox::No);
    form->SetCurrentPeriod(2);
    form->btnDelete->click();
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].text,
              "Do you want to delete the price quote of IBM for 3/5/2024?");
    EXPECT_EQ(Dialogs.Prompts[0].style, MsgBox::YesNo | MsgBox::Question);
    EXPECT_EQ(ibmRows().size(), 5);
    EXPECT_EQ(form->CurrentPeriod(), 2);

    // No answer is queued for this click, and the deletion goes through, so an unanswered question
    // here counts as agreement.
    form->btnDelete->click();
    EXPECT_EQ(ibmRows().size(), 4);
    const Price &bar = series->Prices->Item(2);
    // The row is gone, but the bar keeps its place with zeroed prices and both flags set. The bars
    // after it keep their positions, and the editor steps on to the third.
    EXPECT_EQ(bar.Attributes, PriceFlag::Excluded | PriceFlag::Missing);
    EXPECT_EQ(bar.ClosePrice, 0.0f);
    EXPECT_EQ(bar.AdjustedClose, 0.0f);
    EXPECT_EQ(bar.Volume, 0.0);
    EXPECT_EQ(form->CurrentPeriod(), 3);
    EXPECT_EQ(form->Adjusted[0]->text(), "3/6/2024");

    // The last bar stays on show with the values it had.
    form->SetCurrentPeriod(5);
    form->btnDelete->click();
    EXPECT_EQ(ibmRows().size(), 3);
    EXPECT_EQ(form->CurrentPeriod(), 5);
    EXPECT_EQ(form->Adjusted[4]->text(), "15.00");
    EXPECT_TRUE(series->Prices->Item(5).Missing());
}

TEST_F(TickEdit, AdjustMultipliesTheEarlierAdjustedClosesAfterAskingTwice)
{
    open();
    form->SetCurrentPeriod(2);
    // The first answer goes to the box that asks for the factor, the second to the confirmation;
    // the queue is used in that order.
    Dialogs.Answer("0.5");
    Dialogs.Answer(MsgBox::OK);
    form->btnAdjust->click();
    ASSERT_EQ(Dialogs.Prompts.size(), 2);
    EXPECT_EQ(Dialogs.Prompts[0].text,
              "Enter the factor to that you want to use to modify adjusted close prices prior to "
              "and including 3/5/2024 for symbol IBM.");
    EXPECT_EQ(Dialogs.Prompts[1].text,
              "Permanently change historical adjusted close price for IBM by a factor of 0.5 for "
              "3/5/2024 and all dates prior?");
    EXPECT_EQ(Dialogs.Prompts[1].style, MsgBox::OKCancel);
    QStringList adjusted;
    for (const QStringList &row : ibmRows())
        adjusted << row[6];
    // The change reaches back from the bar shown and includes it: 11 and 12 are halved to 5.5 and
    // 6, while 13, 14 and 15 stay.
    EXPECT_EQ(adjusted, (QStringList{"5.5", "6", "13", "14", "15"}));
    EXPECT_TRUE(form->SeriesDirty());
    EXPECT_EQ(form->CurrentPeriod(), 2);
    EXPECT_EQ(form->Adjusted[4]->text(), "6.00"); // read again: 12 halved
    // The wait cursor showed while the rows changed, and is gone.
    EXPECT_EQ(Dialogs.WaitCursorShown, 1);
    EXPECT_EQ(Dialogs.WaitCursorDepth, 0);
}

TEST_F(TickEdit, AdjustEndsWithoutAFactorOrWithoutConfirmation)
{
    open();
    const auto before = ibmRows();
    // One entry for each click: the input cancelled, left empty, not a number, zero, and a valid
    // factor that is then not confirmed. The first two end without a message.
    const QList<QList<QVariant>> answers = {{QVariant()},
                                            {QString("")},
                                            {QString("half"), MsgBox::OK},
                                            {QString("0"), MsgBox::OK},
                                            {QString("2"), MsgBox::Cancel}};
    // The answers form a single queue of eight. A click that used one more or one fewer than its
    // own entry holds would shift those of the clicks after it.
    for (const auto &list : answers)
        for (const QVariant &answer : list)
            Dialogs.Answer(answer);
    for (int i = 0; i < answers.size(); ++i)
        form->btnAdjust->click();
    EXPECT_EQ(Dialogs.WaitCursorShown, 0);
    EXPECT_EQ(Dialogs.Messages(),
              (QStringList{"The factor must be a number greater than 0.",
                           "The factor must be a number greater than 0.",
                           "Permanently change historical adjusted close price for IBM by a factor "
                           "of 2 for 3/4/2024 and all dates prior?"}));
    EXPECT_EQ(ibmRows(), before);
    EXPECT_FALSE(form->SeriesDirty());
}

TEST_F(TickEdit, OneClickOnNextStepsTwoBarsAndTheChartFollows)
{
    open();
    // This single click reports two moves to the chart, first 2 and then 3. Previous, clicked
    // next, moves by one.
    QTest::mouseClick(form->btnMoveNext, Qt::LeftButton);
    EXPECT_EQ(form->CurrentPeriod(), 3);
    form->btnMovePrevious->click();
    EXPECT_EQ(form->CurrentPeriod(), 2);
    form->btnMoveLast->click();
    form->btnMoveNext->click(); // nothing at the last bar
    form->btnMoveFirst->click();
    form->btnMovePrevious->click(); // nothing at the first bar
    EXPECT_EQ(form->CurrentPeriod(), 1);
    // 2 and 3 come from Next, 2 from Previous, 5 from Last and 1 from First. The clicks at either
    // end add nothing, so the chart is not told to move to where it already is.
    EXPECT_EQ(chart.Periods, (QList<int>{2, 3, 2, 5, 1}));
    EXPECT_EQ(chart.CrossHairMoves, 5);
}

TEST_F(TickEdit, ThePeriodBoxTakesANumberWithinTheBarsAndTheArrowKeys)
{
    open();
    const struct
    {
        const char *text;
        int period;
    } cases[] = {{"3", 3}, {"99", 5}, {"0", 1}, {"New", 1}, {" 4 ", 4}};
    for (const auto &c : cases) {
        form->txtPeriod->setText(c.text);
        // Setting the text from code doesn't send this signal, so the test sends it in place of
        // Enter or a lost focus.
        emit form->txtPeriod->editingFinished();
        EXPECT_EQ(form->CurrentPeriod(), c.period) << c.text;
    }
    // A typed period moves the editor alone; the arrow keys below take the chart along.
    EXPECT_TRUE(chart.Periods.isEmpty());
    // Up goes back one bar, from 4 to 3, and Down goes forward.
    QTest::keyClick(form->txtPeriod, Qt::Key_Up);
    EXPECT_EQ(form->CurrentPeriod(), 3);
    QTest::keyClick(form->txtPeriod, Qt::Key_Down);
    QTest::keyClick(form->txtPeriod, Qt::Key_Down);
    EXPECT_EQ(form->CurrentPeriod(), 5);
    EXPECT_EQ(chart.Periods, (QList<int>{3, 4, 5}));
}

// The window is a tool window of the main window, whose menus share its letters: Alt+E and
// Alt+S are the editor's Edit and Save while the editor is the active window.
TEST_F(TickEdit, ItsOwnAltLettersWinOverTheOwnersMenus)
{
    QMainWindow owner;
    QMenu *editMenu = owner.menuBar()->addMenu(QStringLiteral("&Edit"));
    editMenu->addAction(QStringLiteral("Undo"));
    QMenu *strategyMenu = owner.menuBar()->addMenu(QStringLiteral("&Strategy"));
    strategyMenu->addAction(QStringLiteral("View"));
    owner.show();
    series = Load("IBM", 0);
    form = new frmTickEdit(&owner);
    form->SetEditingAllowed(true);
    form->SetPriceSeries(series);
    form->show();
    form->activateWindow();
    // Shortcuts go to the active window, so the key presses below mean nothing until the window
    // system has made the editor active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    // An open popup would be the owner's Edit menu, which would have taken the key.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_TRUE(form->btnSave->isEnabled());
    actual(TickBox::Volume)->setFocus();
    // The focus stays in the box, so Alt+S must save text that has not been left with Tab.
    actual(TickBox::Volume)->setText(QStringLiteral("1500"));
    QTest::keyClick(actual(TickBox::Volume), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(ibmRows().first(),
              (QStringList{"2024-03-04", "10", "12", "9", "11", "1500", "11", "0"}));
    EXPECT_FALSE(form->btnSave->isEnabled());
    // Deleted while its owner still exists; the pointer turns null, and the fixture's destructor
    // finds nothing left to delete.
    delete form;
}

TEST_F(TickEdit, EditAndAddBeginInTheDateBox)
{
    open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // Moves the focus away first, so that finding it in the date box proves that the click put it
    // there.
    form->btnMoveFirst->setFocus();
    form->btnEdit->click();
    EXPECT_EQ(QApplication::focusWidget(), actual(TickBox::Date));
    form->btnCancel->click();
    form->btnMoveFirst->setFocus();
    form->btnAdd->click();
    EXPECT_EQ(QApplication::focusWidget(), actual(TickBox::Date));
    // Enter moves on to the open, as Tab does.
    QTest::keyClick(actual(TickBox::Date), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), actual(TickBox::Open));
}

TEST_F(TickEdit, APeriodBeyondTheLastBarShowsTheLastBar)
{
    open();
    // Beyond the end counts as the last bar, in the period box as well as in the values shown.
    form->SetCurrentPeriod(12);
    EXPECT_EQ(form->CurrentPeriod(), 5);
    EXPECT_EQ(form->txtPeriod->text(), "5");
    EXPECT_EQ(form->Adjusted[0]->text(), "3/8/2024");
}

TEST_F(TickEdit, AnIntradayBarIsNeitherEditedNorDeleted)
{
    // Has to be set before open(), which loads the series: the quote of 11 March then becomes a
    // sixth bar behind the stored ones.
    Fake.Intraday = true;
    InsertQuote("IBM", "2024-03-11", "10:30", 20, 21, 19, 20.5, 700, 0.5, "2.5%", 20);
    open();
    form->btnMoveLast->click();
    ASSERT_TRUE(form->CurrentPrice().Intraday());
    EXPECT_EQ(form->txtMessage->text(), "Intraday data");
    EXPECT_FALSE(form->btnEdit->isEnabled());
    EXPECT_FALSE(form->btnDelete->isEnabled());
    // Just the bar shown is locked; a new one can still be added.
    EXPECT_TRUE(form->btnAdd->isEnabled());
}

TEST_F(TickEdit, ShowingTheWindowClearsSeriesDirty)
{
    open();
    form->SetSeriesDirty(true);
    // The flag covers changes since the window was last shown, so hiding and showing it starts
    // afresh.
    form->hide();
    form->show();
    EXPECT_FALSE(form->SeriesDirty());
}

TEST_F(TickEdit, EscClosesTheWindow)
{
    open();
    QApplication::setActiveWindow(form);
    // The key goes to a button and not to the form itself, so this also shows that Esc works from
    // a control that has the focus.
    form->btnEdit->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(TickEdit, OpenedAsTheMainWindowOpensItAdjustIsOfferedWhenEditingIsAllowed)
{
    // The main window hands over the series and the period first, then the permission.
    series = Load("IBM", 0);
    form = new frmTickEdit;
    form->Chart = &chart;
    form->SetPriceSeries(series);
    form->SetCurrentPeriod(3);
    // The bar is already on show when the permission comes, so granting it has to update the
    // buttons without waiting for another move.
    form->SetEditingAllowed(true);
    form->show();
    EXPECT_TRUE(form->btnAdjust->isEnabled());
    EXPECT_TRUE(form->btnEdit->isEnabled());
    form->SetEditingAllowed(false);
    EXPECT_FALSE(form->btnAdjust->isEnabled());
    EXPECT_FALSE(form->btnEdit->isEnabled());
}

TEST_F(TickEdit, OpensCentredOnTheWindowThatOwnsIt)
{
    QWidget owner;
    owner.setGeometry(100, 100, 800, 600);
    owner.show();
    series = Load("IBM", 0);
    form = new frmTickEdit(&owner);
    form->Chart = &chart;
    form->SetPriceSeries(series);
    form->show();
    // QRect takes the centre as the halved sum of its first and last pixel: (100 + 899) / 2 = 499
    // across and (100 + 699) / 2 = 399 down.
    EXPECT_EQ(owner.frameGeometry().center(), QPoint(499, 399));
    EXPECT_EQ(form->frameGeometry().center(), QPoint(499, 399));

    // Hidden, moved away and shown again: centred again.
    form->hide();
    form->move(0, 0);
    // move places the outer frame, where setGeometry placed the inside. Without a border the
    // centre would be (400 + 1199) / 2 = 799; the frame makes it 801.
    owner.move(400, 200);
    form->show();
    // The owner's frame (its border included) now starts at 400, 200.
    EXPECT_EQ(owner.frameGeometry().center(), QPoint(801, 501));
    EXPECT_EQ(form->frameGeometry().center(), QPoint(801, 501));
}

TEST_F(TickEdit, RowsKeepTheirPlacesBetweenViewingAndEditing)
{
    open();
    // Pending events are handled first, as the layout may not have placed the boxes before that.
    QCoreApplication::processEvents();
    QList<int> viewing;
    for (QLineEdit *box : form->Adjusted)
        viewing << box->y();
    form->btnEdit->click();
    QCoreApplication::processEvents();
    QList<int> editing;
    for (QLineEdit *box : form->Adjusted)
        editing << box->y();
    EXPECT_EQ(editing, viewing);
    // Room to spare stays below the values.
    form->resize(form->width(), form->height() + 200);
    QCoreApplication::processEvents();
    // The distance between two rows is the same as before, although the window is 200 pixels
    // taller.
    EXPECT_EQ(form->Adjusted[1]->y() - form->Adjusted[0]->y(), viewing[1] - viewing[0]);
}

TEST_F(TickEdit, ValuesThatAreOnlyShownLookSoAndEveryControlShowsAtTheSmallestSize)
{
    open();
    const QPalette palette = form->Adjusted[1]->palette();
    // A box that can't be edited takes the window's background, so it doesn't look like a field to
    // type into.
    EXPECT_EQ(palette.color(QPalette::Base), palette.color(QPalette::Window));
    form->btnEdit->click();
    const QPalette editable = actual(TickBox::Open)->palette();
    EXPECT_NE(editable.color(QPalette::Base), editable.color(QPalette::Window));

    // Checked while editing and again after Cancel, because the two states show different controls
    // in the same smallest window.
    form->resize(form->minimumSize());
    QCoreApplication::processEvents();
    EXPECT_EQ(korvale::testing::LayoutProblems(*form), QStringList());
    form->btnCancel->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(korvale::testing::LayoutProblems(*form), QStringList());
}

TEST_F(TickEdit, RendersOffscreen)
{
    open();
    const QImage image = form->grab().toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), form->size());
    EXPECT_GE(form->width(), 280);
    EXPECT_GE(form->height(), 210);
}

// The editor as a person meets it at the platform's font and at 12, 14 and 16 points, viewing and
// editing: no text is cut and no control lies on another.
class TickEditLayout : public TickEdit,
                       public ::testing::WithParamInterface<korvale::testing::FontSize>
{
protected:
    // As a member it is in force before the test body opens the form, which is therefore laid out
    // at this size from the start.
    korvale::testing::ApplicationFontSize font{GetParam().points};
};

TEST_P(TickEditLayout, ViewingAndEditing)
{
    open();
    EXPECT_EQ(korvale::testing::ShownLayoutProblems(*form), QStringList());
    form->btnEdit->click();
    EXPECT_EQ(korvale::testing::ShownLayoutProblems(*form), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Fonts, TickEditLayout,
                         ::testing::ValuesIn(korvale::testing::CheckedFontSizes),
                         korvale::testing::CaseName());

// Another program holds the database's write lock longer than the program waits: Save,
// Delete and Adjust each say once what was not done, and the stored rows, the series and the
// window stay as they were; once the other program has finished, the same button works.
class TickEditBesideAWriter : public korvale::testing::ShortBusyWait, public TickEdit
{
protected:
    // Clicks the button (after `answers` to its questions, whose message boxes are
    // `questions`); `done` tells whether it went through.
    void RefusedThenDone(QPushButton *button, const std::function<bool()> &done,
                         const QString &notDone, const QList<QVariant> &answers = {},
                         const QStringList &questions = {})
    {
        // Taken before the first attempt, so the check after a refusal can compare with how things
        // stood.
        const auto dates = seriesDates();
        const float firstAdjusted = series->Prices->Item(1).AdjustedClose;
        korvale::testing::FailsBesideAWriterThenGoesThrough(
            Db(), Dialogs,
            [&] {
                // Filled inside the attempt because it runs more than once: the refused click uses
                // up its answers, and the later one needs them again.
                for (const QVariant &answer : answers)
                    Dialogs.Answer(answer);
                button->click();
                return done();
            },
            korvale::testing::BusyMessage(notDone), "SELECT * FROM \"Price\" ORDER BY \"Date\"",
            [&] {
                EXPECT_EQ(seriesDates(), dates);
                // The first bar is watched because Adjust would change it, the second because
                // Delete would mark it as missing.
                EXPECT_EQ(series->Prices->Item(1).AdjustedClose, firstAdjusted);
                EXPECT_FALSE(series->Prices->Item(2).Missing());
                EXPECT_FALSE(form->SeriesDirty());
                // Callers have to be on the second bar before they come here.
                EXPECT_EQ(form->CurrentPeriod(), 2);
            },
            questions);
    }
};

TEST_F(TickEditBesideAWriter, AMovedBarIsNotSavedUntilTheDatabaseIsFree)
{
    open();
    form->SetCurrentPeriod(2);
    form->btnEdit->click();
    type(TickBox::Date, "3/13/2024");
    RefusedThenDone(
        form->btnSave, [&] { return ibmRows().last()[0] == "2024-03-13"; },
        "The price quote of IBM for 3/13/2024 was not saved");
}

TEST_F(TickEditBesideAWriter, ABarIsNotDeletedUntilTheDatabaseIsFree)
{
    open();
    form->SetCurrentPeriod(2);
    RefusedThenDone(form->btnDelete, [&] { return ibmRows().size() == 4; },
                    "The price quote of IBM for 3/5/2024 was not deleted", {MsgBox::Yes},
                    {"Do you want to delete the price quote of IBM for 3/5/2024?"});
}

TEST_F(TickEditBesideAWriter, AdjustedClosesAreNotChangedUntilTheDatabaseIsFree)
{
    open();
    form->SetCurrentPeriod(2);
    RefusedThenDone(
        form->btnAdjust, [&] { return ibmRows().front()[6] == "5.5"; },
        "The adjusted closes of IBM up to 3/5/2024 were not changed", {"0.5", MsgBox::OK},
        {"Permanently change historical adjusted close price for IBM by a factor of 0.5 for "
         "3/5/2024 and all dates prior?"});
}

// IBM stored in table Symbol with its last bar (Friday 8 March, close 15), held in memory by
// the follow list and, as another record, by the list of all symbols.
class TickEditLastBar : public TickEdit
{
protected:
    TickEditLastBar()
    {
        followed->SetTicker(QStringLiteral("IBM"));
        // The steps build on each other: the last bar is taken from the price rows, saved to the
        // Symbol table, and then read from there into the second record. EXPECT is used because
        // ASSERT can't return from a constructor.
        EXPECT_TRUE(followed->UpdateLastPrice());
        EXPECT_TRUE(followed->Save());
        const auto follow = std::make_shared<korvale::testing::FakeFollowedSymbols>();
        follow->Records.insert(QStringLiteral("IBM"), followed);
        Globals.FollowedSymbols = follow;
        Globals.Symbols = std::make_shared<Symbols>();
        EXPECT_TRUE(Globals.Symbols->Read(true));
        listed = Globals.Symbols->GetSymbol(QStringLiteral("IBM"));
        // The tests mean nothing unless these are two objects: an edit that updates one of them
        // would leave the other with the old bar.
        EXPECT_TRUE(listed && listed != followed);
    }

    QList<QStringList> storedLastBar()
    {
        return Rows("SELECT \"LastPeriodDate\", \"LastClose\", \"LastAdjustedClose\" FROM "
                    "\"Symbol\" WHERE \"Symbol\" = 'IBM'");
    }

    // The last bar, stored and in both records: its date, close and adjusted close.
    void expectLastBar(const char *date, float close, float adjusted)
    {
        // The stored values are compared as text, so 16.5 has to read 16.5 and 15 has to read 15,
        // without trailing zeros.
        EXPECT_EQ(storedLastBar(),
                  (QList<QStringList>{{date, QString::number(close), QString::number(adjusted)}}));
        for (const auto &record : {followed, listed}) {
            EXPECT_EQ(record->LastPeriodDate(), D(date));
            EXPECT_EQ(record->LastClose, close);
            EXPECT_EQ(record->LastAdjustedClose, adjusted);
        }
    }

    std::shared_ptr<korvale::Symbol> followed = std::make_shared<korvale::Symbol>();
    std::shared_ptr<korvale::Symbol> listed;
};

// An edit in the tick editor, and the symbol's last bar after it.
struct LastBarEdit
{
    std::string name;
    enum
    {
        Change,
        Add,
        Delete
    } kind;
    int period;  // the bar changed or deleted
    TickBox box; // the box typed into, but for a delete
    const char *typed;
    const char *lastDate;
    float lastClose, lastAdjusted;

    // GoogleTest finds this by the type of its argument and prints the name; otherwise it would
    // print the bytes of the struct.
    friend void PrintTo(const LastBarEdit &edit, std::ostream *out) { *out << edit.name; }
};

class TickEditKeepsTheLastBar : public TickEditLastBar,
                                public ::testing::WithParamInterface<LastBarEdit>
{
};

TEST_P(TickEditKeepsTheLastBar, WithTheNewestRow)
{
    const LastBarEdit &c = GetParam();
    open();
    // For an added bar this just sets where the editor stands; the day proposed depends on the
    // last bar.
    form->SetCurrentPeriod(c.period);
    if (c.kind == LastBarEdit::Delete) {
        Dialogs.Answer(MsgBox::Yes);
        form->btnDelete->click();
    } else {
        (c.kind == LastBarEdit::Add ? form->btnAdd : form->btnEdit)->click();
        type(c.box, c.typed);
        form->btnSave->click();
    }
    // The expected question names 3/8/2024, so a case that deletes has to use the fifth bar.
    EXPECT_EQ(Dialogs.Messages(), c.kind == LastBarEdit::Delete
                                      ? QStringList{"Do you want to delete the price quote of "
                                                    "IBM for 3/8/2024?"}
                                      : QStringList{});
    expectLastBar(c.lastDate, c.lastClose, c.lastAdjusted);
}

// The last bar is the one with the newest date, whichever bar was edited. Moving the second bar,
// with close 12, to 12 March makes it the last; deleting the fifth falls back to 7 March and 14; a
// new close for the second bar leaves 8 March and 15. A typed close carries the adjusted close
// with it.
const LastBarEdit lastBarEdits[] = {
    {"ChangeTheLastClose", LastBarEdit::Change, 5, TickBox::Close, "16.5", "2024-03-08", 16.5f,
     16.5f},
    {"MoveTheLastBarOn", LastBarEdit::Change, 5, TickBox::Date, "3/11/2024", "2024-03-11", 15, 15},
    {"MoveAnEarlierBarPastTheLast", LastBarEdit::Change, 2, TickBox::Date, "3/12/2024",
     "2024-03-12", 12, 12},
    {"AddANewerBar", LastBarEdit::Add, 5, TickBox::Close, "21.25", "2024-03-11", 21.25f, 21.25f},
    {"DeleteTheLastBar", LastBarEdit::Delete, 5, TickBox::Date, "", "2024-03-07", 14, 14},
    {"ChangeAnEarlierClose", LastBarEdit::Change, 2, TickBox::Close, "30", "2024-03-08", 15, 15},
};

INSTANTIATE_TEST_SUITE_P(Edits, TickEditKeepsTheLastBar, ::testing::ValuesIn(lastBarEdits),
                         korvale::testing::CaseName());

// A symbol that can't store its last bar takes the edit back: the price row, the stored last
// bar and the records in memory all keep what they held.
TEST_F(TickEditLastBar, AnEditWhoseLastBarIsNotStoredIsTakenBack)
{
    // The records in memory still believe that they are stored, so the price row can be written
    // but saving the symbol's last bar must fail.
    ASSERT_EQ(Db().ExecuteSQL("DELETE FROM \"Symbol\""), 0);
    const auto before = ibmRows();
    open();
    form->btnMoveLast->click();
    form->btnEdit->click();
    type(TickBox::Close, "16.5");
    form->btnSave->click();
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"The row of symbol IBM no longer exists; the symbol was not saved."});
    // The price row is back at its old values, though it was the symbol that could not be saved.
    EXPECT_EQ(ibmRows(), before);
    for (const auto &record : {followed, listed}) {
        EXPECT_EQ(record->LastClose, 15.0f);
        EXPECT_EQ(record->LastPeriodDate(), D("2024-03-08"));
    }
    EXPECT_FALSE(followed->Dirty);
    EXPECT_EQ(series->Prices->Item(5).ActualClose, 15.0f);
    // The edit remains in the editor's own copy of the bar, while the one in the series still has
    // 15.
    EXPECT_TRUE(form->CurrentPrice().Dirty);
}

class TickEditLastBarBesideAWriter : public korvale::testing::ShortBusyWait, public TickEditLastBar
{
};

// Refused while another program writes, the edit leaves the last bar where it was, stored and
// in memory; once the other program has finished, both take the edited close.
TEST_F(TickEditLastBarBesideAWriter, TheLastBarFollowsTheEditOnceTheDatabaseIsFree)
{
    open();
    form->btnMoveLast->click();
    form->btnEdit->click();
    type(TickBox::Close, "16.5");
    korvale::testing::FailsBesideAWriterThenGoesThrough(
        Db(), Dialogs,
        [&] {
            form->btnSave->click();
            // A refused save leaves the bar changed, so this tells the two outcomes apart, and the
            // second click needs no retyping.
            return !form->CurrentPrice().Dirty;
        },
        korvale::testing::BusyMessage("The price quote of IBM for 3/8/2024 was not saved"),
        "SELECT \"LastPeriodDate\", \"LastClose\" FROM \"Symbol\"",
        [&] { expectLastBar("2024-03-08", 15, 15); });
    // Once the lock is gone, the same edit reaches the table and both records.
    expectLastBar("2024-03-08", 16.5f, 16.5f);
}

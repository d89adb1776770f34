/*
 * Carries edits of price bars between the typed texts, table Price and the bars held by the
 * series. The table and the boxes for editing use actual prices, while the held bars are scaled to
 * the adjusted close, so prices are multiplied by one ratio on the way out and by its inverse on
 * the way back. Bar is a working copy of the bar at Period, and the series changes only after a
 * commit. Save, Delete and Adjust finish their checks and questions first, then write in a single
 * transaction, and bring the memory in line last.
 */
#include "market/TickEditor.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "core/StoredDate.h"
#include "market/LastBarKeeper.h"
#include "market/MarketHost.h"
#include "market/PriceMaintenance.h"
#include "market/PriceSeries.h"
#include "platform/DialogService.h"
#include "platform/VB.h"

#include <QPointer>
#include <optional>

namespace korvale {

namespace {

// Indexed by the value of TickBox, so both must keep the same order.
const char *const BoxNames[] = {"Date", "Open", "High", "Low", "Close", "Volume", "Adjusted Close"};

// Rounds to two decimals and groups thousands: 1234.5 becomes "1,234.50". The text can therefore
// hold less than the bar does.
QString money(double value)
{
    return vb::Format(value, QStringLiteral("#,##0.00"));
}

// Sunday is 1 and Saturday 7, as the calendar table counts.
int calendarWeekday(const QDate &date)
{
    // Qt counts Monday as 1 and Sunday as 7. The remainder turns Sunday into 0 and the + 1 shifts
    // all days: Sunday gives 1, Monday 2, Saturday 7.
    return date.dayOfWeek() % 7 + 1;
}

// The actual texts as numbers, once every one converts.
struct ActualValues
{
    QDate Date;
    double Open = 0, High = 0, Low = 0, Close = 0, Volume = 0, AdjustedClose = 0;
};

// What is wrong with a box whose text does not convert, naming the box.
QString unconvertedMessage(TickBox box)
{
    if (box == TickBox::Date)
        return QStringLiteral("Date must be a date.");
    return QString::fromLatin1(BoxNames[int(box)]) + QStringLiteral(" must be a number.");
}

// Stops at the first text that fails and shows one message for it, so the caller gets either a
// full set of values or nothing and need not report again.
std::optional<ActualValues> convert(const TickTexts &texts)
{
    ActualValues values;
    if (const auto date = vb::ParseDate(texts[0]))
        values.Date = date->date();
    else {
        MsgBoxShow(unconvertedMessage(TickBox::Date), MsgBox::Exclamation);
        return std::nullopt;
    }
    // These pointers follow the order of TickBox from Open on, which lets one index serve text,
    // box and target. At i = 3 the text is texts[4], the box is Close and the number lands in
    // values.Close.
    double *numbers[] = {&values.Open,  &values.High,   &values.Low,
                         &values.Close, &values.Volume, &values.AdjustedClose};
    for (int i = 0; i < 6; ++i) {
        const auto number = vb::ParseNumber(texts[i + 1]);
        if (!number) {
            MsgBoxShow(unconvertedMessage(TickBox(i + 1)), MsgBox::Exclamation);
            return std::nullopt;
        }
        *numbers[i] = *number;
    }
    return values;
}

// What makes converted values an impossible bar, or nothing: a negative price or volume, or a
// high below the low.
QString impossibleBarMessage(const ActualValues &values)
{
    const double numbers[] = {values.Open,  values.High,   values.Low,
                              values.Close, values.Volume, values.AdjustedClose};
    // The numbers in the order of their boxes, which follow the date box.
    for (std::size_t i = 0; i < std::size(numbers); ++i)
        if (numbers[i] < 0)
            return QString::fromLatin1(BoxNames[i + 1]) + QStringLiteral(" can not be negative.");
    // Equal values pass, as for a day on which only one price was traded.
    if (values.High < values.Low)
        return QStringLiteral("The high can not be below the low.");
    return {};
}

} // namespace

TickEditor::TickEditor()
{
    // The maximum runs over the rows of all symbols, not just the one to be edited. Without a
    // connection the date stays null, and so does the date of the empty bar.
    if (const auto &db = G().MainConnection)
        LatestStoredDate =
            ReadStoredDate(db->Scalar(QStringLiteral("SELECT Max(\"Date\") FROM \"Price\"")));
    Bar.PeriodDate = LatestStoredDate;
}

// Gives 0 both without a series and for a series that has no bars yet, so a count above 0 also
// proves that both pointers can be followed.
int TickEditor::Count() const
{
    return Series && Series->Prices ? Series->Prices->Count() : 0;
}

bool TickEditor::ShowPeriod(int n)
{
    if (Count() == 0)
        return false;
    // The empty case had to leave earlier, because std::clamp needs an upper limit that is not
    // below the lower one. With 250 bars, 0 shows bar 1 and 300 shows bar 250.
    Period = std::clamp(n, 1, Count());
    // This is a copy, so edits do not reach the series before Save; changes not yet saved in the
    // former Bar are lost here.
    Bar = Series->Prices->Item(Period);
    IsNew = false;
    return true;
}

// Period keeps its old value, so until the save only IsNew tells that Bar has no place in the
// series.
void TickEditor::StartNewBar()
{
    Price bar;
    // Must be read before Bar is replaced: without a series, symbol() takes the ticker from the
    // old Bar.
    bar.Symbol = symbol();
    if (Count() > 0)
        bar.PeriodDate = bar.PeriodEndDate = NextWeekday(Series->Prices->Item(Count()).PeriodDate);
    Bar = bar;
    IsNew = true;
}

QString TickEditor::symbol() const
{
    return Series ? Series->Symbol() : Bar.Symbol;
}

// At most one of the two tests applies. From Friday the next day is Saturday, and two more days
// give Monday; from Saturday it is Sunday, and one more gives Monday. Holidays are not considered.
QDate TickEditor::NextWeekday(const QDate &d)
{
    QDate next = d.addDays(1);
    if (next.dayOfWeek() == Qt::Sunday)
        next = next.addDays(1);
    if (next.dayOfWeek() == Qt::Saturday)
        next = next.addDays(2);
    return next;
}

// The ratio of actual to adjusted close. With an actual close of 100 and an adjusted close of 50
// it is 2, so a held open of 49 shows as 98. An adjusted close of 0, as a deleted bar has, gives 1
// instead of a division by zero.
double TickEditor::DisplayFactor(const Price &bar)
{
    if (bar.AdjustedClose == 0 || bar.AdjustedClose == bar.ActualClose)
        return 1;
    return double(bar.ActualClose) / double(bar.AdjustedClose);
}

TickTexts TickEditor::AdjustedTexts(const Price &bar)
{
    return {bar.Key(),
            money(bar.OpenPrice),
            money(bar.HighPrice),
            money(bar.LowPrice),
            money(bar.ClosePrice),
            vb::CStr(bar.Volume),
            money(bar.AdjustedClose)};
}

// Only the four prices are scaled. Volume and adjusted close are held as they are stored, so they
// read the same in both sets of texts.
TickTexts TickEditor::ActualTexts(const Price &bar)
{
    const double f = DisplayFactor(bar);
    return {bar.Key(),
            money(bar.OpenPrice * f),
            money(bar.HighPrice * f),
            money(bar.LowPrice * f),
            money(bar.ClosePrice * f),
            vb::CStr(bar.Volume),
            money(bar.AdjustedClose)};
}

QString TickEditor::MessageText(const Price &bar)
{
    // Tested first, so a bar that is both intraday and missing is reported as intraday.
    if (bar.Intraday())
        return QStringLiteral("Intraday data");
    if (bar.Missing())
        return QStringLiteral("Extrapolated data.");
    return {};
}

// Only judges the text; the typed value is not put into Bar, since Save takes all texts anew. The
// flag is combined with its former state, so typing the old value back does not clear it, and a
// text that fails to convert leaves it alone.
bool TickEditor::CheckBox(TickBox box, const QString &text)
{
    if (box == TickBox::Date) {
        const auto date = vb::ParseDate(text);
        if (!date) {
            MsgBoxShow(unconvertedMessage(box), MsgBox::Exclamation);
            return false;
        }
        Bar.Dirty = Bar.Dirty || date->date() != Bar.PeriodDate;
        return true;
    }
    const auto number = vb::ParseNumber(text);
    if (!number) {
        MsgBoxShow(unconvertedMessage(box), MsgBox::Exclamation);
        return false;
    }
    // Compared at the precision the bar holds: a price typed as shown is no change, one held
    // with more decimals than the box shows is.
    const double f = DisplayFactor(Bar);
    bool differs = false;
    if (box == TickBox::Volume) {
        differs = *number != Bar.Volume;
    } else if (box == TickBox::AdjustedClose) {
        differs = float(*number) != Bar.AdjustedClose;
    } else {
        const float prices[] = {Bar.OpenPrice, Bar.HighPrice, Bar.LowPrice, Bar.ClosePrice};
        // Both sides are narrowed to float, because a typed 0.1 as a double is not equal to 0.1
        // held as a float. Subtracting Open makes the box an index from 0 for Open to 3 for Close.
        differs = float(*number) != float(prices[int(box) - int(TickBox::Open)] * f);
    }
    Bar.Dirty = Bar.Dirty || differs;
    return true;
}

// The query selects the constant 1, so a valid result means that a row was found, whatever it
// contains. The connection must exist; Save checks that before it calls this.
bool TickEditor::rowExists(const QDate &date) const
{
    return G()
        .MainConnection
        ->Scalar(QStringLiteral("SELECT 1 FROM \"Price\" WHERE \"Symbol\" = ? AND \"Date\" = ?"),
                 {symbol(), StoredDate(date)})
        .isValid();
}

// Works on a copy of the bar until the commit has succeeded. Whatever fails before that leaves
// Bar, Period and the series untouched, so the user can correct the texts and save again.
bool TickEditor::Save(const TickTexts &actual)
{
    if (!Series || !G().MainConnection)
        return false;
    const auto values = convert(actual);
    if (!values)
        return false;
    // The close is the divisor of the scaling ratio below, so 0 has to be refused before that.
    if (values->Close == 0) {
        MsgBoxShow(QStringLiteral("The close can not be 0."), MsgBox::Exclamation);
        return false;
    }
    if (const QString impossible = impossibleBarMessage(*values); !impossible.isEmpty()) {
        MsgBoxShow(impossible, MsgBox::Exclamation);
        return false;
    }
    const QDate former = Bar.PeriodDate;
    const bool moved = !IsNew && values->Date != former;
    // Needed twice: to refuse a date that is taken, and later to choose between UPDATE and INSERT.
    // A bar can be in the series without a row, for example after Delete; saving it under its own
    // date then inserts the row.
    const bool rowThere = rowExists(values->Date);
    // Table and series are both asked, because one can have a date that the other lacks: a deleted
    // day has lost its row but keeps its bar. Index gives 0 for a date that is not there. A bar
    // that keeps its date skips this test, as it would only find itself.
    if ((IsNew || moved) &&
        (rowThere || (Series && Series->Prices && Series->Prices->Index(values->Date) != 0))) {
        MsgBoxShow(QStringLiteral("There is already a price quote of ") + symbol() +
                       QStringLiteral(" for ") + vb::CStr(values->Date) + QLatin1Char('.'),
                   MsgBox::Exclamation);
        return false;
    }

    Price bar = Bar;
    // The inverse of DisplayFactor, taken from the typed values. With a close of 100 and an
    // adjusted close of 50 it is 0.5, so a typed open of 98 is held as 49.
    const float g = float(values->AdjustedClose) / float(values->Close);
    bar.Symbol = symbol();
    bar.PeriodDate = bar.PeriodEndDate = values->Date;
    bar.OpenPrice = float(values->Open * g);
    bar.HighPrice = float(values->High * g);
    bar.LowPrice = float(values->Low * g);
    bar.ClosePrice = float(values->Close * g);
    bar.Volume = values->Volume;
    bar.AdjustedClose = float(values->AdjustedClose);
    bar.ActualClose = float(values->Close);
    // Typed values replace extrapolated ones. This has to come before the row is put together,
    // which takes the attributes from this copy.
    bar.SetMissing(false);
    // Only a new bar later than the latest known price date of any symbol counts. A null latest
    // date sorts before every valid one, so the first price ever stored counts too.
    const bool newLatest = IsNew && bar.PeriodDate > LatestStoredDate;

    DBConnection &db = *G().MainConnection;
    const QString notSaved = QStringLiteral("The %1 was not saved").arg(Named(actual));
    // Leaving the function without Commit rolls back everything written from here on.
    DBConnection::Transaction transaction(db);
    bool ok = transaction.Active();
    // Gets both dates the save touches. They differ only when the bar is moved from one day to
    // another.
    LastBarKeeper lastBar(db, bar.Symbol, {IsNew ? bar.PeriodDate : former, bar.PeriodDate});
    // A move is a delete at the old date followed by an insert at the new one. The new date is
    // known to have no row here, since a taken date was refused above. A result of 0 from
    // ExecuteSQL counts as success.
    if (ok && moved)
        ok = db.ExecuteSQL(
                 QStringLiteral("DELETE FROM \"Price\" WHERE \"Symbol\" = ? AND \"Date\" = ?"),
                 {bar.Symbol, StoredDate(former)}) == 0;
    if (ok && newLatest) {
        const qint64 id = qint64(vb::DateToDayNumber(bar.PeriodDate));
        // The calendar is shared by all symbols, so the day may be there already; asking first
        // avoids inserting the same id twice.
        if (!db.Scalar(QStringLiteral("SELECT 1 FROM \"Date\" WHERE \"id\" = ?"), {id}).isValid())
            ok = db.ExecuteSQL(QStringLiteral("INSERT INTO \"Date\" (\"id\", \"Date\", \"Day\", "
                                              "\"Month\", \"Year\", \"Weekday\") "
                                              "VALUES (?, ?, ?, ?, ?, ?)"),
                               {id, StoredDate(bar.PeriodDate), bar.PeriodDate.day(),
                                bar.PeriodDate.month(), bar.PeriodDate.year(),
                                calendarWeekday(bar.PeriodDate)}) == 0;
    }
    // One list serves both statements. The seven values come first, in the order of the columns,
    // and symbol and date last, where UPDATE has its WHERE clause and INSERT its final two
    // columns. The prices are the actual ones as typed, not the scaled ones of the bar.
    const SqlParams row{values->Open,   values->High,   values->Low,
                        values->Close,  values->Volume, values->AdjustedClose,
                        bar.Attributes, bar.Symbol,     StoredDate(bar.PeriodDate)};
    if (ok)
        ok = db.ExecuteSQL(rowThere ? QStringLiteral("UPDATE \"Price\" SET \"OpenPrice\" = ?, "
                                                     "\"HighPrice\" = ?, \"LowPrice\" = ?, "
                                                     "\"ClosePrice\" = ?, \"Volume\" = ?, "
                                                     "\"AdjustedClose\" = ?, \"Attributes\" = ? "
                                                     "WHERE \"Symbol\" = ? AND \"Date\" = ?")
                                    : QStringLiteral("INSERT INTO \"Price\" (\"OpenPrice\", "
                                                     "\"HighPrice\", \"LowPrice\", \"ClosePrice\", "
                                                     "\"Volume\", \"AdjustedClose\", "
                                                     "\"Attributes\", \"Symbol\", \"Date\") "
                                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           row) == 0;
    // The symbol has said why its last bar was not stored; the edit rolls back.
    if (ok && !lastBar.Store())
        return false;
    if (ok)
        ok = transaction.Commit();
    if (!ok) {
        TellNotDone(db, notSaved,
                    QStringLiteral("The price quote could not be saved.  ") + db.LastError(),
                    MsgBox::Critical);
        return false;
    }
    // Waits for the commit, so nothing is shown that could still be rolled back.
    lastBar.Show();

    if (newLatest)
        LatestStoredDate = bar.PeriodDate;
    bar.Dirty = false;
    if (!Series->Prices)
        Series->Prices = std::make_shared<PriceBars>();
    PriceBars &bars = *Series->Prices;
    // The former date must go before the bar is added under its new one, or the series would hold
    // it twice. Without a move, Period still points at the bar and it is replaced in place.
    if (moved)
        bars.Remove(former);
    if (IsNew || moved)
        bars.Add(bar);
    else
        bars.Item(Period) = bar;
    // Looked up again because a move shifts places. With bars for Monday, Tuesday and Wednesday,
    // moving the second to Thursday makes it the third.
    Period = bars.Index(bar.PeriodDate);
    Bar = bar;
    IsNew = false;
    SeriesDirty = true;
    return true;
}

// May be called with texts that were never checked, so a date that does not parse falls back to
// that of the bar on show.
QString TickEditor::Named(const TickTexts &actual) const
{
    const auto typed = vb::ParseDate(actual[std::size_t(TickBox::Date)]);
    return QStringLiteral("price quote of %1 for %2")
        .arg(symbol(), vb::CStr(typed ? typed->date() : Bar.PeriodDate));
}

// Has to be called before the Save it protects, as it captures the state at the time of the call.
// Copying the editor alone would not do: the copy shares the series through its pointer, so the
// bars need a copy of their own.
void TickEditor::UndoOnRollback(DBConnection &db, QObject &owner)
{
    // The bars are kept whole: a save moves, adds or replaces one of them, or makes the first.
    std::optional<PriceBars> bars;
    if (Series && Series->Prices)
        bars = *Series->Prices;
    db.UndoOnRollback(
        [owner = QPointer<QObject>(&owner), self = this, former = *this, bars = std::move(bars)] {
            // The editor is held by a plain pointer, so the life of the owner stands in for its
            // own. This test must come before self is used.
            if (!owner)
                return;
            *self = former;
            if (!self->Series)
                return;
            // No saved bars means the series had none, so a list made by the save is dropped.
            // Otherwise the contents go back into the existing object, and those who share its
            // pointer see the former bars too.
            if (!bars)
                self->Series->Prices.reset();
            else if (self->Series->Prices)
                *self->Series->Prices = *bars;
        });
}

bool TickEditor::Delete()
{
    // A new bar has no row yet, so there is nothing to delete.
    if (IsNew || Count() == 0 || !G().MainConnection)
        return false;
    const QString date = Bar.Key();
    if (MsgBoxShow(QStringLiteral("Do you want to delete the price quote of ") + symbol() +
                       QStringLiteral(" for ") + date + QStringLiteral("?"),
                   MsgBox::YesNo | MsgBox::Question) != MsgBox::Yes)
        return false;
    DBConnection &db = *G().MainConnection;
    const QString notDeleted =
        QStringLiteral("The price quote of %1 for %2 was not deleted").arg(symbol(), date);
    DBConnection::Transaction transaction(db);
    LastBarKeeper lastBar(db, symbol(), {Bar.PeriodDate});
    const bool deleted =
        transaction.Active() &&
        db.ExecuteSQL(QStringLiteral("DELETE FROM \"Price\" WHERE \"Symbol\" = ? AND \"Date\" = ?"),
                      {symbol(), StoredDate(Bar.PeriodDate)}) == 0;
    // The symbol has said why its last bar was not stored; the delete rolls back.
    if (deleted && !lastBar.Store())
        return false;
    // A failed delete never reaches Commit; both failures share the same message.
    if (!deleted || !transaction.Commit()) {
        TellNotDone(db, notDeleted,
                    QStringLiteral("The price quote could not be deleted.  ") + db.LastError(),
                    MsgBox::Critical);
        return false;
    }
    lastBar.Show();
    // The bar stays in the series, as a day without data.
    Price &bar = Series->Prices->Item(Period);
    bar.SetExcluded(true);
    bar.SetMissing(true);
    bar.OpenPrice = bar.HighPrice = bar.LowPrice = bar.ClosePrice = 0;
    bar.ActualClose = bar.AdjustedClose = 0;
    bar.Volume = 0;
    Bar = bar;
    // Changing a bar through the reference tells nobody, so the signal is sent by hand once the
    // bar is complete.
    emit Series->BarsChanged();
    return true;
}

bool TickEditor::Adjust()
{
    if (!Series)
        return false;
    const QString date = Bar.Key();
    const QString ticker = symbol();
    const QString answer =
        Dialogs()
            .InputBox(QStringLiteral("Enter the factor to that you want to use to modify adjusted "
                                     "close prices prior to and including ") +
                      date + QStringLiteral(" for symbol ") + ticker + QLatin1Char('.'))
            .value_or(QString());
    // Cancelling the prompt and leaving it empty both end here, without a message.
    if (answer.isEmpty())
        return false;
    const auto factor = vb::ParseNumber(answer);
    // Tested as a float because that is how it is applied: 1e-60 is above 0 as a double but
    // becomes 0 as a float, and is refused.
    if (!factor || float(*factor) <= 0) {
        MsgBoxShow(QStringLiteral("The factor must be a number greater than 0."),
                   MsgBox::Exclamation);
        return false;
    }
    if (MsgBoxShow(QStringLiteral("Permanently change historical adjusted close price for ") +
                       ticker + QStringLiteral(" by a factor of ") + answer +
                       QStringLiteral(" for ") + date + QStringLiteral(" and all dates prior?"),
                   MsgBox::OKCancel) != MsgBox::OK)
        return false;
    // Every earlier row of the symbol, and the prices of its positions, change; then the
    // series is read again.
    const WaitCursor busy;
    DBConnection &db = *G().MainConnection;
    const QString notChanged =
        QStringLiteral("The adjusted closes of %1 up to %2 were not changed").arg(ticker, date);
    DBConnection::Transaction transaction(db);
    // The three steps run from left to right and stop at the first failure, so the commit is tried
    // only after the adjustment has succeeded. Any failure leads to the same message and a
    // rollback.
    if (!transaction.Active() || !ApplySplitAdjustment(ticker, float(*factor), Bar.PeriodDate) ||
        !transaction.Commit()) {
        TellNotDone(db, notChanged,
                    QStringLiteral("The adjusted closes could not be changed.  ") + db.LastError(),
                    MsgBox::Critical);
        return false;
    }
    // The adjustment changed rows in the table, so the bars in memory are out of date until this.
    // Bar remains the copy taken earlier until ShowPeriod fetches the bar again.
    Series->Read();
    SeriesDirty = true;
    return true;
}

} // namespace korvale

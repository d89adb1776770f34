#pragma once

#include "market/Price.h"

#include <QDate>
#include <QString>
#include <array>
#include <memory>

class QObject;

namespace korvale {

class DBConnection;
class PriceSeries;

// The value boxes of the tick editor, in the order of its columns.
enum class TickBox
{
    Date,
    Open,
    High,
    Low,
    Close,
    Volume,
    AdjustedClose
};
using TickTexts = std::array<QString, 7>;

// What the tick editor does with the bars of one price series, without its window: which bar
// is on show, the texts of its columns, the check of an edited box, and the commands that
// write table Price (Save, Delete, Adjust). Every prompt goes through the dialog service.
class TickEditor
{
public:
    // Reads the latest date stored in table Price; the bar on show is an empty bar of that
    // date.
    TickEditor();

    std::shared_ptr<PriceSeries> Series;
    // The bar on show: a copy of the bar at Period, or a new bar after StartNewBar.
    Price Bar;
    int Period = 0;
    bool IsNew = false;
    QDate LatestStoredDate;
    // Set when a save or an adjustment changed the series.
    bool SeriesDirty = false;

    int Count() const;
    // Makes bar n (1 at the least, the last bar at the most) the bar on show; false when the
    // series has no bars.
    bool ShowPeriod(int n);
    // Makes a new, empty bar dated on the weekday after the last bar the bar on show.
    void StartNewBar();

    // The day after d, skipping Saturday and Sunday.
    static QDate NextWeekday(const QDate &d);
    // What turns the bar's adjusted prices into the prices as stored.
    static double DisplayFactor(const Price &bar);
    // The bar as held (adjusted) and as stored (actual), box by box.
    static TickTexts AdjustedTexts(const Price &bar);
    static TickTexts ActualTexts(const Price &bar);
    // "Intraday data", "Extrapolated data." or nothing.
    static QString MessageText(const Price &bar);

    // Compares an edited box's text with the bar on show; a difference marks the bar
    // changed, and it stays so until Save or Cancel. False, with the reason shown, when the
    // text does not convert.
    bool CheckBox(TickBox box, const QString &text);
    // Writes the bar on show from the actual texts, in one transaction: its row in table
    // Price (moved when its date changed), for a new latest date the calendar row, and for the
    // symbol's newest row (or a newer one) the symbol's last bar (LastBarKeeper). A
    // date that another bar or row of the symbol has, a text that does not convert, a
    // close of 0, a negative value and a high below the low are refused before anything is
    // written. On success the series holds the bar at its date's place and Period shows it.
    bool Save(const TickTexts &actual);
    // "price quote of IBM for 1/5/2024": how messages name the bar that Save would store, by the
    // date typed (the bar's own when it is not a date).
    QString Named(const TickTexts &actual) const;
    // Inside a caller's transaction: the bar on show and the series come back as they are now
    // when the outermost transaction rolls back (unless `owner`, the editor's window, is gone),
    // so that a Save that was rolled back leaves the bar changed, to be saved again.
    void UndoOnRollback(DBConnection &db, QObject &owner);
    // Asks first; deletes the row of the bar on show (with the symbol's last bar, as Save) and
    // marks the bar missing.
    bool Delete();
    // Asks for a factor and applies it to the symbol's adjusted closes up to the bar's date;
    // the series is then read again.
    bool Adjust();

private:
    QString symbol() const;
    bool rowExists(const QDate &date) const;
};

} // namespace korvale

#pragma once

#include <QDateTime>
#include <QStringList>
#include <functional>

namespace korvale {

class FollowItem;
class PriceSeries;
class TrendLine;

// The breakout scan: reports, as news items, every saved support and resistance line of the
// followed symbols that the price has broken since the line's end. For each follow item with
// such lines it reads the symbol's bars once (from the earliest line start, over the chart's
// study periods, on the chart symbol's dates in a daily view), extends each line bar by bar
// and finds the first bar from the line's end on whose low falls below a support line or
// whose high rises above a resistance line. Each break becomes one row of table NewsImport,
// which the news window then takes into its list (Globals::NewsDesk).
//
// A break already held as a news item (the same symbol, title and breaking day, in News or
// still staged) is not staged again, so a second run adds nothing for the same breaks. The
// scan changes no stored line and no follow item. It reports through the main window's
// progress bar and stops between two follow items when the person presses Esc; what was
// found so far is still handed to the news window.
class BreakoutScan
{
public:
    struct Outcome
    {
        int Reported = 0;   // news items staged by this run
        QStringList Failed; // breaks that could not be stored, with the reason
        bool Cancelled = false;
    };

    // The clock of the news items' time stamps.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // Saves the chart's lines, scans every follow item in list order and hands the staged
    // items to the news window. Breaks that could not be stored are listed to the person in
    // one message at the end. The breaks are stored in one transaction, begun before the scan:
    // when the database can't be had, the person is told once and nothing is scanned or
    // stored.
    Outcome Run();

private:
    void scanItem(FollowItem &item, Outcome &outcome);
    void report(const FollowItem &item, const TrendLine &line, const QDate &day, Outcome &outcome);
};

// The news title of a break: "On 3/14/2005 XYZ broke above long term Resistance."
QString BreakoutTitle(const QString &symbol, const TrendLine &line, const QDate &day);

} // namespace korvale

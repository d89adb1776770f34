#include "annotations/BreakoutScan.h"

#include "annotations/BarLine.h"
#include "annotations/FollowList.h"
#include "annotations/FollowListHost.h"
#include "annotations/NewsDesk.h"
#include "annotations/ProgressReport.h"
#include "annotations/TrendLine.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "market/PriceSeries.h"
#include "platform/DialogService.h"
#include "platform/FormRegistry.h"
#include "platform/VB.h"

namespace korvale {

namespace {

const QString Source = QStringLiteral("Korvale");

// The name of the line's role in a title: its trade set-up, else its type, with the trend
// term in front when it has one.
QString lineRole(const TrendLine &line)
{
    if (line.TradeSetup() != TradeSetupCode::None)
        return line.TradeSetupName();
    if (line.TrendTerm == TrendTermCode::None)
        return line.LineTypeName();
    return line.TrendTermName() + QStringLiteral(" term ") + line.LineTypeName();
}

// True when News holds the item, or NewsImport has it staged already.
bool alreadyHeld(DBConnection &db, const QString &symbol, const QString &title, const QString &day)
{
    const QString match =
        QStringLiteral("WHERE \"Symbol\" = ? AND \"Title\" = ? AND \"PubDateString\" = ?");
    const QVariant held = db.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"News\" %1").arg(match),
                                    {symbol, title, day});
    const QVariant staged = db.Scalar(
        QStringLiteral("SELECT COUNT(*) FROM \"NewsImport\" %1").arg(match), {symbol, title, day});
    return held.toInt() > 0 || staged.toInt() > 0;
}

} // namespace

QString BreakoutTitle(const QString &symbol, const TrendLine &line, const QDate &day)
{
    const QString direction = line.LineType() == LineTypeCode::Support ? QStringLiteral("below ")
                                                                       : QStringLiteral("above ");
    return QStringLiteral("On ") + vb::CStr(day) + QLatin1Char(' ') + symbol +
           QStringLiteral(" broke ") + direction + lineRole(line) + QLatin1Char('.');
}

BreakoutScan::Outcome BreakoutScan::Run()
{
    Outcome outcome;
    FollowListHost &host = ListHost();
    host.SaveTrendlines();
    DBConnection &db = *G().MainConnection;
    const QString notStored = QStringLiteral("The breakouts were not stored as news items");
    // The breaks found go in together, when the scan ends: a database that another program
    // keeps is told once, before the scan begins.
    DBConnection::Transaction storing(db);
    if (!storing.Begun(notStored))
        return outcome;
    ProgressReport &progress = host.Progress();
    const FollowList *list = G().FollowList.get();
    progress.Begin(list ? list->Count() : 0);
    int visited = 0;
    if (list)
        for (const auto &entry : *list) {
            if (progress.Cancelled()) {
                outcome.Cancelled = true;
                break;
            }
            ++visited;
            // An item without a line to test costs the read of its lines only.
            if (EarliestBreakoutStart(*entry.value->ReadTrendlines()).isValid()) {
                scanItem(*entry.value, outcome);
                progress.SetMessage(entry.value->Symbol);
                progress.SetValue(visited);
            }
        }
    if (!storing.Commit()) {
        progress.SetMessage(QString());
        progress.End();
        TellNotDone(db, notStored, MsgBox::Critical);
        return {};
    }

    // The news window takes the staged items; it is refreshed only when it is open.
    if (NewsDesk *news = G().NewsDesk) {
        const bool loaded = IsFormLoaded(QStringLiteral("NewsFeed"));
        news->ImportNews();
        if (loaded)
            news->RefreshList();
    }
    progress.SetMessage(outcome.Cancelled ? QStringLiteral("Cancelled") : QStringLiteral("Done"));
    progress.End();
    if (!outcome.Failed.isEmpty())
        MsgBoxShow(QStringLiteral("These breakouts could not be stored as news items:\n") +
                       outcome.Failed.join(QLatin1Char('\n')),
                   MsgBox::Critical);
    return outcome;
}

void BreakoutScan::scanItem(FollowItem &item, Outcome &outcome)
{
    PriceSeries series;
    series.Setfirstdate(EarliestBreakoutStart(*item.Trendlines));
    series.SetSymbol(item.Symbol);
    series.StudyPeriods = ListHost().StudyPeriods();
    series.Read();
    if (!series.Prices)
        return;
    for (const auto &entry : *item.Trendlines) {
        const TrendLine &line = *entry.value;
        if (!IsBreakoutLine(line))
            continue;
        const BarLine onBars = BarLine::On(line, series);
        // The end's own bar is the first one tested.
        if (const int bar = FirstBreakingBar(line, onBars, *series.Prices, int(onBars.X2)))
            report(item, line, series.Prices->Item(bar).PeriodDate, outcome);
    }
}

void BreakoutScan::report(const FollowItem &item, const TrendLine &line, const QDate &day,
                          Outcome &outcome)
{
    DBConnection &db = *G().MainConnection;
    const QString title = BreakoutTitle(item.Symbol, line, day);
    // The breaking day stands for the item's publication text: with the symbol and the title
    // it names the break, so the news import and a second run recognise it.
    const QString dayText = vb::CStr(day);
    if (alreadyHeld(db, item.Symbol, title, dayText))
        return;
    const QDateTime now = Now();
    const QString description = QStringLiteral("Breakout submitted by Korvale at ") +
                                vb::CStr(now) + QStringLiteral(" for ") + line.Name() +
                                QLatin1Char('.');
    const long failed = db.ExecuteSQL(
        QStringLiteral("INSERT INTO \"NewsImport\" (\"Symbol\", \"PubDate\", \"PubDateString\", "
                       "\"Title\", \"Description\", \"Source\") VALUES (?, ?, ?, ?, ?, ?)"),
        {item.Symbol, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), dayText, title,
         description, Source});
    if (failed)
        outcome.Failed << title + QStringLiteral(" (") + line.Name() + QStringLiteral("): ") +
                              db.LastError();
    else
        ++outcome.Reported;
}

} // namespace korvale

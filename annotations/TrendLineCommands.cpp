/*
 * Carries out the commands on trend lines: extending, fitting, cloning, deriving, re-anchoring and
 * clearing. New lines all start in CloneTrendline; the caller then sets type and values, and
 * addAndDraw puts the line into the collection. ExtendTo does the geometry for both the chart's
 * commands and the follow list run. Work on stored rows goes through a transaction on the main
 * connection, and the collection in memory is brought into step with its outcome. Collections are
 * numbered from 1.
 */
#include "annotations/TrendLineCommands.h"

#include "annotations/FollowItem.h"
#include "annotations/FollowList.h"
#include "annotations/FollowListHost.h"
#include "annotations/ProgressReport.h"
#include "annotations/TrendLine.h"
#include "annotations/TrendLineItems.h"
#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "market/MarketHost.h"
#include "market/PriceSeries.h"
#include "platform/Canvas.h"
#include "platform/DialogService.h"
#include "platform/Error.h"

#include <QPointer>
#include <array>
#include <cmath>
#include <span>

namespace korvale::TrendLineCommands {

namespace {

constexpr std::array<float, 5> RetracementRatios = {0.0F, 0.382F, 0.5F, 0.618F, 1.0F};
constexpr std::array<float, 4> ExtensionRatios = {0.618F, 1.0F, 1.382F, 1.618F};

// With a source running from 100 to 200, fibonacciLevel turns the retracement ratios into 200,
// 161.8, 150, 138.2 and 100, and the extension ratios into 261.8, 300, 338.2 and 361.8.
std::span<const float> ratios(Fibonacci kind)
{
    if (kind == Fibonacci::Retracement)
        return RetracementRatios;
    return ExtensionRatios;
}

// The level of a ratio: back from the end towards the start, or on beyond the end.
float fibonacciLevel(Fibonacci kind, const TrendLine &source, float ratio)
{
    const float move = source.Y2() - source.Y1();
    return kind == Fibonacci::Retracement ? source.Y2() - move * ratio : source.Y2() + move * ratio;
}

void addAndDraw(TrendLines &lines, const std::shared_ptr<TrendLine> &line)
{
    // The key must be set before this. Adding at once also matters to a caller that makes several
    // lines, because CloneTrendline picks the next key and name by looking through `lines`.
    lines.Add(line, line->Key());
    line->Draw();
}

// A resistance (+1) or support (-1) line `distance` away from the source.
std::shared_ptr<TrendLine> derivedLine(TrendLines &lines, const TrendLine &source, int side,
                                       float distance, float sigmaOffset)
{
    std::shared_ptr<TrendLine> line = CloneTrendline(lines, source);
    if (!line)
        return nullptr;
    // Both ends move by the same amount, so the slope is kept: with side -1 and distance 3, ends
    // at 100 and 110 become 97 and 107.
    line->SetY1(line->Y1() + float(side) * distance);
    line->SetY2(line->Y2() + float(side) * distance);
    line->SetLineType(side > 0 ? LineTypeCode::Resistance : LineTypeCode::Support);
    line->SetDirty(true);
    if (line->AutoFit)
        line->Offset(float(side) * sigmaOffset);
    addAndDraw(lines, line);
    return line;
}

int periodOf(const PriceSeries &series, const QDate &date)
{
    return series.ClosestPeriod(date, false).toInt();
}

bool extendable(const TrendLine &line)
{
    return line.AutoExtend && line.Active;
}

// Lends the application's current price series to a symbol's own series while its lines are
// refitted, and gives it back however the refit ends.
class LentSeries
{
public:
    // The initializer takes the current series before the body replaces it, so m_kept holds the
    // one to give back.
    explicit LentSeries(std::shared_ptr<PriceSeries> series) : m_kept(Current().PriceSeries())
    {
        Current().SetPriceSeries(std::move(series));
    }
    ~LentSeries() { Current().SetPriceSeries(std::move(m_kept)); }
    // A copy would give the kept series back a second time, so copying is ruled out.
    LentSeries(const LentSeries &) = delete;
    LentSeries &operator=(const LentSeries &) = delete;

private:
    std::shared_ptr<PriceSeries> m_kept;
};

// Extends the extendable saved lines of one follow item to the end of its prices; returns
// how many were extended and saved, or nullopt when they could not be saved (said why).
std::optional<int> extendItem(FollowItem &item, float sigmaOffset)
{
    const std::shared_ptr<TrendLines> first = item.ReadTrendlines();
    if (!first || first->IsEmpty())
        return 0;
    // The search starts from the first line's date even if that line isn't extendable. The result
    // may be earlier than needed but is never later than the start of an extendable line, so the
    // series covers them all.
    QDate from = first->Item(1)->X1Date();
    for (const auto &entry : *first)
        if (extendable(*entry.value) && entry.value->X1Date() < from)
            from = entry.value->X1Date();

    auto series = std::make_shared<PriceSeries>();
    // The start date and symbol tell Read what to load, so they are set before it.
    series->Setfirstdate(from);
    series->SetSymbol(item.Symbol);
    series->Read();
    // A symbol without prices counts as nothing extended, not as a failure, so the run goes on to
    // the next one.
    if (!series->Prices)
        return 0;
    const int end = series->Prices->Count();
    // Declared before the transaction and so destroyed after it: on every way out, `extending`
    // ends first and the application's series comes back last.
    LentSeries lent(series);

    // The item's lines are extended together: when they can't all be saved, its lines stay as
    // they are stored and the run ends.
    DBConnection &db = *G().MainConnection;
    const QString notExtended =
        QStringLiteral("The trend lines of %1 were not extended").arg(item.Symbol);
    DBConnection::Transaction extending(db);
    if (!extending.Begun(notExtended))
        return std::nullopt;
    // `first` is captured by value, which keeps the collection read at the start alive until it
    // may be needed. The QPointer turns null if the item is destroyed before then, hence the test.
    db.UndoOnRollback([kept = QPointer<FollowItem>(&item), first] {
        if (kept)
            kept->Trendlines = first;
    });
    int extended = 0;
    for (const auto &entry : *item.ReadTrendlines()) {
        TrendLine &line = *entry.value;
        if (!extendable(line))
            continue;
        // Period numbers count within one series, so both ends are looked up again from their
        // dates on this one before they are compared with `end`.
        line.PriceSeries = series;
        line.SetX1(float(periodOf(*series, line.X1Date())));
        line.SetX2(float(periodOf(*series, line.X2Date())));
        // A sloped line that already ends on the last period passes both tests, so it is still
        // saved and counted.
        if (line.X2() > float(end) || !ExtendTo(line, float(end)))
            continue;
        if (line.AutoFit)
            line.FitByType(sigmaOffset);
        line.SetDirty(true);
        // Leaving here skips Committed, so lines saved earlier in this loop are not kept either.
        if (!line.Save())
            return std::nullopt;
        ++extended;
    }
    if (!extending.Committed(notExtended, MsgBox::Critical))
        return std::nullopt;
    return extended;
}

// The chart's symbol, whose lines the chart's commands work on.
QString chartSymbol()
{
    // Empty without a market host; ExtendFollowList then skips its reload.
    return G().MarketHost ? G().MarketHost->ChartSymbol() : QString();
}

// Deletes the rows of the lines (the Fibonacci lines alone, or all) in one transaction, then
// takes the lines out of the collection; when the rows can't all be deleted (said once, with
// `notDeleted` naming the chart's symbol) every line stays.
bool clearLines(TrendLines &lines, bool fibonacciOnly, const QString &notDeleted)
{
    // Both passes below use this one test, so the lines taken out are exactly those whose rows
    // were deleted.
    const auto cleared = [fibonacciOnly](const TrendLine &line) {
        return !fibonacciOnly || line.LineType() == LineTypeCode::Fibonacci;
    };
    DBConnection &db = *G().MainConnection;
    const QString notDone = notDeleted.arg(chartSymbol());
    DBConnection::Transaction clearing(db);
    if (!clearing.Begun(notDone))
        return false;
    for (const auto &entry : lines)
        if (cleared(*entry.value) && !entry.value->Delete())
            return false;
    if (!clearing.Committed(notDone, MsgBox::Critical))
        return false;
    for (int i = lines.Count(); i >= 1; --i)
        if (cleared(*lines.Item(i)))
            lines.Remove(i);
    return true;
}

} // namespace

bool ExtendTo(TrendLine &line, float edge)
{
    // Rounding down lets a fractional end through: with X2 at 100.4 and an edge of 100 the line is
    // pulled back to 100. The second test keeps the division below from dividing by zero.
    if (std::floor(line.X2()) > edge || line.X2() == line.X1())
        return false;
    // A line from (10, 50) to (20, 60) has slope 1, so an edge of 30 gives it the end (30, 70).
    const float slope = (line.Y2() - line.Y1()) / (line.X2() - line.X1());
    line.SetY2((edge - line.X1()) * slope + line.Y1());
    line.SetX2(edge);
    return true;
}

void Extend(TrendLine &line, qint32 rightEdge)
{
    // The edge is taken as given, without the limit to the series that ExtendAll applies.
    if (!ExtendTo(line, float(rightEdge)))
        return;
    line.Draw();
    line.SetDirty(true);
}

void ExtendAll(const TrendLines &lines, qint32 rightEdge, int seriesCount, float sigmaOffset)
{
    // With a right edge of 120 and 100 periods, lines stop at 100.
    const float edge = float(std::min(rightEdge, seriesCount));
    for (const auto &entry : lines) {
        TrendLine &line = *entry.value;
        // ExtendTo changes the line, so the flags are tested first.
        if (!extendable(line) || !ExtendTo(line, edge))
            continue;
        // The refit needs the new end in place, and drawing comes last so that the pane shows the
        // fitted line.
        if (line.AutoFit)
            line.FitByType(sigmaOffset);
        line.SetDirty(true);
        line.Draw();
    }
}

void Fit(TrendLine &line, float sigmaOffset)
{
    line.FitByType(sigmaOffset);
    line.Draw();
}

// The line type, dirty flag and price series are not copied; derivedLine and AddFibonacci set the
// first two themselves.
std::shared_ptr<TrendLine> CloneTrendline(const TrendLines &lines, const TrendLine &source)
{
    auto line = std::make_shared<TrendLine>();
    try {
        line->SetKey(NextKey(lines, QStringLiteral("Trendline")));
        line->SetName(NewUniqueName(lines, QStringLiteral("TrendLine")));
        line->ChartName = source.ChartName;
        line->ChartIndex = source.ChartIndex;
        // A source without a pane gives a copy without a line control.
        if (Canvas *pane = source.Chart)
            line->SetLineControl(AddLineControl(*pane));
        line->SetLineWeight(source.LineWeight());
        line->SetColor(source.Color());
        line->Active = source.Active;
        line->SetLineStyle(source.LineStyle());
        line->SetY1(source.Y1());
        line->SetY2(source.Y2());
        line->SetX1(source.X1());
        line->SetX2(source.X2());
        line->AutoFit = source.AutoFit;
        line->AutoExtend = source.AutoExtend;
    } catch (const Error &) {
        // An Error from any step above ends as nullptr, which callers must test before using the
        // line.
        return nullptr;
    }
    return line;
}

std::shared_ptr<TrendLine> ResistanceSupport(TrendLines &lines, const TrendLine &source,
                                             float sigmaOffset)
{
    const qint32 type = source.LineType();
    const bool resistance = type == LineTypeCode::Plain || type == LineTypeCode::Support;
    const bool support = type == LineTypeCode::Plain || type == LineTypeCode::Resistance;
    if (!resistance && !support)
        return nullptr;
    // The value is used as a variance, with a negative one meaning it couldn't be computed. A
    // variance of 4 and a sigmaOffset of 2 give a distance of 4; a variance of 0 gives 0 without a
    // message.
    const float variance = source.StandardError();
    float distance = 0;
    if (variance < 0)
        MsgBoxShow(QStringLiteral("The standard error of ") + source.Name() +
                       QStringLiteral(" can't be computed over its periods, so the new lines "
                                      "are not offset from it."),
                   MsgBox::Exclamation);
    else
        distance = std::sqrt(variance) * sigmaOffset;

    std::shared_ptr<TrendLine> made;
    if (resistance) {
        made = derivedLine(lines, source, +1, distance, sigmaOffset);
        if (!made)
            return nullptr;
    }
    // If this line can't be made, a resistance line made above stays in `lines` and is the one
    // returned.
    if (support) {
        if (std::shared_ptr<TrendLine> below =
                derivedLine(lines, source, -1, distance, sigmaOffset))
            made = below;
    }
    return made;
}

QString FibonacciName(Fibonacci kind, float ratio)
{
    const QString base = kind == Fibonacci::Retracement ? QStringLiteral("Fib Retrace ")
                                                        : QStringLiteral("Fib Extension ");
    // One decimal also rounds away the inexactness of the float: 1.618F becomes "161.8%".
    return base + QString::number(double(ratio) * 100, 'f', 1) + QLatin1Char('%');
}

void AddFibonacci(TrendLines &lines, const TrendLine &source, Fibonacci kind, float rightEdge)
{
    for (const float ratio : ratios(kind)) {
        std::shared_ptr<TrendLine> line = CloneTrendline(lines, source);
        // Levels added before a failed clone stay.
        if (!line)
            return;
        line->SetY1(fibonacciLevel(kind, source, ratio));
        line->SetName(NewUniqueName(lines, FibonacciName(kind, ratio)));
        // Y1 must already hold the level here, since copying it is what makes the line horizontal.
        line->SetY2(line->Y1());
        line->SetX2(rightEdge);
        line->SetLineWeight(1);
        line->SetLineStyle(LineStyleCode::Dash);
        line->SetLineType(LineTypeCode::Fibonacci);
        // A refit would move the line off its level. AutoExtend keeps the source's value, which is
        // harmless to the level because the slope is 0.
        line->AutoFit = false;
        line->SetDirty(true);
        addAndDraw(lines, line);
    }
}

bool ClearTrendlines(TrendLines &lines)
{
    return clearLines(lines, false, QStringLiteral("The trend lines of %1 were not deleted"));
}

bool ClearFibonacci(TrendLines &lines)
{
    return clearLines(lines, true, QStringLiteral("The Fibonacci lines of %1 were not deleted"));
}

void Reanchor(const TrendLines &lines, const PriceSeries &series)
{
    for (const auto &entry : lines) {
        TrendLine &line = *entry.value;
        line.SetX1(float(periodOf(series, line.X1Date())));
        line.SetX2(float(periodOf(series, line.X2Date())));
        line.Draw();
    }
}

int ExtendFollowList(FollowListHost &host, float sigmaOffset)
{
    if (!host.SaveTrendlines())
        return 0;
    ProgressReport &progress = host.Progress();
    const FollowList *list = G().FollowList.get();
    progress.Begin(list ? list->Count() : 0);
    int extended = 0;
    bool cancelled = false;
    bool failed = false;
    try {
        int visited = 0;
        if (list)
            for (const auto &entry : *list) {
                // Asked between symbols only, so a cancelled run leaves no symbol half done.
                if (progress.Cancelled()) {
                    cancelled = true;
                    break;
                }
                const std::optional<int> lines = extendItem(*entry.value, sigmaOffset);
                if (!lines) {
                    failed = true;
                    break;
                }
                // Added once the symbol's transaction is committed, so the total still holds when
                // a later symbol fails.
                extended += *lines;
                progress.SetMessage(QStringLiteral("Extending ") + entry.value->Symbol);
                progress.SetValue(++visited);
            }
    } catch (const Error &error) {
        MsgBoxShow(error.Description);
    }
    // The chart shows the saved lines again, of whatever symbol it shows now.
    if (const QString shown = chartSymbol(); !shown.isEmpty())
        host.SetSymbol(shown);
    // After a failed symbol the text is left empty rather than claiming "Done".
    progress.SetMessage(cancelled ? QStringLiteral("Cancelled")
                        : failed  ? QString()
                                  : QStringLiteral("Done"));
    progress.End();
    return extended;
}

} // namespace korvale::TrendLineCommands

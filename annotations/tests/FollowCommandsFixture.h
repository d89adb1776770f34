#pragma once

#include "annotations/FollowListHost.h"
#include "annotations/NewsDesk.h"
#include "annotations/ProgressReport.h"
#include "annotations/TrendLine.h"
#include "annotations/tests/FollowFixture.h"
#include "market/View.h"
#include "market/tests/MarketFixture.h"

namespace korvale::testing {

// The main window's progress bar as the commands drive it: every call in order ("begin 3",
// "value 1", "message AAA", "end"); it asks to stop once `CancelAfterValues` values were set.
class FakeProgress final : public ProgressReport
{
public:
    QStringList Calls;
    int CancelAfterValues = -1;

    void Begin(int maximum) override
    {
        Calls << QStringLiteral("begin %1").arg(maximum);
        m_values = 0;
    }
    void SetValue(int value) override
    {
        Calls << QStringLiteral("value %1").arg(value);
        ++m_values;
    }
    void SetMessage(const QString &text) override { Calls << QStringLiteral("message ") + text; }
    void End() override { Calls << QStringLiteral("end"); }
    bool Cancelled() const override
    {
        return CancelAfterValues >= 0 && m_values >= CancelAfterValues;
    }

private:
    int m_values = 0;
};

// The main window as the commands over the follow list see it.
class FakeListHost final : public FollowListHost
{
public:
    int Saves = 0; // SaveTrendlines calls
    qint32 Periods = 0;
    bool Shown = true;
    QStringList SymbolsShown; // SetSymbol calls
    int ExplorerShown = 0;
    QList<PositionState> Positions;
    FakeProgress Bar;

    bool SaveTrendlines() override
    {
        ++Saves;
        return true;
    }
    qint32 StudyPeriods() const override { return Periods; }
    bool Visible() const override { return Shown; }
    void SetSymbol(const QString &symbol) override { SymbolsShown << symbol; }
    void ShowExplorer() override { ++ExplorerShown; }
    QList<PositionState> PortfolioPositions() const override { return Positions; }
    ProgressReport &Progress() override { return Bar; }
};

// The news window: its import merges the staged items into News as the news subsystem does
// (an item with the same symbol, title and publication text is left out) and empties the
// staging table.
class FakeNewsDesk final : public NewsDesk
{
public:
    explicit FakeNewsDesk(DBConnection &db) : m_db(db) {}
    int Imports = 0;
    int Refreshes = 0;

    void ImportNews() override
    {
        ++Imports;
        m_db.ExecuteSQL(QStringLiteral(
            "INSERT INTO \"News\" (\"Symbol\", \"PubDate\", \"PubDateString\", \"Title\", "
            "\"Description\", \"Link\", \"Source\", \"Type\") "
            "SELECT i.\"Symbol\", i.\"PubDate\", i.\"PubDateString\", i.\"Title\", "
            "i.\"Description\", i.\"Link\", i.\"Source\", i.\"Type\" FROM \"NewsImport\" AS i "
            "LEFT JOIN \"News\" AS n ON i.\"Title\" = n.\"Title\" AND i.\"PubDateString\" = "
            "n.\"PubDateString\" AND i.\"Symbol\" = n.\"Symbol\" WHERE n.\"Symbol\" IS NULL"));
        m_db.ExecuteSQL(QStringLiteral("DELETE FROM \"NewsImport\""));
    }
    void RefreshList() override { ++Refreshes; }

private:
    DBConnection &m_db;
};

// A stored bar: day, open, high, low, close.
struct Bar
{
    const char *day;
    double open, high, low, close;
};

// A test database with the follow list, the fake main window and news window, and ways to
// store bars and saved trend lines.
class FollowCommandsTest : public FollowTest
{
protected:
    FollowCommandsTest() : News(Db())
    {
        Globals.MarketHost = &Market;
        Globals.FollowListHost = &Window;
        Globals.NewsDesk = &News;
        Current().SetView(std::make_shared<View>());
    }

    void InsertBars(const QString &symbol, const QList<Bar> &bars)
    {
        for (const Bar &b : bars)
            ASSERT_EQ(
                Db().ExecuteSQL(
                    QStringLiteral("INSERT INTO \"Price\" (\"Symbol\", \"Date\", "
                                   "\"OpenPrice\", \"HighPrice\", \"LowPrice\", "
                                   "\"ClosePrice\", \"Volume\", \"AdjustedClose\") "
                                   "VALUES (?, ?, ?, ?, ?, ?, 1000, ?)"),
                    {symbol, QString::fromLatin1(b.day), b.open, b.high, b.low, b.close, b.close}),
                0)
                << Db().LastError().toStdString();
    }

    // One bar per weekday from `first` on, `count` of them, all alike: open and close 10,
    // high 11, low 9.
    void InsertFlatWeekdays(const QString &symbol, QDate first, int count)
    {
        QList<Bar> bars;
        QList<QByteArray> days;
        for (; days.size() < count; first = first.addDays(1))
            if (first.dayOfWeek() < Qt::Saturday)
                days << first.toString(Qt::ISODate).toLatin1();
        for (const QByteArray &day : days)
            bars.append({day.constData(), 10, 11, 9, 10});
        InsertBars(symbol, bars);
    }

    struct Line
    {
        QString name = QStringLiteral("Line");
        const char *x1Date = "2024-01-01";
        double y1 = 10;
        const char *x2Date = "2024-01-05";
        double y2 = 10;
        qint32 lineType = LineTypeCode::Support;
        qint32 trendTerm = TrendTermCode::None;
        qint32 tradeSetup = TradeSetupCode::None;
        bool active = true;
        QString chartName = QStringLiteral("PriceChart");
        QString tag = QStringLiteral("");
    };

    // A saved line of the follow item of the symbol.
    void InsertLine(const QString &symbol, const Line &l)
    {
        const auto item = List().Item(symbol);
        ASSERT_TRUE(item);
        Insert("INSERT INTO \"TrendLine\" (\"FollowItemId\", \"Name\", \"ChartName\", "
               "\"ChartIndex\", \"X1Date\", \"Y1\", \"X2Date\", \"Y2\", \"LineType\", "
               "\"TrendTerm\", \"TradeSetup\", \"Color\", \"Style\", \"LineWeight\", "
               "\"AutoFit\", \"AutoExtend\", \"Active\", \"Tag\") "
               "VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 0, 1, 1, 0, 0, ?, ?)",
               {item->RecId, l.name, l.chartName, QString::fromLatin1(l.x1Date), l.y1,
                QString::fromLatin1(l.x2Date), l.y2, l.lineType, l.trendTerm, l.tradeSetup,
                l.active ? 1 : 0, l.tag});
    }

    // Follows the symbols, in this order, and shows the first on the chart.
    void Follow(const QStringList &symbols)
    {
        for (const QString &symbol : symbols)
            ASSERT_TRUE(List().AddItem(symbol));
        Market.Chart = symbols.first();
    }

    FakeMarketHost Market;
    FakeListHost Window;
    FakeNewsDesk News;
};

} // namespace korvale::testing

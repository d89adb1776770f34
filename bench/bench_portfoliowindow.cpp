// The portfolio window over a portfolio of 10,000 transactions and 5,000 positions: handing
// it the portfolio until the window is drawn (at most 300 ms), and sorting the positions and
// the transactions on a number column (at most 50 ms each), beside the floor of the list
// control itself: the same rows added to a bare list and sorted on a text column. Then the
// returns by symbol of a stored portfolio of 10,000 positions over 500 symbols with four years
// of prices each (at most 1 s).
#include "bench/BenchHome.h"
#include "bench/BenchMain.h"
#include "bench/GeneratedPrices.h"
#include "core/Globals.h"
#include "platform/TestDialogs.h"
#include "portfolio/formlogic/PortfolioColumns.h"
#include "portfolio/forms/PortfolioForm.h"
#include "portfolio/forms/PortfolioReports.h"
#include "portfolio/model/Portfolio.h"

#include <QApplication>
#include <QTreeView>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

using namespace korvale;

namespace {

constexpr int SymbolCount = 100;
constexpr int PerSymbol = 100;

// The i-th trade of symbol number s: buys and sells in turn, of varied units and prices.
void appendTrade(Portfolio &portfolio, const QString &ticker, const QDate &date, int s, int i)
{
    auto t = std::make_shared<Transaction>();
    t->Symbol = ticker;
    t->TransDate = date;
    t->TransType = i % 2 == 0 ? TransType::Buy : TransType::Sell;
    t->Units = float(50 + 25 * ((s + i / 2) % 6));
    t->TransPrice = 10 + float((s * 7 + i * 13) % 90) / 4;
    t->TransFees = 9.95f;
    t->TransTotal = t->TransType == TransType::Buy ? -(t->Units * t->TransPrice + 9.95f)
                                                   : t->Units * t->TransPrice - 9.95f;
    portfolio.AppendTransaction(t);
}

// Each symbol bought and sold in turn: 10,000 transactions, 5,000 closed positions.
std::shared_ptr<Portfolio> generatePortfolio()
{
    auto portfolio = std::make_shared<Portfolio>();
    portfolio->SetName(QStringLiteral("Bench"));
    portfolio->TransactionsLoaded = true;
    for (int s = 0; s < SymbolCount; ++s) {
        QDate date(2015, 1, 5);
        for (int i = 0; i < PerSymbol; ++i) {
            date = date.addDays(3 + (s + i) % 5);
            appendTrade(*portfolio, QStringLiteral("S%1").arg(s, 3, 10, QLatin1Char('0')), date, s,
                        i);
        }
    }
    portfolio->RecalcPositions();
    return portfolio;
}

std::shared_ptr<Portfolio> bench;

constexpr int ReportSymbols = 500;
constexpr int ReportPerSymbol = 40;
constexpr int ReportYears = 4;
const QDate ReportLastDay(2024, 12, 31);

// Each of 500 generated symbols bought and sold in turn on weekdays of its price history:
// 20,000 transactions, 10,000 closed positions, stored.
std::shared_ptr<Portfolio> generateReportPortfolio()
{
    auto portfolio = std::make_shared<Portfolio>();
    portfolio->SetName(QStringLiteral("Report"));
    portfolio->TransactionsLoaded = true;
    const QDate first = ReportLastDay.addYears(-ReportYears).addDays(10);
    for (int s = 0; s < ReportSymbols; ++s) {
        QDate date = first;
        for (int i = 0; i < ReportPerSymbol; ++i) {
            date = date.addDays(14 + (s + i) % 7);
            while (date.dayOfWeek() > 5)
                date = date.addDays(1);
            appendTrade(*portfolio, GeneratedTicker(s), date, s, i);
        }
    }
    portfolio->RecalcPositions();
    if (!portfolio->Save())
        return nullptr;
    return portfolio;
}

void BM_OpenWindow(benchmark::State &state)
{
    PortfolioForm &form = PortfolioForm::Instance();
    form.show();
    for (auto _ : state) {
        form.SetPortfolio(nullptr);
        form.SetPortfolio(bench);
        form.repaint();
    }
    state.counters["positions"] = form.PositionsList->model()->rowCount();
    state.counters["transactions"] = form.TransactionsList->model()->rowCount();
}

void BM_SortPositions(benchmark::State &state)
{
    PortfolioForm &form = PortfolioForm::Instance();
    form.SetPortfolio(bench);
    for (auto _ : state)
        form.SetPositionsSortIdx(10); // Profit: rebuilds the sort texts and reverses
}

void BM_SortTransactions(benchmark::State &state)
{
    PortfolioForm &form = PortfolioForm::Instance();
    form.SetPortfolio(bench);
    qint16 column = 8; // Amount, then Units: each time the sort texts are rebuilt
    for (auto _ : state) {
        form.SetTransactionsSortIdx(column);
        column = column == 8 ? 6 : 8;
    }
}

// The floor: the positions' rows added to a bare list, and sorted on a text column.
void BM_BareListFillAndSort(benchmark::State &state)
{
    QList<QStringList> rows;
    for (const auto &p : bench->Positions)
        rows << PositionCells(*p, QDate(2025, 1, 1));
    QTreeWidget list;
    list.setColumnCount(int(PositionListColumns().size()));
    list.show();
    for (auto _ : state) {
        list.clear();
        QList<QTreeWidgetItem *> items;
        for (const QStringList &row : rows)
            items << new QTreeWidgetItem(row);
        list.addTopLevelItems(items);
        list.sortItems(1, Qt::DescendingOrder);
        list.repaint();
    }
}

// Report > Return by Symbol over the current portfolio, its positions in the adjusted prices
// they hold (0) and in actual prices (1).
void BM_ReturnBySymbol(benchmark::State &state)
{
    const std::shared_ptr<Portfolio> portfolio = Current().Portfolio();
    portfolio->SummaryType = qint32(state.range(0));
    PortfolioReports &reports = PortfolioReports::Instance();
    for (auto _ : state)
        reports.ReturnBySymbol();
    state.counters["positions"] = portfolio->Positions.Count();
    state.counters["rows"] = double(reports.Report().Rows().size());
}

} // namespace

BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareListFillAndSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortPositions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortTransactions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReturnBySymbol)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BenchHome home;
    TestDialogs dialogs;
    Globals globals;
    if (!home.OpenDatabase(globals))
        return 1;
    bench = generatePortfolio();
    GeneratePriceTable(*globals.MainConnection, ReportSymbols, ReportYears, ReportLastDay);
    Current().SetPortfolio(generateReportPortfolio());
    if (!Current().Portfolio())
        return 1;
    ReleaseAfterBenchmarks([] {
        delete &PortfolioReports::Instance();
        delete PortfolioForm::Existing();
        Current().SetPortfolio(nullptr);
        bench.reset();
    });
    return RunBenchmarks(argc, argv);
}

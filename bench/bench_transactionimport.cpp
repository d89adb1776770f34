// The transaction import of the portfolio window (File > Import Transactions) at 10,000,
// 100,000 and 1,000,000 lines: reading the file's text and placing every transaction among its
// symbol's at its date, into a portfolio that holds 10,000 transactions already. The lines
// come in no order (200 symbols, dates drawn at random), so nearly every one lands inside the
// list. The time per line ("per_line") should stay the same from 10,000 to 1,000,000 lines.
// Beside it, at 10,000 lines, the same transactions placed one at a time as a hand-entered
// transaction is (InsertTransaction), the way the import went before.
#include "bench/BenchMain.h"
#include "bench/PseudoRandom.h"
#include "portfolio/formlogic/TransactionCsv.h"
#include "portfolio/model/Portfolio.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <functional>

using namespace korvale;

namespace {

constexpr int Symbols = 200;
constexpr int Held = 10000;
const QDate FirstDay(2000, 1, 3);

QString ticker(int s)
{
    return QStringLiteral("S%1").arg(s, 3, 10, QLatin1Char('0'));
}

// A file of the window's Export layout, `lines` transactions after its header; `skip` draws
// of the random numbers make another file.
QString importFile(int lines, int skip)
{
    PseudoRandom random;
    for (int i = 0; i < skip; ++i)
        random.Next();
    QString text = QStringLiteral("Symbol,Date,Action,Price,Units,Fees/Other,Amount,Memo,Id\n");
    text.reserve(qsizetype(lines) * 48);
    for (int i = 0; i < lines; ++i) {
        const QDate date = FirstDay.addDays(qint64(random.Next() * 8000));
        text += ticker(int(random.Next() * Symbols)) + u',' + u'#' + date.toString(Qt::ISODate) +
                u'#' + (i % 2 ? QStringLiteral(",Sell,") : QStringLiteral(",Buy,")) +
                QString::number(10 + int(random.Next() * 90)) + QStringLiteral(",100,9.95,,,\n");
    }
    return text;
}

// A portfolio with the transactions of `Held` lines, placed as an import places them.
std::unique_ptr<Portfolio> heldPortfolio()
{
    auto portfolio = std::make_unique<Portfolio>();
    portfolio->TransactionsLoaded = true;
    portfolio->InsertTransactions(ReadTransactionCsv(importFile(Held, 1)).Transactions);
    return portfolio;
}

// Times the import of `lines` lines into a portfolio holding `Held`, each placed by `place`.
void timeImport(benchmark::State &state,
                const std::function<bool(Portfolio &, const TransactionCsv &)> &place)
{
    const auto lines = int(state.range(0));
    const QString text = importFile(lines, 0);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Portfolio> portfolio = heldPortfolio();
        state.ResumeTiming();
        const TransactionCsv read = ReadTransactionCsv(text);
        if (!read.Error.isEmpty() || !place(*portfolio, read))
            state.SkipWithError("the import was refused");
        benchmark::DoNotOptimize(portfolio->Transactions.Count());
        state.PauseTiming();
        portfolio.reset();
        state.ResumeTiming();
    }
    state.counters["per_line"] = benchmark::Counter(
        lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Import(benchmark::State &state)
{
    timeImport(state, [](Portfolio &portfolio, const TransactionCsv &read) {
        return portfolio.InsertTransactions(read.Transactions);
    });
}

void BM_ImportOneAtATime(benchmark::State &state)
{
    timeImport(state, [](Portfolio &portfolio, const TransactionCsv &read) {
        bool placed = true;
        for (const auto &transaction : read.Transactions)
            placed = portfolio.InsertTransaction(transaction) && placed;
        return placed;
    });
}

} // namespace

BENCHMARK(BM_Import)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportOneAtATime)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}

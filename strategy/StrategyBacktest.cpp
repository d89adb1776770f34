// The back-test: a strategy replayed over every bar of one symbol into the transactions and
// positions of a portfolio. The run collects its records in a scratch portfolio and replaces
// the symbol's stored records with them in one database transaction at its end, so that a
// cancelled, refused or aborted run leaves the portfolio as it was.
#include "strategy/Strategy.h"

#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "indicators/DSFunction.h"
#include "indicators/DSFunctions.h"
#include "indicators/IndicatorFunctions.h"
#include "market/ComputingContext.h"
#include "market/DataSeries.h"
#include "market/PriceBars.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "platform/Error.h"
#include "platform/VBConvert.h"
#include "portfolio/model/Portfolio.h"
#include "portfolio/model/Position.h"
#include "portfolio/model/Transaction.h"
#include "strategy/SignalRun.h"

#include <cmath>
#include <limits>
#include <vector>

namespace korvale {

namespace {

enum class Side
{
    None,
    Long,
    Short
};

enum class Action
{
    None,
    Buy,
    Sell,
    Cover
};

// What the run remembers of its first action while IgnoreFirst passes it over.
enum class FirstAction
{
    Empty,
    Remembered,
    Done
};

// A finite ratio, or nullopt for a division by zero or a result out of range.
std::optional<float> ratio(double numerator, double denominator)
{
    if (denominator == 0)
        return std::nullopt;
    const double r = numerator / denominator;
    if (!std::isfinite(r) || std::abs(r) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(r);
}

class BacktestRun
{
public:
    // The context has bars.
    BacktestRun(Strategy &strategy, const Portfolio &portfolio, const ComputingContext &context,
                const BacktestOptions &options, std::shared_ptr<DataSeries> atr)
        : m_strategy(strategy), m_portfolioId(portfolio.RecId), m_series(*context.Prices()),
          m_bars(*m_series.Prices), m_adjusted(options.Adjusted), m_atr(std::move(atr)),
          m_amount(options.Amount), m_barInterval(context.View().BarInterval), m_signals(context)
    {
    }

    // False when an evaluation failed (it has said why).
    bool Walk();
    // The records of the run, the open position valued at the last trading close, once the walk
    // is done. They have no keys: the portfolio that takes them gives them its own.
    Portfolio Scratch;

private:
    // Steps of one bar; each answers whether the bar goes on to the next step.
    bool signalToAction(float value, qint32 code);
    bool passFirstAction();
    bool watchOpenPosition(const Price &bar);
    void trade(int i);
    void closePosition(const Transaction &trade);
    void openPosition(int i, const Transaction &trade, bool wasOpen);
    void trailStop(int i, float close);
    // The strategy has stops: a kind, and for TrailingATR the ATR series.
    bool hasStops() const;
    float atrAt(int i) const;
    float stopFrom(float close, int i, Side side) const;

    Strategy &m_strategy;
    const qint32 m_portfolioId;
    const PriceSeries &m_series;
    const PriceBars &m_bars;
    const bool m_adjusted;
    const std::shared_ptr<DataSeries> m_atr;
    const float m_amount;
    const qint32 m_barInterval;

    // The run.
    SignalRun m_signals;
    std::vector<std::shared_ptr<Transaction>> m_transactions;
    std::vector<std::shared_ptr<Position>> m_positions;
    std::shared_ptr<Position> m_open;
    Side m_side = Side::None;
    float m_stop = 0;
    float m_peak = 0;
    float m_drawdown = 0;
    int m_runLength = 0;
    Action m_lastSignal = Action::None;
    FirstAction m_first = FirstAction::Empty;
    Action m_remembered = Action::None;
    Side m_stopNote = Side::None;
    float m_factor = 1;

    // The bar.
    Action m_action = Action::None;
    QString m_memo;
    bool m_stopped = false;
    bool m_covering = false;
    float m_close = 0;
};

bool BacktestRun::Walk()
{
    const int count = m_bars.Count();
    for (int i = 1; i <= count; ++i) {
        const Price &bar = m_bars.Bars()[std::size_t(i - 1)];
        m_action = Action::None;
        m_memo.clear();
        m_stopped = m_covering = false;
        if (!bar.Excluded()) {
            m_factor = m_adjusted && bar.ActualClose != 0
                           ? ratio(bar.AdjustedClose, bar.ActualClose).value_or(1)
                           : 1;
            m_close = bar.ActualClose * m_factor;
            float value = m_strategy.GetSignal(i, m_signals);
            const qint32 code = m_strategy.SignalCode();
            if (code == SignalCodes::Excluded)
                value = 0;
            if (value == SignalValues::Failed)
                return false;
            if (code == SignalCodes::Close || code == SignalCodes::None)
                value = 0;
            if (signalToAction(value, code) && passFirstAction() && watchOpenPosition(bar) &&
                m_action != Action::None)
                trade(i);
        } else {
            m_close = bar.ActualClose * m_factor;
        }
        trailStop(i, m_close);
    }
    if (m_open && count > 0) {
        m_open->ExitPrice = m_close;
        m_open->Profit = m_open->ProfitAt(m_close);
    }
    Scratch.Transactions.Assign(std::move(m_transactions));
    Scratch.Positions.Assign(std::move(m_positions));
    Scratch.PriceOpenedPositions();
    return true;
}

bool BacktestRun::signalToAction(float value, qint32 code)
{
    if (value == 0) {
        m_runLength = 0;
        m_lastSignal = Action::None;
        if (!m_open)
            return false;
        if (m_strategy.UseCovers || code == SignalCodes::Close) {
            m_action = Action::Cover;
            m_covering = true;
        }
        return true;
    }
    if (code == SignalCodes::Buy || code == SignalCodes::Sell) {
        const Action signal = code == SignalCodes::Buy ? Action::Buy : Action::Sell;
        m_runLength = m_lastSignal == signal ? m_runLength + 1 : 0;
        m_lastSignal = signal;
        if (m_runLength >= m_strategy.MinDuration)
            m_action = signal;
    }
    return true;
}

bool BacktestRun::passFirstAction()
{
    if (!m_strategy.IgnoreFirst || m_first == FirstAction::Done || m_action == Action::None)
        return true;
    if (m_first == FirstAction::Empty) {
        m_first = FirstAction::Remembered;
        m_remembered = m_action;
        return false;
    }
    if (m_action == m_remembered)
        return false;
    m_first = FirstAction::Done;
    return true;
}

bool BacktestRun::watchOpenPosition(const Price &bar)
{
    if (!m_open)
        return true;
    const bool isLong = m_side == Side::Long;
    if (isLong ? m_close > m_peak : m_close < m_peak)
        m_peak = m_close;
    if (const auto move = ratio(isLong ? m_peak - m_close : m_close - m_peak, m_peak);
        move && *move > m_drawdown)
        m_drawdown = *move;
    m_open->MaxDrawDown = m_drawdown;

    if (hasStops()) {
        const bool hit = isLong ? bar.LowPrice <= m_stop : bar.HighPrice >= m_stop;
        if (hit) {
            m_action = isLong ? Action::Sell : Action::Buy;
            m_stopNote = m_side;
            m_stopped = true;
            m_memo = QStringLiteral("Stop executed");
            m_close = m_stop;
        }
    }
    if (m_stopNote != Side::None && !m_stopped) {
        if ((m_action == Action::Buy && m_stopNote == Side::Long) ||
            (m_action == Action::Sell && m_stopNote == Side::Short))
            return false;
        m_stopNote = Side::None;
    }
    if (!m_stopped) {
        if ((m_action == Action::Buy && isLong) || (m_action == Action::Sell && !isLong))
            return false;
        if (m_action == Action::Cover)
            m_action = isLong ? Action::Sell : Action::Buy;
    }
    return true;
}

void BacktestRun::trade(int i)
{
    const bool last = i == m_bars.Count();
    const bool nextOpen = m_strategy.TradeExecution() == 1 && !last;
    const Price &bar = m_bars.Item(i);
    auto t = std::make_shared<Transaction>();
    t->Symbol = m_series.Symbol();
    t->PortfolioId = m_portfolioId;
    t->TransPrice = nextOpen ? m_bars.Item(i + 1).OpenPrice : m_close;
    if (m_barInterval == 0 || m_strategy.TradeExecution() == 1)
        t->TransDate = nextOpen ? m_bars.Item(i + 1).PeriodDate : bar.PeriodDate;
    else
        t->TransDate = bar.PeriodEndDate;
    // A new position is sized by the money of one position at the trading close; a close of
    // 0 sizes nothing, and the bar makes no trade.
    const std::optional<float> size = ratio(m_amount, m_close);
    const bool wasOpen = bool(m_open);
    if (!m_open || m_stopped || m_covering) {
        if (m_stopped || m_covering) {
            t->Units = m_open->Units;
        } else if (size) {
            t->Units = *size;
        } else {
            return;
        }
        if (m_strategy.StopReversal && m_stopped && size) {
            t->Units = m_open->Units + *size;
            m_stopped = false;
        }
    } else if (size) {
        t->Units = m_open->Units + *size;
    } else {
        return;
    }
    t->TransType = m_action == Action::Buy ? TransType::Buy : TransType::Sell;
    t->TransFees = m_strategy.TransactionFee();
    const float value = t->Units * t->TransPrice;
    t->TransTotal = t->TransType == TransType::Buy ? -(value + t->TransFees) : value - t->TransFees;
    t->Memo = m_memo;
    t->SetDirty(true);
    m_transactions.push_back(t);

    if (m_open)
        closePosition(*t);
    if (m_stopped || m_covering) {
        m_open.reset();
        m_side = Side::None;
    } else {
        openPosition(i, *t, wasOpen);
    }
}

void BacktestRun::closePosition(const Transaction &trade)
{
    Position &p = *m_open;
    p.ExitDate = trade.TransDate;
    p.ExitPrice = m_close;
    if (trade.TransFees * p.Units != 0)
        p.Fees += trade.TransFees * p.Units / trade.Units;
    p.Status = PositionText::Closed;
    const float gain = (p.ExitPrice - p.EnterPrice) * p.Units;
    p.Profit = (p.IsLong() ? gain : -gain) - p.Fees;
    p.MaxDrawDown = m_drawdown;
}

void BacktestRun::openPosition(int i, const Transaction &trade, bool wasOpen)
{
    auto p = std::make_shared<Position>();
    p->Symbol = trade.Symbol;
    p->PositionType = m_action == Action::Buy ? PositionText::Long : PositionText::Short;
    p->Status = PositionText::Open;
    p->EnterDate = trade.TransDate;
    p->EnterPrice = trade.TransPrice;
    p->Units = ratio(m_amount, m_close).value_or(0);
    p->Cost = p->EnterPrice * p->Units;
    if (!wasOpen)
        p->Fees = trade.TransFees;
    else if (trade.TransFees * p->Units != 0)
        p->Fees = trade.TransFees * p->Units / trade.Units;
    m_drawdown = 0;
    m_peak = p->EnterPrice;
    m_side = p->IsLong() ? Side::Long : Side::Short;
    if (hasStops())
        m_stop = stopFrom(m_close, i, m_side);
    m_positions.push_back(p);
    m_open = p;
}

bool BacktestRun::hasStops() const
{
    const qint32 kind = m_strategy.StopStrategy();
    return kind != 0 && (kind != 3 || m_atr);
}

float BacktestRun::atrAt(int i) const
{
    return m_atr && i <= m_atr->Count() ? m_atr->Item(i).Value : 0;
}

// The stop level a close gives: below it for a long position, above it otherwise.
float BacktestRun::stopFrom(float close, int i, Side side) const
{
    const float limit = m_strategy.StopLimit();
    const bool below = side == Side::Long;
    if (m_strategy.StopStrategy() == 3)
        return below ? close - limit * atrAt(i) : close + limit * atrAt(i);
    return below ? close * (1 - limit / 100) : close * (1 + limit / 100);
}

void BacktestRun::trailStop(int i, float close)
{
    if (!hasStops() || m_strategy.StopStrategy() == 1)
        return;
    const float level = stopFrom(close, i, m_side);
    if (m_side == Side::Long ? level > m_stop : level < m_stop)
        m_stop = level;
}

// The ATR series of the context's main price series with the arguments the ATR entry holds
// now; nullptr without an ATR entry.
std::shared_ptr<DataSeries> atrOf(const ComputingContext &context)
{
    const Globals &g = G();
    if (!g.DSFunctions)
        return nullptr;
    const auto atr = FindItemByName(*g.DSFunctions, QStringLiteral("ATR"));
    if (!atr)
        return nullptr;
    try {
        const ComputingScope scope(context);
        return CalcATR(QStringLiteral("?"), int(vb::CLng(atr->PropertyValue("Periods"))),
                       int(vb::CInt(atr->PropertyValue("Smoothing"))));
    } catch (const Error &) {
        return nullptr;
    }
}

// Replaces the symbol's records of the portfolio by those of the run, numbered on from the
// portfolio's highest keys, in one database transaction; a failure is shown and leaves the
// portfolio as it was.
bool storeRun(Portfolio &portfolio, const Portfolio &scratch, const QString &symbol)
{
    DBConnection &db = *G().MainConnection;
    const QString notDone = QStringLiteral("The back-test of %1 was not stored in the portfolio %2")
                                .arg(symbol, portfolio.Name());
    DBConnection::Transaction storing(db);
    if (!storing.Begun(notDone))
        return false;
    if (!portfolio.TransactionsLoaded || !portfolio.PositionsHeld())
        portfolio.UndoOnRollback(db);
    if (!portfolio.TransactionsLoaded)
        portfolio.ReadTransactions();
    if (!portfolio.PositionsHeld())
        portfolio.ReadPositions();
    if (!portfolio.ReplaceRecords(symbol, scratch.Transactions, scratch.Positions))
        return false;
    return storing.Committed(notDone);
}

} // namespace

BacktestResult Strategy::Backtest(const ComputingContext &context, Portfolio &portfolio,
                                  const BacktestOptions &options)
{
    using Outcome = BacktestResult::Outcome;
    if (portfolio.Protected)
        return {Outcome::Refused,
                QStringLiteral("Portfolio ") + portfolio.Name() +
                    QStringLiteral(" can't be cleared for back-testing because it is protected.")};
    if (!Cast)
        Cast = CastWorkflow();
    if (!Cast)
        return {Outcome::NotCast, {}};
    const std::shared_ptr<PriceSeries> &series = context.Prices();
    if (!series || !series->Prices)
        return {Outcome::NoPrices, {}};

    BacktestRun run(*this, portfolio, context, options,
                    m_stopStrategy == 3 ? atrOf(context) : nullptr);
    if (!run.Walk())
        return {Outcome::Aborted,
                QStringLiteral(
                    "Aborting backtest.  Please double-check the loaded strategy for errors.")};
    if (!storeRun(portfolio, run.Scratch, series->Symbol()))
        return {Outcome::NotStored, {}};
    return {};
}

} // namespace korvale

#pragma once

#include "core/ExplorerObject.h"
#include "core/PropertyTable.h"
#include "core/StoredName.h"
#include "strategy/BacktestResult.h"

#include <QDate>
#include <QList>
#include <QMetaObject>
#include <QStringList>
#include <memory>
#include <optional>

class QSqlQuery;

namespace plxr {
class Arc;
class Place;
class Workflow;
} // namespace plxr

namespace korvale {

class ComputingContext;
class DataSeries;
class Portfolio;
class SignalRun;
struct SignalStep;
struct StepOutput;

// What an evaluation of a strategy reports besides its value (SignalCode, ActionName).
namespace SignalCodes {
constexpr qint32 None = 0;
constexpr qint32 Buy = 1;
constexpr qint32 Sell = 2;
constexpr qint32 Close = 3;
constexpr qint32 Excluded = 4; // a data point the evaluation needed is excluded
constexpr qint32 Error = 5;    // the evaluation failed, or a sub-strategy did
} // namespace SignalCodes

// Values an evaluation returns in place of a signal.
namespace SignalValues {
constexpr float Failed = -999999;   // the evaluation failed, or the net could not be cast
constexpr float Excluded = -999998; // a data point the evaluation needed is excluded
// A signal series stores every value from -999999 to -999997 as an excluded point.
inline bool IsReserved(float value)
{
    return value >= -999999.0f && value <= -999997.0f;
}
} // namespace SignalValues

// A trading rule of a view: a workflow net whose transitions stand for the view's objects
// (data series, price series, fuzzy sets and operators, macros, other strategies), with the
// settings of its back-test. Evaluating the net for one price period gives a signal value and
// a code (Buy, Sell, Close); over every period it gives a signal series. The net is cast into
// evaluation levels before it is evaluated, and again after any change of the strategy or of
// the net. A strategy belongs to the Strategies of its view, keyed by its name; it shares its
// workflow with the diagram that shows it. It is stored as a row of table Strategy with its net
// as a workflow of the workflow library, and edited in the property grid.
class Strategy : public ExplorerObject, public TablePropertySheet<Strategy>
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString Description READ Description WRITE SetDescription)
    Q_PROPERTY(qint32 RecId MEMBER RecId)
    Q_PROPERTY(qint32 ViewId MEMBER ViewId)
    Q_PROPERTY(qint32 WorkflowId MEMBER WorkflowId)
    Q_PROPERTY(bool IgnoreFirst MEMBER IgnoreFirst)
    Q_PROPERTY(bool UseCovers MEMBER UseCovers)
    Q_PROPERTY(bool StopReversal MEMBER StopReversal)
    Q_PROPERTY(qint16 MinDuration MEMBER MinDuration)
    Q_PROPERTY(qint32 StopStrategy READ StopStrategy WRITE SetStopStrategy)
    Q_PROPERTY(float StopLimit READ StopLimit WRITE SetStopLimit)
    Q_PROPERTY(qint32 TradeExecution READ TradeExecution WRITE SetTradeExecution)
    Q_PROPERTY(QString Tag MEMBER Tag)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)
    Q_PROPERTY(bool Loaded READ Loaded WRITE SetLoaded)
    Q_PROPERTY(bool Cast MEMBER Cast)
    Q_PROPERTY(bool Debugging MEMBER Debugging)
    Q_PROPERTY(qint32 MaxLevel READ MaxLevel WRITE SetMaxLevel)
    Q_PROPERTY(float LastSignal MEMBER LastSignal)
    Q_PROPERTY(QDate LastSignalDate MEMBER LastSignalDate)
    Q_PROPERTY(float MaxMembership MEMBER MaxMembership)
    Q_PROPERTY(QString LastAction MEMBER LastAction)
    Q_PROPERTY(QDate LastActionDate MEMBER LastActionDate)

public:
    // A new strategy: unnamed, without a net, IgnoreFirst set and the transaction fee of the
    // DefaultTransactionCost setting as it is now.
    Strategy();
    ~Strategy() override;

    qint32 ViewId = 0;
    // Id of the strategy's row; 0 until first saved.
    qint32 RecId = 0;
    // Id of the row of the strategy's workflow; 0 while it has none.
    qint32 WorkflowId = 0;
    // The first signal of a back-test opens no position.
    bool IgnoreFirst = true;
    bool UseCovers = false;
    QString EnabledImageKey;
    QString DisabledImageKey;
    // The signal series of the last GetSignalSeries (partial when that run was aborted).
    std::shared_ptr<DataSeries> RunDataSeries;
    QString Tag;
    QString HiddenTag;
    // The net has been cast into evaluation levels; cleared by Dirty = True and by every
    // change of the net (the workflow's DirtyChange).
    bool Cast = false;
    // Evaluations append their rows to the case log.
    bool Debugging = false;
    // The running value at the end of the last evaluation, the date of its period, and the
    // MaxMembership of the last defuzzifier it evaluated.
    float LastSignal = 0;
    QDate LastSignalDate;
    float MaxMembership = 0;
    // The action name of the last change of the signal code, and the date of its period.
    QString LastAction;
    QDate LastActionDate;
    // Consecutive periods a signal must last before the back-test takes a position.
    qint16 MinDuration = 0;
    std::shared_ptr<QObject> StaticVariables;
    qint32 UseMode = 0;
    bool StopReversal = false;

    QString ImageKey() const override { return QStringLiteral("Strategy"); }
    QString Class() const override { return QStringLiteral("KRLA.Strategy.1"); }
    QString Key() const override { return m_name; }
    QString Name() const override { return m_name; }
    // The name its row holds: Name(), or the former one while a rename waits to be stored.
    QString StoredAs() const { return m_storedName.Of(m_name); }
    QString Caption() const override { return m_name; }
    QString Description() const override { return m_description; }
    void SetDescription(const QString &description) { m_description = description; }
    // Renames within the current view's Strategies: a name that a strategy of it has (this one
    // included; another one's also in other letter case) is refused with "Name is already in
    // use."; otherwise a strategy filed there under its old name is filed again, last, under
    // the new one.
    void SetName(const QString &name);

    // The strategy's net; nothing until one is attached or loaded. Cast is dropped whenever
    // the net is marked changed.
    const std::shared_ptr<plxr::Workflow> &Workflow() const { return m_workflow; }
    void SetWorkflow(std::shared_ptr<plxr::Workflow> workflow);
    // The net has been read (or attached).
    bool Loaded() const { return m_loaded; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }

    // Changed: the strategy's own flag, else the net's.
    bool Dirty() const override;
    // The strategy's own settings changed since read or saved (the net aside).
    bool SettingsChanged() const { return m_changed; }
    // Drops the changes: the settings are read again from the strategy's row (the name
    // stays), the net is let go and read again when next needed, and nothing is changed.
    void Revert();
    // False also clears the net's flag; True drops Cast (the net's flag stays).
    void SetDirty(bool dirty) override;

    qint32 StopStrategy() const { return m_stopStrategy; }
    void SetStopStrategy(qint32 stopStrategy) { m_stopStrategy = stopStrategy; }
    float StopLimit() const { return m_stopLimit; }
    void SetStopLimit(float stopLimit) { m_stopLimit = stopLimit; }
    qint32 TradeExecution() const { return m_tradeExecution; }
    void SetTradeExecution(qint32 tradeExecution) { m_tradeExecution = tradeExecution; }
    float TransactionFee() const { return m_transactionFee; }
    void SetTransactionFee(float fee) { m_transactionFee = fee; }
    // The number of evaluation levels of the last cast. Above 32767 the Overflow Error.
    qint32 MaxLevel() const { return m_maxLevel; }
    void SetMaxLevel(qint32 maxLevel);

    // The code of the last evaluation (SignalCodes), and as decimal text.
    qint32 SignalCode() const { return m_signalCode; }
    QString SignalCodeText() const { return QString::number(m_signalCode); }
    // "Buy", "Sell", "Close" for 1 to 3; the empty text for any other code.
    static QString ActionName(qint32 signalCode);

    // Reads the net of WorkflowId (none when it is 0 or its row is gone) and sets Loaded.
    void Load();
    // Writes the row (inserted on the first save) and the net in one transaction (its own, or
    // the command's that calls it); the net's row id becomes WorkflowId. True, and unchanged,
    // when both were written; false, after one message, with ids and Dirty as they were. The
    // message says, after a wait for another program's write that ran out, "... The strategy
    // <name> was not saved; try again when it has finished." ("... was not renamed" for a new
    // name: <name> is the stored one), else the database's reason.
    Q_INVOKABLE bool Save();
    // Deletes the row and the net of WorkflowId in one transaction. A strategy that a view or
    // a follow item still refers to is refused with "<name> can not be deleted because it is
    // being used in one or more views."; false then, and when the delete failed (told as
    // Save's failure, naming "The strategy <name> was not deleted"). The strategy stays in its
    // collection: that is the caller's.
    Q_INVOKABLE bool Delete();

    // Numbers the transitions reachable from the start place with their evaluation level
    // (the longest path to them, counted in transitions; every other transition 0), sets
    // MaxLevel and Cast and returns true. False, with a message, when the net could not be
    // read or leads back to a place it has passed (a cycle); Cast then stays false.
    Q_INVOKABLE bool CastWorkflow();

    // Evaluates the net for the 1-based period of the context's main price series, with the
    // context's series; see StrategySignal.cpp. Failures show a message and give
    // SignalValues::Failed.
    float GetSignal(const ComputingContext &context, qint32 period);
    // The same in the strategies' own view as it stands (the chart's), as scripts call it.
    Q_INVOKABLE float GetSignal(qint32 period);
    // The same inside a run of periods, which lays each net out once for all of them.
    float GetSignal(qint32 period, SignalRun &run) { return evaluate(period, run); }

    // Evaluates every period of the context's main price series into a new RunDataSeries and
    // returns it; nullptr when the net can't be cast (after a message) or a period failed.
    // After a failed period RunDataSeries holds the points before it, and LastSignal the
    // running value of that unfinished period, which is no signal. Raises CaseFinished after
    // each period and RunFinished ("Normal" or "Aborted") at the end of a run.
    std::shared_ptr<DataSeries> GetSignalSeries(const ComputingContext &context);

    // Replays the strategy over every bar of the context's symbol into transactions and
    // positions, which replace the symbol's records in the portfolio at the end of the run
    // (see StrategyBacktest.cpp). Asks nothing: the result says how the run ended and what
    // to tell the person; only a Stored run changed the portfolio.
    BacktestResult Backtest(const ComputingContext &context, Portfolio &portfolio,
                            const BacktestOptions &options);

    // Evaluates the period with the case log started afresh and Debugging on, and returns
    // the log (the headings row first); nullopt when the net can't be cast.
    std::optional<QList<QStringList>> GetDetails(qint32 period);
    // Appends a row for the arc to the case log: this strategy's name, the names of the arc's
    // transition and place, and the value. A missing end is reported with the error's
    // description and leaves the row as far as it was filled.
    void CaseLogAdd(const plxr::Arc &arc, const QString &value);

signals:
    // At the end of every GetSignalSeries that could cast its net: "Normal" or "Aborted".
    void RunFinished(QString &status);
    // After each period of GetSignalSeries, with the period's signal value as text.
    void CaseFinished(QString &value);

private:
    friend class Strategies;

    const PropertyTable<Strategy> &Properties() const override;
    // The settings of a row of table Strategy; the name is filed by the collection.
    void readRow(const QSqlQuery &row);

    // The evaluation of one period inside a run (which lays each strategy's net out once);
    // the members below are its steps (StrategySignal.cpp).
    float evaluate(qint32 period, SignalRun &run);
    enum class Flow
    {
        Next,
        Finish
    };
    struct Evaluation;
    Flow runStep(SignalStep &step, Evaluation &e, SignalRun &run);
    Flow passThrough(const SignalStep &step, Evaluation &e);
    Flow dataSeries(const SignalStep &step, Evaluation &e);
    Flow fuzzify(const SignalStep &step, Evaluation &e);
    Flow defuzzify(SignalStep &step, Evaluation &e);
    Flow fuzzyOperator(SignalStep &step, Evaluation &e);
    Flow priceSeries(const SignalStep &step, Evaluation &e);
    Flow macro(const SignalStep &step, SignalRun &run);
    Flow subStrategy(const SignalStep &step, Evaluation &e, SignalRun &run);
    float finish(const Evaluation &e, const ComputingContext &context);
    void write(const StepOutput &out, qint64 token);
    void writeAll(const SignalStep &step, qint64 token);
    void log(const plxr::Arc &arc, qint64 token);
    void logStart(const plxr::Place &start, qint32 period);

    QString m_name;
    StoredName m_storedName;
    QString m_description;
    std::shared_ptr<plxr::Workflow> m_workflow;
    QMetaObject::Connection m_workflowWatch;
    bool m_loaded = false;
    qint32 m_signalCode = SignalCodes::None;
    qint32 m_lastActionCode = SignalCodes::None;
    bool m_changed = false;
    qint16 m_maxLevel = 0;
    qint32 m_stopStrategy = 0;
    float m_stopLimit = 0;
    qint32 m_tradeExecution = 0;
    float m_transactionFee = 0;
    // Set while an evaluation of this strategy runs: a sub-strategy that leads back to it is
    // refused rather than recursing without end.
    bool m_evaluating = false;
};

} // namespace korvale

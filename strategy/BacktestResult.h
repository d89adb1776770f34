#pragma once

#include <QString>

namespace korvale {

// What a back-test takes besides the strategy, the context and the portfolio: the settings the
// caller settled with the person before the run.
struct BacktestOptions
{
    // The money of one new position (the DefaultTransactionAmount setting); a position is
    // sized by it at the trading close.
    float Amount = 0;
    // Trade at the bars' adjusted closes; false: at their actual closes.
    bool Adjusted = true;
};

// How a back-test ended. Only Stored changed the portfolio; every other outcome left its
// records as they were.
struct BacktestResult
{
    enum class Outcome
    {
        Stored,   // the symbol's records were replaced by those of the run
        Refused,  // the portfolio is protected
        NotCast,  // the net could not be cast (the cast has said why)
        NoPrices, // the context holds no bars
        Aborted,  // an evaluation failed (it has said why)
        NotStored // the records could not be written (the reason was shown: "The back-test of
                  // IBM was not stored in the portfolio Growth" when another program kept the
                  // database past the wait)
    };
    Outcome Ended = Outcome::Stored;
    // What the caller tells the person; empty when there is nothing more to say.
    QString Message;

    bool Stored() const { return Ended == Outcome::Stored; }
};

} // namespace korvale

#pragma once

#include <QDate>
#include <QString>
#include <memory>

namespace korvale {

class Portfolio;

// What the portfolio window needs of the main window beyond the chart's symbol (MarketHost)
// and switching it (FollowListHost). The main window implements it and hands itself to
// Globals::PortfolioHost; tests fill in their own.
class PortfolioHost
{
public:
    virtual ~PortfolioHost() = default;

    // Imports a symbol's price history as File > New Symbol does; "Imported" when it was.
    virtual QString NewSymbol(const QString &symbol) = 0;
    // Marks a position of the chart's symbol on the chart: a line on the entry bar and, when
    // the position is closed, one on the exit bar. With `autoSeek` the chart first scrolls so
    // that the entry bar is in view.
    virtual void MarkPosition(const QDate &enter, const QDate &exit, bool autoSeek) = 0;
    // Hides the lines of MarkPosition.
    virtual void HidePositionMarks() = 0;
    // Makes the portfolio the chart's (and the portfolio window's) portfolio. False, with
    // nothing changed, when the changes of the portfolio it replaces could not be saved (the
    // save said why).
    virtual bool SetPortfolio(const std::shared_ptr<Portfolio> &portfolio) = 0;
    // Reads the chart's trade markers again from the current portfolio and draws them (after
    // a trade was posted or transactions cleared).
    virtual void RefreshTrades() = 0;
};

// A host without a chart: nothing is imported or marked.
class ChartlessPortfolioHost : public PortfolioHost
{
public:
    QString NewSymbol(const QString &) override { return {}; }
    void MarkPosition(const QDate &, const QDate &, bool) override {}
    void HidePositionMarks() override {}
    bool SetPortfolio(const std::shared_ptr<Portfolio> &) override { return true; }
    void RefreshTrades() override {}
};

// The host of the current globals; a chartless host when there is none.
PortfolioHost &PortfolioWindowHost();

} // namespace korvale

#pragma once

#include "market/tests/MarketFixture.h"

#include "workbench/ReruZuvud.h"

#include <QPointer>

namespace korvale::testing {

// The query of the values stored as the saved property `name` of a class's objects.
QString SavedPropertyQuery(const char *className, const char *name);

// The main window started the way the program starts it, on a test database that may hold
// follow items and prices first. The window is closed at the end of the test if it is still
// open, and the database it ends with must then hold no row whose parent row is gone
// (OrphanRows).
class MainWindowTest : public MarketTest
{
protected:
    ~MainWindowTest() override;
    void TearDown() override;

    // Runs the start-up; the window is shown.
    ReruZuvud *Start();
    // Follows a ticker with `bars` weekdays of prices from 2 January 2024 on.
    void Follow(const QString &ticker, int bars);
    // A stored portfolio of the first user; a stored user without rights.
    void StorePortfolio(const QString &name);
    void StoreUser(const QString &userName);
    // A stored quote report Quotes of the first user: the last price, in a column 1440 twips
    // wide.
    void StoreQuotesReport();
    // A saved line "Up" of the first follow item, from 1/2/2024 at 100 to 1/9/2024 at 120.
    void StoreRisingLine();
    // A file of the program folder with these contents; its path.
    QString WriteFile(const QString &name, const QByteArray &contents);
    // Insert > RSI of 14 periods, not normalised, on a new indicator pane: its series, or
    // none when the command did not make it.
    std::shared_ptr<DataSeries> InsertRsi();
    // Clicks the explorer's node of that key with the mouse, as the person does.
    void ClickNode(const QString &key);
    // The key of the node the explorer highlights; empty when it highlights none.
    QString HighlightedNode() const;
    // Lets the window's events run and the deferred redraw fire now.
    void Settle();
    // What the message boxes shown said, each after its style ("48 Another program is ...").
    QStringList Shown() const;
    // Answers the memo window with a text and OK once it is up; when the text can't be stored
    // (the window stays up), then with Cancel.
    static void AnswerMemo(const QString &text);
    // Closes the window (it is then deleted).
    void Close();
    // Lets the deletion a close posted run: whether the window closed (it is deleted on close).
    bool Closed();
    // File > Exit, as its command runs: whether the program ended.
    bool Exit();

    QPointer<ReruZuvud> Main;
};

} // namespace korvale::testing

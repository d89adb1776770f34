/*
 * Drives the main window through menu commands, direct calls and its settings, then checks that
 * the chart's portfolio, the explorer tree, the status panel and the database agree. Tests that
 * need existing portfolios insert the rows first and only then call Start(). They look the objects
 * up by name in the shared collection, so they see the same instances the window works on. Answers
 * to prompts are given before the call that asks.
 */
#include "workbench/tests/MainWindowFixture.h"

#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/PropertyGrid.h"
#include "core/PropertySheet.h"
#include "market/View.h"
#include "portfolio/forms/PortfolioForm.h"
#include "portfolio/model/Portfolio.h"
#include "portfolio/model/Portfolios.h"
#include "workbench/Explorer.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainStatusBar.h"
#include "workbench/ObjectHost.h"
#include "workbench/StatusPanels.h"

#include <QCoreApplication>

// The chart window's portfolio: made, opened, switched and deleted through the window.

using namespace korvale;

namespace {

class PortfolioWindow : public korvale::testing::MainWindowTest
{
protected:
    // The assertion sits in a helper, so a failed insert ends only the helper; the test itself
    // runs on.
    void stored(const char *name, bool isProtected = false)
    {
        ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"Portfolio\" (\"UserId\", \"Name\", "
                                  "\"Protected\") VALUES (1, ?, ?)",
                                  {name, isProtected ? 1 : 0}),
                  0);
    }
    // Looks the name up anew on each call, so a deleted or renamed portfolio gives null under its
    // old name.
    std::shared_ptr<Portfolio> portfolio(const char *name)
    {
        Portfolio *found = G().Portfolios->Item(name);
        return found ? found->shared_from_this() : nullptr;
    }
    // Also false when the tree has no such node, so a false result alone doesn't prove that the
    // node is there in plain type.
    bool bold(const QString &key)
    {
        const ExplorerItem *node = Main->Explorer().Node(key);
        return node && Main->Explorer().Bold(node);
    }
    QString panel() { return Main->Status().PanelText(StatusKeys::Portfolio); }
};

} // namespace

TEST_F(PortfolioWindow, ANewPortfolioIsStoredAndBecomesTheChartsPortfolio)
{
    ASSERT_TRUE(Start());
    Dialogs.Answer(QStringLiteral("Growth"));
    Main->Commands().Trigger("mnuStdFileNewPortfolio");
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].text, "Name of the new portfolio:");
    EXPECT_EQ(Dialogs.Prompts[0].defaultText, "Portfolio");
    ASSERT_TRUE(Main->Portfolio());
    EXPECT_EQ(Main->Portfolio()->Name(), "Growth");
    // Read from the table, not from the object: the command must have stored the row without a
    // separate save.
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Portfolio\""), QList<QStringList>{{"Growth"}});
    EXPECT_TRUE(bold("Portfolio.Growth"));
    EXPECT_EQ(Main->Explorer().SelectedNode(), Main->Explorer().Node("Portfolio.Growth"));
    EXPECT_EQ(panel(), "Growth");
    EXPECT_EQ(Main->Settings().GetProperties().Item("Portfolio")->Value, "Growth");
}

TEST_F(PortfolioWindow, OpeningAPortfolioLoadsItAndSavesTheOneBeforeWhenChanged)
{
    stored("Growth");
    stored("Income");
    ASSERT_TRUE(Start());
    Main->SetPortfolio(portfolio("Growth"));
    portfolio("Growth")->SetDescription("changed");
    portfolio("Growth")->SetDirty(true);
    // Cleared so that the dirty view found after the switch can only come from opening the other
    // portfolio.
    Current().View()->SetDirty(false);

    Main->OpenObject(portfolio("Income").get());
    // This is the only message: Growth, though changed, is saved without a question.
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Income is loaded."});
    EXPECT_EQ(Main->Portfolio(), portfolio("Income"));
    EXPECT_TRUE(bold("Portfolio.Income"));
    EXPECT_FALSE(bold("Portfolio.Growth"));
    EXPECT_EQ(panel(), "Income");
    EXPECT_TRUE(Current().View()->Dirty());
    EXPECT_FALSE(portfolio("Growth")->Dirty());
    EXPECT_EQ(Rows("SELECT \"Description\" FROM \"Portfolio\" WHERE \"Name\" = 'Growth'"),
              QList<QStringList>{{"changed"}});

    // The window's settings name the portfolio and switch to another by its name.
    PropertySheet &settings = Main->Settings();
    settings.SetProperty("Portfolio", "Growth");
    EXPECT_EQ(Main->Portfolio(), portfolio("Growth"));
    EXPECT_EQ(panel(), "Growth");
}

TEST_F(PortfolioWindow, DeletingTheChartsPortfolioMakesAnotherCurrent)
{
    stored("Growth");
    stored("Income");
    stored("Kept", true);
    ASSERT_TRUE(Start());
    Main->SetPortfolio(portfolio("Growth"));

    // Answers the message box that refuses the deletion of the protected portfolio.
    Dialogs.Answer(MsgBox::OK);
    Main->DeleteObject(portfolio("Kept").get());
    EXPECT_EQ(Dialogs.Messages().last(),
              "The portfolio that you are trying to delete is protected.  It's Protected "
              "property must be change to false before it can be deleted.");
    EXPECT_TRUE(portfolio("Kept"));

    // The first one goes: the second takes its place.
    Main->DeleteObject(portfolio("Growth").get(), true);
    EXPECT_FALSE(portfolio("Growth"));
    EXPECT_EQ(Main->Portfolio(), portfolio("Income"));
    EXPECT_EQ(panel(), "Income");
    EXPECT_EQ(Main->Explorer().Node("Portfolio.Growth"), nullptr);
    // Sorted by name, so the comparison doesn't depend on the order in which the table returns its
    // rows.
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Portfolio\" ORDER BY \"Name\""),
              QList<QStringList>({{"Income"}, {"Kept"}}));

    // Any other: the first takes its place.
    Main->DeleteObject(portfolio("Income").get(), true);
    // Kept is the only one left by now; being protected doesn't stop it from becoming the chart's
    // portfolio.
    EXPECT_EQ(Main->Portfolio(), portfolio("Kept"));
}

TEST_F(PortfolioWindow, ThePropertyGridEditsAPortfolioAndStoresTheChangeAtOnce)
{
    stored("Growth");
    ASSERT_TRUE(Start());
    Main->SetPortfolio(portfolio("Growth"));
    // Selecting the node in the tree is what hands its portfolio to the property grid as the
    // subject.
    Main->Controls().TreeView->setCurrentItem(Main->Explorer().Node("Portfolio.Growth"));
    const PropertySheetPtr subject = Main->Controls().ctlProperties->Subject();
    // The grid holds the subject as a PropertySheet, so both sides are compared as QObject to show
    // that it is the very portfolio of the collection and not a copy.
    ASSERT_EQ(dynamic_cast<QObject *>(subject.get()), portfolio("Growth").get());
    EXPECT_EQ(subject->GetProperties().Item("Name")->Value, "Growth");

    subject->SetProperty("Name", "Value");
    // The handler is called directly, after the value is set, with the property's name and its old
    // value. The explorer's keys contain the portfolio's name, so the rename must replace the node
    // Portfolio.Growth with Portfolio.Value, still bold as the chart's portfolio.
    Main->Objects().ctlProperties_PropertyChanged("Name", "Growth");
    EXPECT_EQ(Rows("SELECT \"Name\" FROM \"Portfolio\""), QList<QStringList>{{"Value"}});
    EXPECT_EQ(Main->Explorer().Node("Portfolio.Growth"), nullptr);
    ASSERT_NE(Main->Explorer().Node("Portfolio.Value"), nullptr);
    EXPECT_TRUE(bold("Portfolio.Value"));
    EXPECT_EQ(panel(), "Value");
}

TEST_F(PortfolioWindow, PortfolioViewOpensThePortfolioWindowOnTheChartsPortfolio)
{
    stored("Growth");
    ASSERT_TRUE(Start());
    // Leaves the chart without a portfolio whatever the start has chosen, so the command has
    // nothing to show and must say so instead of opening a window.
    Main->SetPortfolio(nullptr);
    Main->Commands().Trigger("mnuStdPortfolioView");
    EXPECT_EQ(Dialogs.Messages(), QStringList{"There is no portfolio loaded."});
    EXPECT_FALSE(PortfolioForm::Loaded());

    Main->SetPortfolio(portfolio("Growth"));
    // A different command key from the one above; it opens the same window.
    Main->Commands().Trigger("Portfolio");
    ASSERT_TRUE(PortfolioForm::Loaded());
    PortfolioForm &form = PortfolioForm::Instance();
    EXPECT_EQ(form.windowTitle(), "Portfolio: Growth");
    EXPECT_EQ(form.Portfolio(), portfolio("Growth"));
    EXPECT_EQ(form.SelectedSymbol(), Main->Symbol());
    // Closing unloads the window, so the reference must not be used after this line.
    form.close();
    EXPECT_FALSE(PortfolioForm::Loaded());
}

// A workspace saved with the portfolio window open brings it back, on the chart's portfolio, at
// the next start.
TEST_F(PortfolioWindow, TheWorkspaceBringsThePortfolioWindowBack)
{
    stored("Growth");
    ASSERT_TRUE(Start());
    Main->SetPortfolio(portfolio("Growth"));
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdPortfolioView"));
    ASSERT_TRUE(PortfolioForm::Loaded());
    // Drops earlier prompts so that the check after the exit sees the workspace question alone.
    Dialogs.Prompts.clear();
    Dialogs.Answer(MsgBox::Yes);
    ASSERT_TRUE(Main->Commands().Trigger("mnuStdFileExit"));
    // Objects passed to deleteLater() go only when their deferred delete event is handled. No
    // event loop runs here to do that, so the events are sent by hand; otherwise Main could still
    // be set below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(Main.isNull());
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Save workspace?"});
    // The portfolio window must be gone before the second start, or finding it loaded afterwards
    // would not prove that the workspace restored it.
    ASSERT_FALSE(PortfolioForm::Loaded());

    ASSERT_TRUE(Start());
    ASSERT_TRUE(PortfolioForm::Loaded());
    PortfolioForm &form = PortfolioForm::Instance();
    EXPECT_TRUE(form.isVisible());
    // The lookup happens after the restart, so this compares with the portfolio the new session
    // holds under that name.
    EXPECT_EQ(form.Portfolio(), portfolio("Growth"));
    EXPECT_EQ(form.windowTitle(), "Portfolio: Growth");
}

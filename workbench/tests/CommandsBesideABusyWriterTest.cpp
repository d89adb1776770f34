// The File menu's New and Save As commands and the explorer's Delete while another program
// holds the database's write lock past the wait: each says so in the program's words, naming
// what was not done, and leaves the collections, the tree and the database as they were; once
// the other program has finished, the same command works.
#include "workbench/tests/ObjectCommandsFixture.h"

#include "annotations/FollowItem.h"
#include "fuzzy/FuzzySets.h"
#include "market/WebLink.h"
#include "portfolio/model/Portfolio.h"
#include "portfolio/model/Portfolios.h"
#include "testing/WriteLockHolder.h"
#include "workbench/FileCommands.h"
#include "workbench/ObjectDeletion.h"

using namespace korvale;
using korvale::testing::BusyMessage;
using korvale::testing::ShortBusyWait;
using korvale::testing::WriteLockHolder;

namespace {

// The bases are constructed in the order written, so ShortBusyWait is set up before
// ObjectCommandsTest is built and is destroyed after it.
class CommandsBesideABusyWriter : public ShortBusyWait, public korvale::testing::ObjectCommandsTest
{
protected:
    // Commands and Deletion already exist when this body runs, because members are initialised
    // before it; the destructor's body likewise releases the portfolio registration while they are
    // still there.
    CommandsBesideABusyWriter() { RegisterPortfolio(Globals); }
    ~CommandsBesideABusyWriter() override { ReleasePortfolio(Globals); }

    // Every row the commands may write, as "<table> <name>".
    QStringList stored()
    {
        QStringList rows;
        for (const char *table :
             {"View", "FuzzySet", "Portfolio", "Symbol", "FollowItem", "Weblink"}) {
            const QString name =
                QLatin1String(table) == QLatin1String("FollowItem") ? QStringLiteral("\"Symbol\"")
                : QLatin1String(table) == QLatin1String("Symbol")   ? QStringLiteral("\"Ticker\"")
                                                                    : QStringLiteral("\"Name\"");
            // Sorting by the first column makes two snapshots comparable whatever order the rows
            // were inserted in. Rows of the same name each give an entry of their own, so a second
            // one shows up.
            for (const QStringList &row : Rows(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY 1")
                                                   .arg(name, QLatin1String(table))))
                rows << QLatin1String(table) + QLatin1Char(' ') + row[0];
        }
        return rows;
    }
    // What the program holds in memory, as "<collection> <names>".
    QStringList held() const
    {
        // Generic, because the collections differ in type and all it needs of them is entries with
        // a key. Each collection becomes one string, so a failed comparison shows which of them
        // changed.
        const auto names = [](const auto &collection) {
            QStringList names;
            for (const auto &entry : collection)
                names << entry.key;
            return names.join(QLatin1Char(','));
        };
        return {QStringLiteral("Views ") + names(*Globals.Views),
                QStringLiteral("FuzzySets ") + names(*CurrentFuzzySets()),
                QStringLiteral("Portfolios ") + names(*Globals.Portfolios),
                QStringLiteral("FollowList ") + names(*Globals.FollowList),
                QStringLiteral("WebLinks ") + names(*Globals.WebLinks)};
    }

    FileCommands Commands{Host};
    ObjectDeletion Deletion{Host};
};

TEST_F(CommandsBesideABusyWriter, ANewObjectIsNeitherStoredNorListedAndIsMadeOnceTheWriterIsDone)
{
    // The kind is taken by its position in the list; the assertion below stops the test if another
    // kind stands there, before anything is created.
    const NewObjectKind &portfolio = NewObjectKinds().at(2);
    ASSERT_EQ(portfolio.ClassName, "Portfolio");
    // The rows run in order on one database and build on each other: New Fuzzy Set stores Trend,
    // and Save As then expects one more Trend, which the copy brings along.
    const struct
    {
        const char *Command;
        std::function<void()> Run;
        QString NotDone;
        QStringList Made; // the rows afterwards, once the command has worked
    } commands[] = {
        {"File > New > Portfolio",
         [&] {
             // Run is called twice for each row, once to be refused and once to succeed, so the
             // answer is given inside it and each call has its own.
             Dialogs.Answer(QStringLiteral("BlockedTooLong"));
             Commands.NewObject(portfolio);
         },
         "The portfolio BlockedTooLong was not saved",
         {"Portfolio BlockedTooLong"}},
        {"File > New > View",
         [&] { Commands.NewView(); },
         "The view View1 was not saved",
         {"View View1"}},
        {"File > New > Fuzzy Set",
         [&] { Commands.NewFuzzySet(QStringLiteral("Trend")); },
         "The fuzzy set Trend was not saved",
         {"FuzzySet Trend"}},
        {"File > New > Follow Item",
         [&] { Commands.NewSymbol(QStringLiteral("ibm")); },
         "The symbol IBM was not added to the follow list",
         {"FollowItem IBM"}},
        {"File > Save As",
         [&] { Commands.SaveViewAs(QStringLiteral("Copy")); },
         // The copy takes the view's fuzzy sets with it.
         "The view Copy was not saved",
         {"View Copy", "FuzzySet Trend"}},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.Command);
        const QStringList rows = stored();
        const QStringList inMemory = held();
        {
            WriteLockHolder other(Db().CurrentCatalog());
            // Without the lock the command would simply succeed, and the checks below would fail
            // for the wrong reason.
            ASSERT_TRUE(other.Held()) << other.Output();
            Dialogs.Prompts.clear();
            Host.Calls.clear();
            c.Run();
            // constLast needs a list that is not empty, hence the assertion. Only the last prompt
            // is compared, since New Portfolio asks for a name before it can be refused.
            ASSERT_FALSE(Dialogs.Prompts.isEmpty());
            EXPECT_EQ(Dialogs.Prompts.constLast().text, BusyMessage(c.NotDone));
            EXPECT_EQ(Dialogs.Prompts.constLast().style, MsgBox::Exclamation);
            EXPECT_EQ(held(), inMemory);
            EXPECT_EQ(Host.Calls, QStringList());
            // The lock keeps out other writers but not readers, so the rows can be compared while
            // it is still held.
            EXPECT_EQ(stored(), rows);
            // Released by hand, not left to the end of the block, so that a failure is reported
            // here and not as a second refusal of the command below.
            ASSERT_TRUE(other.Release()) << other.Output();
        }
        Dialogs.Prompts.clear();
        c.Run();
        QStringList made = stored();
        // Taking the earlier rows away one for one leaves what the command added. For Save As one
        // FuzzySet Trend was there before and two are there now, so one remains beside View Copy.
        for (const QString &row : rows)
            made.removeOne(row);
        EXPECT_EQ(made, c.Made);
        EXPECT_NE(held(), inMemory);
    }
}

TEST_F(CommandsBesideABusyWriter, ADeletedObjectStaysUntilTheWriterIsDone)
{
    const auto view = Globals.Views->CreateNew(QStringLiteral("Second"));
    ASSERT_TRUE(view->Save());
    const std::shared_ptr<FuzzySet> set = Commands.NewFuzzySet(QStringLiteral("Trend"));
    ASSERT_TRUE(set);
    Portfolio *portfolio = Globals.Portfolios->CreateNew(QStringLiteral("Growth"));
    ASSERT_TRUE(portfolio->Save());
    const WebLinks::Link link = Globals.WebLinks->CreateNew(QStringLiteral("News"));
    link->URL = QStringLiteral("https://example.com/");
    ASSERT_TRUE(link->Save());
    const struct
    {
        QObject *Object;
        QString NotDone;
        QString Row;
    } objects[] = {
        {view.get(), "The view Second was not deleted", "View Second"},
        {set.get(), "The fuzzy set Trend was not deleted", "FuzzySet Trend"},
        {portfolio, "The portfolio Growth was not deleted", "Portfolio Growth"},
        {link.get(), "The web link News was not deleted", "Weblink News"},
    };
    for (const auto &o : objects) {
        SCOPED_TRACE(o.Row.toStdString());
        const QStringList rows = stored();
        const QStringList inMemory = held();
        // A refused deletion must not mark the object as changed either, so the flag is noted
        // before the attempt.
        const bool dirty = o.Object->property("Dirty").toBool();
        {
            WriteLockHolder other(Db().CurrentCatalog());
            ASSERT_TRUE(other.Held()) << other.Output();
            Dialogs.Prompts.clear();
            Host.Calls.clear();
            Deletion.DeleteObject(o.Object, true);
            // The whole list is compared, so the refusal must be the only message.
            EXPECT_EQ(Dialogs.Messages(), QStringList{BusyMessage(o.NotDone)});
            EXPECT_EQ(held(), inMemory);
            EXPECT_EQ(Host.Calls, QStringList());
            EXPECT_EQ(stored(), rows);
            EXPECT_EQ(o.Object->property("Dirty").toBool(), dirty);
            ASSERT_TRUE(other.Release()) << other.Output();
        }
        Dialogs.Prompts.clear();
        // The object is not used after this call, since a deletion that succeeds may destroy it.
        Deletion.DeleteObject(o.Object, true);
        EXPECT_EQ(Dialogs.Messages(), QStringList());
        QStringList left = rows;
        left.removeOne(o.Row);
        EXPECT_EQ(stored(), left);
    }
}

} // namespace

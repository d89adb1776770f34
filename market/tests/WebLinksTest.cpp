/*
 * Exercises web links through the collection held in the application's globals: how a stored
 * address becomes the one that is opened, how names are kept apart, and how a link survives saving
 * and a fresh read. The fixture gives each test its own empty collection, so names and positions
 * start over. What the user would see is checked through the recorded dialogs, what was stored
 * through plain SQL rows.
 */
#include "market/WebLinks.h"
#include "testing/TestApp.h"

using namespace korvale;

class WebLinksTest : public korvale::testing::TestApp
{
protected:
    WebLinksTest() { Globals.WebLinks = std::make_shared<WebLinks>(); }
    WebLinks &links() { return *Globals.WebLinks; }
};

TEST_F(WebLinksTest, AddressesReplaceTheFirstPlaceholderOnly)
{
    WebLink link;
    // The first case has the placeholder twice and keeps the second one; the next shows that its
    // spelling is case-sensitive; the last shows that an address without it passes unchanged.
    const std::pair<const char *, const char *> cases[] = {
        {"https://q.example/[Symbol]/news?s=[Symbol]", "https://q.example/BRK.B/news?s=[Symbol]"},
        {"https://q.example/[symbol]", "https://q.example/[symbol]"},
        {"https://q.example/static", "https://q.example/static"},
    };
    for (const auto &[url, address] : cases) {
        link.URL = QString::fromLatin1(url);
        EXPECT_EQ(link.AddressFor("BRK.B"), QString::fromLatin1(address));
    }
    link.URL = "https://q.example/q?s=[Symbol]";
    // The symbol is percent-encoded, so its ampersand can't start another query parameter.
    EXPECT_EQ(link.AddressFor("A&B x"), QStringLiteral("https://q.example/q?s=A%26B%20x"));
    EXPECT_TRUE(link.Open("IBM"));
    link.URL = "file:///etc/[Symbol]";
    EXPECT_FALSE(link.Open("passwd"));
    link.URL = "mailto:desk@example.com?subject=[Symbol]";
    EXPECT_FALSE(link.Open("IBM")); // web pages only
    // One entry for three calls: the refused addresses never reached the opener.
    EXPECT_EQ(Dialogs.OpenedLinks, QStringList({"https://q.example/q?s=IBM"}));
}

TEST_F(WebLinksTest, NamesStayUniqueAndRenamingRefiles)
{
    auto first = links().CreateNew();
    auto second = links().CreateNew();
    EXPECT_EQ(first->Name(), QStringLiteral("WebLink"));
    EXPECT_EQ(second->Name(), QStringLiteral("WebLink1"));
    EXPECT_FALSE(first->Dirty());

    auto taken = links().CreateNew("WebLink");
    EXPECT_EQ(Dialogs.Messages(), QStringList({"Name is already in use."}));
    // "WebLink" and "WebLink1" are both in use, so the next free number is 2.
    EXPECT_EQ(taken->Name(), QStringLiteral("WebLink2"));

    first->SetProperty("Name", "Quotes");
    EXPECT_TRUE(first->Dirty());
    EXPECT_EQ(links().Item("Quotes"), first);
    EXPECT_EQ(links().Item("WebLink"), nullptr);
    // Positions count from 1: the order is now WebLink1, WebLink2, Quotes.
    EXPECT_EQ(links().Item(3), first); // moved to the end

    EXPECT_FALSE(links().Add(links().Item("Quotes")));
    EXPECT_EQ(Dialogs.Messages().last(), QStringLiteral("Quotes not added."));
}

TEST_F(WebLinksTest, SaveReadAndDelete)
{
    auto link = links().CreateNew("Dave's page");
    link->SetProperty("URL", "https://q.example/[Symbol]");
    ASSERT_TRUE(link->Save());
    EXPECT_EQ(link->RecId, 1);
    EXPECT_FALSE(link->Dirty());
    link->URL = "https://other.example/[Symbol]";
    ASSERT_TRUE(link->Save());
    // Still one row with the same Id: the second save updated it instead of adding another.
    EXPECT_EQ(Rows("SELECT \"Id\", \"UserId\", \"Name\", \"URL\" FROM \"Weblink\""),
              (QList<QStringList>{{"1", "1", "Dave's page", "https://other.example/[Symbol]"}}));

    links().CreateNew(); // never saved: not stored
    // An empty collection makes sure the link found below came from the database.
    Globals.WebLinks = std::make_shared<WebLinks>();
    links().Read();
    ASSERT_EQ(links().Count(), 1);
    EXPECT_EQ(links().Item(1)->URL, QStringLiteral("https://other.example/[Symbol]"));
    EXPECT_FALSE(links().Item(1)->Dirty());

    ASSERT_TRUE(links().Item(1)->Delete());
    // Deleting removes the row but leaves the link in the collection, so Item(1) can still be used
    // below.
    EXPECT_EQ(links().Count(), 1);
    EXPECT_EQ(Rows("SELECT count(*) FROM \"Weblink\""), (QList<QStringList>{{"0"}}));

    const PropertyItems sheet = links().Item(1)->GetProperties();
    EXPECT_EQ(sheet.Count(), 2);
    EXPECT_EQ(sheet.Item("URL")->Description,
              QStringLiteral("Query string for web page.  Use [Symbol] as wildcard where current "
                             "symbol is too be inserted."));
}

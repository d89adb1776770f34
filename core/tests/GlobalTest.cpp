/*
 * Pins down the exact results of the helpers that number new names and keys, look items up in a
 * keyed collection, and cut or replace text. The cases are independent, and most sit on an edge:
 * gaps in numbering, letter case, missing items, or positions outside the text.
 */
#include "core/Global.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

using namespace korvale;

namespace {
struct Named
{
    QString Name;
    QString Key;
    qint64 RecId = 0;
};
} // namespace

TEST(Global, NewUniqueName)
{
    // The new number is one above the highest in use, so gaps stay open: View and View2 give
    // View3, not View1. View5 alone is enough to give View6, even though plain View is free.
    const std::tuple<QStringList, QString, QString> cases[] = {
        {{}, "View", "View"},
        {{"View"}, "View", "View1"},
        {{"View", "View2"}, "View", "View3"},
        {{"View", "View3"}, "View", "View4"},
        {{"ViewX"}, "View", "View"},
        {{"View5", "ViewX"}, "View", "View6"}, // a non-numeric rest keeps the previous number
        {{"Other", "view1"}, "View", "View"},  // case matters
        {{"View2.6"}, "View", "View4"},        // a rest rounds to a whole number
    };
    for (const auto &[names, base, expected] : cases)
        EXPECT_EQ(NewUniqueName(names, base), expected) << names.join(',').toStdString();

    std::vector<std::shared_ptr<Named>> items{std::make_shared<Named>(Named{"Portfolio", "P1"}),
                                              std::make_shared<Named>(Named{"Portfolio1", "P2"})};
    EXPECT_EQ(NewUniqueName(items, "Portfolio"), QStringLiteral("Portfolio2"));
}

TEST(Global, NextKeyAndKeyLookups)
{
    EXPECT_EQ(NextKey(QStringList{}, "Position"), QStringLiteral("Position1"));
    EXPECT_EQ(NextKey(QStringList{"Position1", "Position7"}, "Position"),
              QStringLiteral("Position8"));
    // Unlike NewUniqueName, which passes over a non-numeric rest, NextKey throws on it.
    EXPECT_THROW(NextKey(QStringList{"PositionX"}, "Position"), Error);

    KeyedCollection<std::shared_ptr<Named>> c;
    c.Add(std::make_shared<Named>(Named{"Alpha", "K1", 11}), "K1");
    c.Add(std::make_shared<Named>(Named{"Beta", "K2", 12}), "K2");
    c.Add(std::make_shared<Named>(Named{"Alpha", "K3", 13}), "K3");
    // Positions count from 1, and a missing key gives the count plus one: 4 for these three items.
    // Callers must compare with the count before using the result.
    EXPECT_EQ(IndexOfKey(c, "K2"), 2);
    EXPECT_EQ(IndexOfKey(c, "K9"), 4);
    EXPECT_EQ(IndexOfKey(c, "k2"), 4); // exact comparison
    EXPECT_TRUE(KeyExists(c, "K3"));
    EXPECT_FALSE(KeyExists(c, "k3"));
    // Two items are named Alpha; the first one added is found.
    EXPECT_EQ(FindItemByName(c, "Alpha")->RecId, 11);
    EXPECT_EQ(FindItemByName(c, "alpha"), nullptr);
    EXPECT_EQ(FindItemByRecId(c, 12)->Name, QStringLiteral("Beta"));
    EXPECT_EQ(FindItemByRecId(c, 99), nullptr);
    EXPECT_EQ(NextKey(c, "K"), QStringLiteral("K4"));
}

TEST(Global, TextHelpers)
{
    // In these rows a last part that starts with a digit is not taken as the key: the part before
    // it is, if a point precedes that too. With one point only, as in Strategy.12, the whole path
    // comes back.
    const std::pair<QString, QString> keys[] = {
        {"KRLA.Strategy.1", "Strategy"},
        {"Strategy.S12", "S12"},
        {"Strategy.12", "Strategy.12"},
        {"Strategy", "Strategy"},
        {"12.5", "12.5"},
        {"DataSeries.SMA(?.0,20)", "SMA(?"},
        {"FollowItem.AB", "AB"},
    };
    for (const auto &[path, key] : keys)
        EXPECT_EQ(GetKeyFromPath(path), key) << path.toStdString();

    EXPECT_EQ(ReplaceText("aXbxc", "x", "--"), QStringLiteral("a--b--c"));
    EXPECT_EQ(ReplaceText("aaa", "aa", "a"), QStringLiteral("aa")); // no overlap, no re-search
    EXPECT_EQ(ReplaceText("abc", "", "z"), QStringLiteral("abc"));

    // Positions count from 1 and include the line ends: a is 1, the empty line's CR is 4, b is 6.
    // A position past the end gives the last line.
    const QString text = "a\r\n\r\nb";
    EXPECT_EQ(GetLineAt(text, 1), QStringLiteral("a"));
    EXPECT_EQ(GetLineAt(text, 4), QString());
    EXPECT_EQ(GetLineAt(text, 6), QStringLiteral("b"));
    EXPECT_EQ(GetLineAt("one\r\ntwo", 99), QStringLiteral("two"));

    EXPECT_EQ(GetFileBaseName("C:\\Data\\Prices.csv"), QStringLiteral("Prices"));
    EXPECT_EQ(GetFileBaseName("D:Prices.csv"), QStringLiteral("Prices"));
    // Cutting at the last point leaves C:\My, and the part after its backslash is My.
    EXPECT_EQ(GetFileBaseName("C:\\My.Data\\Prices"),
              QStringLiteral("My")); // the last point of the whole path
    EXPECT_EQ(GetFileBaseName("Prices"), QStringLiteral("Prices"));

    EXPECT_EQ(MonthAbbreviation(1), QStringLiteral("Jan"));
    EXPECT_EQ(MonthAbbreviation(12), QStringLiteral("Dec"));
    EXPECT_EQ(MonthAbbreviation(0), QString());
    EXPECT_EQ(MonthAbbreviation(13), QString());

    EXPECT_EQ(ReplaceDoubleQuotes("say \"hi\""), QStringLiteral("say 'hi'"));
    EXPECT_EQ(ReplaceCharWithSpace("_", "a_b_c"), QStringLiteral("a b c"));
}

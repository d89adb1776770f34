/*
 * Exercises a collection whose items are reached by position, counted from 1, or by an optional
 * key compared without case. The tests build small collections and check the order after inserts
 * and removals, key matching beyond ASCII, and the error number and text raised for bad calls.
 */
#include "platform/KeyedCollection.h"

#include <gtest/gtest.h>

using korvale::Error;
using korvale::KeyedCollection;

TEST(KeyedCollection, KeepsInsertionOrderAndFindsKeysWithoutCase)
{
    KeyedCollection<int> c;
    c.Add(10, QStringLiteral("Ten"));
    c.Add(20);
    c.Add(30, QStringLiteral("Thirty"));
    c.Add(5, QStringLiteral("Five"), 1);            // before the first
    // The empty third argument skips "before" so that the fourth can say "after". The collection
    // is 5, 10, 20, 30 at this point, so 25 lands behind 20 at position 4.
    c.Add(25, QStringLiteral("TwentyFive"), {}, 3); // after the third

    ASSERT_EQ(c.Count(), 5);
    std::vector<int> values;
    for (const auto &e : c)
        values.push_back(e.value);
    EXPECT_EQ(values, (std::vector<int>{5, 10, 20, 25, 30}));
    EXPECT_EQ(c.Item(QStringLiteral("thirty")), 30);
    EXPECT_EQ(c.IndexOf(QStringLiteral("TWENTYFIVE")), 4);
    EXPECT_EQ(c.KeyAt(2), QStringLiteral("Ten"));
    // Positions start at 1, which leaves 0 free to mean that the key is absent.
    EXPECT_EQ(c.IndexOf(QStringLiteral("Absent")), 0);
    EXPECT_FALSE(c.Find(QStringLiteral("Absent")).has_value());

    c.Remove(QStringLiteral("ten"));
    EXPECT_EQ(c.Count(), 4);
    EXPECT_EQ(c.Item(QStringLiteral("Thirty")), 30); // positions after the removed one still found
    // 5, 20, 25, 30 remain, so 20 has moved from position 3 to 2.
    EXPECT_EQ(c.Item(2), 20);
}

TEST(KeyedCollection, ComparesKeysOutsideAsciiWithoutCaseToo)
{
    KeyedCollection<int> c;
    c.Add(1, QStringLiteral("SMA(?.0,20,0,0)"));
    c.Add(2, QStringLiteral("Ärger"));
    c.Add(3, QStringLiteral("ΣΊΣΥΦΟΣ"));
    EXPECT_EQ(c.Item(QStringLiteral("sma(?.0,20,0,0)")), 1);
    EXPECT_EQ(c.Item(QStringLiteral("äRGER")), 2);
    // The lookup ends in σ, not in the word-final form ς.
    EXPECT_EQ(c.Item(QStringLiteral("σίσυφοσ")), 3);
    // Only case is ignored: Ä and A stay different letters.
    EXPECT_FALSE(c.Contains(QStringLiteral("Arger")));
    EXPECT_THROW(c.Add(4, QStringLiteral("ärger")), Error);
}

TEST(KeyedCollection, RaisesTheRuntimeErrors)
{
    KeyedCollection<int> c;
    c.Add(1, QStringLiteral("A"));
    struct Case
    {
        std::function<void()> call;
        long number;
        QString description;
    };
    // An unknown key raises 5, while a position outside 1 to Count raises 9; with one item, both 0
    // and 2 are outside.
    const Case cases[] = {
        {[&] { c.Add(2, QStringLiteral("a")); }, 457,
         QStringLiteral("This key is already associated with an element of this collection")},
        {[&] { (void)c.Item(QStringLiteral("B")); }, 5,
         QStringLiteral("Invalid procedure call or argument")},
        {[&] { (void)c.Item(2); }, 9, QStringLiteral("Subscript out of range")},
        {[&] { (void)c.Item(0); }, 9, QStringLiteral("Subscript out of range")},
        {[&] { c.Remove(QStringLiteral("B")); }, 5,
         QStringLiteral("Invalid procedure call or argument")},
    };
    for (const Case &k : cases) {
        try {
            k.call();
            // Reached only when the call returns without throwing, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << "no error raised for " << k.description.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.Number, k.number);
            EXPECT_EQ(e.Description, k.description);
        }
    }
    // The refused duplicate left nothing behind.
    EXPECT_EQ(c.Count(), 1);
}

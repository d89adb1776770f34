#include "core/UndoStack.h"

#include <gtest/gtest.h>

using korvale::UndoStack;

TEST(UndoStack, TheTwentySixthEntryDropsTheOldest)
{
    UndoStack stack;
    QObject objects[26];
    for (int i = 0; i < 26; ++i)
        stack.Add(&objects[i], QStringLiteral("Name"), i, QStringLiteral("Rename"));
    ASSERT_EQ(stack.Undos.size(), 25);
    EXPECT_EQ(stack.Undos.first().UndoObject, &objects[1]);
    EXPECT_EQ(stack.Undos.last().UndoObject, &objects[25]);
    EXPECT_EQ(stack.Undos.last().PropertyValue.toInt(), 25);
    EXPECT_EQ(stack.Undos.last().Action, QStringLiteral("Rename"));
}

TEST(UndoStack, AddWithTheObjectOnlyAndRemoveByIdentity)
{
    UndoStack stack;
    QObject a, b, stranger;
    stack.Add(&a);
    stack.Add(&b, QStringLiteral("Color"), 255);
    stack.Add(&a, QStringLiteral("Name"), QStringLiteral("old"));
    EXPECT_TRUE(stack.Undos[0].PropertyName.isEmpty());
    EXPECT_TRUE(stack.Undos[0].Action.isEmpty());
    EXPECT_FALSE(stack.Undos[0].PropertyValue.isValid());

    stack.Remove(&stranger);
    EXPECT_EQ(stack.Undos.size(), 3);
    stack.Remove(&a); // the newest entry about a
    ASSERT_EQ(stack.Undos.size(), 2);
    EXPECT_EQ(stack.Undos[0].UndoObject, &a);
    EXPECT_EQ(stack.Undos[1].UndoObject, &b);
}

#include "workflow/model/KeyedQueue.h"
#include "workflow/model/tests/TestNet.h"

#include <gtest/gtest.h>

using plxr::KeyedQueue;
using plxr::testing::ErrorNumberOf;

namespace {

QStringList keysOf(const KeyedQueue<int> &queue)
{
    QStringList keys;
    for (const auto &entry : queue)
        keys << entry.key;
    return keys;
}

} // namespace

// Small and large queues take different look-up paths; both must behave the same.
class KeyedQueueSizes : public ::testing::TestWithParam<int>
{
};

TEST_P(KeyedQueueSizes, KeepsTheCollectionContract)
{
    KeyedQueue<int> queue;
    const int count = GetParam();
    for (int i = 1; i <= count; ++i)
        queue.Add(i, QStringLiteral("Token%1").arg(i));

    EXPECT_EQ(queue.Count(), count);
    EXPECT_EQ(queue.Item(QStringLiteral("TOKEN2")), 2);
    EXPECT_EQ(queue.IndexOf(QStringLiteral("token%1").arg(count)), count);
    EXPECT_EQ(queue.IndexOf(QStringLiteral("Token0")), 0);
    EXPECT_EQ(ErrorNumberOf([&] { queue.Add(0, QStringLiteral("token1")); }), 457);
    EXPECT_EQ(ErrorNumberOf([&] { (void)queue.Item(QStringLiteral("Other")); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { (void)queue.Item(count + 1); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { queue.Remove(QStringLiteral("Other")); }), 5);

    queue.Remove(QStringLiteral("Token1"));             // the oldest
    queue.Remove(QStringLiteral("Token%1").arg(count)); // the newest
    queue.Remove(QStringLiteral("Token3"));             // one inside
    EXPECT_EQ(queue.Count(), count - 3);
    EXPECT_EQ(queue.Item(1), 2);
    EXPECT_EQ(queue.KeyAt(2), QStringLiteral("Token4"));
    EXPECT_EQ(queue.Item(QStringLiteral("Token%1").arg(count - 1)), count - 1);
    EXPECT_FALSE(queue.Contains(QStringLiteral("Token3")));
    queue.Add(99, QStringLiteral("Token3")); // a removed key may come back, at the end
    EXPECT_EQ(queue.Item(queue.Count()), 99);
    EXPECT_EQ(queue.IndexOf(QStringLiteral("Token3")), queue.Count());
}

INSTANTIATE_TEST_SUITE_P(KeyedQueue, KeyedQueueSizes, ::testing::Values(5, 40),
                         [](const auto &info) { return "Items" + std::to_string(info.param); });

TEST(KeyedQueue, RevisionChangesWithEveryChange)
{
    KeyedQueue<int> queue;
    const auto r0 = queue.Revision();
    queue.Add(1, QStringLiteral("A"));
    const auto r1 = queue.Revision();
    (void)queue.Contains(QStringLiteral("A"));
    EXPECT_EQ(queue.Revision(), r1);
    queue.Remove(1);
    const auto r2 = queue.Revision();
    queue.Clear();
    EXPECT_NE(r0, r1);
    EXPECT_NE(r1, r2);
    EXPECT_NE(r2, queue.Revision());
}

TEST(KeyedQueue, UnkeyedItemsAreReachedByPositionOnly)
{
    KeyedQueue<int> queue;
    queue.Add(1, {});
    queue.Add(2, {});
    EXPECT_EQ(keysOf(queue), (QStringList{QString(), QString()}));
    EXPECT_FALSE(queue.Contains(QString()));
    queue.Remove(1);
    EXPECT_EQ(queue.Item(1), 2);
}

// The oldest and the newest items are looked for first; the answers must be those a search of
// every item gives, whether or not the queue built its index, and after removals anywhere.
TEST(KeyedQueue, TheEndsAndTheMiddleAreFoundAlikeAfterRemovals)
{
    KeyedQueue<int> pair;
    pair.Add(1, {});
    pair.Add(2, QStringLiteral("Last"));
    EXPECT_EQ(pair.IndexOf(QStringLiteral("LAST")), 2);
    EXPECT_EQ(pair.IndexOf(QStringLiteral("Lost")), 0);
    pair.Remove(QStringLiteral("last"));
    EXPECT_EQ(pair.Count(), 1);
    EXPECT_EQ(pair.Item(1), 1);

    KeyedQueue<int> queue;
    for (int i = 1; i <= 40; ++i)
        queue.Add(i, QStringLiteral("Token%1").arg(i));
    ASSERT_TRUE(queue.Contains(QStringLiteral("Token20"))); // builds the index
    queue.Remove(QStringLiteral("Token1"));
    queue.Remove(QStringLiteral("token40"));
    queue.Remove(QStringLiteral("Token20")); // inside: the index is rebuilt when next needed
    queue.Add(41, QStringLiteral("Token41"));
    queue.Remove(QStringLiteral("Token2"));
    QList<int> positions;
    for (int i = 1; i <= 41; ++i)
        positions << queue.IndexOf(QStringLiteral("TOKEN%1").arg(i));
    QList<int> expected;
    for (int i = 1; i <= 41; ++i)
        expected << (i <= 2 || i == 20 || i == 40 ? 0 : i < 20 ? i - 2 : i < 40 ? i - 3 : 37);
    EXPECT_EQ(positions, expected);
    EXPECT_EQ(queue.Item(QStringLiteral("Token41")), 41);
    EXPECT_EQ(queue.Item(1), 3);
}

#include "workflow/model/KeyedQueue.h"
#include "workflow/model/tests/TestNet.h"

#include <gtest/gtest.h>

using plxr::KeyedQueue;
using plxr::testing::ErrorNumberOf;

namespace {

// An item keyed by its own Key, as tokens and transitions are.
struct Item
{
    QString Key;
    int number;
};
using Queue = KeyedQueue<std::shared_ptr<Item>>;

std::shared_ptr<Item> item(int number, const QString &key)
{
    return std::make_shared<Item>(Item{key, number});
}

QStringList keysOf(const Queue &queue)
{
    QStringList keys;
    for (const auto &entry : queue)
        keys << entry.key();
    return keys;
}

} // namespace

// Small and large queues take different look-up paths; both must behave the same.
class KeyedQueueSizes : public ::testing::TestWithParam<int>
{
};

TEST_P(KeyedQueueSizes, KeepsTheCollectionContract)
{
    Queue queue;
    const int count = GetParam();
    for (int i = 1; i <= count; ++i)
        queue.Add(item(i, QStringLiteral("Token%1").arg(i)));

    EXPECT_EQ(queue.Count(), count);
    EXPECT_EQ(queue.Item(QStringLiteral("TOKEN2"))->number, 2);
    EXPECT_EQ(queue.IndexOf(QStringLiteral("token%1").arg(count)), count);
    EXPECT_EQ(queue.IndexOf(QStringLiteral("Token0")), 0);
    EXPECT_EQ(ErrorNumberOf([&] { queue.Add(item(0, QStringLiteral("token1"))); }), 457);
    EXPECT_EQ(ErrorNumberOf([&] { (void)queue.Item(QStringLiteral("Other")); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { (void)queue.Item(count + 1); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { queue.Remove(QStringLiteral("Other")); }), 5);

    queue.Remove(QStringLiteral("Token1"));             // the oldest
    queue.Remove(QStringLiteral("Token%1").arg(count)); // the newest
    queue.Remove(QStringLiteral("Token3"));             // one inside
    EXPECT_EQ(queue.Count(), count - 3);
    EXPECT_EQ(queue.Item(1)->number, 2);
    EXPECT_EQ(queue.KeyAt(2), QStringLiteral("Token4"));
    EXPECT_EQ(queue.Item(QStringLiteral("Token%1").arg(count - 1))->number, count - 1);
    EXPECT_FALSE(queue.Contains(QStringLiteral("Token3")));
    const auto newest = queue.Item(queue.Count());
    queue.RemoveItem(newest);                            // the newest itself
    queue.RemoveItem(item(0, QStringLiteral("TOKEN2"))); // another item, by its key
    EXPECT_EQ(queue.Count(), count - 5);
    EXPECT_FALSE(queue.Contains(newest->Key));
    EXPECT_FALSE(queue.Contains(QStringLiteral("Token2")));
    EXPECT_EQ(ErrorNumberOf([&] { queue.RemoveItem(item(0, QStringLiteral("Token1"))); }), 5);
    queue.Add(item(99, QStringLiteral("Token3"))); // a removed key may come back, at the end
    EXPECT_EQ(queue.Item(queue.Count())->number, 99);
    EXPECT_EQ(queue.IndexOf(QStringLiteral("Token3")), queue.Count());
}

INSTANTIATE_TEST_SUITE_P(KeyedQueue, KeyedQueueSizes, ::testing::Values(5, 40),
                         [](const auto &info) { return "Items" + std::to_string(info.param); });

TEST(KeyedQueue, RevisionChangesWithEveryChange)
{
    Queue queue;
    const auto r0 = queue.Revision();
    queue.Add(item(1, QStringLiteral("A")));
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
    Queue queue;
    queue.Add(item(1, {}));
    queue.Add(item(2, {}));
    EXPECT_EQ(keysOf(queue), (QStringList{QString(), QString()}));
    EXPECT_FALSE(queue.Contains(QString()));
    queue.Remove(1);
    EXPECT_EQ(queue.Item(1)->number, 2);
}

// The oldest and the newest items are looked for first; the answers must be those a search of
// every item gives, whether or not the queue built its index, and after removals anywhere.
TEST(KeyedQueue, TheEndsAndTheMiddleAreFoundAlikeAfterRemovals)
{
    Queue pair;
    pair.Add(item(1, {}));
    pair.Add(item(2, QStringLiteral("Last")));
    EXPECT_EQ(pair.IndexOf(QStringLiteral("LAST")), 2);
    EXPECT_EQ(pair.IndexOf(QStringLiteral("Lost")), 0);
    pair.Remove(QStringLiteral("last"));
    EXPECT_EQ(pair.Count(), 1);
    EXPECT_EQ(pair.Item(1)->number, 1);

    Queue queue;
    for (int i = 1; i <= 40; ++i)
        queue.Add(item(i, QStringLiteral("Token%1").arg(i)));
    ASSERT_TRUE(queue.Contains(QStringLiteral("Token20"))); // builds the index
    queue.Remove(QStringLiteral("Token1"));
    queue.Remove(QStringLiteral("token40"));
    queue.Remove(QStringLiteral("Token20")); // inside: the index is rebuilt when next needed
    queue.Add(item(41, QStringLiteral("Token41")));
    queue.Remove(QStringLiteral("Token2"));
    QList<int> positions;
    for (int i = 1; i <= 41; ++i)
        positions << queue.IndexOf(QStringLiteral("TOKEN%1").arg(i));
    QList<int> expected;
    for (int i = 1; i <= 41; ++i)
        expected << (i <= 2 || i == 20 || i == 40 ? 0 : i < 20 ? i - 2 : i < 40 ? i - 3 : 37);
    EXPECT_EQ(positions, expected);
    EXPECT_EQ(queue.Item(QStringLiteral("Token41"))->number, 41);
    EXPECT_EQ(queue.Item(1)->number, 3);
}

// An item is keyed by its Key as it stands: one whose Key changes is no longer found under the
// old key and, from then on, under the new one, whether or not the queue built its index.
TEST_P(KeyedQueueSizes, AnItemWhoseKeyChangesIsFoundUnderItsNewKey)
{
    Queue queue;
    const int count = GetParam();
    for (int i = 1; i <= count; ++i)
        queue.Add(item(i, QStringLiteral("Token%1").arg(i)));
    ASSERT_EQ(queue.IndexOf(QStringLiteral("Token3")), 3); // builds the index of the larger one

    queue.Item(3)->Key = QStringLiteral("Renamed");
    queue.Remove(QStringLiteral("Token1"));
    EXPECT_EQ(queue.IndexOf(QStringLiteral("Token3")), 0);
    EXPECT_EQ(queue.IndexOf(QStringLiteral("Renamed")), 2);
    queue.Remove(2);
    EXPECT_EQ(queue.IndexOf(QStringLiteral("Renamed")), 0);
    EXPECT_EQ(queue.IndexOf(QStringLiteral("Token4")), 2);
    EXPECT_EQ(keysOf(queue).size(), count - 2);
}

// A queue fed at the end and drained at the front, as a busy place is, gives its front slots
// back now and then and grows its storage: every key must still be found at its position, with
// the index built before, between and after those moves.
TEST(KeyedQueue, KeysAreFoundWhileTheQueueIsFedAndDrainedForLong)
{
    Queue queue;
    QStringList model;
    int next = 1;
    auto feed = [&](int count) {
        for (int i = 0; i < count; ++i, ++next) {
            queue.Add(item(next, QStringLiteral("Token%1").arg(next)));
            model << QStringLiteral("Token%1").arg(next);
        }
    };
    auto drain = [&](int count) {
        for (int i = 0; i < count; ++i) {
            queue.RemoveItem(queue.Item(1));
            model.removeFirst();
        }
    };
    auto allFound = [&] {
        for (qsizetype i = 0; i < model.size(); ++i)
            if (queue.IndexOf(model.at(i).toUpper()) != i + 1)
                return false;
        return queue.Count() == model.size() &&
               queue.IndexOf(QStringLiteral("Token%1").arg(next)) == 0;
    };

    feed(100);
    ASSERT_TRUE(allFound()); // builds the index
    for (int round = 0; round < 6; ++round) {
        drain(70);
        EXPECT_TRUE(allFound()) << round;
        feed(90);
        EXPECT_EQ(queue.Item(model.last())->number, next - 1) << round;
        EXPECT_TRUE(allFound()) << round;
    }
    drain(queue.Count());
    EXPECT_TRUE(queue.IsEmpty());
    feed(3);
    EXPECT_EQ(queue.Item(1)->number, next - 3);
    EXPECT_TRUE(allFound());
}

#include "portfolio/model/RecordList.h"
#include "portfolio/model/Transaction.h"

#include <gtest/gtest.h>

#include <optional>

using namespace korvale;

namespace {

RecordList<Transaction>::Ptr keyed(const QString &key, const QString &symbol)
{
    auto t = std::make_shared<Transaction>();
    t->Key = key;
    t->Symbol = symbol;
    return t;
}

} // namespace

TEST(RecordList, KeyNumberReadsTheNumberAfterThePrefix)
{
    const struct
    {
        const char *key;
        std::optional<qint64> number;
    } cases[] = {{"Transaction12", 12},
                 {"transaction7", 7},
                 {"TRANSACTION007", 7},
                 {"Transaction", std::nullopt},
                 {"Transaction-3", -3},
                 {"Transaction+4", 4},
                 {"Transaction 5", 5},
                 {"Transaction5 ", 5},
                 {"Transaction5x", std::nullopt},
                 {"Transactionx", std::nullopt},
                 {"Transaction9223372036854775807", Q_INT64_C(9223372036854775807)},
                 {"Transaction9223372036854775808", std::nullopt},
                 {"Transaction\u0661", std::nullopt},
                 {"Position3", std::nullopt},
                 {"", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(KeyNumber(QString::fromUtf8(c.key), QStringLiteral("Transaction")), c.number)
            << c.key;
}

TEST(RecordList, TheNextKeyFollowsTheLargestNumberLeft)
{
    RecordList<Transaction> list(QStringLiteral("Transaction"));
    list.Add(keyed("Transaction3", "IBM"));
    list.Add(keyed("Transaction9", "AAPL"));
    list.Add(keyed("Transaction5", "IBM"));
    EXPECT_EQ(list.NextKey(), "Transaction10");
    // Records without the largest number leave it as it was.
    EXPECT_EQ(list.RemoveIf([](const Transaction &t) { return t.Symbol == "IBM"; }), 2);
    EXPECT_EQ(list.NextKey(), "Transaction10");
    list.Append(keyed({}, "IBM"));
    list.Append(keyed({}, "IBM"));
    EXPECT_EQ(list.NextKey(), "Transaction12");
    // Taking the record of the largest number counts on from the largest number left.
    EXPECT_EQ(list.RemoveIf([](const Transaction &t) { return t.Key == "Transaction11"; }), 1);
    EXPECT_EQ(list.NextKey(), "Transaction11");
    EXPECT_EQ(list.RemoveIf([](const Transaction &t) { return t.Symbol == "IBM"; }), 1);
    EXPECT_EQ(list.NextKey(), "Transaction10");
    EXPECT_EQ(list.RemoveIf([](const Transaction &) { return true; }), 1);
    EXPECT_EQ(list.NextKey(), "Transaction1");
}

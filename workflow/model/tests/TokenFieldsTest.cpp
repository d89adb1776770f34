#include "workflow/model/Token.h"
#include "workflow/model/WorkCase.h"

#include <gtest/gtest.h>

#include <limits>

using namespace plxr;

namespace {

constexpr qint64 Day = 24 * 3600 * 1000;
const QDateTime Base = QDateTime::fromMSecsSinceEpoch(1765843200123, Qt::UTC);

QDateTime at(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

} // namespace

// A token keeps its times in less room than two numbers: every time reads back as it was set,
// those out of that room (years far off, a consumption weeks after the creation or before it)
// and the null time included, and setting DateCreated leaves DateConsumed as it was.
TEST(TokenFields, EveryTimeReadsBackAsItWasSet)
{
    const qint64 base = Base.toMSecsSinceEpoch();
    const QDateTime far = QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    const QDateTime early = QDateTime(QDate(100, 1, 1), QTime(0, 0, 0, 1), Qt::UTC);
    const std::pair<QDateTime, QDateTime> cases[] = {
        {Base, QDateTime()},
        {Base, at(base + 7)},
        {Base, at(base + std::numeric_limits<qint32>::max())},
        {Base, at(base + qint64(std::numeric_limits<qint32>::max()) + 1)},
        {Base, at(base + 30 * Day)},
        {Base, at(base - 5 * Day)},
        {Base, at(base + std::numeric_limits<qint32>::min())},
        {far, at(base)},
        {early, far},
        {QDateTime(), Base},
        {QDateTime(), QDateTime()},
        {at((qint64(1) << 47) - 1), at((qint64(1) << 47) + 1)},
        {at(-(qint64(1) << 47)), at(-(qint64(1) << 47) - 1)},
    };
    for (const auto &[created, consumed] : cases) {
        Token token;
        token.SetDateCreated(created);
        token.SetDateConsumed(consumed);
        EXPECT_EQ(token.DateCreated(), created)
            << created.toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(token.DateConsumed(), consumed)
            << consumed.toString(Qt::ISODateWithMs).toStdString();

        token.SetDateCreated(Base.addDays(400));
        EXPECT_EQ(token.DateConsumed(), consumed);
        token.SetDateCreated(created);
        EXPECT_EQ(token.DateCreated(), created);
        EXPECT_EQ(token.DateConsumed(), consumed);
    }
}

// Key numbers past 32 bits are kept whole, and a key given as text afterwards replaces them.
TEST(TokenFields, KeyNumbersOfAnySizeAreKeptWhole)
{
    const qint64 numbers[] = {1, std::numeric_limits<qint32>::max(),
                              qint64(std::numeric_limits<qint32>::max()) + 1,
                              std::numeric_limits<qint64>::max()};
    for (const qint64 number : numbers) {
        Token token;
        token.SetKeyNumber(number);
        EXPECT_EQ(token.KeyNumber(), number);
        EXPECT_EQ(token.Key(), QStringLiteral("Token%1").arg(number));
        EXPECT_TRUE(token.HasKey(QStringLiteral("TOKEN%1").arg(number)));
        token.SetKey(QStringLiteral("Named"));
        EXPECT_EQ(token.KeyNumber(), 0);
        EXPECT_EQ(token.Key(), QStringLiteral("Named"));
        token.SetKeyNumber(number);
        EXPECT_EQ(token.Key(), QStringLiteral("Token%1").arg(number));
    }
}

// User ids read 0 until set, keep every 32-bit value and stay apart from the work case and
// the other fields kept beside them.
TEST(TokenFields, UserIdsKeepTheirValuesBesideTheOtherRareFields)
{
    Token token;
    EXPECT_EQ(qint32(token.CreateUserId), 0);
    EXPECT_EQ(qint32(token.ConsumeUserId), 0);
    const auto workCase = std::make_shared<WorkCase>();
    token.WorkCase = workCase;
    token.CreateUserId = std::numeric_limits<qint32>::min();
    token.ConsumeUserId = std::numeric_limits<qint32>::max();
    token.SetTag(QStringLiteral("tagged"));
    EXPECT_EQ(qint32(token.CreateUserId), std::numeric_limits<qint32>::min());
    EXPECT_EQ(qint32(token.ConsumeUserId), std::numeric_limits<qint32>::max());
    EXPECT_EQ(token.WorkCase.get(), workCase.get());
    EXPECT_EQ(token.Tag(), QStringLiteral("tagged"));

    Token other;
    other.CreateUserId = token.ConsumeUserId;
    EXPECT_EQ(qint32(other.CreateUserId), std::numeric_limits<qint32>::max());
    EXPECT_EQ(qint32(other.ConsumeUserId), 0);
    EXPECT_EQ(other.WorkCase, nullptr);
}

// A token holds its work case as a std::shared_ptr would: the case outlives every other owner
// while a token holds it, goes with the last token that lets it go (whether or not the token
// keeps extras), and reads back as the same shared object.
TEST(TokenFields, ATokenHoldsItsWorkCaseLikeASharedPointer)
{
    auto workCase = std::make_shared<WorkCase>();
    workCase->Name = QStringLiteral("Case");
    const std::weak_ptr<WorkCase> watched = workCase;
    auto first = Token::Create();
    auto second = Token::Create();
    first->WorkCase = workCase;
    second->WorkCase = workCase;
    second->SetName(QStringLiteral("with extras"));
    workCase.reset();
    ASSERT_FALSE(watched.expired());

    std::shared_ptr<WorkCase> read = first->WorkCase;
    EXPECT_EQ(read, watched.lock());
    EXPECT_EQ(second->WorkCase->Name, QStringLiteral("Case"));
    EXPECT_TRUE(first->WorkCase == second->WorkCase);

    first.reset();
    EXPECT_FALSE(watched.expired());
    second->WorkCase = read;
    EXPECT_FALSE(watched.expired());
    second->WorkCase = nullptr;
    EXPECT_FALSE(second->WorkCase);
    EXPECT_FALSE(watched.expired()); // still held by `read`

    auto third = Token::Create();
    third->WorkCase = read;
    read.reset();
    EXPECT_FALSE(watched.expired());
    third.reset();
    EXPECT_TRUE(watched.expired());
}

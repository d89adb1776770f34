#pragma once

#include "annotations/FollowList.h"
#include "market/Symbol.h"
#include "testing/TestApp.h"

namespace korvale::testing {

// A test database with the follow list in the globals, and ways to store the rows it reads.
class FollowTest : public TestApp
{
protected:
    FollowTest() { Globals.FollowList = std::make_shared<korvale::FollowList>(); }

    korvale::FollowList &List() { return *Globals.FollowList; }

    // A Symbol row with its name, earnings date and cached close; its Id is returned.
    qint64 InsertSymbol(const QString &ticker, const QVariant &name = {},
                        const QVariant &earnings = {}, const QVariant &lastClose = {})
    {
        return Insert("INSERT INTO \"Symbol\" (\"Symbol\", \"SecurityName\", \"EarningsDate\", "
                      "\"LastClose\") VALUES (?, ?, ?, ?)",
                      {ticker, name, earnings, lastClose});
    }

    // A FollowItem row with only its owner and ticker; its Id is returned.
    qint64 InsertFollowRow(int userId, const QString &ticker)
    {
        return Insert("INSERT INTO \"FollowItem\" (\"UserId\", \"Symbol\") VALUES (?, ?)",
                      {userId, ticker});
    }

    // A user-defined FollowItem property of the current user; its Id is returned.
    qint64 InsertDefinition(const QString &name, int type, int index, int userId = 1)
    {
        return Insert(
            "INSERT INTO \"UserProperty\" (\"UserId\", \"ObjectClassName\", \"Name\", \"Type\", "
            "\"Index\") VALUES (?, 'FollowItem', ?, ?, ?)",
            {userId, name, type, index});
    }

    // Runs an insert and returns the new row's Id (0, with a failure, when it failed).
    qint64 Insert(const QString &sql, const SqlParams &params)
    {
        const auto id = Db().InsertRow(sql, params);
        EXPECT_TRUE(id) << Db().LastError().toStdString();
        return id.value_or(0);
    }

    void InsertValue(qint64 propertyId, qint64 objectId, const QString &value)
    {
        ASSERT_EQ(
            Db().ExecuteSQL("INSERT INTO \"UserPropertyValue\" (\"PropertyId\", \"ObjectId\", "
                            "\"Value\") VALUES (?, ?, ?)",
                            {propertyId, objectId, value}),
            0)
            << Db().LastError().toStdString();
    }

    // The list as "key=ticker" per item, in list order.
    QStringList Keys() const
    {
        QStringList out;
        for (const auto &entry : *Globals.FollowList)
            out << entry.key + "=" + entry.value->Symbol;
        return out;
    }

    QList<QStringList> FollowRows()
    {
        return Rows("SELECT \"Id\", \"UserId\", \"Symbol\" FROM \"FollowItem\" ORDER BY \"Id\"");
    }

    // A follow item of the ticker with a Symbol record, not in any list.
    static std::shared_ptr<FollowItem> NewItem(const QString &ticker)
    {
        auto item = std::make_shared<FollowItem>();
        item->Symbol = ticker;
        item->SetKey(ticker);
        item->SymbolObject = std::make_shared<korvale::Symbol>();
        item->SymbolObject->SetTicker(ticker);
        return item;
    }
};

} // namespace korvale::testing

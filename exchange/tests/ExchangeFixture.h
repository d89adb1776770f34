#pragma once

#include "exchange/XMLExchange.h"
#include "testing/TestApp.h"

#include <QPair>

namespace korvale::testing {

// A test database with the exchanged tables, and an exchange that records its progress.
class ExchangeFixture : public TestApp
{
protected:
    ExchangeFixture()
    {
        Exchange.ProgressReport = [this](const QString &msg, int prct) {
            Progress << qMakePair(msg, prct);
        };
    }

    // Runs statements; fails the test when one fails.
    void Exec(const QStringList &statements)
    {
        for (const QString &sql : statements)
            ASSERT_EQ(Db().ExecuteSQL(sql), 0)
                << sql.toStdString() << ": " << Db().LastError().toStdString();
    }

    XMLExchange Exchange;
    QList<QPair<QString, int>> Progress;
};

} // namespace korvale::testing

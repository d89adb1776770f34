#pragma once

#include "core/DBConnection.h"
#include "platform/TestDialogs.h"
#include "testing/QueryRows.h"
#include "testing/WriteLockHolder.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace korvale::testing {

// Runs `step` (a save, a delete, a command, after its questions) while another program holds
// the database's write lock: it must fail, its message boxes being the `questions` it asks and
// then exactly `message`, and leave the rows `rows` selects as they were, and what `unchanged`
// checks. Once the other program has finished, the same step must go through, asking its
// questions and saying nothing more, and change those rows.
inline void FailsBesideAWriterThenGoesThrough(DBConnection &db, TestDialogs &dialogs,
                                              const std::function<bool()> &step,
                                              const QString &message, const QString &rows,
                                              const std::function<void()> &unchanged = {},
                                              const QStringList &questions = {})
{
    const QList<QStringList> before = QueryRows(db, rows);
    {
        WriteLockHolder other(db.CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        dialogs.Prompts.clear();
        EXPECT_FALSE(step());
        EXPECT_EQ(dialogs.Messages(), questions + QStringList{message});
        if (unchanged)
            unchanged();
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    EXPECT_EQ(QueryRows(db, rows), before);
    dialogs.Prompts.clear();
    EXPECT_TRUE(step());
    EXPECT_EQ(dialogs.Messages(), questions);
    EXPECT_NE(QueryRows(db, rows), before);
}

} // namespace korvale::testing

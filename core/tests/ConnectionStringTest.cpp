#include "core/ConnectionString.h"

#include <gtest/gtest.h>

using korvale::ConnectionString;

TEST(ConnectionString, ReadsTheThreeFormsAndDropsPasswords)
{
    const ConnectionString sqlite(
        "Driver=SQLite;Database=KorvaleDB.sqlite;DefaultDir=/srv/k;Uid=;Pwd=tulmir;");
    EXPECT_EQ(sqlite.kind(), ConnectionString::Kind::SQLite);
    EXPECT_EQ(sqlite.sqliteFile(), QStringLiteral("/srv/k/KorvaleDB.sqlite"));
    EXPECT_EQ(sqlite.withoutPassword(),
              QStringLiteral("Driver=SQLite;Database=KorvaleDB.sqlite;DefaultDir=/srv/k;Uid=;"));

    const ConnectionString pg(
        "driver=PostgreSQL; Server=db.local; Port=5433; Database=prices; Uid=desk; PWD={a;b}");
    EXPECT_EQ(pg.kind(), ConnectionString::Kind::PostgreSQL);
    EXPECT_EQ(pg.value("server"), QStringLiteral("db.local"));
    EXPECT_EQ(pg.value("Pwd"), QStringLiteral("a;b"));
    EXPECT_EQ(pg.withoutPassword(),
              QStringLiteral(
                  "driver=PostgreSQL; Server=db.local; Port=5433; Database=prices; Uid=desk;"));

    const ConnectionString odbc("DSN=Korvale;UID=x;Password=y");
    EXPECT_EQ(odbc.kind(), ConnectionString::Kind::Odbc);
    EXPECT_EQ(odbc.withoutPassword(), QStringLiteral("DSN=Korvale;UID=x;"));
    EXPECT_EQ(ConnectionString("Driver=SQLite;Database=/abs/x.db").sqliteFile(),
              QStringLiteral("/abs/x.db"));
}

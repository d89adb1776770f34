#include "core/ConnectionString.h"

#include <gtest/gtest.h>

using korvale::ConnectionString;

namespace {

// Values that end a part, start a brace, lose their blanks or look like another part when
// they are written without quoting.
const QString hostileValues[] = {
    "x};Server=evil.example;y",
    "{leading",
    "trailing}",
    "{}",
    "}}{{",
    " blanks ",
    "\tTab",
    "a=b",
    "Server=evil.example",
    "\"quoted\"",
    "'single'",
    ";",
    "x;Pwd=other;Uid=root",
    "",
    QString::fromUtf8("é ü 中"),
};

} // namespace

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
    EXPECT_EQ(
        pg.withoutPassword(),
        QStringLiteral("driver=PostgreSQL;Server=db.local;Port=5433;Database=prices;Uid=desk;"));

    const ConnectionString odbc("DSN=Korvale;UID=x;Password=y");
    EXPECT_EQ(odbc.kind(), ConnectionString::Kind::Odbc);
    EXPECT_EQ(odbc.withoutPassword(), QStringLiteral("DSN=Korvale;UID=x;"));
    EXPECT_EQ(ConnectionString("Driver=SQLite;Database=/abs/x.db").sqliteFile(),
              QStringLiteral("/abs/x.db"));
}

TEST(ConnectionString, QuotesAValueOnlyWhenItNeedsIt)
{
    const std::pair<QString, QString> cases[] = {
        {"plain", "plain"},
        {"a=b", "a=b"},
        {"\"q\"", "\"q\""},
        {"", ""},
        {"in side", "in side"},
        {"a;b", "{a;b}"},
        {"{x", "{{x}"},
        {"x}", "{x}}}"},
        {"x};Server=evil.example;y", "{x}};Server=evil.example;y}"},
        {" x", "{ x}"},
        {"x\t", "{x\t}"},
    };
    for (const auto &[value, quoted] : cases)
        EXPECT_EQ(ConnectionString::Quoted(value), quoted) << value.toStdString();
}

TEST(ConnectionString, ReadsBracesBlanksAndRepeatedKeys)
{
    const struct
    {
        const char *text;
        const char *password;
        const char *user; // nullptr: no Uid part
    } cases[] = {
        {"Pwd={a;b};Uid=u", "a;b", "u"},
        {"Pwd={a}}b};Uid=u", "a}b", "u"},
        {"Pwd = {a} ; Uid = u ", "a", "u"},
        {"Pwd= spaced out ;Uid=u", "spaced out", "u"},
        // Text after a closing brace is no part of the value and starts no part.
        {"Pwd={x}Uid=root;Uid=u", "x", "u"},
        // A brace that is never closed takes the rest of the text.
        {"Pwd={open;Uid=root", "open;Uid=root", nullptr},
        // The later of two parts counts.
        {"Uid=first;Pwd=p;uid=u", "p", "u"},
        // Parts without "=" or without a key are skipped.
        {"junk;=x;Pwd=p;;Uid=u;", "p", "u"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const ConnectionString cs(QString::fromUtf8(c.text));
        EXPECT_EQ(cs.value("PWD"), QString::fromUtf8(c.password));
        EXPECT_EQ(cs.contains("UID"), c.user != nullptr);
        if (c.user) {
            EXPECT_EQ(cs.value("UID"), QString::fromUtf8(c.user));
        }
    }
    EXPECT_EQ(ConnectionString("Uid=first;Pwd=p;uid=u").text(), "Uid=u;Pwd=p;");
}

// Each hostile value, written into each part, reads back unchanged and leaves every other part
// as it was; without its password the string keeps the rest.
TEST(ConnectionString, AnyValueRoundTripsWithoutChangingAnotherPart)
{
    const QStringList keys = {"Driver", "Server", "Database", "Uid", "Pwd"};
    const QStringList values = {"PostgreSQL", "db.local", "prices", "desk", "secret"};
    for (qsizetype k = 1; k < keys.size(); ++k) {
        for (const QString &hostile : hostileValues) {
            SCOPED_TRACE((keys[k] + " = " + hostile).toStdString());
            ConnectionString built;
            for (qsizetype i = 0; i < keys.size(); ++i)
                built.set(keys[i], i == k ? hostile : values[i]);
            const ConnectionString read(built.text());
            EXPECT_EQ(read.text(), built.text());
            for (qsizetype i = 0; i < keys.size(); ++i)
                EXPECT_EQ(read.value(keys[i]), i == k ? hostile : values[i])
                    << keys[i].toStdString();
            EXPECT_EQ(read.kind(), ConnectionString::Kind::PostgreSQL);

            const ConnectionString kept(read.withoutPassword());
            EXPECT_FALSE(kept.hasPassword());
            for (qsizetype i = 0; i + 1 < keys.size(); ++i)
                EXPECT_EQ(kept.value(keys[i]), read.value(keys[i]));
            if (k == keys.size() - 1 && hostile.size() > 1) {
                EXPECT_FALSE(read.withoutPassword().contains(hostile));
            }
        }
    }
}

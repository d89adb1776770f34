// Another program on a test's database: takes the database's write lock, says "held", holds it
// until its input says "release" or ends, then lets it go without a change and says
// "released". Usage: korvale-write-lock-holder <database file>
#include <cstdio>
#include <sqlite3.h>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: korvale-write-lock-holder <database file>\n", stderr);
        return 2;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::printf("no database: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    // A write of the test's that holds the lock right now is waited for.
    sqlite3_busy_timeout(db, 60000);
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::printf("failed: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    char line[64];
    static_cast<void>(std::fgets(line, sizeof line, stdin));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::puts("released");
    return 0;
}

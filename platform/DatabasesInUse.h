#pragma once

#include <QString>

namespace korvale {

// The database files the program has open, told by what they are (device and inode), not by
// their names. While SQLite has a database open it holds POSIX locks on the file and on the
// index of its write-ahead log; closing any descriptor of either, anywhere in the program,
// releases them all. So a file of a database in use is never opened outside SQLite: the
// choosers, the file readers and the connection itself ask here first.

// Marks a database file as open for as long as it lives: a connection holds one while its
// database is open. Several may stand for the same file.
class DatabaseInUse
{
public:
    // Nothing is marked when the file is not there.
    explicit DatabaseInUse(const QString &file);
    ~DatabaseInUse();
    DatabaseInUse(const DatabaseInUse &) = delete;
    DatabaseInUse &operator=(const DatabaseInUse &) = delete;

private:
    int m_entry = 0; // 0: nothing marked
};

// True when the file is a database the program has open, under whatever name (a link, "..").
bool IsADatabaseInUse(const QString &file);
// True when the file is one SQLite keeps beside a database the program has open: its log
// "-wal", the log's index "-shm" or its journal "-journal", whether it is there or not, under
// whatever name. Such a file is part of the database, no file of its own.
bool BesideADatabaseInUse(const QString &file);
// Either of the two: a descriptor of the file that the program opened and closed itself would
// release the locks SQLite holds, and writing it would take the database's data with it.
bool OfADatabaseInUse(const QString &file);

} // namespace korvale

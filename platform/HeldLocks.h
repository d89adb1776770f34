#pragma once

#include <QCoreApplication>
#include <QStringList>

namespace korvale {

// The POSIX record locks a process holds on a file, as the system lists them (/proc/locks):
// each as "<READ or WRITE> <first byte>-<last byte, or EOF>", in the order listed. The file is
// found by its device and inode, so a lock taken through another name or another descriptor
// counts; a lock the process only waits for is not held. Nothing when the file is not there.
QStringList HeldLocks(const QString &file, qint64 pid = QCoreApplication::applicationPid());

// True when the file is one SQLite keeps beside a database that the program holds a POSIX lock
// on, as SQLite does while the database is open: its log "-wal", the log's index "-shm" or its
// journal "-journal". Such a file is part of the database, no file of its own.
bool BesideADatabaseInUse(const QString &file);
// True when the file is a database in use or one beside it: the program holds a POSIX lock on
// it (SQLite holds them on an open database and on the index of its log), or it is beside such
// a database. A descriptor of it that the program opened and closed itself would release the
// locks SQLite holds, and writing it would take the database's data with it.
bool OfADatabaseInUse(const QString &file);

} // namespace korvale

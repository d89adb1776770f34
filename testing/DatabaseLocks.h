#pragma once

#include <QCoreApplication>
#include <QStringList>

namespace korvale::testing {

// The locks a process holds on an SQLite database and on the index of its write-ahead log
// (<file>-shm), where SQLite holds them while a connection is open (HeldLocks,
// testing/HeldLocks.h): each as "<file name> <lock>" ("KorvaleDB.sqlite-shm READ 128-128").
QStringList DatabaseLocks(const QString &file, qint64 pid = QCoreApplication::applicationPid());

} // namespace korvale::testing

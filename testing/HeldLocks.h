#pragma once

#include <QCoreApplication>
#include <QStringList>

namespace korvale::testing {

// The POSIX record locks a process holds on a file: each as "<READ or WRITE> <first byte>-<last
// byte, or EOF>", in the order the system keeps them. The file is found by its device and
// inode, so a lock taken through another name or another descriptor counts; a lock the process
// only waits for is not held. Nothing when the file is not there or the process has no
// descriptor of it open.
//
// Read from what the system says of one of the process's own descriptors of the file
// (/proc/<pid>/fdinfo), which lists that process's locks on it alone and can't be torn by other
// processes' locks coming and going, as the system's list of every lock can.
QStringList HeldLocks(const QString &file, qint64 pid = QCoreApplication::applicationPid());

} // namespace korvale::testing

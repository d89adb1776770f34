#pragma once

#include <QByteArray>
#include <QProcess>
#include <memory>
#include <optional>

namespace korvale::testing {

// A test that needs a second program (one that is killed, or one that uses the database beside
// the test's own) runs its own test again as a child process. The child is told apart by an
// environment variable that carries what it is to do.

// The value of `variable` when this process is such a child; nullopt in the test itself.
std::optional<QByteArray> ChildTask(const char *variable);

// Starts this test program again, running the current test alone, with `variable` set to
// `task`. The child's standard output is read through the QProcess; its errors pass through.
// Its temporary files are made in a folder that is removed with the QProcess.
std::unique_ptr<QProcess> StartChild(const char *variable, const QByteArray &task);

// Reads the child's output until it holds `text`; false when the child ended, or a minute went
// by, first. `output` receives all that was read.
bool WaitForChildOutput(QProcess &child, const QByteArray &text, QByteArray *output = nullptr);

// Kills the child at once (SIGKILL: a crash, a power cut to the program) and waits for its end;
// true when it ended by the kill.
bool KillChild(QProcess &child);

} // namespace korvale::testing

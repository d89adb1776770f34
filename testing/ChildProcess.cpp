/*
 * Lets a test run itself again as a second process and control it. StartChild passes the task in
 * an environment variable, ChildTask reads it back in the child, and WaitForChildOutput and
 * KillChild let the test follow the child's progress and end it.
 */
#include "testing/ChildProcess.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace korvale::testing {

namespace {

constexpr int ChildWaitMs = 60000;

// The child's temporary folder, inside one of the test's own that goes with the child's
// QProcess: a child that is killed leaves nothing behind, its program folders included.
class ChildScratch final : public QObject
{
public:
    explicit ChildScratch(QObject *process) : QObject(process) {}
    QString Path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

} // namespace

std::optional<QByteArray> ChildTask(const char *variable)
{
    const QByteArray task = qgetenv(variable);
    // An empty value counts as unset, so a task must have some text for the child to recognise
    // itself.
    if (task.isEmpty())
        return std::nullopt;
    return task;
}

std::unique_ptr<QProcess> StartChild(const char *variable, const QByteArray &task)
{
    // This is null outside a running test, so StartChild must be called from within one.
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), QString::fromUtf8(task));
    // The process owns the scratch object as its QObject parent, so deleting the process also
    // removes the folder.
    environment.insert(QStringLiteral("TMPDIR"), (new ChildScratch(child.get()))->Path());
    child->setProcessEnvironment(environment);
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=%1.%2")
             .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
    return child;
}

bool WaitForChildOutput(QProcess &child, const QByteArray &text, QByteArray *output)
{
    QByteArray read;
    // The search covers everything read so far, so a text split between two reads is still found.
    while (!read.contains(text) && child.waitForReadyRead(ChildWaitMs))
        read += child.readAllStandardOutput();
    read += child.readAllStandardOutput();
    if (output)
        *output = read;
    return read.contains(text);
}

bool KillChild(QProcess &child)
{
    child.kill();
    return child.waitForFinished(ChildWaitMs) && child.exitStatus() == QProcess::CrashExit;
}

} // namespace korvale::testing

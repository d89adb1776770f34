#pragma once

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace korvale {

// Ends the process the moment a top-level widget of the class named is first mapped (its
// window exposed): prints the monotonic clock then, in nanoseconds, and the resident memory
// in kB (VmRSS: what is resident then, not the peak), and leaves without tearing anything
// down. bench_startup reads the line. With KORVALE_STARTUP_SMAPS set to a file name, the
// process's /proc/self/smaps of that moment is copied there first, to see which mapping (a
// library, the heap, a font) holds the memory. With KORVALE_STARTUP_AT=painted the moment is
// later: once the window has handled that exposure, so has painted its first frame.
class MappedProbe : public QObject
{
public:
    explicit MappedProbe(const char *className) : m_className(className)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose)
            return false;
        auto *window = qobject_cast<QWindow *>(watched);
        if (!window || !window->isExposed())
            return false;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->windowHandle() == window && widget->inherits(m_className)) {
                if (qgetenv("KORVALE_STARTUP_AT") == "painted") {
                    qApp->removeEventFilter(this);
                    QCoreApplication::sendEvent(window, event);
                }
                report();
            }
        return false;
    }

private:
    [[noreturn]] static void report()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        long resident = 0;
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmRSS:"))
                    resident = line.mid(6).trimmed().split(' ').value(0).toLong();
        if (qEnvironmentVariableIsSet("KORVALE_STARTUP_SMAPS")) {
            QFile in(QStringLiteral("/proc/self/smaps"));
            QFile out(qEnvironmentVariable("KORVALE_STARTUP_SMAPS"));
            if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
                out.write(in.readAll());
        }
        std::printf("%lld %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                    resident);
        std::fflush(stdout);
        std::_Exit(0);
    }

    const char *m_className;
};

} // namespace korvale

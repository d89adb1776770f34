#include "platform/SystemState.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace korvale {

namespace {

constexpr uint RouteUp = 0x1;
constexpr uint RouteRejected = 0x200;

// Reads a kernel route table and returns true when some line is a usable default route.
// Columns are given by position: destination, flags and interface.
bool hasDefaultRoute(const QString &table, int destination, int flags, int iface,
                     const QString &zero)
{
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // A file of /proc reports no size, so the stream can't tell its end before reading: the
    // lines are read until there is none.
    QTextStream in(&file);
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        const int last = int(f.size()) - 1;
        const int ifaceAt = iface < 0 ? last : iface;
        if (f.size() <= std::max({destination, flags, ifaceAt}) || f[destination] != zero)
            continue;
        bool ok = false;
        const uint bits = f[flags].toUInt(&ok, 16);
        if (ok && (bits & RouteUp) && !(bits & RouteRejected) && f[ifaceAt] != QLatin1String("lo"))
            return true;
    }
    return false;
}

} // namespace

bool IsInternetConnected()
{
    return hasDefaultRoute(QStringLiteral("/proc/net/route"), 1, 3, 0,
                           QStringLiteral("00000000")) ||
           hasDefaultRoute(QStringLiteral("/proc/net/ipv6_route"), 0, 8, -1,
                           QString(32, QLatin1Char('0')));
}

QVariant GetRegistryValue(const QString &, const QString &)
{
    return {};
}

} // namespace korvale

#include "core/SystemInfo.h"

#include <QStringList>
#include <QSysInfo>
#include <QThread>

namespace korvale {

SystemInfo ReadSystemInfo()
{
    SystemInfo info;
    info.WinVersionName = QSysInfo::prettyProductName();
    const QString kernel = QSysInfo::kernelVersion();
    const QStringList numbers = kernel.split(QLatin1Char('.'));
    // The minor number ends at the next point or dash: "6.1-rc2" gives 6.1.
    info.WinVersionNo =
        numbers.value(0) + QLatin1Char('.') + numbers.value(1).section(QLatin1Char('-'), 0, 0);
    info.WinBuildNo = kernel;
    info.OSPlatformId = QSysInfo::kernelType();
    info.VersionString = VersionString(info);
    info.SysNumberOfProcessors = QString::number(QThread::idealThreadCount());
    info.SysProcessorType = QSysInfo::currentCpuArchitecture();
    info.Win64bit = QSysInfo::WordSize == 32 &&
                    QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
    return info;
}

QString VersionString(const SystemInfo &info)
{
    return info.WinVersionName + QLatin1Char(' ') + info.WinVersionNo + QStringLiteral(" build ") +
           info.WinBuildNo + QStringLiteral(" (") + info.WinServicePack + QLatin1Char(')');
}

QString SystemInfoText(const SystemInfo &info, const QString &applicationPath)
{
    const std::pair<const char *, QString> lines[] = {
        {"Application Path = ", applicationPath},
        {"PlatformId = ", info.OSPlatformId},
        {"Version Name = ", info.WinVersionName},
        {"Version No = ", info.WinVersionNo},
        {"Build = ", info.WinBuildNo},
        {"Service Pack = ", info.WinServicePack},
        {"x64 = ", info.Win64bit ? QStringLiteral("True") : QStringLiteral("False")},
        {"NumberOfProcessors = ", info.SysNumberOfProcessors},
        {"ProcessorType = ", info.SysProcessorType},
        {"ProcessorLevel = ", info.SysProcessorLevel},
        {"ProcessorRevision = ", info.SysProcessorRevision},
    };
    QString text;
    for (const auto &[label, value] : lines)
        text += QLatin1String(label) + value + QStringLiteral("\r\n");
    return text;
}

} // namespace korvale

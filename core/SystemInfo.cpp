/*
 * Gathers facts about the system and processor and formats them as text. ReadSystemInfo fills the
 * structure from QSysInfo and QThread, then adds what ReadProcessorFacts finds in /proc/cpuinfo.
 * SystemInfoText only formats a structure that is already filled, so it asks the system nothing.
 */
#include "core/SystemInfo.h"

#include <QFile>
#include <QStringList>
#include <QSysInfo>
#include <QThread>

namespace korvale {

ProcessorFacts ReadProcessorFacts(const QString &cpuinfo)
{
    QString family, model, stepping;
    // The first processor's block ends at the first empty line.
    for (const QString &line : cpuinfo.section(QStringLiteral("\n\n"), 0, 0).split('\n')) {
        // The whole name is compared, so a "model name" line is not mistaken for "model".
        const QString name = line.section(QLatin1Char(':'), 0, 0).trimmed();
        // Takes everything after the first colon, including any further colons.
        const QString value = line.section(QLatin1Char(':'), 1).trimmed();
        if (name == QLatin1String("cpu family"))
            family = value;
        else if (name == QLatin1String("model"))
            model = value;
        else if (name == QLatin1String("stepping"))
            stepping = value;
    }
    ProcessorFacts facts;
    bool ok = false;
    const int level = family.toInt(&ok);
    // A family that is missing or not a number leaves Level empty.
    if (ok)
        facts.Level = QString::number(level);
    bool modelOk = false, steppingOk = false;
    const int modelNumber = model.toInt(&modelOk);
    const int steppingNumber = stepping.toInt(&steppingOk);
    // Both numbers are needed, else Revision stays empty. Model 113 and stepping 2 give 113 * 256
    // + 2 = 28930. The masks keep each part to eight bits, so a larger model loses its upper bits.
    if (modelOk && steppingOk)
        facts.Revision = QString::number(((modelNumber & 0xFF) << 8) | (steppingNumber & 0xFF));
    return facts;
}

SystemInfo ReadSystemInfo()
{
    SystemInfo info;
    info.WinVersionName = QSysInfo::prettyProductName();
    const QString kernel = QSysInfo::kernelVersion();
    // The parts are read with value(), which gives an empty text for a missing one: a version
    // without a point, "6", becomes "6.".
    const QStringList numbers = kernel.split(QLatin1Char('.'));
    // The minor number ends at the next point or dash: "6.1-rc2" gives 6.1.
    info.WinVersionNo =
        numbers.value(0) + QLatin1Char('.') + numbers.value(1).section(QLatin1Char('-'), 0, 0);
    info.WinBuildNo = kernel;
    info.OSPlatformId = QSysInfo::kernelType();
    // Has to follow the name, number and build, which it puts together. The service pack is still
    // empty, so the text ends in "()".
    info.VersionString = VersionString(info);
    info.SysNumberOfProcessors = QString::number(QThread::idealThreadCount());
    info.SysProcessorType = QSysInfo::currentCpuArchitecture();
    info.Win64bit = QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    // Where the file cannot be opened, level and revision stay empty and the other facts still
    // stand.
    if (cpuinfo.open(QIODevice::ReadOnly)) {
        const ProcessorFacts facts = ReadProcessorFacts(QString::fromUtf8(cpuinfo.readAll()));
        info.SysProcessorLevel = facts.Level;
        info.SysProcessorRevision = facts.Revision;
    }
    return info;
}

QString VersionString(const SystemInfo &info)
{
    return info.WinVersionName + QLatin1Char(' ') + info.WinVersionNo + QStringLiteral(" build ") +
           info.WinBuildNo + QStringLiteral(" (") + info.WinServicePack + QLatin1Char(')');
}

QString SystemInfoText(const SystemInfo &info, const QString &applicationPath)
{
    // The order here is the order of the lines in the report.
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

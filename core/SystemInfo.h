#pragma once

#include <QString>

namespace korvale {

// Facts about the operating system and the processor, for the About box. Facts that only
// Windows has (service pack, processor level and revision) are empty here.
struct SystemInfo
{
    QString WinVersionName; // the operating system's name
    QString WinVersionNo;   // the kernel's major and minor version, "6.1"
    QString WinBuildNo;     // the kernel's whole version
    QString WinServicePack;
    bool Win64bit = false; // a 32-bit program on a 64-bit processor
    QString VersionString; // name, number, " build ", build, " (", service pack, ")"
    QString OSPlatformId;  // the kernel's type, "linux"
    QString SysNumberOfProcessors;
    QString SysProcessorType; // the processor's architecture, "x86_64"
    QString SysProcessorLevel;
    QString SysProcessorRevision;
};

// The facts of this machine, asked afresh.
SystemInfo ReadSystemInfo();
// "<name> <number> build <build> (<service pack>)".
QString VersionString(const SystemInfo &info);
// The "System Info" report: one line a fact, each ended by CR LF.
QString SystemInfoText(const SystemInfo &info, const QString &applicationPath);

} // namespace korvale

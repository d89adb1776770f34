#pragma once

#include <QString>

namespace korvale {

// Facts about the operating system and the processor, for the About box. The service pack,
// which only Windows has, is empty here.
struct SystemInfo
{
    QString WinVersionName; // the operating system's name
    QString WinVersionNo;   // the kernel's major and minor version, "6.1"
    QString WinBuildNo;     // the kernel's whole version
    QString WinServicePack;
    bool Win64bit = false; // the processor is a 64-bit one
    QString VersionString; // name, number, " build ", build, " (", service pack, ")"
    QString OSPlatformId;  // the kernel's type, "linux"
    QString SysNumberOfProcessors;
    QString SysProcessorType;     // the processor's architecture, "x86_64"
    QString SysProcessorLevel;    // the processor's family, "23"
    QString SysProcessorRevision; // model and stepping as one 16-bit number, model * 256 + stepping
};

struct ProcessorFacts
{
    QString Level;
    QString Revision;
};

// Level and revision of the first processor of a /proc/cpuinfo text; empty where it does not
// say (processors that report no family, model or stepping).
ProcessorFacts ReadProcessorFacts(const QString &cpuinfo);

// The facts of this machine, asked afresh.
SystemInfo ReadSystemInfo();
// "<name> <number> build <build> (<service pack>)".
QString VersionString(const SystemInfo &info);
// The "System Info" report: one line a fact, each ended by CR LF; the application path is the
// folder of the running program.
QString SystemInfoText(const SystemInfo &info, const QString &applicationPath);

} // namespace korvale

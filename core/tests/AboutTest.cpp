/*
 * Checks the text report made from the facts about a machine and the box that shows it. The
 * functions that only format or parse get fixed input, so their output can be compared word for
 * word. The function that reads the real machine is compared with what Qt reports in the same
 * process, so no machine's values are written into that test. The box tests join the two: a click
 * on the button must show the same report that the functions give when called directly.
 */
#include "core/SystemInfo.h"
#include "core/frmAbout.h"
#include "core/tests/ControlsTestSupport.h"
#include "testing/TestHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>

using namespace korvale;

namespace {

// The service pack, the 64-bit flag, the processor level and revision and the version string are
// left at their defaults. The tests below rely on this to see how the report writes facts that are
// empty or false.
SystemInfo knownMachine()
{
    SystemInfo info;
    info.WinVersionName = "Debian GNU/Linux 12 (bookworm)";
    info.WinVersionNo = "6.1";
    info.WinBuildNo = "6.1.0-18-amd64";
    info.OSPlatformId = "linux";
    info.SysNumberOfProcessors = "8";
    info.SysProcessorType = "x86_64";
    return info;
}

} // namespace

TEST(SystemInfo, TheReportHasElevenLinesInOrderEachEndedByCrLf)
{
    // A fact without a value keeps its line, with nothing after the equals sign, so the lines
    // after it don't move up.
    EXPECT_EQ(SystemInfoText(knownMachine(), "/home/ann/.local/share/Korvale"),
              "Application Path = /home/ann/.local/share/Korvale\r\n"
              "PlatformId = linux\r\n"
              "Version Name = Debian GNU/Linux 12 (bookworm)\r\n"
              "Version No = 6.1\r\n"
              "Build = 6.1.0-18-amd64\r\n"
              "Service Pack = \r\n"
              "x64 = False\r\n"
              "NumberOfProcessors = 8\r\n"
              "ProcessorType = x86_64\r\n"
              "ProcessorLevel = \r\n"
              "ProcessorRevision = \r\n");
    // Only the flag differs from the machine above. The line breaks on both sides of the searched
    // text make sure that a whole line matches.
    SystemInfo wow = knownMachine();
    wow.Win64bit = true;
    EXPECT_TRUE(SystemInfoText(wow, "/x").contains("\r\nx64 = True\r\n"));
}

TEST(SystemInfo, AnEmptyServicePackLeavesEmptyBracketsInTheVersionString)
{
    EXPECT_EQ(VersionString(knownMachine()),
              "Debian GNU/Linux 12 (bookworm) 6.1 build 6.1.0-18-amd64 ()");
}

TEST(SystemInfo, ReadsTheFactsOfThisMachine)
{
    const SystemInfo info = ReadSystemInfo();
    EXPECT_EQ(info.WinVersionName, QSysInfo::prettyProductName());
    EXPECT_EQ(info.WinBuildNo, QSysInfo::kernelVersion());
    // The added dot matters: without it a version number of 6.1 would also pass for a kernel
    // 6.10.2.
    EXPECT_TRUE(QSysInfo::kernelVersion().startsWith(info.WinVersionNo + '.'));
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+$").match(info.WinVersionNo).hasMatch())
        << info.WinVersionNo.toStdString();
    EXPECT_EQ(info.OSPlatformId, QSysInfo::kernelType());
    EXPECT_EQ(info.SysProcessorType, QSysInfo::currentCpuArchitecture());
    EXPECT_EQ(info.SysNumberOfProcessors.toInt(), QThread::idealThreadCount());
    // toInt() gives 0 for text that is no number, so this also rules out an empty or unreadable
    // count.
    EXPECT_GT(info.SysNumberOfProcessors.toInt(), 0);
    // Facts only Windows has.
    EXPECT_EQ(info.WinServicePack, "");
    // The expected level and revision come from the same parser, so this shows that its results
    // reach the record; the parsing itself is tested below on fixed text. The assertion ends the
    // test where the file can't be opened.
    QFile cpuinfo("/proc/cpuinfo");
    ASSERT_TRUE(cpuinfo.open(QIODevice::ReadOnly));
    const ProcessorFacts facts = ReadProcessorFacts(QString::fromUtf8(cpuinfo.readAll()));
    EXPECT_EQ(info.SysProcessorLevel, facts.Level);
    EXPECT_EQ(info.SysProcessorRevision, facts.Revision);
    EXPECT_EQ(info.Win64bit, QSysInfo::currentCpuArchitecture() == "x86_64" ||
                                 QSysInfo::currentCpuArchitecture() == "arm64");
    // Holds only if the string was composed after the facts it is made of were filled in.
    EXPECT_EQ(info.VersionString, VersionString(info));
}

TEST(SystemInfo, ProcessorLevelAndRevisionComeFromTheFirstProcessorsFamilyModelAndStepping)
{
    // The second processor has other numbers, so a parser that let later blocks overwrite the
    // first would give 7 and 257 (1 * 256 + 1). The "model name" line starts like the "model" line
    // and must not be taken for it.
    const QString twoProcessors = "processor\t: 0\n"
                                  "vendor_id\t: GenuineIntel\n"
                                  "cpu family\t: 6\n"
                                  "model\t\t: 158\n"
                                  "model name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\n"
                                  "stepping\t: 10\n"
                                  "\n"
                                  "processor\t: 1\n"
                                  "cpu family\t: 7\n"
                                  "model\t\t: 1\n"
                                  "stepping\t: 1\n";
    const ProcessorFacts facts = ReadProcessorFacts(twoProcessors);
    EXPECT_EQ(facts.Level, "6");
    EXPECT_EQ(facts.Revision, "40458"); // 158 * 256 + 10
    // A processor that reports no family, model or stepping (as on ARM) leaves them empty.
    const ProcessorFacts arm = ReadProcessorFacts("processor\t: 0\nBogoMIPS\t: 48.00\n");
    EXPECT_EQ(arm.Level, "");
    EXPECT_EQ(arm.Revision, "");
}

// The application name and version belong to the whole process. The initializer list saves them
// before the constructor body sets the test's values, and the destructor puts them back, so that
// later tests in the same process don't see them.
class AboutBox : public korvale::testing::TestHome
{
protected:
    AboutBox()
        : m_name(QCoreApplication::applicationName()),
          m_version(QCoreApplication::applicationVersion())
    {
        QCoreApplication::setApplicationName("Korvale");
        QCoreApplication::setApplicationVersion("2.7.13");
    }
    ~AboutBox() override
    {
        QCoreApplication::setApplicationName(m_name);
        QCoreApplication::setApplicationVersion(m_version);
    }

private:
    QString m_name;
    QString m_version;
};

TEST_F(AboutBox, ShowsTheProgramsNameAndVersion)
{
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), "About Korvale Didorovo");
    // Of 2.7.13 the heading shows the first two parts, while the build label shows all three.
    EXPECT_EQ(about.lblTitle->text(), "Korvale 2.7");
    EXPECT_TRUE(about.lblTitle->font().bold());
    // 13.5 has an exact binary form, so comparing for equality works. A font sized in pixels would
    // give -1 here.
    EXPECT_EQ(about.lblTitle->font().pointSizeF(), 13.5);
    EXPECT_EQ(about.lblProductName->text(), "Korvale");
    EXPECT_EQ(about.lblBuild->text(), "2.7.13");
    EXPECT_EQ(about.lblAcknowledge->text(),
              "Scripts run on the Qt JavaScript engine and on Korvale's own VBScript interpreter.");
    EXPECT_EQ(about.cmdSysInfo->text(), "System Info");
    EXPECT_EQ(about.cmdClose->text(), "Okay");
}

TEST_F(AboutBox, SystemInfoShowsTheReportOfThisMachine)
{
    frmAbout about;
    // click() emits its signal before it returns, so the prompt can be checked on the next line.
    about.cmdSysInfo->click();
    ASSERT_EQ(Dialogs.Prompts.size(), 1);
    EXPECT_EQ(Dialogs.Prompts[0].style, MsgBox::Information);
    const QString text = Dialogs.Prompts[0].text;
    EXPECT_EQ(text, SystemInfoText(ReadSystemInfo(), QCoreApplication::applicationDirPath()));
    const QStringList lines = text.split("\r\n");
    // Eleven lines, each ended by CR LF, split into twelve pieces, the last one empty.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], "Application Path = " + QCoreApplication::applicationDirPath());
    EXPECT_EQ(lines[11], "");
}

TEST_F(AboutBox, OkayClosesAndTheBoxRendersOffscreen)
{
    frmAbout about;
    about.show();
    const QImage image = about.grab().toImage();
    EXPECT_FALSE(image.isNull());
    // The image is measured in device pixels, so these numbers hold at a pixel ratio of 1.
    EXPECT_EQ(image.size(), QSize(382, 203));
    // The box lives on the stack, so closing it may hide it but must not delete it. The result
    // tells Okay from a plain dismissal.
    about.cmdClose->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

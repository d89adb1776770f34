/*
 * Gives the window's help menu names their callbacks: three open a page of the program's help, one
 * opens the online help, and one shows the About dialog.
 */
#include "workbench/HelpMenu.h"

#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/frmAbout.h"
#include "platform/DialogService.h"
#include "workbench/MainWindowHost.h"

namespace korvale {

namespace {

void helpTopic(MainWindowHost &window, const char *name, const char *topic)
{
    // The callback keeps just the pointer to the topic and reads it when the command runs, so
    // callers must pass text that lives as long as the command, such as a string literal.
    window.Commands().SetCommand(QString::fromLatin1(name),
                                 [topic] { Dialogs().ShowHelpTopic(QString::fromLatin1(topic)); });
}

void onlineHelp()
{
    const QString site = G().Settings.HelpSiteAddress;
    if (site.isEmpty()) {
        MsgBoxShow(QStringLiteral("No address of the online help is set (setting "
                                  "HelpSiteAddress)."));
        return;
    }
    Dialogs().OpenLink(site + QStringLiteral("/KorvaleHelp"));
}

} // namespace

void RegisterHelpMenu(MainWindowHost &window)
{
    helpTopic(window, "mnuStdHelpTopics", "UsingTheMainForm.htm");
    helpTopic(window, "mnuStdHelpContents", "Contents.htm");
    helpTopic(window, "mnuStdHelpIndex", "Index.htm");
    window.Commands().SetCommand(QStringLiteral("mnuStdHelpWebsite"), onlineHelp);
    // The window is captured by reference, so it must outlive its command table.
    window.Commands().SetCommand(QStringLiteral("mnuStdHelpAbout"), [&window] {
        frmAbout about(&window.MainWidget());
        about.exec();
    });
}

} // namespace korvale

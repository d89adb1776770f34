#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace korvale {

// Styles and answers of a message box, with the runtime's values so that stored and scripted
// numbers keep their meaning.
namespace MsgBox {
enum Style : int
{
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};
enum Result : int
{
    OK = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7
};
constexpr int ButtonsMask = 7;
constexpr int IconMask = 0x70;

// What a message box is, shown by its icon: the kind its style names; else a question when
// it offers a choice of answers, a warning when it offers a retry, and a plain notice.
enum class Kind
{
    Plain,
    Information,
    Question,
    Warning,
    Error
};
Kind KindOf(int style);
} // namespace MsgBox

// The program's title, the caption of every message box that names none.
QString ProgramTitle();

// What the file of an open chooser is for, which tells the files of a database in use
// (platform/DatabasesInUse.h) that the chooser takes. A save chooser takes none of them.
enum class OpenAs
{
    // A file the program reads: none of a database in use.
    File,
    // A database to connect to: a database in use too, but no file SQLite keeps beside one.
    Database,
    // A database to change to: none in use.
    AnotherDatabase,
};
// Why a chooser refuses the file chosen, in the words it says so with; empty when it takes the
// file. A chooser refuses a file before it takes it, so that nothing is asked about a refused
// file (whether to replace it), and stays up for another.
QString OpenRefusal(const QString &file, OpenAs as);
QString SaveRefusal(const QString &file);

// Everything the program asks of the person goes through this interface: the Qt
// implementation shows real dialogs, the test double records prompts and replays answers.
class DialogService
{
public:
    virtual ~DialogService() = default;

    // Shows a message; an empty title means the program's title. Returns a MsgBox::Result.
    virtual int MessageBox(const QString &text, int style = MsgBox::OKOnly,
                           const QString &title = {}) = 0;
    // Asks for a line of text; nullopt when cancelled.
    virtual std::optional<QString> InputBox(const QString &prompt, const QString &title = {},
                                            const QString &defaultText = {},
                                            bool masked = false) = 0;
    // File and folder choosers; an empty result means cancelled. A file chooser refuses the
    // files of OpenRefusal or SaveRefusal with their message (MsgBox::Exclamation, the
    // chooser's title) and stays up.
    virtual QString OpenFileName(const QString &title, const QString &filter,
                                 const QString &initialPath = {}, OpenAs as = OpenAs::File) = 0;
    virtual QString SaveFileName(const QString &title, const QString &filter,
                                 const QString &initialPath = {}) = 0;
    virtual QString FolderName(const QString &title, const QString &initialPath = {}) = 0;
    // Colour chooser on colours stored as 0x00BBGGRR; nullopt when cancelled.
    virtual std::optional<quint32> ChooseColor(quint32 initial) = 0;
    virtual void SetWaitCursor(bool on) = 0;
    // Lets pending window messages through.
    virtual void DoEvents() = 0;
    // Opens an http, https or mailto link in the person's browser or mailer; false when
    // refused or failed.
    virtual bool OpenLink(const QString &url) = 0;
    // Shows a help topic ("SystemSettings.htm"): the page installed beside the program, else
    // a file of the help folder in the program folder; when neither is there, says "Help is
    // not installed." instead. False when no topic was shown.
    bool ShowHelpTopic(const QString &topic);

protected:
    // Shows a help file that exists; false when it could not be shown. A service that shows
    // no files (the silent default) shows no help.
    virtual bool OpenHelpFile(const QString &path);
};

// The dialog service of this process; a null service is replaced by a silent default that
// answers OK/Cancel, so that headless code never blocks.
DialogService &Dialogs();
// Where a help topic is installed: the help folder beside the program.
QString HelpBesideTheProgram(const QString &topic);
void SetDialogService(DialogService *service);

// Shows the wait cursor for as long as it lives: a command that makes the person wait holds
// one. Nested ones stack; a prompt shown meanwhile shows the arrow.
class WaitCursor
{
public:
    WaitCursor() { Dialogs().SetWaitCursor(true); }
    ~WaitCursor() { Dialogs().SetWaitCursor(false); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Shorthand for the commonest prompt.
inline int MsgBoxShow(const QString &text, int style = MsgBox::OKOnly, const QString &title = {})
{
    return Dialogs().MessageBox(text, style, title);
}

// True for the link schemes the program agrees to open.
bool IsOpenableLink(const QString &url);

} // namespace korvale

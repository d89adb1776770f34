#include "platform/DialogService.h"

#include "platform/DatabasesInUse.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace korvale {

QString ProgramTitle()
{
    return QStringLiteral("Korvale Didorovo");
}

MsgBox::Kind MsgBox::KindOf(int style)
{
    switch (style & IconMask) {
    case Critical:
        return Kind::Error;
    case Question:
        return Kind::Question;
    case Exclamation:
        return Kind::Warning;
    case Information:
        return Kind::Information;
    default:
        break;
    }
    switch (style & ButtonsMask) {
    case OKCancel:
    case YesNoCancel:
    case YesNo:
        return Kind::Question;
    case AbortRetryIgnore:
    case RetryCancel:
        return Kind::Warning;
    default:
        return Kind::Plain;
    }
}

namespace {

QString refused(const QString &file, const char *because)
{
    return QStringLiteral("%1 is %2.  Choose another file.")
        .arg(QDir::toNativeSeparators(file), QLatin1String(because));
}

} // namespace

// A file of a database in use is opened by SQLite alone: a descriptor of it that the program
// closed would release the locks SQLite holds on the database, and writing it would take the
// database's data with it.
QString OpenRefusal(const QString &file, OpenAs as)
{
    if (as != OpenAs::File && IsADatabaseInUse(file))
        return as == OpenAs::Database ? QString() : refused(file, "the database in use");
    // Else as any file written: none of a database in use.
    return SaveRefusal(file);
}

QString SaveRefusal(const QString &file)
{
    return OfADatabaseInUse(file) ? refused(file, "a file of the database in use") : QString();
}

namespace {

// Used when no window system is set up (command-line tools, library code under test that
// installed no double): it never blocks and declines everything it is asked.
class SilentDialogs final : public DialogService
{
public:
    int MessageBox(const QString &, int style, const QString &) override
    {
        switch (style & MsgBox::ButtonsMask) {
        case MsgBox::YesNo:
            return MsgBox::No;
        case MsgBox::OKOnly:
            return MsgBox::OK;
        default:
            return MsgBox::Cancel;
        }
    }
    std::optional<QString> InputBox(const QString &, const QString &, const QString &,
                                    bool) override
    {
        return std::nullopt;
    }
    QString OpenFileName(const QString &, const QString &, const QString &, OpenAs) override
    {
        return {};
    }
    QString SaveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString FolderName(const QString &, const QString &) override { return {}; }
    std::optional<quint32> ChooseColor(quint32) override { return std::nullopt; }
    void SetWaitCursor(bool) override {}
    void DoEvents() override {}
    bool OpenLink(const QString &) override { return false; }
};

SilentDialogs g_silent;
DialogService *g_service = nullptr;

} // namespace

bool DialogService::ShowHelpTopic(const QString &topic)
{
    const QString name = QStringLiteral("help/") + topic;
    for (const QString &path : {HelpBesideTheProgram(topic), ProgramFile(name)})
        if (QFileInfo(path).isFile())
            return OpenHelpFile(path);
    MessageBox(QStringLiteral("Help is not installed."), MsgBox::Information);
    return false;
}

QString HelpBesideTheProgram(const QString &topic)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/help/") + topic;
}

bool DialogService::OpenHelpFile(const QString &)
{
    return false;
}

DialogService &Dialogs()
{
    return g_service ? *g_service : g_silent;
}

void SetDialogService(DialogService *service)
{
    g_service = service;
}

bool IsOpenableLink(const QString &url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !parsed.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !parsed.host().isEmpty();
}

} // namespace korvale

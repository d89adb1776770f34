#include "platform/DialogService.h"

#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <QUrl>

namespace korvale {

QString ProgramTitle()
{
    return QStringLiteral("Korvale Didorovo");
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
    QString OpenFileName(const QString &, const QString &, const QString &) override { return {}; }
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
    const QString path = ProgramFile(QStringLiteral("help/") + topic);
    if (!QFileInfo(path).isFile()) {
        MessageBox(QStringLiteral("Help is not installed."));
        return false;
    }
    return OpenHelpFile(path);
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

#pragma once

#include "platform/DialogService.h"

class QWidget;

namespace korvale {

// The dialog service shown to the person: Qt's standard dialogs, parented to the active window.
class QtDialogService final : public DialogService
{
public:
    int MessageBox(const QString &text, int style, const QString &title) override;
    std::optional<QString> InputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText, bool masked) override;
    QString OpenFileName(const QString &title, const QString &filter,
                         const QString &initialPath) override;
    QString SaveFileName(const QString &title, const QString &filter,
                         const QString &initialPath) override;
    QString FolderName(const QString &title, const QString &initialPath) override;
    std::optional<quint32> ChooseColor(quint32 initial) override;
    void SetWaitCursor(bool on) override;
    void DoEvents() override;
    bool OpenLink(const QString &url) override;

protected:
    bool OpenHelpFile(const QString &path) override;
};

} // namespace korvale

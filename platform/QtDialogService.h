#pragma once

#include "platform/DialogService.h"

#include <QMessageBox>

namespace korvale {

// The least width of a message or input box whose window manager shows the whole title in
// its title bar: the title in bold type of the font, and room for the window's icon and
// buttons. Without it a short message gets a box so narrow that the title is cut.
int TitleFitWidth(const QString &title, const QFont &font);

// The icon of a message box of a style (MsgBox::KindOf).
QMessageBox::Icon MessageIcon(int style);

// The dialog service shown to the person: Qt's standard dialogs, parented to the active window.
// A message box shows the icon of its kind; while the program shows the wait cursor, every
// prompt shows the arrow. A file or folder is chosen in Qt's own file dialog, never the
// platform's, which lists a folder without opening any of its files: closing a descriptor of a
// database or of its log's index would release the locks SQLite holds on it for the program.
class QtDialogService final : public DialogService
{
public:
    int MessageBox(const QString &text, int style, const QString &title) override;
    std::optional<QString> InputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText, bool masked) override;
    QString OpenFileName(const QString &title, const QString &filter, const QString &initialPath,
                         OpenAs as) override;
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

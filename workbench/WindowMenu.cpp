#include "workbench/WindowMenu.h"

#include "core/CommandActions.h"
#include "core/TwipRect.h"
#include "platform/FormRegistry.h"
#include "workbench/MainMenuBar.h"
#include "workbench/MainWindowHost.h"
#include "workbench/WindowList.h"

#include <QWidget>

namespace korvale {

namespace {

const QString ListName = QStringLiteral("mnuStdWindowWindow");
const QString CascadeName = QStringLiteral("mnuStdWindowCascade");

QList<QWidget *> loadedWindows()
{
    QList<QWidget *> windows;
    for (QObject *form : LoadedForms())
        if (auto *window = qobject_cast<QWidget *>(form))
            windows << window;
    return windows;
}

// The first loaded window of that name is shown and given the focus; a window closed since
// the list was made is not found, and nothing happens.
void showWindow(const QString &name)
{
    for (QWidget *window : loadedWindows())
        if (window->objectName() == name) {
            window->show();
            window->raise();
            window->activateWindow();
            return;
        }
}

void cascade()
{
    QList<QWidget *> visible;
    for (QWidget *window : loadedWindows())
        if (window->isVisible())
            visible << window;
    const QList<QPointF> places = CascadePositions(int(visible.size()));
    for (qsizetype i = 0; i < visible.size(); ++i) {
        visible[i]->move(TwipsToPixelRect(QRectF(places[i], QSizeF())).topLeft());
        visible[i]->raise();
        visible[i]->activateWindow();
    }
}

} // namespace

void RegisterWindowMenu(MainWindowHost &window)
{
    window.Commands().SetCommand(CascadeName, cascade);
    // The list is read each time the menu opens, so that it never offers a closed window.
    window.Menus().SetOpening(QStringLiteral("mnuStdWindow"),
                              [&window] { RefreshWindowsMenu(window); });
}

void RefreshWindowsMenu(MainWindowHost &window)
{
    QList<LoadedWindow> loaded;
    for (QWidget *form : loadedWindows())
        loaded.append({form->objectName(), form->windowTitle(), form->isVisible()});
    const QList<WindowListEntry> entries = WindowListEntries(loaded);
    QStringList captions;
    QStringList tags;
    for (const WindowListEntry &entry : entries) {
        captions << entry.Caption;
        tags << entry.Tag;
    }
    window.Menus().SetList(ListName, captions, [tags](int index) { showWindow(tags[index - 1]); });
    window.Commands().SetEnabled(CascadeName, entries.size() > 1);
}

} // namespace korvale

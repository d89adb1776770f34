#include "workbench/LinksMenu.h"

#include "core/CommandActions.h"
#include "core/Globals.h"
#include "market/WebLinks.h"
#include "workbench/MainMenuBar.h"
#include "workbench/MainWindowHost.h"

namespace korvale {

void RefreshLinksMenu(MainWindowHost &window)
{
    QStringList names;
    if (G().WebLinks)
        for (int i = 1; i <= G().WebLinks->Count(); ++i)
            names << G().WebLinks->Item(i)->Name();
    window.Menus().SetList(QStringLiteral("mnustdLinksLink"), names, [&window, names](int index) {
        OpenWebLink(names[index - 1], window.Symbol());
    });
}

void OpenWebLink(const QString &name, const QString &symbol)
{
    if (!G().WebLinks || !G().WebLinks->Contains(name))
        return;
    // WebLink::Open opens only http and https addresses; what the browser makes of one is its
    // own business, as nothing is reported.
    G().WebLinks->Item(name)->Open(symbol);
}

void RegisterLinksMenu(MainWindowHost &window)
{
    const QString newWebLink = QStringLiteral("mnustdFileNewWeblink");
    window.Commands().SetCommand(QStringLiteral("mnustdLinksAdd"),
                                 [&window, newWebLink] { window.Commands().Trigger(newWebLink); });
    window.Menus().SetOpening(QStringLiteral("mnustdLinks"), [&window, newWebLink] {
        // "Add..." is File > New > Web Link: available when that command is.
        window.Commands().SetEnabled(QStringLiteral("mnustdLinksAdd"),
                                     window.Commands().HasCommand(newWebLink) &&
                                         window.Commands().Enabled(newWebLink));
        RefreshLinksMenu(window);
    });
}

} // namespace korvale

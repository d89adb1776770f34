#pragma once

#include <QString>

namespace korvale {

class MainWindowHost;

// The Links menu: one entry per web link of the current user, in collection order, rebuilt
// each time the menu opens so that it always shows the links as they stand; choosing one
// opens its address for the charted symbol.
void RegisterLinksMenu(MainWindowHost &window);
void RefreshLinksMenu(MainWindowHost &window);
// Opens the link of that name for the symbol; a name no link has any more opens nothing.
void OpenWebLink(const QString &name, const QString &symbol);

} // namespace korvale

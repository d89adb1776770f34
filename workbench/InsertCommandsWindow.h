#pragma once

class QObject;
class QString;

namespace korvale {

class MainWindowHost;

// The Insert menu's commands on the main window: Chart, the indicator commands, and the
// enabling of its items when it opens.
void RegisterInsertCommands(MainWindowHost &window);

// A catalogue entry (DSFunction) as a new data series of the view on a pane ("" the first free
// indicator pane), selected; nullptr when none was inserted (ReruZuvud::InsertIndicator).
QObject *InsertCatalogueEntry(MainWindowHost &window, QObject *indicator, const QString &chartName,
                              int chartIndex, bool prompt);

} // namespace korvale

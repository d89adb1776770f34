#pragma once

#include <QList>
#include <QPointF>
#include <QString>

namespace korvale {

// A loaded window of the program, as the Window menu sees it.
struct LoadedWindow
{
    QString Name;
    QString Caption;
    bool Visible = false;
};

// An entry of the Window menu: the window's caption, and its name to find it again.
struct WindowListEntry
{
    QString Caption;
    QString Tag;
};

// The Window menu's list: every visible window in load order, the main window too, but
// never the start-up window.
QList<WindowListEntry> WindowListEntries(const QList<LoadedWindow> &windows);

// Where Cascade puts the visible windows, in load order, in twips: the first at the top left,
// each next one 420 further right and down.
QList<QPointF> CascadePositions(int visibleWindows);

} // namespace korvale

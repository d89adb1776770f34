#pragma once

#include <QString>
#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace korvale {

class CommandActions;
class View;

// What a subsystem's commands need of the main window: its menu items and toolbar buttons by
// name, how the explorer opens and edits the subsystem's objects, the tool windows reopened
// with the workspace, the symbol shown and its switches, and the status bar's progress. What
// is current (view, symbol record, price series, portfolio, strategy) is read from
// `Current()`; a window that only follows a change connects to the selection's signals or
// registers with FollowSymbol / FollowPeriod. The main window implements it; a subsystem's
// `Register<Subsystem>Commands` takes it from the composition.
class WorkbenchHost
{
public:
    virtual ~WorkbenchHost() = default;

    // The main window: the parent of the tool windows a command opens.
    virtual QWidget &MainWidget() = 0;
    // The menu items and toolbar buttons by name: where commands are set and switched.
    virtual CommandActions &Commands() const = 0;

    // How Open and Edit in the explorer act on the objects of a bare class.
    virtual void SetOpener(const QString &bareClass, std::function<void(QObject &)> opener) = 0;
    virtual void SetEditor(const QString &bareClass, std::function<void(QObject &)> editor) = 0;
    // Makes an object the window's current one (the property grid's subject).
    virtual void MakeCurrent(QObject *object) = 0;
    // Selects the explorer node of an object path.
    virtual void SelectTreeViewNode(const QString &key) = 0;
    // Gives the explorer node of an object path bold type (made visible and selected), or
    // takes it away.
    virtual void MarkNode(const QString &key, bool bold) = 0;

    // How the start-up reopens a tool window of the last workspace, by window name.
    virtual void RegisterStartupWindow(const QString &name, std::function<void()> opener) = 0;
    // Rebuilds the Window menu's list of windows (after a tool window opened or closed).
    virtual void RefreshWindowsMenu() = 0;

    // The chart's symbol; switching to one (the same one reloads it).
    virtual QString Symbol() const = 0;
    virtual void SetSymbol(const QString &symbol) = 0;
    // Charts a followed ticker (a link in a list window) and shows its follow item in the
    // property grid, without making it the current object; a ticker not followed is left.
    virtual void ShowFollowedSymbol(const QString &ticker) = 0;
    // Runs `follow` with the ticker after each completed symbol switch while the window
    // lives; an error it raises is passed over, as the switch is done.
    virtual void FollowSymbol(std::function<void(const QString &ticker)> follow) = 0;
    // The chart's current period (a bar of the current price series, from 1).
    virtual int CurrentPeriod() const = 0;
    // Runs `follow` with the period each time the chart's current period is set to a bar
    // that has a date.
    virtual void FollowPeriod(std::function<void(int period)> follow) = 0;
    // Switches the chart to a view (the current one again re-reads it); the current view is
    // saved first when changed, and when it can't be (the reason is shown), the chart stays
    // on it.
    virtual void SetView(const std::shared_ptr<View> &view) = 0;

    // The status bar's progress: its bar shown with the range 0..maximum, a step's text in
    // the message panel with the bar's value, and the bar hidden again.
    virtual void BeginProgress(int maximum) = 0;
    virtual void ShowProgress(const QString &text, int value) = 0;
    virtual void EndProgress() = 0;
};

} // namespace korvale

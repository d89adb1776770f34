#pragma once

#include <QToolBar>

namespace korvale {

class CommandActions;

// The main toolbar "ToolbarMain", docked along the window's left edge: its buttons, top to
// bottom, each an action filed in `actions` under the button's key ("ZoomIn", "ZoomOut",
// "ScaleUp", "ScaleDown", "Pointer", "Crosshairs", "Line", "Note", "Portfolio", "Macro"),
// where the chart's subsystems set their commands.
class MainToolbar : public QToolBar
{
    Q_OBJECT
public:
    MainToolbar(CommandActions &actions, QWidget *parent = nullptr);

    // The button keys in order; separators are not listed.
    static QStringList Keys();
};

} // namespace korvale

#pragma once

#include <QHash>
#include <QString>

// Which items of the diagram's popup menus are enabled when a popup opens, from the state of
// the diagram; free of widgets. Items are named as the menus name them ("mnuCopy").
namespace plxr {

struct DesignMenuState
{
    bool WorkflowAttached = false;
    // Objects in the selection.
    int Selected = 0;
    // The array of the current element ("ctlImage", "ctlLine", ...); empty when none.
    QString CurrentArray;
    // The current element is a segment whose arc has a bend point.
    bool CurrentArcBends = false;
    bool ClipboardFilled = false;
    bool Locked = false;
    // The workflow has a place or a transition.
    bool HasNodes = false;
};

// The items of the Design popup that its rules decide on (copy, paste, delete, select all, the
// inserts, the bend points, notes, test, alignment, background colour and properties), each
// true when enabled. "Lock controls" and "Format" are not among them: they stay as they are.
QHash<QString, bool> DesignMenuItems(const DesignMenuState &state);

struct TestMenuState
{
    // The current object is a place, holding a token, the workflow's start place.
    bool PlaceCurrent = false;
    bool PlaceHoldsToken = false;
    bool PlaceIsStart = false;
};

// The items of the Test popup, each true when enabled.
QHash<QString, bool> TestMenuItems(const TestMenuState &state);

} // namespace plxr

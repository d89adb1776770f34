#pragma once

#include <QtGlobal>

// The library's enumerations, with the names and values of its automation interface. Two
// names are spelled as clients know them: plxOrSpilt and plxExplictOr. A field of one of these
// types may hold any 32-bit value; a member that meets a value outside the list says what it
// does with it.
namespace plxr {

// How a firing transition places its output.
enum OutputTypes : qint32
{
    plxBroadcast = 1,
    plxSelect = 2,
    plxDistribute = 3,
    plxProgrammed = 4
};

// What fires an enabled transition.
enum TriggerTypes : qint32
{
    plxUser = 1,
    plxAutomatic = 2,
    plxMessage = 3,
    plxTimed = 4
};

// Which token of a place a firing takes: the oldest or the newest.
enum SelectionTypes : qint32
{
    plxSelectionTypeFIFO = 0,
    plxSelectionTypeLIFO = 1
};

// Token.Status: stored for the host, never interpreted.
enum TokenStatusConstant : qint32
{
    qzQueued = 0,
    qzStarted = 1,
    qzFinished = 2,
    qzHold = 3
};

// Declared for clients; no member of the library uses it.
enum ArcTypeConstant : qint32
{
    plxOrSpilt = 1,
    plxOrJoin = 2,
    plxAndSplit = 3,
    plxAndJoin = 4,
    plxExplictOr = 5
};

// Arc.ArcDirection: an input arc runs from a place into a transition, an output arc back.
enum ArcDirectionConstant : qint32
{
    plxInArc = 1,
    plxOutArc = 2
};

// Workflow.RunStyle: stored only.
enum RunStyleConstant : qint32
{
    plxSilent = 0,
    plxVerbose = 1,
    plxHidden = 2
};

// The side of a node where its input or output connector sits.
enum ConnectorPosition : qint32
{
    plxTop = 1,
    plxRight = 2,
    plxBottom = 3,
    plxLeft = 4
};

// The mode of the diagram control, shared by every control of one context.
enum UseModeConstant : qint32
{
    plxDesign = 0,
    plxTest = 1,
    plxStepTest = 2,
    plxRun = 3
};

} // namespace plxr

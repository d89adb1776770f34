#pragma once

#include "workflow/model/Forward.h"

#include <QtGlobal>

namespace plxr {

class PictureList;

// What the net model needs of the diagram control that shows a workflow. The control
// implements it and makes itself its context's CurrentDiagram when it starts; a host that
// runs nets without a control has none, and the members that would use it say what they do
// instead.
class Diagram
{
public:
    virtual ~Diagram() = default;

    // The workflow the control shows, or null.
    virtual std::shared_ptr<plxr::Workflow> Workflow() const = 0;
    // Where the next new node goes, in twips on the canvas.
    virtual float CurrentX() const = 0;
    virtual float CurrentY() const = 0;
    // The pictures of transition nodes (the control's ImageList), or null.
    virtual const PictureList *ImageList() const = 0;
    // The control's changed flag; setting it raises the control's DirtyChange.
    virtual void SetDirty(bool dirty) = 0;
    // Switches the use mode of every control of the context; raises UseModeChange.
    virtual void SetUseMode(qint32 useMode) = 0;
    // Hands a programmed transition's Action to the host (the control's RunCommand event).
    virtual void RunAction(Transition *transition) = 0;
};

} // namespace plxr

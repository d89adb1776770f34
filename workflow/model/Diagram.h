#pragma once

#include "workflow/PlexaranExport.h"
#include "workflow/model/Forward.h"

#include <QtGlobal>

namespace plxr {

class CanvasImage;
class CanvasLine;
class PictureList;

// What the net model needs of the diagram control that shows a workflow. The control
// implements it and makes itself its context's CurrentDiagram when it starts; a host that
// runs nets without a control has none, and the members that would use it say what they do
// instead.
class PLEXARAN_EXPORT Diagram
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

    // A new element of the canvas' line array, hidden: the line of an arc segment.
    virtual std::unique_ptr<CanvasLine> NewLineControl() = 0;
    // A new element of the canvas' handle array, shown: the handle of a bend point.
    virtual std::unique_ptr<CanvasImage> NewHandleControl() = 0;
    // Selects no canvas element (the control's CurrentControl set to nothing).
    virtual void ClearCurrentControl() = 0;
    // The selection frame: whether it shows, and fitting it again around the element it
    // frames (a label whose size changed).
    virtual bool FocusFrameVisible() const = 0;
    virtual void RefitFocusFrame() = 0;
    // Reads a workflow whole through the control's persistence object (its PLXRDB): the
    // sub-workflow of a transition whose row is read outside a PLXRDB load (within one, the
    // loading object reads it, Context::ReadSubflow). Null when the database has none of the
    // id.
    virtual std::shared_ptr<plxr::Workflow> ReadWorkflow(qint32 recId) = 0;
};

} // namespace plxr

#pragma once

#include "workflow/PlexaranExport.h"
#include "workflow/model/Canvas.h"
#include "workflow/model/Forward.h"
#include "workflow/model/Object.h"

#include <QString>

namespace plxr {

// A bend point of an arc: joins the segment that ends there to the one that starts there,
// shown as a handle that the person drags to reshape the arc. The handle's centre is the
// joint: moving the handle moves both segment ends. Held by the workflow's Elbows; a bend
// point that goes takes its handle with it.
class PLEXARAN_EXPORT Elbow final : public Object
{
public:
    // A new bend point with a new handle of the context's current diagram, hidden, keyed
    // "Elbow" and the next number among the Elbows of the workflow that diagram shows; joins
    // nothing yet. Without a diagram, or a diagram without a workflow, the object-not-set
    // Error.
    explicit Elbow(const Context &context);
    ~Elbow() override;

    // "Elbow" and a number; also the Tag of its handle.
    QString Key;
    std::unique_ptr<CanvasImage> Handle;
    std::weak_ptr<Vector> InVector;
    std::weak_ptr<Vector> OutVector;

    QString Class() const override { return QStringLiteral("PLXR.Elbow.1"); }

    // The handle's top left corner. Setting one moves the handle and puts the end of the
    // incoming segment and the start of the outgoing one at the handle's centre, and marks the
    // bend point dirty; a bend point that lacks either segment raises the object-not-set Error.
    float Top() const { return m_top; }
    void SetTop(float top);
    float Left() const { return m_left; }
    void SetLeft(float left);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    // Kept for clients; nothing here reads it.
    bool Selected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    // Marking a bend point dirty marks the arcs of both its segments.
    bool Dirty() const { return m_dirty; }
    void SetDirty(bool dirty);

private:
    float m_top = 0;
    float m_left = 0;
    bool m_visible = false;
    bool m_selected = false;
    bool m_dirty = false;
};

} // namespace plxr

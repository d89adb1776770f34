#pragma once

#include "core/PropertyTable.h"
#include "workflow/PlexaranExport.h"
#include "workflow/model/Canvas.h"
#include "workflow/model/Enumerations.h"
#include "workflow/model/Forward.h"
#include "workflow/model/NetShape.h"
#include "workflow/model/NodeRef.h"
#include "workflow/model/Object.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVarLengthArray>

namespace plxr {

class Row;

// The directed connection between one place and one transition of a workflow: an input arc
// of the transition runs from the place (plxInArc), an output arc into it (plxOutArc); the
// source is the place of an input arc and the transition of any other. Its weight is the
// value a token takes along it, its guard the condition a token must meet (the output choice
// of a selecting transition). On the diagram it is a chain of segments (Vector) joined by
// bend points (Elbow) from the source's output connector to the target's input connector,
// with a guard label and a weight label by its first segment. The segments and bend points
// live in the workflow's Vectors and Elbows and name their arc. Made by Workflow::CreateArc
// or Clone, held by std::shared_ptr; its workflow and ends are not owned (the workflow owns
// its nodes). New arcs are hidden.
class PLEXARAN_EXPORT Arc : public QObject,
                            public plxr::Object,
                            public korvale::TablePropertySheet<Arc>
{
    Q_OBJECT
    Q_PROPERTY(QString Class READ Class CONSTANT)
    Q_PROPERTY(QString Key MEMBER Key)
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(qint32 RecId MEMBER RecId)
    Q_PROPERTY(QString Description MEMBER Description)
    Q_PROPERTY(QString Tag MEMBER Tag)
    Q_PROPERTY(QString Guard READ Guard WRITE SetGuard)
    Q_PROPERTY(QString Weight READ Weight WRITE SetWeight)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Selected READ Selected WRITE SetSelected)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)

public:
    explicit Arc(std::shared_ptr<Context> context);
    ~Arc() override;

    // "Arc" and a number.
    QString Key;
    QPointer<plxr::Workflow> Workflow;
    QString Description;
    QString Tag;
    QString HiddenTag;
    // The guard label and the weight label, given by the diagram control.
    std::unique_ptr<CanvasLabel> CaptionLabel;
    std::unique_ptr<CanvasLabel> WeightLabel;
    // Kept and saved for the host; no behaviour here.
    bool StdPath = false;
    ArcEnd<plxr::Transition> Transition;
    ArcEnd<plxr::Place> Place;
    ArcDirectionConstant ArcDirection = ArcDirectionConstant(0);
    qint32 RecId = 0;

    QString Class() const override { return QStringLiteral("PLXR.Arc.1"); }
    // The source's Name, "->" and the target's Name; the Key while an end is missing.
    QString Name() const;

    // The value a token takes along this path: "1" for a new arc. Setting it shows the text
    // on the weight label, fits the label to it, shows the label when the text is not empty
    // and the workflow shows weights, and clears the diagram's current element; not a change
    // of the arc.
    QString Weight() const { return m_weight; }
    void SetWeight(const QString &pstrWeight);
    // The condition a token must satisfy to use this path: empty for a new arc. Setting it
    // marks the arc dirty and draws it when visible.
    QString Guard() const { return m_guard; }
    void SetGuard(const QString &pstrGuard);

    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }

    // Shows or hides every segment, the guard label and (only while the workflow shows
    // weights) the weight label; bend points are left alone.
    bool Visible() const { return m_visible; }
    void SetVisible(bool pblnVisible);
    // Every segment 2 pixels wide and every bend point shown while selected; 1 and hidden
    // otherwise.
    bool Selected() const { return m_selected; }
    void SetSelected(bool pblnSelected);
    // The look of a selected arc, and back, without changing Selected: the diagram's current
    // element is one of the arc's segments, or no longer is.
    void Setfocus();
    void RemoveFocus();

    // The labels' places relative to the middle of the first segment. Setting the guard
    // label's marks the arc dirty; setting the weight label's draws the arc, then marks it.
    float CaptionOffsetX() const { return m_captionOffsetX; }
    void SetCaptionOffsetX(float offset);
    float CaptionOffsetY() const { return m_captionOffsetY; }
    void SetCaptionOffsetY(float offset);
    float WeightOffsetX() const { return m_weightOffsetX; }
    void SetWeightOffsetX(float offset);
    float WeightOffsetY() const { return m_weightOffsetY; }
    void SetWeightOffsetY(float offset);
    // The labels' remembered sizes; setting one also sizes the label when it exists.
    float CaptionHeight() const { return m_captionHeight; }
    void SetCaptionHeight(float height);
    float CaptionWidth() const { return m_captionWidth; }
    void SetCaptionWidth(float width);
    float WeightHeight() const { return m_weightHeight; }
    void SetWeightHeight(float height);
    float WeightWidth() const { return m_weightWidth; }
    void SetWeightWidth(float width);

    // Lays the visible arc out from the positions of its ends: the connectors, the outer ends
    // of the chain (inner joints keep their places), the bend points, the labels by the first
    // segment, and which labels show. A step that cannot be done is skipped.
    void Draw();

    // Splits the segment at its middle: the segment ends there, a new segment (with a new
    // line, last in the workflow's Vectors) runs on to the old end, and a new bend point
    // centred on the middle joins them. The arc and the workflow are dirty; the arc is drawn.
    // Needs the context's current diagram for the line and the bend point's handle.
    std::shared_ptr<Vector> InsertVector(Vector *pobjVector);
    // Takes the segment out of the chain, of the workflow's Vectors and off the canvas with
    // the bend point at its start (or its only one); the bend point at its end then joins the
    // segments before and after it. The arc and the workflow are dirty; the arc is drawn.
    void RemoveVector(Vector *pobjVector);

    // A copy joining the place and the transition, in the workflow's Arcs, with one new
    // segment (in its Vectors) per segment of this arc, shifted as the place moved from this
    // arc's place (rounded to whole twips, halves to even). It keeps the direction, texts,
    // label layout, StdPath and Tag; dirty; not linked to its ends, chained or laid out.
    std::shared_ptr<Arc> Clone(plxr::Workflow *pobjWorkflow, plxr::Place *pobjPlace,
                               plxr::Transition *pobjTransition);

    // Reads a row of table Arc: the direction, the guard through SetGuard (dirty), the rest
    // straight into the fields and the label sizes through their setters. StdPath is not read.
    void AssignValues(const Row &pRecordSet);

    // The segments of the workflow's Vectors that belong to this arc, in that collection's
    // order, keyed by segment key; null when the arc has no workflow.
    std::shared_ptr<VectorCollection> Vectors() const;
    // The bend points of the context's current workflow whose incoming or outgoing segment
    // belongs to this arc, keyed by bend-point key; empty when there are none.
    ElbowCollection Elbows() const;

protected:
    // Name, Description, Weight, Guard and Tag. Names compare exactly. "Name" changes nothing
    // (it comes from the ends); any other name marks the arc dirty, whether handled or not. A
    // value that does not convert ends the edit quietly. A sheet handed back whole goes in
    // item by item as edits, and then the arc is not dirty.
    const korvale::PropertyTable<Arc> &Properties() const override;

private:
    // Calls f with each segment of this arc in the workflow's Vectors order, or with each bend
    // point of the context's current workflow that joins one of them, without making a
    // collection: drawing asks for them again and again.
    template <typename F> void forEachSegment(F &&f) const;
    template <typename F> void forEachElbow(F &&f) const;
    void setLook(bool selected);
    // The arc's segments in order, for one drawing.
    using Segments = QVarLengthArray<Vector *, 8>;
    void drawSegments(const Segments &segments);
    void drawLabels(const Vector *first);
    plxr::Workflow &workflow() const;

    std::shared_ptr<Context> m_context;
    QString m_weight = QStringLiteral("1");
    QString m_guard;
    float m_captionHeight = 0;
    float m_captionWidth = 0;
    float m_weightHeight = 0;
    float m_weightWidth = 0;
    float m_captionOffsetX = 0;
    float m_captionOffsetY = -200;
    float m_weightOffsetX = 0;
    float m_weightOffsetY = 200;
    bool m_visible = false;
    bool m_selected = false;
    bool m_dirty = false;
};

} // namespace plxr

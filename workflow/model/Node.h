#pragma once

#include "workflow/model/Canvas.h"
#include "workflow/model/Forward.h"
#include "workflow/model/Object.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace plxr {

// What places and transitions share as nodes of a net and of its diagram: a key and a name in
// their workflow, the arcs that meet them, their canvas elements and picture keys, their
// position, connector sides and caption layout. A new node belongs to the workflow that the
// context's current diagram shows and stands at the diagram's current position with the
// context's default connector sides; it is hidden and has no canvas elements yet.
class Node : public QObject, public plxr::Object
{
    Q_OBJECT
    Q_PROPERTY(QString Class READ Class CONSTANT)
    Q_PROPERTY(QString Key MEMBER Key)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(qint32 RecId MEMBER RecId)
    Q_PROPERTY(QString Tag MEMBER Tag)
    Q_PROPERTY(QString Description MEMBER Description)

public:
    ~Node() override;

    // Key in its workflow's Places or Transitions, given by whoever adds the node there.
    QString Key;
    // The owning workflow, not owned: the workflow owns its nodes.
    QPointer<plxr::Workflow> Workflow;
    // Arcs into the node and out of it, by arc key.
    ArcCollection InArcs;
    ArcCollection OutArcs;
    // The node picture, the caption and the connector pictures on the diagram, given by the
    // diagram control.
    std::unique_ptr<CanvasImage> Image;
    std::unique_ptr<CanvasLabel> CaptionLabel;
    std::unique_ptr<CanvasImage> InConnector;
    std::unique_ptr<CanvasImage> OutConnector;
    // Keys of the node picture while the node is enabled and otherwise.
    QString EnabledImageKey;
    QString DisabledImageKey;
    QString Tag;
    QString HiddenTag;
    QString Description;
    // The remembered size of the caption label.
    float CaptionHeight = 0;
    float CaptionWidth = 0;
    // Id of the node's row; 0 until saved.
    qint32 RecId = 0;

    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    QString Caption() const { return m_caption; }
    // The caption label's place relative to the node picture.
    float CaptionOffsetTop() const { return m_captionOffsetTop; }
    float CaptionOffsetLeft() const { return m_captionOffsetLeft; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool Selected() const { return m_selected; }
    // Position of the node picture's top left corner, in twips.
    float Top() const { return m_top; }
    float Left() const { return m_left; }
    // ConnectorPosition values.
    qint16 InputPosition() const { return m_inputPosition; }
    qint16 OutputPosition() const { return m_outputPosition; }
    // The host object the node stands for, or an embedded workflow.
    std::shared_ptr<QObject> Object() const { return m_object; }
    void SetObject(std::shared_ptr<QObject> object) { m_object = std::move(object); }
    // Changed since read or saved; setting it does not touch the workflow.
    bool Dirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }

protected:
    Node(std::shared_ptr<Context> context, const QString &enabledImageKey,
         const QString &disabledImageKey);

    std::shared_ptr<Context> m_context;
    bool m_visible = false;
    std::shared_ptr<QObject> m_object;

private:
    QString m_name;
    QString m_caption;
    float m_captionOffsetTop = -200;
    float m_captionOffsetLeft = 0;
    bool m_selected = false;
    float m_top = 0;
    float m_left = 0;
    qint16 m_inputPosition;
    qint16 m_outputPosition;
    bool m_dirty = false;
};

} // namespace plxr

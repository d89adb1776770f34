#pragma once

#include "core/PropertyTable.h"
#include "workflow/PlexaranExport.h"
#include "workflow/model/Canvas.h"
#include "workflow/model/Forward.h"
#include "workflow/model/NodeRef.h"
#include "workflow/model/Object.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace plxr {

// What places and transitions share as nodes of a net and of its diagram: a key and a name in
// their workflow, the arcs that meet them, their canvas elements and picture keys, their
// position, connector sides and caption layout, and their property sheet. A new node belongs
// to the workflow that the context's current diagram shows and stands at the diagram's
// current position with the context's default connector sides; it is hidden and has no
// canvas elements yet. The diagram control gives it its elements (Image, CaptionLabel, the
// connectors), shows it and draws it.
class PLEXARAN_EXPORT Node : public QObject,
                             public plxr::Object,
                             public korvale::TablePropertySheet<Node>
{
    Q_OBJECT
    Q_PROPERTY(QString Class READ Class CONSTANT)
    Q_PROPERTY(QString Key MEMBER Key)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(qint32 RecId MEMBER RecId)
    Q_PROPERTY(QString Tag MEMBER Tag)
    Q_PROPERTY(QString Description MEMBER Description)
    Q_PROPERTY(float Top READ Top WRITE SetTop)
    Q_PROPERTY(float Left READ Left WRITE SetLeft)
    Q_PROPERTY(qint16 InputPosition READ InputPosition WRITE SetInputPosition)
    Q_PROPERTY(qint16 OutputPosition READ OutputPosition WRITE SetOutputPosition)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Selected READ Selected WRITE SetSelected)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)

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
    // The remembered size of the caption label: the label takes it when the node is drawn.
    float CaptionHeight = 0;
    float CaptionWidth = 0;
    // Id of the node's row; 0 until saved.
    qint32 RecId = 0;

    QString Name() const { return m_name; }
    // Renames the node, keeping names unique among the nodes of its kind in its workflow.
    virtual void SetName(const QString &name) = 0;
    // Sets the text and, when the node has its caption label, shows it there, fits the label
    // to it and remembers the label's new size; the label does not move. Marks the node dirty.
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    // The caption label's place relative to the node picture; setting one marks the node
    // dirty, and the label moves at the next Draw.
    float CaptionOffsetTop() const { return m_captionOffsetTop; }
    void SetCaptionOffsetTop(float offset);
    float CaptionOffsetLeft() const { return m_captionOffsetLeft; }
    void SetCaptionOffsetLeft(float offset);
    bool Visible() const { return m_visible; }
    virtual void SetVisible(bool visible) = 0;
    // A single-line border on the node picture while selected; not a change of the node.
    bool Selected() const { return m_selected; }
    void SetSelected(bool selected);
    // Position of the node picture's top left corner, in twips. Setting one draws the node
    // and marks it dirty.
    float Top() const { return m_top; }
    void SetTop(float top);
    float Left() const { return m_left; }
    void SetLeft(float left);
    // ConnectorPosition values. Setting a side makes it the context's default for new nodes
    // and draws the node; the output side marks the node dirty.
    qint16 InputPosition() const { return m_inputPosition; }
    virtual void SetInputPosition(qint16 position);
    qint16 OutputPosition() const { return m_outputPosition; }
    void SetOutputPosition(qint16 position);
    // The host object the node stands for, or an embedded workflow.
    std::shared_ptr<QObject> Object() const { return m_object; }
    void SetObject(std::shared_ptr<QObject> object) { m_object = std::move(object); }
    // Changed since read or saved; setting it does not touch the workflow.
    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }

    // Shows the node on the canvas as it is now: picture, caption, connectors and the arcs
    // that meet it. Drawing never fails: a step that cannot be done (a missing element or
    // picture) is skipped.
    virtual void Draw() = 0;

protected:
    Node(std::shared_ptr<Context> context, const QString &enabledImageKey,
         const QString &disabledImageKey);

    // True when no other node of the collection has the name (exact comparison).
    template <typename Collection> bool nameIsFree(const Collection &nodes, const QString &name)
    {
        for (const auto &entry : nodes)
            if (entry.value.get() != this && entry.value->Name() == name)
                return false;
        return true;
    }
    // The property sheet of a kind of node, from its rows. Names compare exactly. An edit goes
    // through the row's setter (a name no row has to `other`, else it changes nothing); then
    // the node and its workflow are dirty, whatever the name. A failure (a value that does not
    // convert, no workflow) is shown in a message box and ends the edit. A sheet handed back
    // whole (SetProperties) stores the rows with a Load as they are (no uniqueness test, no
    // label, no redraw, not dirty) and edits the rest; a value it cannot store raises its
    // Error, and the items after it are not applied. Building the items raises its Errors.
    using SheetRow = korvale::PropertyRow<Node>;
    static korvale::PropertyTable<Node>
    nodeSheet(std::vector<SheetRow> rows,
              std::function<void(Node &, const QString &, const QVariant &)> other = {});
    // The rows every node shows first, Name, Caption and Description, with the kind's help
    // texts; and last, InputPosition, OutputPosition and Tag.
    static std::vector<SheetRow> leadingRows(const QString &nameHelp,
                                             const QString &descriptionHelp);
    static std::vector<SheetRow> trailingRows();

    // Drawing steps shared by both kinds.
    void showPicture(CanvasImage *image, const PictureList *list, const QString &key);
    void drawPicturePosition();
    void drawCaption();
    // Pictures and places of both connectors. A place's output connector on the left overlaps
    // its picture by 1 twip.
    void drawConnectors(bool overlapLeftOutput);
    // Shows the connectors that have arcs and draws those arcs.
    void drawArcs();
    // Shows or hides the picture, the caption and the connectors that show now.
    void showElements(bool visible);

    std::shared_ptr<Context> m_context;
    QString m_name;
    QString m_caption;
    float m_captionOffsetTop = -200;
    float m_captionOffsetLeft = 0;
    bool m_visible = false;
    bool m_selected = false;
    float m_top = 0;
    float m_left = 0;
    qint16 m_inputPosition;
    qint16 m_outputPosition;
    std::shared_ptr<QObject> m_object;
    bool m_dirty = false;

private:
    // What references to the node (NodeRef) read; cleared when the node goes.
    template <typename> friend class NodeRef;
    NodeAnchor *m_anchor;
};

} // namespace plxr

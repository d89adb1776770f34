#pragma once

#include "core/PropertyItem.h"
#include "workflow/model/Canvas.h"
#include "workflow/model/Enumerations.h"
#include "workflow/model/Forward.h"
#include "workflow/model/Object.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace plxr {

// A place of a workflow net: it holds tokens, oldest first. Adding a token enables the
// transitions downstream whose input places all hold a qualifying token; removing one
// re-evaluates them. The place of a workflow's EndPlace reports every token that reaches it
// as a finished case. Held by std::shared_ptr; its workflow is not owned.
class Place : public QObject, public plxr::Object, public std::enable_shared_from_this<Place>
{
    Q_OBJECT
    Q_PROPERTY(QString Class READ Class CONSTANT)
    Q_PROPERTY(QString Key MEMBER Key)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(qint32 RecId MEMBER RecId)
    Q_PROPERTY(QString Tag MEMBER Tag)
    Q_PROPERTY(QString Description MEMBER Description)
    Q_PROPERTY(float TokenValue MEMBER TokenValue)
    Q_PROPERTY(float TokenCount READ TokenCount WRITE SetTokenCount)

public:
    // A new place of the workflow that the context's current diagram shows, at the diagram's
    // current position, with the context's default connector sides; hidden, without tokens.
    explicit Place(std::shared_ptr<Context> context);
    ~Place() override;

    // Key in the workflow's Places, given by whoever adds the place there.
    QString Key;
    QPointer<plxr::Workflow> Workflow;
    // Arcs from transitions into the place and from the place into transitions, by arc key.
    ArcCollection InArcs;
    ArcCollection OutArcs;
    // The node picture and the labels of the diagram, given by the diagram control.
    std::unique_ptr<CanvasImage> Image;
    QString EnabledImageKey = QStringLiteral("PlaceGreen");
    QString DisabledImageKey = QStringLiteral("Place");
    QString Tag;
    QString HiddenTag;
    // The properties every token made in this place receives copies of.
    korvale::PropertyItemsPtr TokenProperties;
    QString Description;
    std::unique_ptr<CanvasLabel> CaptionLabel;
    std::unique_ptr<CanvasLabel> CountLabel;
    std::unique_ptr<CanvasImage> InConnector;
    std::unique_ptr<CanvasImage> OutConnector;
    float CaptionHeight = 0;
    float CaptionWidth = 0;
    // A number the host keeps on the place while it evaluates a net itself.
    float TokenValue = 0;
    // Which token a firing transition takes when case tracking is off.
    SelectionTypes SelectionType = plxSelectionTypeFIFO;
    // Id of the place's row; 0 until saved.
    qint32 RecId = 0;

    QString Class() const override { return QStringLiteral("PLXR.Place.1"); }

    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    QString Caption() const { return m_caption; }
    float CaptionOffsetLeft() const { return m_captionOffsetLeft; }
    float CaptionOffsetTop() const { return m_captionOffsetTop; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool Selected() const { return m_selected; }
    // Position of the node picture's top left corner, in twips.
    float Top() const { return m_top; }
    float Left() const { return m_left; }
    // ConnectorPosition values.
    qint16 InputPosition() const { return m_inputPosition; }
    qint16 OutputPosition() const { return m_outputPosition; }
    // A host object linked to the place.
    std::shared_ptr<QObject> Object() const { return m_object; }
    void SetObject(std::shared_ptr<QObject> object) { m_object = std::move(object); }

    // Changed since read or saved; setting it does not touch the workflow.
    bool Dirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }

    // The number of tokens, as of the last AddToken or RemoveToken. Setting it shows the value
    // on the count label and redraws the place, unless the place is hidden or the context
    // runs nets (plxRun).
    float TokenCount() const { return m_tokenCount; }
    void SetTokenCount(float count);

    // The place's own tokens, oldest first, by token key.
    TokenCollection &Tokens() { return m_tokens; }
    const TokenCollection &Tokens() const { return m_tokens; }

    // Puts the token into the place (it gets a key and a name first when it has none), then
    // enables every transition downstream whose input places all hold a qualifying token,
    // which may fire automatic ones; then raises the workflow's TokenAdded and, at the
    // workflow's EndPlace, CaseFinished. A place without a workflow raises the object-not-set
    // Error and a key the place holds already the duplicate-key Error, before anything changes.
    void AddToken(const std::shared_ptr<Token> &pobjToken);
    // Takes the token stored under the token's key out of the place (the oldest token when
    // the key is empty; the not-found Error when there is none) and enables or disables every
    // transition downstream anew.
    void RemoveToken(const std::shared_ptr<Token> &pobjToken);

    // Shows the enabled picture while set: a place is case-enabled while one of its tokens
    // completes a transition for its case.
    bool CaseEnabled() const { return m_caseEnabled; }
    void SetCaseEnabled(bool enabled);

    // Redraws the node: nothing without a workflow, while hidden or in run mode; the picture
    // is the enabled one while the place holds a token; the count label shows while it counts
    // more than 0.
    void Draw();

signals:
    // A token reached the place while it is its workflow's EndPlace.
    void CaseFinished(const std::shared_ptr<plxr::Token> &pobjToken);

private:
    bool completes(const Transition &transition, const WorkCase *addedCase, bool tracking) const;
    static void enableAnew(Transition &transition, bool tracking);

    std::shared_ptr<Context> m_context;
    QString m_name;
    QString m_caption;
    float m_captionOffsetLeft = 0;
    float m_captionOffsetTop = -200;
    bool m_visible = false;
    bool m_selected = false;
    float m_top = 0;
    float m_left = 0;
    qint16 m_inputPosition;
    qint16 m_outputPosition;
    TokenCollection m_tokens;
    float m_tokenCount = 0;
    bool m_dirty = false;
    std::shared_ptr<QObject> m_object;
    bool m_caseEnabled = false;
};

} // namespace plxr

#pragma once

#include "core/PropertyItem.h"
#include "workflow/PlexaranExport.h"
#include "workflow/model/Enumerations.h"
#include "workflow/model/NetShape.h"
#include "workflow/model/Node.h"
#include "workflow/model/SignalConnections.h"

namespace plxr {

// A place of a workflow net: it holds tokens, oldest first. Adding a token enables the
// transitions downstream whose input places all hold a qualifying token; removing one
// re-evaluates them. The place of a workflow's EndPlace reports every token that reaches it
// as a finished case. Held by std::shared_ptr.
class PLEXARAN_EXPORT Place : public Node, public std::enable_shared_from_this<Place>
{
    Q_OBJECT
    Q_PROPERTY(float TokenValue MEMBER TokenValue)
    Q_PROPERTY(float TokenCount READ TokenCount WRITE SetTokenCount)

public:
    // A new place, as every node starts (Node), with the pictures "PlaceGreen" and "Place",
    // an empty collection of token properties and no tokens.
    explicit Place(std::shared_ptr<Context> context);
    ~Place() override;

    // Shows the number of tokens.
    std::unique_ptr<CanvasLabel> CountLabel;
    // The properties every token made in this place receives copies of.
    korvale::PropertyItemsPtr TokenProperties;
    // A number the host keeps on the place while it evaluates a net itself.
    float TokenValue = 0;
    // Which token a firing transition takes when case tracking is off.
    SelectionTypes SelectionType = plxSelectionTypeFIFO;

    QString Class() const override { return QStringLiteral("PLXR.Place.1"); }

    // The number of tokens, as of the last AddToken or RemoveToken. Setting it shows the value
    // on the count label and redraws the place, unless the place is hidden or the context
    // runs nets (plxRun).
    float TokenCount() const { return m_tokenCount; }
    void SetTokenCount(float count)
    {
        m_tokenCount = count;
        if (m_visible)
            showTokenCount();
    }

    // The place's own tokens, oldest first, by token key.
    TokenCollection &Tokens() { return m_tokens; }
    const TokenCollection &Tokens() const { return m_tokens; }

    // Puts the token into the place (it gets a key and a name first when it has none), then
    // enables every transition downstream whose input places all hold a qualifying token,
    // which may fire automatic ones; then raises the workflow's TokenAdded and, at the
    // workflow's EndPlace, CaseFinished. A place without a workflow raises the object-not-set
    // Error and a key the place holds already the duplicate-key Error, before anything changes.
    void AddToken(const TokenRef &pobjToken);
    // Takes the token stored under the token's key out of the place (the oldest token when
    // the key is empty; the not-found Error when there is none) and enables or disables every
    // transition downstream anew.
    void RemoveToken(const TokenRef &pobjToken);

    // Shows the enabled picture while set: a place is case-enabled while one of its tokens
    // completes a transition for its case.
    bool CaseEnabled() const { return m_caseEnabled; }
    void SetCaseEnabled(bool enabled);

    // Nothing without a workflow, while hidden or in run mode (plxRun). Every picture comes
    // from the context's CurrentImageList: the node's under EnabledImageKey while the place
    // holds a token, else under DisabledImageKey; then the caption (fitted to its text when
    // its remembered width is below 30 twips), the count label 75 twips under the picture
    // (shown unless it reads "" or "0"), the connectors on their sides and the arcs.
    void Draw() override;

    // Without a workflow the name is taken as it is; a name another place of the workflow
    // has (exact comparison) is refused with a message. Neither marks nor draws.
    void SetName(const QString &name) override;
    // Stores the flag. With its picture the place shows or hides the picture, the caption,
    // the connectors that show now and every arc of the workflow that ends at it, and draws
    // itself when shown; a place with a picture but no caption label or workflow raises the
    // object-not-set Error. Not a change of the place.
    void SetVisible(bool visible) override;
    // As a node's, without marking the place dirty.
    void SetInputPosition(qint16 position) override;

    // A new place of the context's current diagram with this one's caption and its size and
    // offsets, selection type, picture keys, sides (which become the defaults), position,
    // description, tag and copies of its token properties; dirty, hidden, without key, name,
    // object, tokens, arcs or canvas elements.
    std::shared_ptr<Place> Clone();

signals:
    // A token reached the place while it is its workflow's EndPlace.
    void CaseFinished(const plxr::TokenRef &pobjToken);

protected:
    // Name, Caption, Description, SelectionType, Object, InputPosition, OutputPosition, Tag
    // and TokenProperties (the collection itself), as for every node (Node::nodeSheet);
    // SelectionType and TokenProperties take values, Object none.
    const korvale::PropertyTable<Node> &Properties() const override;
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    // AddToken and RemoveToken with the context's case-tracking switch as the caller read it:
    // a firing reads it once for all its steps.
    friend class Transition;
    void addToken(const TokenRef &pobjToken, bool tracking);
    void removeToken(const TokenRef &pobjToken, bool tracking);

    static bool completes(Transition &transition, const WorkCase *addedCase, bool tracking);
    // Every input place of the transition qualifies: with case tracking while one of its tokens
    // is case-enabled (and the place shows so), without while it holds a token.
    static bool inputsQualify(Transition &transition, bool tracking);
    // The same with case tracking: out of line, so that the check without it stays a few steps.
    [[gnu::noinline]] static bool caseInputsQualify(Transition &transition);

    void finishCase(const TokenRef &token);
    void showTokenCount();
    void drawCount();

    TokenCollection m_tokens;
    // The transitions of the output arcs.
    ArcEnds<Transition> m_downstream;
    // The workflows whose EndPlace the place is (Workflow::SetEndPlace keeps the list).
    friend class plxr::Workflow;
    std::vector<plxr::Workflow *> m_endOf;
    float m_tokenCount = 0;
    bool m_caseEnabled = false;
    SignalConnections m_caseFinishedConnections{QMetaMethod::fromSignal(&Place::CaseFinished)};
};

} // namespace plxr

#pragma once

#include "core/Global.h"
#include "core/PropertyTable.h"
#include "workflow/PlexaranExport.h"
#include "workflow/model/Enumerations.h"
#include "workflow/model/Forward.h"
#include "workflow/model/KeyCounter.h"
#include "workflow/model/Object.h"
#include "workflow/model/SignalConnections.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace plxr {

class TokenPool;

// One Petri net: the container of its places, transitions, arcs with their segments and bend
// points, notes and tokens. It knows where a case starts and ends, keeps the queue of enabled
// transitions (FiringStack) and fires them (FireNext). Members are keyed by their kind and a
// number ("Place3", "Arc1"); a key never changes. Held by std::shared_ptr; it owns its members,
// which point back to it without owning it. Nodes are passed to its members as plain pointers,
// as Qt passes objects: the workflow's collections own them.
class PLEXARAN_EXPORT Workflow : public QObject,
                                 public plxr::Object,
                                 public korvale::TablePropertySheet<Workflow>,
                                 public std::enable_shared_from_this<Workflow>
{
    Q_OBJECT
    Q_PROPERTY(QString Class READ Class CONSTANT)
    Q_PROPERTY(QString Key MEMBER Key)
    Q_PROPERTY(qint32 RecId MEMBER RecId)
    Q_PROPERTY(QString Caption READ Caption)
    Q_PROPERTY(QString ImageKey READ ImageKey CONSTANT)
    Q_PROPERTY(QString Tag MEMBER Tag)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool CaseTracking MEMBER CaseTracking)
    Q_PROPERTY(bool KeepHistory MEMBER KeepHistory)
    Q_PROPERTY(bool ShowGuards MEMBER ShowGuards)
    Q_PROPERTY(bool ShowWeights MEMBER ShowWeights)
    Q_PROPERTY(qint32 RunStyle MEMBER RunStyle)

public:
    explicit Workflow(std::shared_ptr<Context> context);
    ~Workflow() override;

    qint32 DivisionId = 0;
    // Id of the workflow's row; 0 until saved.
    qint32 RecId = 0;
    // The key under which the host keeps the workflow.
    QString Key;
    // The workflow's own identifier, "{...}" text made when its row is first added.
    QVariant GUID;
    PlaceCollection Places;
    TransitionCollection Transitions;
    ArcCollection Arcs;
    // Every segment and bend point of every arc.
    VectorCollection Vectors;
    ElbowCollection Elbows;
    NotationCollection Notations;
    // Every token made by CreateToken, consumed ones included, until the collection is
    // cleared: a long run that needs no token history clears it now and then.
    TokenCollection Tokens;
    // Where a new case begins.
    std::shared_ptr<Place> StartPlace;
    // The enabled transitions, oldest first, each once.
    TransitionQueue FiringStack;
    QDateTime DateEffective;
    QString Tag;
    bool IsRead = false;
    bool Loaded = false;
    // Tokens are matched by work case when transitions are enabled and fired.
    bool CaseTracking = false;
    // A token that reaches the end place stays there.
    bool KeepHistory = false;
    bool ShowGuards = false;
    bool ShowWeights = false;
    // A RunStyleConstant; stored only.
    qint32 RunStyle = plxSilent;
    bool LockControls = false;
    qint16 Status = 0;
    // The transition of a parent workflow in which this workflow is embedded; the host sets
    // it. A finished case then makes the parent transition's output itself.
    QPointer<Transition> SubflowTransition;

    QString Class() const override { return QStringLiteral("PLXR.Workflow.1"); }
    // The workflow keeps no caption: always the empty text.
    QString Caption() const { return {}; }
    // Key of the workflow's picture in the host's picture lists.
    QString ImageKey() const { return QStringLiteral("Workflow"); }

    // The place whose arrival of a token ends a case; setting it makes the workflow take each
    // token that reaches that place, before the place raises its CaseFinished.
    const std::shared_ptr<Place> &EndPlace() const { return m_endPlace; }
    void SetEndPlace(const std::shared_ptr<Place> &place);

    // The changed flag; setting it also sets the Dirty of the context's current diagram and
    // raises DirtyChange.
    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override;

    // Setting it shows or hides every transition and place and draws it.
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);

    // "Arc", "Vector" and "Elbow" with the next number of its collection (korvale::NextKey),
    // at no cost while the collection grows by the keys handed out.
    QString NextArcKey();
    QString NextVectorKey();
    QString NextElbowKey();
    // The segments of an arc in the order of Vectors, and the bend points that join them in
    // the order of Elbows; each a look-up, the collections being gone through again only
    // after one of them changed.
    std::vector<std::shared_ptr<Vector>> SegmentsOf(const Arc &arc) const;
    std::vector<std::shared_ptr<Elbow>> ElbowsOf(const Arc &arc) const;

    // A new arc between the place and the transition, keyed "Arc" and the next number, with
    // its first segment keyed "Vector" and the next number, linked to both ends by
    // direction (to neither for a value that is no ArcDirectionConstant).
    std::shared_ptr<Arc> CreateArc(Place *pobjPlace, Transition *pobjTransition,
                                   ArcDirectionConstant pintDirection);
    // Removes the arc, its segments and bend points from the workflow's collections and
    // clears the caller's reference; the arc's ends keep it (the diagram control unlinks).
    void z_RemoveArc(std::shared_ptr<Arc> &pobjArc);

    // A new token for the place, keyed "Token" and the next number, in Tokens but in no place
    // yet (Place::AddToken puts it there). It gets copies of the place's TokenProperties.
    TokenRef CreateToken(Place *pobjPlace, Transition *pobjCreateTransition = nullptr,
                         const std::shared_ptr<WorkCase> &pobjWorkcase = {});
    // The key CreateToken gives next (NextKey of Tokens and "Token", the tokens the places hold
    // counted too), at no cost while the keys of Tokens are the ones CreateToken gave.
    QString NextTokenKey();
    // A token of the case in every place without input arcs.
    void z_StartCase(const std::shared_ptr<WorkCase> &pobjCase);

    // Fires the transition given, or the oldest of FiringStack; either leaves the queue. In
    // step testing the person is asked first, and Cancel switches to design mode. Failures
    // are shown in a message box, except a collection's not-found failure (an input place
    // without tokens), which stops the firing silently.
    void FireNext(Transition *pobjTransition = nullptr);

signals:
    // Raised by every Place::AddToken after it stored the token (and fired what that
    // enabled); a diagram control passes it on to its host.
    void TokenAdded(plxr::Place *pobjPlace, const plxr::TokenRef &pobjToken);
    // A token reached the end place of a workflow that runs on its own (no SubflowTransition).
    void CaseFinished(const plxr::TokenRef &pobjToken);
    // Raised by every assignment of Dirty with the value assigned: an edit of the net sets it,
    // so a host that keeps what it derived from the net (a strategy's evaluation levels) knows
    // when to derive it again.
    void DirtyChange(bool dirty);

protected:
    // "StartPlace" and "EndPlace" (their options: the places without input arcs, and those
    // without output arcs), "CaseTracking" and "KeepHistory". Names compare exactly.
    // "StartPlace" and "EndPlace" take the place of that name (none when no place has it),
    // "CaseTracking" and "KeepHistory" a Boolean; "Description" and other names change
    // nothing. Then the workflow is dirty. A value that does not convert shows the failure in
    // a message box and changes nothing.
    const korvale::PropertyTable<Workflow> &Properties() const override;
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    // Place::AddToken raises TokenAdded, and a finished case CaseFinished, only while something
    // may receive it.
    friend class Place;
    SignalConnections m_tokenAddedConnections{QMetaMethod::fromSignal(&Workflow::TokenAdded)};
    SignalConnections m_caseFinishedConnections{QMetaMethod::fromSignal(&Workflow::CaseFinished)};

    // The number of the next token key: one above the highest taken, counted anew from Tokens
    // and the places only when Tokens changed since the count or CreateToken's last token.
    qint64 nextTokenNumber()
    {
        return Tokens.Revision() == m_tokenNumberRevision ? m_tokenNumber + 1 : countTokenNumber();
    }
    qint64 countTokenNumber();
    // The next number, taken: the number after it is the next one.
    qint64 takeTokenNumber() { return m_tokenNumber = nextTokenNumber(); }
    // CreateToken with the time the token is created at: a firing stamps what it makes and
    // what it consumes with one time.
    friend class Transition;
    TokenRef createToken(Place *place, Transition *createTransition,
                         const std::shared_ptr<WorkCase> &workCase, qint64 createdMSecs);
    void endPlaceCaseFinished(const TokenRef &token);
    void finishInParent(Transition &parent, const TokenRef &token);

    std::shared_ptr<Context> m_context;
    // Where CreateToken's tokens live.
    TokenPool *m_tokenPool;
    std::shared_ptr<Place> m_endPlace;
    bool m_dirty = false;
    bool m_visible = false;
    // The highest number of the keys in Tokens, as of the revision of Tokens.
    qint64 m_tokenNumber = 0;
    quint64 m_tokenNumberRevision = ~quint64(0);
    KeyCounter m_arcKeys{QStringLiteral("Arc")};
    KeyCounter m_vectorKeys{QStringLiteral("Vector")};
    KeyCounter m_elbowKeys{QStringLiteral("Elbow")};
    // The positions in Vectors (Elbows) of each arc's segments (bend points), as of the
    // revisions of the collections.
    struct ArcIndex
    {
        quint64 vectorsRevision = ~quint64(0);
        quint64 elbowsRevision = ~quint64(0);
        QHash<const Arc *, std::vector<int>> positions;
    };
    mutable ArcIndex m_segmentIndex;
    mutable ArcIndex m_elbowIndex;
};

// True when no item of the collection has the name (exact comparison).
template <typename Collection> bool IsUniqueName(const Collection &collection, const QString &name)
{
    return !korvale::FindItemByName(collection, name);
}

} // namespace plxr

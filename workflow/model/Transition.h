#pragma once

#include "workflow/PlexaranExport.h"
#include "workflow/model/Enumerations.h"
#include "workflow/model/NetShape.h"
#include "workflow/model/Node.h"

#include <QVarLengthArray>
#include <optional>

namespace plxr {

class Row;

// The role items shown in a transition's roles tree: host objects with Key, Caption and
// ImageKey, shared by a transition and its copies.
using RoleCollection = korvale::KeyedCollection<std::shared_ptr<QObject>>;
using RolesPtr = std::shared_ptr<RoleCollection>;

// The active node of a workflow net. It is enabled while each input place holds a suitable
// token and then waits on its workflow's FiringStack; firing takes one token of each input
// place, places output by its OutputType and consumes the inputs, or starts the workflow
// embedded in it as a sub-workflow, whose finished cases produce the output later. Held by
// std::shared_ptr; its sub-workflow is owned.
class PLEXARAN_EXPORT Transition : public Node, public std::enable_shared_from_this<Transition>
{
    Q_OBJECT
    Q_PROPERTY(QString Action MEMBER Action)
    Q_PROPERTY(QString ObjectClassName MEMBER ObjectClassName)
    Q_PROPERTY(QString ObjectName MEMBER ObjectName)
    Q_PROPERTY(qint32 SubflowId MEMBER SubflowId)
    Q_PROPERTY(qint32 ComputationLevel MEMBER ComputationLevel)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)

public:
    // A new transition, as every node starts (Node), with the pictures "TransitionEnabled"
    // and "Transition": user-triggered, broadcasting and not enabled.
    explicit Transition(std::shared_ptr<Context> context);
    ~Transition() override;

    // Id of the workflow embedded as sub-workflow (0: none); set by the host.
    qint32 SubflowId = 0;
    // The role items, or null; SetProperty("Roles") takes a RolesPtr in a QVariant.
    RolesPtr Roles;
    // The expander of the roles tree at the node picture's lower left corner, and the tree
    // under the picture; given by the diagram control.
    std::unique_ptr<CanvasImage> RolesImage;
    std::unique_ptr<CanvasBox> RolesList;
    // Class and name of the host object the transition stands for.
    QString ObjectClassName;
    QString ObjectName;
    // The host command that programmed output runs.
    QString Action;
    double Duration = 0;
    double DurationStdDev = 0;
    // The evaluation level the host gives the transition; not used by the library.
    qint32 ComputationLevel = 0;

    QString Class() const override { return QStringLiteral("PLXR.Transition.1"); }

    TriggerTypes TriggerType() const { return m_triggerType; }
    void SetTriggerType(TriggerTypes type) { m_triggerType = type; }
    OutputTypes OutputType() const { return m_outputType; }
    void SetOutputType(OutputTypes type) { m_outputType = type; }
    // The embedded workflow once a firing has started it; the transition then receives its
    // CaseFinished.
    std::shared_ptr<plxr::Workflow> Subflow() const { return m_subflow; }

    bool Enabled() const { return m_enabled; }
    // Stores the value and redraws; an enabled transition joins its workflow's FiringStack
    // (once), a disabled one leaves it. An automatic transition fires on every True, through
    // the context's FiringQueue. Without a workflow the object-not-set Error follows the
    // drawing.
    void SetEnabled(bool enabled);
    // For a net whose input arcs changed (an arc or an input place added or deleted): enabled
    // while it has input arcs and every input place qualifies as it does when a token is
    // removed (Place::RemoveToken). The transition is set only when that differs from what it
    // is, so an unchanged one is neither queued nor fired again.
    void EnableAnew();

    // Fires with no case, whether enabled or not, leaving the FiringStack as it is.
    void PullTrigger();
    // Fires for the case given (none when null): selects one token of each input place (by
    // the places' SelectionType, or by work case while case tracking is on), places output by
    // OutputType and, when output was placed, consumes the selected tokens. With case tracking
    // off, an input place without tokens raises the not-found Error before anything changes;
    // with it on, a failing step is skipped. An embedded workflow is started as sub-workflow
    // instead: it gets a start token (carrying the Tag of the first selected token) in its
    // StartPlace, the selected tokens are consumed, and its finished cases make the output.
    void Fire(const std::shared_ptr<WorkCase> &pobjWorkcase = nullptr);

    // Nothing while hidden. The picture is the one of the diagram's ImageList under
    // EnabledImageKey while Enabled, else under DisabledImageKey; then the caption (fitted to
    // its text when its remembered width is below 30 twips), the connectors on their sides,
    // the arcs, and the roles expander and tree.
    void Draw() override;

    // Without a workflow the name is taken as it is. The empty text gives "Transition" and
    // one more than the highest number after it among the workflow's transitions. A name
    // another transition of the workflow has (exact comparison) is refused with a message.
    // Marks the transition dirty unless refused.
    void SetName(const QString &name) override;
    // Shows or hides the picture, the caption and the connectors that show now; neither draws
    // nor marks. A transition without its picture or caption label raises the object-not-set
    // Error.
    void SetVisible(bool visible) override;

    // A new transition of the context's current diagram with this one's caption and its size
    // and offsets, object, picture keys, position, tag, durations, sides (which become the
    // defaults), types, sub-workflow id, action and the same Roles; dirty, hidden, without
    // key, name, description, arcs or canvas elements.
    std::shared_ptr<Transition> Clone();
    // Reads a row of table Transition straight into the fields (no redraw, no dirty mark, no
    // name test). A Null where the table allows none raises the conversion's Error; the fields
    // read before keep their new values. A SubflowId other than 0 reads that workflow as the
    // embedded Object (Context::ReadSubflow).
    void AssignValues(const Row &pRecordSet);

signals:
    // Declared for clients and never raised: programmed output reaches the host through the
    // diagram control's RunCommand.
    void RunCommand(const QString &CommandString,
                    const std::shared_ptr<plxr::Transition> &pobjTransition);

protected:
    // Name, Caption, Description, OutputType, TriggerType, ObjectClassName, ObjectName,
    // InputPosition, OutputPosition and Tag, as for every node (Node::nodeSheet): a sheet
    // handed back whole stores OutputType and TriggerType directly too; an edit also takes
    // Roles and Action, and reports a name it does not take (the two object names included)
    // with "Object doesn't have a property <name>.".
    const korvale::PropertyTable<Node> &Properties() const override;

private:
    using Tokens = QVarLengthArray<TokenRef, 4>;

    // What a firing decided, for its steps: the case it serves, whether cases are tracked, and
    // its time, read from the clock when first asked for (after the person's choices), which
    // stamps the tokens the firing makes and those it consumes.
    class FiringState
    {
    public:
        FiringState(std::shared_ptr<WorkCase> chosen, bool tracking)
            : Chosen(std::move(chosen)), Tracking(tracking)
        {
        }
        const std::shared_ptr<WorkCase> Chosen;
        const bool Tracking;
        qint64 TimeMSecs();

    private:
        std::optional<qint64> m_time;
    };

    static constexpr std::size_t MostPlainInputs = 4;
    bool firePlainly(const std::shared_ptr<WorkCase> &chosen);
    // The firing by its steps, below: out of line, so that a plain firing does not set up what
    // they need.
    [[gnu::noinline]] void fireInSteps(const std::shared_ptr<WorkCase> &chosen, bool tracking);
    void selectByPosition(Tokens &consumption) const;
    bool selectByCase(std::shared_ptr<WorkCase> &chosen, Tokens &consumption) const;
    std::shared_ptr<plxr::Workflow> embeddedWorkflow() const;
    void startSubflow(const std::shared_ptr<plxr::Workflow> &subflow, const Tokens &consumption,
                      FiringState &firing);
    bool placeOutput(FiringState &firing);
    bool selectOutput(FiringState &firing);
    void produce(plxr::Place *place, FiringState &firing);
    plxr::Workflow &workflow() const;
    void consume(const Tokens &consumption, FiringState &firing);
    void setSubflow(const std::shared_ptr<plxr::Workflow> &subflow);
    void subflowCaseFinished(const TokenRef &finished);

    void drawRoles();

    // The places of the input arcs and of the output arcs.
    friend class Place;
    mutable ArcEnds<plxr::Place> m_inputs;
    mutable ArcEnds<plxr::Place> m_outputs;

    TriggerTypes m_triggerType = plxUser;
    OutputTypes m_outputType = plxBroadcast;
    bool m_enabled = false;
    std::shared_ptr<plxr::Workflow> m_subflow;
};

// A role collection carried in a QVariant, by reference.
PLEXARAN_EXPORT QVariant RolesToVariant(RolesPtr roles);

} // namespace plxr

Q_DECLARE_METATYPE(plxr::RolesPtr)

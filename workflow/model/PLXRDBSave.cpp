/*
 * Writes a workflow from memory to its database rows and deletes such rows again, each public call
 * inside one WriteSession. Saving starts with the Workflow row, whose id the other rows carry,
 * then goes through transitions and places to arcs, which need the rows of both their ends, and on
 * to segments and notations. Row ids travel between these steps in RowIds maps looked up by object
 * address, because a new object has no RecId until the commit. RecId, GUID and the dirty flags
 * change in callbacks handed to the session, not while rows are being written.
 */
#include "workflow/model/Arc.h"
#include "workflow/model/Notation.h"
#include "workflow/model/PLXRDB.h"
#include "workflow/model/Place.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Vector.h"
#include "workflow/model/Workflow.h"
#include "workflow/model/WriteSession.h"

#include <QDateTime>
#include <QUuid>

// Saving and deleting whole workflows.
namespace plxr {

namespace {

// A subquery that is set into the IN (...) of the two Vector deletes below. It brings one
// placeholder, for the workflow's row id, so the statement around it takes that id as its
// parameter.
const QString WorkflowArcs = QStringLiteral(R"(SELECT "Id" FROM "Arc" WHERE "WorkflowId" = ?)");

QVariant placeName(const std::shared_ptr<Place> &place)
{
    // A workflow without a start or end place passes a null string here in place of a name, so the
    // pointer is not followed.
    return StoredText(place ? place->Name() : QString());
}

// The Workflow row: added (with a new GUID) when the workflow has none, rewritten only when
// the workflow is dirty. The workflow's row id, or 0 after a failure.
qint64 saveWorkflowRow(WriteSession &session, Workflow &workflow)
{
    // The start and end places are stored by name, not by row id, so this row can be written
    // before the places have rows of their own.
    Columns columns{{"StartPlaceName", placeName(workflow.StartPlace)},
                    {"EndPlaceName", placeName(workflow.EndPlace())},
                    {"CaseTracking", workflow.CaseTracking},
                    {"KeepHistory", workflow.KeepHistory},
                    {"ShowGuards", workflow.ShowGuards},
                    {"ShowWeights", workflow.ShowWeights},
                    {"RunStyle", workflow.RunStyle},
                    {"LockControls", workflow.LockControls}};
    // A workflow whose row another user deleted meanwhile is stored anew.
    const bool stored =
        workflow.RecId != 0 &&
        !session
             .Ids(QStringLiteral(R"(SELECT "Id" FROM "Workflow" WHERE "Id" = ?)"), {workflow.RecId})
             .isEmpty();
    // A RecId alone does not prove that the row exists. With RecId 7 and its row gone, the code
    // goes on to the insert, and if that yields row 12, RecId becomes 12 at commit.
    if (stored) {
        if (workflow.Dirty())
            session.UpdateRow(QStringLiteral("Workflow"), columns, workflow.RecId);
        // RecId is still nonzero after a failed update, so the session's state decides. The caller
        // reads 0 as the sign to leave out all rows that would refer to this one.
        return session.Ok() ? workflow.RecId : 0;
    }
    // Made before the insert so that the row and, after the commit, the object hold the same GUID.
    const QString guid = QUuid::createUuid().toString();
    columns.push_back({"GUID", guid});
    // GUID and DateCreated join the columns only on this path, so later updates leave both as
    // first written.
    columns.push_back({"DateCreated", QDateTime::currentDateTime().toString(
                                          QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    const qint64 id = session.InsertRow(QStringLiteral("Workflow"), columns);
    // The id and GUID are captured by value, since these locals are gone when the callback runs.
    // The workflow is captured by reference and must live until the commit.
    session.AfterCommit([&workflow, id, guid] {
        workflow.RecId = qint32(id);
        workflow.GUID = guid;
    });
    return id;
}

// What places and transitions store alike. The caption's size is its label's on the
// diagram; a node without one (a workflow not drawn) leaves the stored size as it is.
Columns nodeColumns(const Node &node, qint64 workflowId)
{
    // Callers append their own columns to this list, so a column added here goes into both the
    // Place and the Transition table.
    Columns columns{{"WorkflowId", workflowId},
                    {"Name", StoredText(node.Name())},
                    {"Caption", StoredText(node.Caption())},
                    {"Description", StoredText(node.Description)},
                    {"CtlTop", double(node.Top())},
                    {"CtlLeft", double(node.Left())},
                    {"InputPosition", node.InputPosition()},
                    {"OutputPosition", node.OutputPosition()},
                    {"CaptionOffsetTop", double(node.CaptionOffsetTop())},
                    {"CaptionOffsetLeft", double(node.CaptionOffsetLeft())},
                    {"EnabledImageKey", StoredText(node.EnabledImageKey)},
                    {"DisabledImageKey", StoredText(node.DisabledImageKey)}};
    if (node.CaptionLabel) {
        columns.push_back({"CaptionHeight", double(node.CaptionLabel->Height())});
        columns.push_back({"CaptionWidth", double(node.CaptionLabel->Width())});
    }
    return columns;
}

// Always gives columns. The optional return type matches arcColumns, the one column builder here
// that can hold a row back.
std::optional<Columns> transitionColumns(const Transition &transition, qint64 workflowId)
{
    Columns columns = nodeColumns(transition, workflowId);
    columns.insert(columns.end(), {{"SubflowId", transition.SubflowId},
                                   {"ObjectClassName", StoredText(transition.ObjectClassName)},
                                   {"ObjectName", StoredText(transition.ObjectName)},
                                   {"OutputType", qint32(transition.OutputType())},
                                   {"TriggerType", qint32(transition.TriggerType())},
                                   {"Action", StoredText(transition.Action)},
                                   {"Duration", transition.Duration},
                                   {"DurationStdDev", transition.DurationStdDev}});
    return columns;
}

// Always gives columns, like transitionColumns; SelectionType is all that a place adds to the node
// columns.
std::optional<Columns> placeColumns(const Place &place, qint64 workflowId)
{
    Columns columns = nodeColumns(place, workflowId);
    columns.push_back({"SelectionType", qint32(place.SelectionType)});
    return columns;
}

// An arc is written between the rows of its ends; without both it is not written.
std::optional<Columns> arcColumns(const Arc &arc, qint64 workflowId, const RowIds &places,
                                  const RowIds &transitions)
{
    // The ends are looked up by address in the maps of this same save. A place inserted a moment
    // ago still has RecId 0, but its new row id is already in the map. An end that is not there
    // gives 0.
    const qint64 placeRow = places.value(arc.Place.data());
    const qint64 transitionRow = transitions.value(arc.Transition.data());
    if (placeRow == 0 || transitionRow == 0)
        return std::nullopt;
    return Columns{{"WorkflowId", workflowId},
                   {"Description", StoredText(arc.Description)},
                   {"TransitionId", transitionRow},
                   {"PlaceId", placeRow},
                   {"ArcDirection", qint32(arc.ArcDirection)},
                   {"StdPath", arc.StdPath},
                   {"Guard", StoredText(arc.Guard())},
                   {"Weight", StoredText(arc.Weight())},
                   {"CaptionOffsetX", double(arc.CaptionOffsetX())},
                   {"CaptionOffsetY", double(arc.CaptionOffsetY())},
                   {"CaptionHeight", double(arc.CaptionHeight())},
                   {"CaptionWidth", double(arc.CaptionWidth())},
                   {"WeightOffsetX", double(arc.WeightOffsetX())},
                   {"WeightOffsetY", double(arc.WeightOffsetY())},
                   {"WeightHeight", double(arc.WeightHeight())},
                   {"WeightWidth", double(arc.WeightWidth())}};
}

std::optional<Columns> notationColumns(const Notation &note, qint64 workflowId)
{
    return Columns{{"WorkflowId", workflowId},
                   {"Caption", StoredText(note.Caption)},
                   {"Top", note.Top()},
                   {"Left", note.Left()},
                   {"Height", note.Height()},
                   {"Width", note.Width()},
                   {"BackColor", note.BackColor},
                   {"ForeColor", note.ForeColor},
                   {"Font", StoredText(note.Font)},
                   {"Size", note.Size},
                   {"Underline", note.Underline},
                   {"Strikethrough", note.Strikethrough},
                   {"Bold", note.Bold},
                   {"Italics", note.Italics},
                   {"Alignment", note.Alignment},
                   {"Appearance", note.Appearance},
                   {"BackStyle", note.BackStyle},
                   {"BorderStyle", note.BorderStyle},
                   {"Protected", note.Protected},
                   {"Tag", StoredText(note.Tag)}};
}

// An arc's segments from its source to its target: the segment that no segment of the arc
// leads into, then each one's next. Segments not chained (an arc loaded and not drawn) follow
// in the order of the workflow's Vectors, which is the order they were loaded in.
std::vector<const Vector *> chainOrder(const VectorCollection &segments)
{
    // A neighbour counts only if the arc's own collection holds that very object under its key. A
    // link that has expired, or that leads to a segment outside the collection, therefore ends the
    // chain.
    const auto ofArc = [&segments](const std::shared_ptr<Vector> &segment) {
        return segment && segments.Find(segment->Key) == segment;
    };
    std::vector<const Vector *> order;
    // Serves twice: it stops the walk when the links run in a circle, and it tells the last loop
    // which segments are still to be added.
    QSet<const Vector *> placed;
    std::shared_ptr<Vector> at;
    // Finds the head of the chain. If the collection holds C, A, B and the links run A to B to C,
    // C is passed over because B leads into it, A is taken, and the result is A, B, C. When every
    // segment has a predecessor, no head is found and all of them follow in collection order.
    for (const auto &entry : segments)
        if (!ofArc(entry.value->InVector.lock())) {
            at = entry.value;
            break;
        }
    while (at && !placed.contains(at.get())) {
        order.push_back(at.get());
        placed.insert(at.get());
        const auto next = at->OutVector.lock();
        at = ofArc(next) ? next : nullptr;
    }
    for (const auto &entry : segments)
        if (!placed.contains(entry.value.get()))
            order.push_back(entry.value.get());
    return order;
}

// Only arcs of more than one segment have rows: loading gives an arc of one segment its line
// back from its ends.
void saveSegments(WriteSession &session, const Workflow &workflow, qint64 workflowId,
                  const RowIds &arcs)
{
    // Clears the segments of all the workflow's arcs, including arcs that have come down to a
    // single segment and get no rows below. Without this, the inserts would add to the rows of the
    // previous save.
    session.Run(QStringLiteral(R"(DELETE FROM "Vector" WHERE "ArcId" IN (%1))").arg(WorkflowArcs),
                {workflowId});
    for (const auto &entry : workflow.Arcs) {
        const qint64 arcRow = arcs.value(entry.value.get());
        const auto segments = entry.value->Vectors();
        // An arc that arcColumns held back has no row for its segments to refer to.
        if (arcRow == 0 || !segments || segments->Count() < 2)
            continue;
        // The columns written hold no position, so the order of the inserts is what carries the
        // order of the chain.
        for (const Vector *segment : chainOrder(*segments))
            session.InsertRow(QStringLiteral("Vector"), {{"ArcId", arcRow},
                                                         {"X1", double(segment->X1())},
                                                         {"Y1", double(segment->Y1())},
                                                         {"X2", double(segment->X2())},
                                                         {"Y2", double(segment->Y2())}});
    }
}

// At commit a written part gets the id of its row and is clean.
template <typename Part> void storePart(Part &part, qint64 id)
{
    part.RecId = qint32(id);
    part.SetDirty(false);
}

// Handed to MirrorRows as the way to read the row id that a part has now; 0 stands for a part
// without a row.
template <typename Part> qint64 recIdOf(const Part &part)
{
    return part.RecId;
}

} // namespace

// Only a failure of the Workflow row is checked for on the way. The later steps run without a
// check between them, and the outcome of the whole save is what Commit returns. Without a writable
// connection nothing is touched.
long PLXRDB::SaveWorkFlow(Workflow &pWorkflow)
{
    if (!writable())
        return NoConnection;
    WriteSession session(*m_connection,
                         pWorkflow.Key.isEmpty()
                             ? QStringLiteral("The workflow was not saved")
                             : QStringLiteral("The workflow %1 was not saved").arg(pWorkflow.Key));
    const qint64 id = saveWorkflowRow(session, pWorkflow);
    if (id != 0) {
        // Describes the rows of one table that belong to this workflow, with no cleanup of
        // dependents. Places and arcs set removeChildren themselves, as other rows hang on theirs.
        const auto owned = [id](const char *table) {
            return OwnedRows{QLatin1String(table), QStringLiteral("WorkflowId"), id, {}};
        };
        const RowIds transitions = MirrorRows(
            session, owned("Transition"), pWorkflow.Transitions, recIdOf<Transition>,
            [id](const Transition &t) { return transitionColumns(t, id); }, storePart<Transition>);
        OwnedRows placeRows = owned("Place");
        // When a place has been dropped from the workflow, its tokens, token properties and their
        // values go with its row. The marks and the parameters are built from the same list, so
        // their numbers agree.
        placeRows.removeChildren = [&session](const QList<qint64> &removed) {
            deletePlaceRecords(session, Marks(removed.size()), IdParams(removed));
        };
        const RowIds places = MirrorRows(
            session, placeRows, pWorkflow.Places, recIdOf<Place>,
            [id](const Place &p) { return placeColumns(p, id); }, storePart<Place>);
        OwnedRows arcRows = owned("Arc");
        // The segments of dropped arcs have to go here. The delete in saveSegments finds segments
        // through the Arc rows that still exist, so it would no longer reach these.
        arcRows.removeChildren = [&session](const QList<qint64> &removed) {
            session.Run(QStringLiteral(R"(DELETE FROM "Vector" WHERE "ArcId" IN (%1))")
                            .arg(Marks(removed.size())),
                        IdParams(removed));
        };
        // Comes after both ends are mirrored, since arcColumns needs the two finished maps to fill
        // PlaceId and TransitionId.
        const RowIds arcs = MirrorRows(
            session, arcRows, pWorkflow.Arcs, recIdOf<Arc>,
            [&](const Arc &a) { return arcColumns(a, id, places, transitions); }, storePart<Arc>);
        saveSegments(session, pWorkflow, id, arcs);
        MirrorRows(
            session, owned("Notation"), pWorkflow.Notations, recIdOf<Notation>,
            [id](const Notation &n) { return notationColumns(n, id); }, storePart<Notation>);
    }
    // Waits for the commit because saveWorkflowRow relies on this flag: cleared too early, a
    // failed save would leave changes that the next save skips.
    session.AfterCommit([&pWorkflow] { pWorkflow.SetDirty(false); });
    return session.Commit();
}

// Deletes from the dependents up to the Workflow row, since the first statements find their rows
// through Place and Arc rows that must still be there. An id without rows simply matches nothing.
long PLXRDB::DeleteWorkflow(qint32 pRecId)
{
    if (!writable())
        return NoConnection;
    WriteSession session(*m_connection,
                         QStringLiteral("The workflow of row %1 was not deleted").arg(pRecId));
    // The places are given as a subquery here, not as a list of ids, so one parameter covers any
    // number of them.
    deletePlaceRecords(
        session, QStringLiteral(R"(SELECT "Id" FROM "Place" WHERE "WorkflowId" = ?)"), {pRecId});
    session.Run(QStringLiteral(R"(DELETE FROM "Vector" WHERE "ArcId" IN (%1))").arg(WorkflowArcs),
                {pRecId});
    // Arc stands first because its rows refer to places and transitions; the segments, which are
    // found through Arc, are gone by now.
    for (const char *table : {"Arc", "Place", "Transition", "Notation"})
        session.Run(
            QStringLiteral(R"(DELETE FROM "%1" WHERE "WorkflowId" = ?)").arg(QLatin1String(table)),
            {pRecId});
    session.Run(QStringLiteral(R"(DELETE FROM "Workflow" WHERE "Id" = ?)"), {pRecId});
    return session.Commit();
}

} // namespace plxr

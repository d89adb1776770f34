/*
 * Decides whether putting one workflow into another would close a loop of containment. The links
 * come from the database and from the nets in memory, joined in one list of pairs. The check walks
 * that list upwards from the receiving workflow and downwards from the inserted one, and looks for
 * an id found both ways.
 */
#include "strategy/SubflowCheck.h"

#include "strategy/Strategies.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"
#include "workflow/model/WorkflowTables.h"

#include <QSet>

namespace korvale {

namespace {

// The id and every id reached from it by following the links one way: towards the containing
// workflows (`up`) or towards the contained ones.
QSet<qint32> reached(qint32 id, const QList<SubflowLink> &links, bool up)
{
    // The start id counts as reached, so the result is never empty.
    QSet<qint32> seen{id};
    QList<qint32> frontier{id};
    while (!frontier.isEmpty()) {
        QList<qint32> next;
        for (const SubflowLink &link : links) {
            const qint32 from = up ? link.second : link.first;
            const qint32 to = up ? link.first : link.second;
            // Only ids not seen before enter the next round, so the rounds run out even on cyclic
            // or repeated links.
            if (frontier.contains(from) && !seen.contains(to)) {
                seen.insert(to);
                next.append(to);
            }
        }
        frontier = next;
    }
    return seen;
}

} // namespace

bool ExpandSubflowIds(qint32 receiving, qint32 inserted, const QList<SubflowLink> &links)
{
    if (receiving == inserted)
        return true;
    // With links (1,2) and (2,3), inserting 1 into 3 gives {3,2,1} upwards and {1,2,3} downwards,
    // so the answer is true. Inserting an unlinked 4 into 3 gives only {4} downwards and is
    // allowed.
    return reached(receiving, links, true).intersects(reached(inserted, links, false));
}

QList<SubflowLink> SubflowLinks(DBConnection &connection, const Strategies &strategies)
{
    QList<SubflowLink> links = plxr::StoredSubflowLinks(connection);
    for (const auto &entry : strategies) {
        const Strategy &strategy = *entry.value;
        if (!strategy.Workflow())
            continue;
        // A link both stored and in memory appears twice, which does no harm to the walk. A
        // SubflowId of 0 means the transition contains no workflow.
        for (const auto &transition : strategy.Workflow()->Transitions)
            if (transition.value->SubflowId != 0)
                links.append({strategy.WorkflowId, transition.value->SubflowId});
    }
    return links;
}

} // namespace korvale

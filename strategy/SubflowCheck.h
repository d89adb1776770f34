#pragma once

#include <QList>
#include <utility>

namespace korvale {

class DBConnection;
class Strategies;

// A link between two workflows: the first contains the second through a sub-strategy
// transition (its SubflowId).
using SubflowLink = std::pair<qint32, qint32>;

// True when inserting workflow `inserted` into workflow `receiving` would make a workflow
// contain itself: they are the same workflow, or an ancestor of `receiving` (a workflow that
// contains it through the links, itself included) is a descendant of `inserted` (itself
// included). Each id is expanded once, so a cycle the links already hold ends the walk.
bool ExpandSubflowIds(qint32 receiving, qint32 inserted, const QList<SubflowLink> &links);

// The links stored on the connection and those of the strategies' nets in memory (read or
// edited, not yet saved), so that a sub-strategy inserted since the last save counts too.
QList<SubflowLink> SubflowLinks(DBConnection &connection, const Strategies &strategies);

} // namespace korvale

#pragma once

#include <functional>
#include <memory>

namespace plxr {
class Workflow;
}

namespace korvale {

// What ties a net to its stored rows: the row ids of the workflow and of its transitions,
// places, arcs, segments and notes, its GUID and their changed flags. The returned function
// puts them back as they are now: a save that joins a database transaction registers it, so
// that a rollback leaves the objects pointing at the rows they had.
std::function<void()> NetRowsRestorer(const std::shared_ptr<plxr::Workflow> &net);

// Marks the net and every part of it as never stored (and changed): its next save writes it
// as new rows.
void ForgetNetRows(plxr::Workflow &net);

} // namespace korvale

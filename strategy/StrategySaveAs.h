#pragma once

#include <QString>
#include <memory>

namespace korvale {

class Strategy;

// Stores the strategy, with the edits made to its net so far, as a new strategy of the current
// view named `name`, and puts the source back to its stored state. The copy takes the net with
// every part written as new rows; it gets the source's description, tag and picture keys and
// the back-test settings of a new strategy, and is added to the current view's strategies.
// An empty name is refused with "Invalid name.", a name in use with "Name is already in use.".
// nullptr when refused or when the save failed (after a message): then nothing was written
// and the source keeps its net as it was.
std::shared_ptr<Strategy> SaveStrategyAs(const QString &name, Strategy &source);

} // namespace korvale

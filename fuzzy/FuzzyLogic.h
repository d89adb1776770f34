#pragma once

#include "market/ViewChild.h"

#include <memory>

namespace korvale {

class FuzzyOperators;
class FuzzyReferences;
class FuzzySets;
class Globals;

// What the fuzzy logic keeps for the run: the four operators and the fuzzy sets of the
// current view (one collection, refilled whenever a view is read, so that what the explorer
// registered stays valid). As a view child it reads the sets with their view, saves them
// with it and deletes their rows with it.
class FuzzyLogic final : public ViewChild
{
public:
    FuzzyLogic();
    ~FuzzyLogic() override;

    const std::shared_ptr<FuzzyOperators> Operators;
    const std::shared_ptr<korvale::FuzzySets> Sets;
    // How renames reach the strategies; none until the strategy engine sets it.
    std::shared_ptr<FuzzyReferences> References;

    // Saves the dirty sets of the view read before, then holds this view's sets.
    void Read(View &view) override;
    // The sets of the view held take its id (a view saved for the first time gets one) and
    // the dirty ones are written.
    bool Save(View &view) override;
    bool Delete(View &view, DBConnection &connection) override;

    // The view whose sets are held: the last one read, else the one given at start.
    void HoldSetsOf(const std::shared_ptr<View> &view) { m_view = view; }

private:
    std::weak_ptr<View> m_view;
};

// Creates the fuzzy logic of the run, makes it a view child and registers "FuzzyOperators"
// and "FuzzySets" (after "DSFunctions") with their object classes.
void RegisterFuzzy(Globals &g);
// Saves the dirty sets and drops the fuzzy logic of the run.
void ReleaseFuzzy(Globals &g);
// The fuzzy logic of the current globals, or nullptr when none is registered.
FuzzyLogic *CurrentFuzzyLogic();
// The fuzzy sets of the current view, or nullptr.
FuzzySets *CurrentFuzzySets();

} // namespace korvale

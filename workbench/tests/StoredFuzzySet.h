#pragma once

#include "core/ObjectPaths.h"
#include "core/Selection.h"
#include "fuzzy/FuzzyLogic.h"
#include "fuzzy/FuzzySet.h"
#include "fuzzy/FuzzySets.h"
#include "market/View.h"
#include "workbench/Explorer.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace korvale::testing {

// A stored fuzzy set of the current view, with its node in the explorer.
inline std::shared_ptr<FuzzySet> AddStoredFuzzySet(Explorer &explorer, const QString &name)
{
    auto set = std::make_shared<FuzzySet>();
    set->ViewId = Current().View()->RecId;
    set->SetName(name);
    set->SetDirty(true);
    EXPECT_TRUE(set->Save());
    CurrentFuzzySets()->Add(set);
    explorer.AddNode(GetObjectPath(CurrentFuzzySets()), GetObjectPath(set.get()), set->Caption(),
                     set->ImageKey());
    return set;
}

} // namespace korvale::testing

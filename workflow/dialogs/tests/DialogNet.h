#pragma once

#include "workflow/model/tests/TestNet.h"

namespace plxr::testing {

// Start -> T -> PA, PB, PC (guards "A", "B" and none), with a test case; PC is the end
// place and keeps the tokens that reach it.
struct OutputNet : TestNet
{
    OutputNet()
    {
        Connect({start}, t, {a, b, c});
        workflow->StartPlace = start;
        workflow->SetEndPlace(c);
        workflow->KeepHistory = true;
        t->OutArcs.Item(1)->SetGuard(QStringLiteral("A"));
        t->OutArcs.Item(2)->SetGuard(QStringLiteral("B"));
        context->TestCases.Add(workCase, workCase->Key);
    }

    std::shared_ptr<Place> start = AddPlace(QStringLiteral("Start"));
    std::shared_ptr<Place> a = AddPlace(QStringLiteral("PA"));
    std::shared_ptr<Place> b = AddPlace(QStringLiteral("PB"));
    std::shared_ptr<Place> c = AddPlace(QStringLiteral("PC"));
    std::shared_ptr<Transition> t = AddTransition(QStringLiteral("T"));
    std::shared_ptr<WorkCase> workCase = Case(QStringLiteral("WorkCase1"));
};

} // namespace plxr::testing

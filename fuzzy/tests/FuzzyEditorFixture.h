#pragma once

#include "core/ObjectPaths.h"
#include "fuzzy/FuzzySetEditor.h"
#include "fuzzy/FuzzySetEditorHost.h"
#include "fuzzy/tests/FuzzyControlFixture.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"

namespace korvale::testing {

// The main window's side of the editor: records each call.
class FakeEditorHost final : public FuzzySetEditorHost
{
public:
    void SelectSeries(DataSeries &series) override { Calls << "select " + series.Name(); }
    void AddFuzzySetNode(FuzzySet &set) override { Calls << "add " + GetObjectPath(&set); }
    void SelectTreeViewNode(const QString &key) override { Calls << "node " + key; }
    QStringList Calls;
};

// The editor over the control of FuzzyControlTest, in a window area of 10000 x 7000 twips,
// with the fake host; counts the editor's requests to close.
class FuzzyEditorTest : public FuzzyControlTest
{
protected:
    FuzzyEditorTest()
    {
        Editor.Host = &Host;
        Editor.Resize(10000, 7000, 465);
        QObject::connect(&Editor, &FuzzySetEditor::CloseRequested, [this] { ++Closes; });
    }

    // A series of the current view whose points are their own normalised values (origin 0,
    // deviation 1); `excluded` points are added after them.
    std::shared_ptr<DataSeries> AddSeries(const QString &name, std::vector<float> values,
                                          int excluded = 0)
    {
        auto series = std::make_shared<DataSeries>();
        series->SetName(name);
        series->Formula = name;
        series->StdDeviation = 1;
        series->SetColor(0x0000FF);
        for (const float value : values)
            series->Add(DataPoint::Included(value));
        for (int i = 0; i < excluded; ++i)
            series->Add(DataPoint::ExcludedPoint());
        Current().View()->DSCollection->Add(series);
        return series;
    }

    // The stored sets "Trend" (a triangle "Flat") and "Momentum" (a left shoulder "Low"), with
    // Trend in the editor and changed: its function's point B is 1.
    std::pair<std::shared_ptr<FuzzySet>, std::shared_ptr<FuzzySet>> EditTrendBesideMomentum()
    {
        auto set = NewSet("Trend");
        set->CreateFunction(FuncStyle::Triangle, "Flat");
        auto other = NewSet("Momentum");
        other->CreateFunction(FuncStyle::LeftShoulder, "Low");
        for (const auto &s : {set, other}) {
            s->SetDirty(true);
            EXPECT_TRUE(s->Save());
        }
        Editor.SetFuzzySet(set);
        set->Functions.Item(1)->PointB = 1;
        set->SetDirty(true);
        return {set, other};
    }

    FuzzySetEditor Editor{Control};
    FakeEditorHost Host;
    int Closes = 0;
};

} // namespace korvale::testing

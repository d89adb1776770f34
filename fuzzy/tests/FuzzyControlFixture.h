#pragma once

#include "fuzzy/FuzzySetControl.h"
#include "fuzzy/tests/FuzzyFixture.h"

#include <QObject>

namespace korvale::testing {

// A visible fuzzy-set control of 9375 x 4000 twips: a function box 600 pixels (9000 twips)
// wide over -3 ... 3, so that a handle (135 twips) is 0.09 wide in values. Records the
// control's SliderChange and EndSlide.
class FuzzyControlTest : public FuzzyTest
{
protected:
    FuzzyControlTest()
    {
        Control.Visible = true;
        Control.Resize(9375, 4000);
        QObject::connect(&Control, &FuzzySetControl::SliderChange,
                         [this](float value) { Slides.push_back(value); });
        QObject::connect(&Control, &FuzzySetControl::EndSlide, [this] { ++EndSlides; });
    }

    // A stored-looking set of the current view holding one function per style, in that order,
    // shown in the control.
    std::shared_ptr<FuzzySet> Show(std::initializer_list<std::pair<const char *, qint32>> functions)
    {
        auto set = NewSet(QStringLiteral("Trend"));
        for (const auto &[predicate, style] : functions)
            set->CreateFunction(style, QString::fromLatin1(predicate));
        Control.SetFuzzySet(set);
        return set;
    }

    // The segment lines of a function as drawn.
    std::vector<FuzzySetControl::Segment> Lines(const FuzzyFunction &function) const
    {
        std::vector<FuzzySetControl::Segment> lines;
        for (const int index : function.Vectors)
            lines.push_back(*Control.Vector(index));
        return lines;
    }

    // The centres of the selection's handles.
    std::vector<float> Handles() const
    {
        std::vector<float> centres;
        for (int k = 1; k <= Control.SliderCount(); ++k)
            centres.push_back(Control.SliderLeft(k) + Control.SliderWidth() / 2);
        return centres;
    }

    FuzzySetControl Control;
    std::vector<float> Slides;
    int EndSlides = 0;
};

} // namespace korvale::testing

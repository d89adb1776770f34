/*
 * Names a fuzzy set, fills it with membership functions and copies it, keeping each function filed
 * under its predicate. A new function gets its points, then its predicate through the same check
 * that a later rename uses, and only then enters Functions. Renaming a filed set or function also
 * takes it out of its collection and files it again under the new name. The strategies of the
 * current view are told last, when the final name is known.
 */
#include "fuzzy/FuzzySet.h"

#include "core/Global.h"
#include "core/Globals.h"
#include "fuzzy/FuzzyLogic.h"
#include "fuzzy/FuzzyReferences.h"
#include "fuzzy/FuzzySets.h"
#include "platform/DialogService.h"

namespace korvale {

namespace {

// Points that a style does not use.
constexpr float Unused = 1E+17f;

// The strategy renames of the current view, when both exist.
FuzzyReferences *references()
{
    const FuzzyLogic *logic = CurrentFuzzyLogic();
    // Callers dereference CurrentViewOrNull() as soon as they get a result, so the view is tested
    // here along with the logic.
    return logic && CurrentViewOrNull() ? logic->References.get() : nullptr;
}

} // namespace

QString FuzzySet::Description() const
{
    return GetKeyFromPath(Class()) + QLatin1Char(' ') + Key();
}

void FuzzySet::SetName(const QString &name)
{
    m_storedName.Renaming(RecId != 0, m_name);
    const QString old = m_name;
    FuzzySets *sets = CurrentFuzzySets();
    if (sets && sets->NameInUse(name, this)) {
        MsgBoxShow(QStringLiteral("Name is already in use."), MsgBox::Exclamation);
        return;
    }
    // A set without a name is neither filed again nor reported to the strategies: there is no
    // former name to follow.
    if (old.isEmpty()) {
        m_name = name;
        return;
    }
    const int at = sets ? sets->IndexOf(this) : 0;
    if (at > 0) {
        // Holds the entry while it is out of the collection. The name changes between Remove and
        // Add so that Add files the set under the new one.
        const FuzzySets::Set self = sets->Item(at);
        sets->Remove(at);
        m_name = name;
        sets->Add(self);
    } else {
        m_name = name;
    }
    // The strategies follow the name the set ends up with: filed again without a name, it
    // is given a free one.
    if (FuzzyReferences *renames = references())
        renames->RenameFuzzySet(*CurrentViewOrNull(), old, m_name);
}

FuzzySet::Function FuzzySet::CreateFunction(qint32 style, const QString &predicate)
{
    // The finite default points are whole sixths of the axis from -3: -2, -1, 0, 1 and 2.
    const auto point = [](int sixths) { return float(sixths / 6.0 - 3); };
    switch (style) {
    case FuncStyle::Triangle:
        // These are -2, 0 and 2: the triangle peaks in the middle of an axis from -3 to 3.
        return addFunction(predicate, style, point(6), point(18), point(30), Unused);
    case FuncStyle::Trapezoid:
        return addFunction(predicate, style, point(6), point(12), point(24), point(30));
    case FuncStyle::LeftShoulder:
        return addFunction(predicate, style, point(6), point(24), Unused, Unused + 1);
    case FuncStyle::RightShoulder:
        return addFunction(predicate, style, point(12), point(30), Unused, Unused + 1);
    default:
        // An unknown style is not refused: the function is filed like the others, with its points
        // at 0.
        return addFunction(predicate, style, 0, 0, 0, 0);
    }
}

FuzzySet::Function FuzzySet::addFunction(const QString &predicate, qint32 style, float a, float b,
                                         float c, float d)
{
    auto function = std::make_shared<FuzzyFunction>();
    function->m_set = this;
    function->PointA = a;
    function->PointB = b;
    function->PointC = c;
    function->PointD = d;
    // The predicate is still empty here, so ChangePredicate only checks and stores the text,
    // without filing the function or marking the set dirty. On a clash it stays empty.
    function->SetPredicate(predicate);
    function->FuncStyle = style;
    if (!predicate.isEmpty() && Functions.Contains(predicate)) {
        MsgBoxShow(QStringLiteral("The predicate ") + predicate +
                       QStringLiteral(" is already being used in this fuzzy set.  Please try again "
                                      "with a different descriptor."),
                   MsgBox::Exclamation);
        return function;
    }
    Functions.Add(function, predicate);
    return function;
}

std::shared_ptr<FuzzySet> FuzzySet::Clone(const QString &newName) const
{
    auto copy = std::make_shared<FuzzySet>();
    // Written directly, so the new name is not compared with those of other sets. RecId and
    // m_defuzzifier keep their defaults, even when a stored defuzzifier is copied.
    copy->m_name = newName.isEmpty() ? QStringLiteral("Copy of ") + m_name : newName;
    copy->DefuzzMethod = DefuzzMethod;
    copy->Tag = Tag;
    copy->m_dirty = m_dirty;
    copy->CopyFunctionsFrom(*this);
    return copy;
}

void FuzzySet::CopyFunctionsFrom(const FuzzySet &source)
{
    // Clearing Functions below would otherwise empty the source before it is read.
    if (&source == this)
        return;
    Functions.Clear();
    for (const auto &entry : source.Functions) {
        const FuzzyFunction &from = *entry.value;
        auto function = std::make_shared<FuzzyFunction>();
        function->m_set = this;
        function->FuncStyle = from.FuncStyle;
        function->Color = from.Color;
        function->m_predicate = from.m_predicate;
        function->Tag = from.Tag;
        function->PointA = from.PointA;
        function->PointB = from.PointB;
        function->PointC = from.PointC;
        function->PointD = from.PointD;
        Functions.Add(function, function->m_predicate);
    }
}

// Position from 1, or 0 for none. Compares addresses because ChangePredicate calls this when the
// predicate already differs from the key the function is filed under.
int FuzzySet::positionOf(const FuzzyFunction &function) const
{
    for (int i = 1; i <= Functions.Count(); ++i)
        if (Functions.Item(i).get() == &function)
            return i;
    return 0;
}

void FuzzySet::ChangePredicate(FuzzyFunction &function, const QString &predicate)
{
    const QString old = function.m_predicate;
    for (const auto &entry : Functions) {
        const FuzzyFunction &other = *entry.value;
        // The function itself is compared only exactly: "High" may become "high", but "High" again
        // is refused. Another function's "HIGH" refuses both.
        const bool exact = other.m_predicate == predicate;
        const bool otherCase =
            &other != &function && other.m_predicate.compare(predicate, Qt::CaseInsensitive) == 0;
        if (exact || otherCase) {
            MsgBoxShow(predicate + QStringLiteral(" is already in use."), MsgBox::Exclamation);
            return;
        }
    }
    function.m_predicate = predicate;
    if (old.isEmpty())
        return;
    if (const int at = positionOf(function)) {
        // Keeps the function alive between Remove and Add, when the collection no longer holds it.
        const Function self = Functions.Item(at);
        Functions.Remove(at);
        Functions.Add(self, predicate);
    }
    m_dirty = true;
    if (FuzzyReferences *renames = references())
        renames->RenamePredicate(*CurrentViewOrNull(), m_name, old, predicate);
}

} // namespace korvale

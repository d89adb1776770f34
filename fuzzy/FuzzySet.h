#pragma once

#include "core/ExplorerObject.h"
#include "core/PropertyTable.h"
#include "core/StoredName.h"
#include "fuzzy/FuzzyFunction.h"
#include "platform/KeyedCollection.h"

#include <QStringList>
#include <memory>
#include <span>
#include <vector>

namespace korvale {

// Ways a defuzzifier turns grades back into one value.
namespace DefuzzMethod {
constexpr qint32 MaxMean = 0; // and every value but Centroid
constexpr qint32 Centroid = 1;
} // namespace DefuzzMethod

// A named set of membership functions of one view. A strategy uses it as a fuzzifier (one
// crisp value to one grade per predicate) or, with Defuzzifier set, as a defuzzifier
// (weighted grades back to one crisp value and the strongest predicate). Stored as a row of
// table FuzzySet with one FuzzyFunction row per function.
class FuzzySet : public ExplorerObject, public TablePropertySheet<FuzzySet>
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(bool Defuzzifier READ Defuzzifier WRITE SetDefuzzifier)
    Q_PROPERTY(qint32 DefuzzMethod MEMBER DefuzzMethod)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)
    Q_PROPERTY(QString Tag MEMBER Tag)
    Q_PROPERTY(QString MaxFunction MEMBER MaxFunction)
    Q_PROPERTY(float MaxMembership MEMBER MaxMembership)

public:
    using Function = std::shared_ptr<FuzzyFunction>;
    // Keyed by predicate, without regard to letter case.
    using FunctionList = KeyedCollection<Function>;

    qint32 RecId = 0; // 0 until stored
    qint32 ViewId = 0;
    FunctionList Functions;
    QString Tag;
    QString HiddenTag;
    qint32 DefuzzMethod = korvale::DefuzzMethod::MaxMean;
    // Results of the last Defuzzify.
    QString MaxFunction;
    float MaxMembership = 0;

    QString ImageKey() const override { return QStringLiteral("FuzzySet"); }
    QString Class() const override { return QStringLiteral("KRLA.FuzzySet.1"); }
    QString Key() const override { return m_name; }
    QString Name() const override { return m_name; }
    // The name its row holds: Name(), or the former one while a rename waits to be stored.
    QString StoredAs() const { return m_storedName.Of(m_name); }
    QString Caption() const override { return m_name; }
    QString Description() const override;
    // Renames: a name another set of the current view has (also in other letter case), or the
    // set's own name, is refused with "Name is already in use."; otherwise the set is filed
    // again under the new name and the strategies of the current view follow the new name.
    // Marks nothing dirty.
    void SetName(const QString &name);

    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }
    bool Defuzzifier() const { return m_defuzzifier; }
    void SetDefuzzifier(bool defuzzifier) { m_defuzzifier = defuzzifier; }

    // A new function of the style with the style's default points, added under the predicate.
    // A predicate the set holds is refused with messages; the function is then returned but
    // is not one of Functions.
    Function CreateFunction(qint32 style, const QString &predicate);
    // An unsaved fuzzifier copy with copies of every function, named "Copy of <name>" when no
    // name is given.
    std::shared_ptr<FuzzySet> Clone(const QString &newName = {}) const;
    // Replaces the functions with copies of another set's functions (style, colour, predicate,
    // tag and points) in its order; marks nothing dirty.
    void CopyFunctionsFrom(const FuzzySet &source);
    // Renames a function of this set (FuzzyFunction::SetPredicate): refused with
    // "<predicate> is already in use." when another function holds it (in any letter case)
    // or the function holds it already. The function moves to the end of Functions, the set
    // becomes dirty and the strategies of the current view follow the new predicate.
    void ChangePredicate(FuzzyFunction &function, const QString &predicate);

    // Writes the set row and replaces its function rows in one transaction (its own, or the
    // command's that calls it). A name another set of the view has shows "That name is
    // already in use.  Please try another."; any failure writes nothing, keeps the set's
    // RecId and Dirty and returns false, after one message (a database that another program
    // kept past the wait: "... The fuzzy set <name> was not saved; try again when it has
    // finished.", or "... was not renamed" for a new name: <name> is the stored one; "The row of
    // fuzzy set <name> no longer exists; the set was not saved." when another program deleted
    // it, whose changes are then given up: Dirty is cleared; else the database's reason).
    Q_INVOKABLE bool Save();
    // Reloads the name, flags and functions (by PointA + PointB descending) from the row;
    // nothing for a set never stored.
    void Read();
    // Deletes the function rows and the set row in one transaction; false when that failed,
    // after one message as Save's, naming "The fuzzy set <name> was not deleted".
    bool Delete();

    // The crisp value of the weighted grades (in thousandths) of the named predicates, by the
    // set's method; sets MaxFunction and, when a function wins, MaxMembership. The three lists
    // hold one entry per input; memberships or weights shorter than the names raise a
    // Subscript out of range Error, weights that cancel out in the Centroid method a Division
    // by zero Error.
    float Defuzzify(const QStringList &names, std::span<const float> memberships,
                    std::span<const float> weights);

    // The inputs of a defuzzification matched with the functions by predicate (compared with
    // letter case), for evaluations that run Defuzzify many times while the functions stay.
    struct MatchedInputs
    {
        // For each function in the order of Functions, the last input that names it; -1: none.
        std::vector<int> StrengthOf;
        // For each input, the first function it names; null: none.
        std::vector<std::shared_ptr<const FuzzyFunction>> ShapeOf;
    };
    MatchedInputs MatchInputs(const QStringList &names) const;
    // Defuzzify with the names matched beforehand: the same results.
    float Defuzzify(const MatchedInputs &inputs, std::span<const float> memberships,
                    std::span<const float> weights);

private:
    friend class FuzzySets;

    const PropertyTable<FuzzySet> &Properties() const override;

    Function addFunction(const QString &predicate, qint32 style, float a, float b, float c,
                         float d);
    int positionOf(const FuzzyFunction &function) const;
    // The set's row updated; false when it failed or is gone (LastError is then rowGone()).
    bool updateRow();
    // Inserts the row of a new set, then replaces the function rows.
    bool saveRows();
    // The message of a save that found the set's row gone.
    QString rowGone() const;

    QString m_name;
    StoredName m_storedName;
    bool m_dirty = false;
    bool m_defuzzifier = false;
};

} // namespace korvale

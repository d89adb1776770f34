#pragma once

#include <QList>
#include <QPointer>
#include <QString>

namespace korvale {

class FuzzySet;

// The shapes of a membership function.
namespace FuncStyle {
constexpr qint32 Triangle = 1;
constexpr qint32 Trapezoid = 2;
constexpr qint32 LeftShoulder = 3;
constexpr qint32 RightShoulder = 4;
} // namespace FuncStyle

// The area and the centroid of a membership shape clipped at a membership level.
struct MassMomentResult
{
    float Area = 0;
    float Centroid = 0;
};

// One membership function of a fuzzy set: a predicate ("Low", "Very High") with a shape over
// the axis of normalised values (standard deviations from a series' mean). Its points are
// plain fields in ascending order for the points the style uses; nothing enforces the order.
class FuzzyFunction
{
public:
    qint32 RecId = 0; // stays 0: function rows are found through their set's id
    // The editing control's segment lines of the function, by their numbers, in drawing order.
    QList<int> Vectors;
    QString Tag;
    float PointA = 0;
    float PointB = 0;
    float PointC = 0;
    float PointD = 0;
    qint32 Color = 0; // 0x00BBGGRR
    qint32 FuncStyle = 0;

    // The owning set, which makes the function; nullptr once that set is gone.
    korvale::FuzzySet *FuzzySet() const;

    const QString &Key() const { return m_predicate; }
    const QString &Predicate() const { return m_predicate; }
    // Renames through the owning set (which re-keys the function and renames the strategy
    // guards that carry the predicate); without a set the text is just stored.
    void SetPredicate(const QString &predicate);

    // The grade, 0 to 1, with which the value belongs to the term.
    float Confidence(float value) const;
    // The area and centroid of the shape scaled to height 1000 and clipped at the membership
    // (in thousandths); the plateaus of the shoulders reach the fixed ends -3 and +3.
    MassMomentResult MassMoment(float membership) const;

private:
    friend class korvale::FuzzySet;

    QPointer<korvale::FuzzySet> m_set;
    QString m_predicate;
};

} // namespace korvale

#include "fuzzy/FuzzyFunction.h"

#include "fuzzy/FuzzySet.h"

#include <array>

namespace korvale {

namespace {

// The axis on which shoulders reach their ends when areas are computed.
constexpr double AxisLeft = -3;
constexpr double AxisRight = 3;

// grade = slope * x + intercept, the product and the sum each rounded to a float.
float lineAt(float slope, float intercept, float x)
{
    const float product = float(double(slope) * x);
    return float(double(product) + intercept);
}

// The edge from (p, 0) up to (q, 1).
float risingGrade(float p, float q, float x)
{
    const float slope = float(1.0 / (double(q) - p));
    const float intercept = -float(double(p) * slope);
    return lineAt(slope, intercept, x);
}

// The edge from (p, 1) down to (q, 0).
float fallingGrade(float p, float q, float x)
{
    const float slope = float(-1.0 / (double(q) - p));
    const float product = float(double(p) * slope);
    const float intercept = float(1.0 - product);
    return lineAt(slope, intercept, x);
}

struct Piece
{
    float area = 0;
    float centroid = 0;
};

// Where the edge from (p, 0) up to (q, 1000) reaches the height m; a vertical edge is cut at
// its own position.
float risingCut(float p, float q, float m)
{
    if (p == q)
        return p;
    const float slope = float(1000.0 / (double(q) - p));
    const float intercept = float(-(double(p) * slope));
    return float((double(m) - intercept) / slope);
}

// Where the edge from (p, 1000) down to (q, 0) reaches the height m. The left shoulder takes
// its intercept from the upper point, the other shapes from the lower one.
float fallingCut(float p, float q, float m, bool fromUpperPoint)
{
    if (p == q)
        return p;
    const float slope = float(-1000.0 / (double(q) - p));
    const float intercept =
        fromUpperPoint ? float(1000.0 - double(p) * slope) : float(-(double(q) * slope));
    return float((double(m) - intercept) / slope);
}

// The triangle under a rising edge from p up to the cut c.
Piece risingPiece(float p, float q, float c, float m)
{
    if (p == q)
        return {};
    const double run = double(c) - p;
    return {float(run * m / 2), float((run + run) / 3 + p)};
}

// The triangle under a falling edge from the cut c down to q.
Piece fallingPiece(float p, float q, float c, float m)
{
    if (p == q)
        return {};
    const double run = double(q) - c;
    return {float(run * m / 2), float(run / 3 + c)};
}

Piece plateau(double left, double right, float m)
{
    return {float((right - left) * m), float((right + left) / 2)};
}

template <std::size_t N> MassMomentResult combine(const std::array<Piece, N> &pieces)
{
    double area = 0;
    for (const Piece &piece : pieces)
        area += piece.area;
    const float total = float(area);
    if (total == 0)
        return {};
    double moment = 0;
    for (const Piece &piece : pieces)
        moment += double(piece.centroid) * piece.area;
    return {total, float(moment / total)};
}

} // namespace

FuzzySet *FuzzyFunction::FuzzySet() const
{
    return m_set;
}

void FuzzyFunction::SetPredicate(const QString &predicate)
{
    if (m_set)
        m_set->ChangePredicate(*this, predicate);
    else
        m_predicate = predicate;
}

float FuzzyFunction::Confidence(float x) const
{
    switch (FuncStyle) {
    case FuncStyle::Triangle:
        if (x <= PointA)
            return 0;
        if (x <= PointB)
            return risingGrade(PointA, PointB, x);
        if (x < PointC)
            return fallingGrade(PointB, PointC, x);
        return 0;
    case FuncStyle::Trapezoid:
        if (x <= PointA)
            return 0;
        if (x <= PointB)
            return risingGrade(PointA, PointB, x);
        if (x <= PointC)
            return 1;
        if (x < PointD)
            return fallingGrade(PointC, PointD, x);
        return 0;
    case FuncStyle::LeftShoulder:
        if (x <= PointA)
            return 1;
        if (x < PointB)
            return fallingGrade(PointA, PointB, x);
        return 0;
    case FuncStyle::RightShoulder:
        if (x <= PointA)
            return 0;
        if (x < PointB)
            return risingGrade(PointA, PointB, x);
        return 1;
    default:
        return 0;
    }
}

MassMomentResult FuzzyFunction::MassMoment(float m) const
{
    switch (FuncStyle) {
    case FuncStyle::Triangle:
    case FuncStyle::Trapezoid: {
        // The triangle falls from B to C, the trapezoid from C to D.
        const bool triangle = FuncStyle == FuncStyle::Triangle;
        const float top = triangle ? PointB : PointC;
        const float end = triangle ? PointC : PointD;
        const float left = risingCut(PointA, PointB, m);
        const float right = fallingCut(top, end, m, false);
        return combine(std::array{plateau(left, right, m), risingPiece(PointA, PointB, left, m),
                                  fallingPiece(top, end, right, m)});
    }
    case FuncStyle::LeftShoulder: {
        const float cut = fallingCut(PointA, PointB, m, true);
        return combine(std::array{fallingPiece(PointA, PointB, cut, m), plateau(AxisLeft, cut, m)});
    }
    case FuncStyle::RightShoulder: {
        const float cut = risingCut(PointA, PointB, m);
        return combine(std::array{plateau(cut, AxisRight, m), risingPiece(PointA, PointB, cut, m)});
    }
    default:
        return {};
    }
}

} // namespace korvale

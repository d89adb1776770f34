#pragma once

#include "core/ExplorerObject.h"

#include <span>

namespace korvale {

// The operation codes of the fuzzy operators.
namespace OperationType {
constexpr qint32 And = 0;
constexpr qint32 Or = 1;
constexpr qint32 Not = 2;
constexpr qint32 Avg = 5;
} // namespace OperationType

// One of the operators that combine the grades arriving at a strategy transition into one
// grade. Each operation takes the grades (0 to 1) and the weights of the transition's input
// arcs, one entry per arc; every product of a grade (or its complement) and a weight is
// rounded to a float. None of them changes the operator; operators are not stored.
class FuzzyOperator : public ExplorerObject
{
    Q_OBJECT
    Q_PROPERTY(qint32 OperationType MEMBER OperationType)
    Q_PROPERTY(QString Tag MEMBER Tag)
    Q_PROPERTY(bool Dirty READ Dirty)

public:
    FuzzyOperator(const QString &key, qint32 operationType);

    qint32 OperationType = 0;
    QString Tag;
    QString HiddenTag;

    QString ImageKey() const override { return QStringLiteral("FuzzyOperator"); }
    QString Class() const override { return QStringLiteral("KRLA.FuzzyOperator.1"); }
    QString Key() const override { return m_key; }
    QString Name() const override { return m_key; }
    // "AND", "OR", "NOT", "AVG" by OperationType; empty for any other code.
    QString Caption() const override;
    QString Description() const override;
    bool Dirty() const { return false; }

    // With no input, AND, OR and NOT raise a Subscript out of range Error and AVG a Division
    // by zero Error; weights shorter than the values raise Subscript out of range.
    // The smallest weighted value.
    float FuzzyAND(std::span<const float> values, std::span<const float> weights) const;
    // The largest weighted value.
    float FuzzyOR(std::span<const float> values, std::span<const float> weights) const;
    // The smallest weighted complement (1 - value).
    float FuzzyNOT(std::span<const float> values, std::span<const float> weights) const;
    // The mean of the weighted values.
    double FuzzyAVG(std::span<const float> values, std::span<const float> weights) const;

private:
    QString m_key;
};

} // namespace korvale

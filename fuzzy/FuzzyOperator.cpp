#include "fuzzy/FuzzyOperator.h"

#include "platform/Error.h"

namespace korvale {

namespace {

void checkInputs(std::span<const float> values, std::span<const float> weights)
{
    if (weights.size() < values.size())
        throw Error(ErrorNumber::SubscriptOutOfRange);
}

// The first weighted term, then each later one that `better` prefers. Raises when there is
// no input.
template <typename Term, typename Better>
float pick(std::span<const float> values, std::span<const float> weights, Term term, Better better)
{
    if (values.empty())
        throw Error(ErrorNumber::SubscriptOutOfRange);
    checkInputs(values, weights);
    float result = term(values[0], weights[0]);
    for (std::size_t i = 1; i < values.size(); ++i) {
        const float p = term(values[i], weights[i]);
        if (better(p, result))
            result = p;
    }
    return result;
}

float weighted(float value, float weight)
{
    return float(double(value) * weight);
}

float weightedComplement(float value, float weight)
{
    return weighted(float(1.0 - value), weight);
}

} // namespace

FuzzyOperator::FuzzyOperator(const QString &key, qint32 operationType)
    : OperationType(operationType), m_key(key)
{
}

QString FuzzyOperator::Caption() const
{
    switch (OperationType) {
    case OperationType::And:
        return QStringLiteral("AND");
    case OperationType::Or:
        return QStringLiteral("OR");
    case OperationType::Not:
        return QStringLiteral("NOT");
    case OperationType::Avg:
        return QStringLiteral("AVG");
    default:
        return {};
    }
}

QString FuzzyOperator::Description() const
{
    switch (OperationType) {
    case OperationType::And:
        return QStringLiteral(
            "Calculates value of a fuzzy intersection (i.e. smallest weighted input).");
    case OperationType::Or:
        return QStringLiteral("Calculates value of a fuzzy union (i.e. largest weighted input).");
    case OperationType::Not:
        return QStringLiteral("Calculates value of a fuzzy complement (i.e. 1 - input).");
    case OperationType::Avg:
        return QStringLiteral(
            "Calculates average of union membership (ie. average value of the inputs).");
    default:
        return {};
    }
}

float FuzzyOperator::FuzzyAND(std::span<const float> values, std::span<const float> weights) const
{
    return pick(values, weights, weighted, [](float p, float r) { return p < r; });
}

float FuzzyOperator::FuzzyOR(std::span<const float> values, std::span<const float> weights) const
{
    return pick(values, weights, weighted, [](float p, float r) { return p > r; });
}

float FuzzyOperator::FuzzyNOT(std::span<const float> values, std::span<const float> weights) const
{
    return pick(values, weights, weightedComplement, [](float p, float r) { return p < r; });
}

double FuzzyOperator::FuzzyAVG(std::span<const float> values, std::span<const float> weights) const
{
    if (values.empty())
        throw Error(ErrorNumber::DivisionByZero);
    checkInputs(values, weights);
    float sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        sum = float(double(sum) + weighted(values[i], weights[i]));
    return double(sum) / double(values.size());
}

} // namespace korvale

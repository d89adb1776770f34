#include "fuzzy/FuzzySet.h"
#include "platform/Error.h"

namespace korvale {

FuzzySet::MatchedInputs FuzzySet::MatchInputs(const QStringList &names) const
{
    MatchedInputs inputs;
    for (const auto &entry : Functions) {
        int last = -1;
        for (qsizetype j = 0; j < names.size(); ++j)
            if (entry.value->Predicate() == names[j])
                last = int(j);
        inputs.StrengthOf.push_back(last);
    }
    for (const QString &name : names) {
        std::shared_ptr<const FuzzyFunction> first;
        for (const auto &entry : Functions)
            if (entry.value->Predicate() == name) {
                first = entry.value;
                break;
            }
        inputs.ShapeOf.push_back(std::move(first));
    }
    return inputs;
}

float FuzzySet::Defuzzify(const QStringList &names, std::span<const float> memberships,
                          std::span<const float> weights)
{
    return Defuzzify(MatchInputs(names), memberships, weights);
}

float FuzzySet::Defuzzify(const MatchedInputs &inputs, std::span<const float> memberships,
                          std::span<const float> weights)
{
    const std::size_t count = inputs.ShapeOf.size();
    if (memberships.size() < count || weights.size() < count)
        throw Error(ErrorNumber::SubscriptOutOfRange);

    // The strength of a function is the weighted grade of the last input that names it; the
    // strongest function wins, the first of equals.
    const FuzzyFunction *winner = nullptr;
    float max = 0;
    std::size_t f = 0;
    for (const auto &entry : Functions) {
        const int j = f < inputs.StrengthOf.size() ? inputs.StrengthOf[f] : -1;
        ++f;
        const float strength =
            j < 0 ? 0 : float(double(weights[std::size_t(j)]) * memberships[std::size_t(j)]);
        if (strength > max) {
            winner = entry.value.get();
            max = strength;
        }
    }
    float maxMean = 0;
    if (winner) {
        MaxFunction = winner->Predicate();
        MaxMembership = max;
        maxMean = winner->MassMoment(max).Centroid;
    } else {
        MaxFunction.clear();
    }
    if (DefuzzMethod != korvale::DefuzzMethod::Centroid)
        return maxMean;

    // Every input that names a function adds its clipped shape, weighted.
    float areaSum = 0;
    float momentSum = 0;
    float weightSum = 0;
    qint32 k = 0;
    for (std::size_t j = 0; j < count; ++j) {
        const FuzzyFunction *function = inputs.ShapeOf[j].get();
        if (!function)
            continue;
        const MassMomentResult r = function->MassMoment(memberships[j]);
        const double w = weights[j];
        areaSum = float(areaSum + w * r.Area);
        momentSum = float(momentSum + double(r.Centroid) * r.Area * w);
        weightSum = float(weightSum + w);
        ++k;
    }
    if (areaSum == 0)
        return 0;
    if (weightSum == 0)
        throw Error(ErrorNumber::DivisionByZero);
    return float(double(momentSum) / areaSum / weightSum * k);
}

} // namespace korvale

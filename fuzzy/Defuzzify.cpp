#include "fuzzy/FuzzySet.h"
#include "platform/Error.h"

namespace korvale {

float FuzzySet::Defuzzify(const QStringList &names, std::span<const float> memberships,
                          std::span<const float> weights)
{
    const std::size_t inputs = std::size_t(names.size());
    if (memberships.size() < inputs || weights.size() < inputs)
        throw Error(ErrorNumber::SubscriptOutOfRange);

    // The strength of a function is the weighted grade of the last input that names it; the
    // strongest function wins, the first of equals.
    const FuzzyFunction *winner = nullptr;
    float max = 0;
    for (const auto &entry : Functions) {
        const FuzzyFunction &function = *entry.value;
        float strength = 0;
        for (std::size_t j = 0; j < inputs; ++j)
            if (function.Predicate() == names[qsizetype(j)])
                strength = float(double(weights[j]) * memberships[j]);
        if (strength > max) {
            winner = &function;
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
    for (std::size_t j = 0; j < inputs; ++j) {
        const FuzzyFunction *function = nullptr;
        for (const auto &entry : Functions)
            if (entry.value->Predicate() == names[qsizetype(j)]) {
                function = entry.value.get();
                break;
            }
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

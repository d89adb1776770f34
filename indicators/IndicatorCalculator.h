#pragma once

#include "indicators/FormulaArguments.h"
#include "indicators/IndicatorFunctions.h"

#include <QStringList>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace korvale {

// How the text of one formula argument becomes a value for its calculator: as it stands,
// as the runtime's Integer (16-bit), Long (32-bit), Single or Boolean. NotPassed marks an
// argument that the set shows but formulas don't carry.
enum class Conversion
{
    Text,
    Integer,
    Long,
    Single,
    Boolean,
    NotPassed
};

// A calculator of IndicatorFunctions.h called from a formula's 1-based argument array:
// parameter k takes element k + 1, converted by the k-th conversion of the indicator's row.
// Which conversions a calculator can take follows from its parameter types (QString text,
// bool, float, a whole number of either width); Accepts tells whether a row's list fits.
class IndicatorCalculator
{
public:
    // No calculator: the code has none of its own.
    IndicatorCalculator() = default;

    template <typename... Parameters>
    IndicatorCalculator(SeriesPtr (*calculator)(Parameters...))
        : m_call([calculator](const QStringList &elements,
                              const std::vector<Conversion> &conversions) {
              return call(calculator, elements, conversions,
                          std::index_sequence_for<Parameters...>());
          }),
          m_accepted{accepted<std::decay_t<Parameters>>()...}
    {
    }

    explicit operator bool() const { return bool(m_call); }

    // Converts the elements and runs the calculator; a missing element or a text that does
    // not convert raises its error before the calculator runs.
    SeriesPtr operator()(const QStringList &elements,
                         const std::vector<Conversion> &conversions) const
    {
        return m_call(elements, conversions);
    }

    // Whether the conversions match the calculator's parameters one for one.
    bool Accepts(const std::vector<Conversion> &conversions) const
    {
        if (conversions.size() != m_accepted.size())
            return false;
        for (std::size_t i = 0; i < conversions.size(); ++i)
            if (conversions[i] != m_accepted[i] &&
                !(m_accepted[i] == Conversion::Integer && conversions[i] == Conversion::Long))
                return false;
        return true;
    }

private:
    // The conversion a parameter type takes; a whole number takes Integer or Long.
    template <typename T> static constexpr Conversion accepted()
    {
        if constexpr (std::is_same_v<T, QString>)
            return Conversion::Text;
        else if constexpr (std::is_same_v<T, bool>)
            return Conversion::Boolean;
        else if constexpr (std::is_same_v<T, float>)
            return Conversion::Single;
        else {
            static_assert(std::is_integral_v<T>, "a calculator parameter has no conversion");
            return Conversion::Integer;
        }
    }

    template <typename T>
    static T converted(const QStringList &elements, int index, Conversion conversion)
    {
        const QString &text = ArgumentAt(elements, index);
        if constexpr (std::is_same_v<T, QString>)
            return text;
        else if constexpr (std::is_same_v<T, bool>)
            return BooleanArgument(text);
        else if constexpr (std::is_same_v<T, float>)
            return SingleArgument(text);
        else
            return conversion == Conversion::Long ? T(LongArgument(text))
                                                  : T(IntegerArgument(text));
    }

    template <typename... Parameters, std::size_t... Index>
    static SeriesPtr call(SeriesPtr (*calculator)(Parameters...), const QStringList &elements,
                          const std::vector<Conversion> &conversions, std::index_sequence<Index...>)
    {
        return calculator(
            converted<std::decay_t<Parameters>>(elements, int(Index) + 1, conversions[Index])...);
    }

    std::function<SeriesPtr(const QStringList &, const std::vector<Conversion> &)> m_call;
    std::vector<Conversion> m_accepted;
};

} // namespace korvale

/*
 * Describes the editable properties of a fuzzy set as a table of rows, each pairing a name and
 * help text with functions that read and write the set. A row gets the set as an argument and
 * captures nothing, so one static table, built on the first call, serves all sets. Values arrive
 * as variants and are converted before they reach the set's fields.
 */
#include "fuzzy/FuzzySet.h"

#include "platform/VBConvert.h"

namespace korvale {

const PropertyTable<FuzzySet> &FuzzySet::Properties() const
{
    static const PropertyTable<FuzzySet> table{
        .Rows = {
            {.Name = QStringLiteral("Name"),
             .Help = QStringLiteral("User provided unique name."),
             .Get = [](FuzzySet &set) -> QVariant { return set.m_name; },
             .Set = [](FuzzySet &set, const QVariant &value) { set.SetName(value.toString()); },
             // The grid may hand the whole sheet back: an unchanged name is not a rename (a
             // rename to the set's own name is refused with a message).
             .Load =
                 [](FuzzySet &set, const QVariant &value) {
                     if (value.toString() != set.m_name)
                         set.SetName(value.toString());
                     // Marked even when the name is unchanged, since Save returns at once for a
                     // set that is not dirty.
                     set.m_dirty = true;
                 }},
            {.Name = QStringLiteral("Defuzzifier"),
             .Type = PropertyType::YesNo,
             .Help = QStringLiteral(
                 "Determines whether fuzzy set is inserted as a fuzzifier or a defuzzifier."),
             .Get = [](FuzzySet &set) -> QVariant { return set.m_defuzzifier; },
             .Set =
                 [](FuzzySet &set, const QVariant &value) {
                     // A value that can't be read as a yes or no leaves the setting as it was.
                     if (const auto flag = vb::ToBoolean(value))
                         set.m_defuzzifier = *flag;
                 },
             .Options = TrueFalseChoices()},
            {.Name = QStringLiteral("DefuzzMethod"),
             .Type = PropertyType::Choice,
             .Help = QStringLiteral("Inference method used to provide a crisp output."),
             .Get = [](FuzzySet &set) -> QVariant { return set.DefuzzMethod; },
             .Set =
                 [](FuzzySet &set, const QVariant &value) {
                     // Likewise, a value that is no whole number keeps the current method.
                     if (const auto method = vb::ToLong(value))
                         set.DefuzzMethod = *method;
                 },
             .Options = {{QStringLiteral("MaxMean"), korvale::DefuzzMethod::MaxMean},
                         {QStringLiteral("Centroid"), korvale::DefuzzMethod::Centroid}}}}};
    return table;
}

} // namespace korvale

/*
 * Supplies lists of choices for property rows; the two fixed ones are built at first use and
 * returned by reference, the numbered one is made at each call.
 */
#include "core/PropertyTable.h"

namespace korvale {

const QList<PropertyChoice> &YesNoChoices()
{
    static const QList<PropertyChoice> choices{{QStringLiteral("Yes"), true},
                                               {QStringLiteral("No"), false}};
    return choices;
}

const QList<PropertyChoice> &TrueFalseChoices()
{
    static const QList<PropertyChoice> choices{{QStringLiteral("True"), true},
                                               {QStringLiteral("False"), false}};
    return choices;
}

QList<PropertyChoice> NumberedChoices(const QStringList &prompts)
{
    // Prompts A and B get 0 and 1; no prompts give an empty list.
    QList<PropertyChoice> choices;
    for (int i = 0; i < prompts.size(); ++i)
        choices.append({prompts[i], i});
    return choices;
}

} // namespace korvale

/*
 * Declares the two tables in which fuzzy sets are stored, as data for the schema code. The column
 * names must match those in the SQL of FuzzySet and FuzzySets.
 */
#include "fuzzy/FuzzyTables.h"

namespace korvale {

QList<TableDef> FuzzyTables()
{
    using T = ColumnType;
    // Names used both as a column and in a key or index are held once, so that the two can't drift
    // apart.
    const QString viewId = QStringLiteral("ViewId");
    const QString name = QStringLiteral("Name");
    const QString setId = QStringLiteral("FuzzySetId");
    // The function table has an index on the set's id but no unique key, since one set has several
    // functions. No link between the tables is declared here, so FuzzySet deletes the function
    // rows itself.
    return {
        // One row per set; a name is unique in its view.
        {.name = QStringLiteral("FuzzySet"),
         .columns = {{QStringLiteral("Id"), T::Id},
                     {viewId, T::Integer},
                     {name, T::Text, true},
                     {QStringLiteral("Defuzzifier"), T::Boolean, false, 0},
                     {QStringLiteral("DefuzzMethod"), T::Integer, false, 0}},
         .uniqueKeys = {{viewId, name}}},
        // One row per membership function, found through its set's id.
        {.name = QStringLiteral("FuzzyFunction"),
         .columns = {{setId, T::Integer},
                     {QStringLiteral("Predicate"), T::Text, true},
                     {QStringLiteral("PointA"), T::Real, false, 0},
                     {QStringLiteral("PointB"), T::Real, false, 0},
                     {QStringLiteral("PointC"), T::Real, false, 0},
                     {QStringLiteral("PointD"), T::Real, false, 0},
                     {QStringLiteral("Color"), T::Integer, false, 0},
                     {QStringLiteral("FuncStyle"), T::Integer, false, 0}},
         .indexes = {{setId}}},
    };
}

} // namespace korvale

#pragma once

#include "core/PropertyItem.h"

namespace korvale {

class DSFunctions;

// The named arguments of an indicator code, from its row of the indicator table, as a new
// collection of property items (name, data type, description, allowed values) in the row's
// order. Each value is a copy of the current value of that argument in the catalogue entry
// of the row that holds the arguments ("ADX" for DIneg and DIpos), except the fixed ones
// ("Periods" of RNG is 20, "OffsetType" of Bollinger Bands and "Smoothing" of CMF are 1).
// MOPR offers the current view's series as the allowed values of its two series arguments.
// nullptr for a code the table lacks or that has no arguments; a code whose row has
// arguments but no catalogue entry (PCF) raises the catalogue's not-found error.
PropertyItemsPtr BuildArgumentSet(const DSFunctions &catalogue, const QString &code);

} // namespace korvale

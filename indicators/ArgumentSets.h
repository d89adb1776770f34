#pragma once

#include "core/PropertyItem.h"

namespace korvale {

class DSFunctions;

// The named arguments of an indicator code as a new collection of property items (name,
// data type, description, allowed values) in the set's order. Each value is a copy of the
// current value of that argument in the catalogue entry of the set's code ("ADX" for DIneg
// and DIpos), except three fixed ones: "Periods" of RNG is 20, "OffsetType" of Bollinger
// Bands and "Smoothing" of CMF are 1. MOPR offers the current view's series as the allowed
// values of its two series arguments. nullptr for a code without a set; a code whose set
// exists but that has no catalogue entry (PCF) raises the catalogue's not-found error.
PropertyItemsPtr BuildArgumentSet(const DSFunctions &catalogue, const QString &code);

} // namespace korvale

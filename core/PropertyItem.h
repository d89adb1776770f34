#pragma once

#include "platform/KeyedCollection.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace korvale {

// Data type codes of a property item, stored in SavedProperty and UserProperty.
namespace PropertyType {
constexpr int Text = 0;
constexpr int Number = 1;
constexpr int Number2 = 2;
constexpr int LongText = 3;
constexpr int Date = 4;
constexpr int Choice = 5;
constexpr int ChoiceWithEmpty = 6;
constexpr int YesNo = 7;
constexpr int Definitions = 13;
constexpr int Color = 17;
} // namespace PropertyType

// One allowed value of a property item.
struct PropertyOption
{
    QString Prompt;
    QVariant Value;
    int Index = 0;
};

using PropertyOptions = KeyedCollection<std::shared_ptr<PropertyOption>>;

// One row of the property grid: what an object shows of itself and takes back as edits.
// A user-defined property definition is an item too (Id, Index, Attributes and Value as
// its default).
struct PropertyItem
{
    QString Name;
    QString Caption;
    QVariant Value;
    int DataType = PropertyType::Text;
    QString Description;
    bool ReadOnly = false; // shown, but not editable in the grid
    long Attributes = 0;
    int Index = 0;
    qint64 Id = 0;
    PropertyOptions Options; // keyed by prompt
};

using PropertyItems = KeyedCollection<std::shared_ptr<PropertyItem>>;

} // namespace korvale

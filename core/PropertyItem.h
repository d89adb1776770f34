#pragma once

#include "platform/KeyedCollection.h"

#include <QMetaType>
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

// One allowed value of a property item: the prompt is shown, the value stored when chosen.
struct PropertyOption
{
    QString Prompt;
    QVariant Value;
    int Index = 0;
};

using PropertyOptions = KeyedCollection<std::shared_ptr<PropertyOption>>;

// One row of the property grid: what an object shows of itself and takes back as edits.
// A user-defined property definition is an item too (Id, Index, Attributes and Value as
// its default). An item of type Definitions holds a collection of items as its value
// (see ItemsToVariant).
struct PropertyItem
{
    QString Name;
    QString Caption;
    QVariant Value;
    int DataType = PropertyType::Text;
    QString Description;
    long Attributes = 0;
    int Index = 0;
    qint64 Id = 0;
    PropertyOptions Options; // keyed by prompt
    bool Dirty = false;
    // Shown but not editable.
    bool ReadOnly = false;
    // Emphasis for the grid: Marked shows the name in bold, Marked2 in italics.
    bool Marked = false;
    bool Marked2 = false;

    // Appends an option keyed by its prompt (an empty prompt has no key), numbered from 1.
    void AddOption(const QString &prompt, const QVariant &value);
    // A copy with its own options; a nested collection in Value stays shared.
    std::shared_ptr<PropertyItem> Clone() const;
    // Sets the member named ("Value", "Name", "Caption", "Description", "DataType",
    // "Attributes", "Index", "Id", "Dirty", "ReadOnly", "Marked", "Marked2"); any other name
    // changes nothing. Returns an empty value.
    QVariant SetProperty(const QString &name, const QVariant &value);
};

using PropertyItems = KeyedCollection<std::shared_ptr<PropertyItem>>;
using PropertyItemsPtr = std::shared_ptr<PropertyItems>;

// A new item with the fields every object fills.
std::shared_ptr<PropertyItem> NewPropertyItem(const QString &name, int dataType,
                                              const QVariant &value,
                                              const QString &description = {});
// Adds a new item to a property sheet under its name (the key the grid and SetProperty use)
// and returns it for further settings.
PropertyItem &AddPropertyItem(PropertyItems &sheet, const QString &name, int dataType,
                              const QVariant &value, const QString &description = {},
                              bool readOnly = false);
// A copy of every item, under the same keys; the copies share nothing with the originals.
PropertyItemsPtr CloneItems(const PropertyItems &items);

// A nested collection carried as an item's value, by reference.
QVariant ItemsToVariant(PropertyItemsPtr items);
// The collection a value carries, or null when it carries none.
PropertyItemsPtr ItemsFromVariant(const QVariant &value);

// True when two property values are the same for the person: equal texts of the runtime's
// conversion (so 5 and "5" match), or the same nested collection.
bool SamePropertyValue(const QVariant &a, const QVariant &b);

} // namespace korvale

Q_DECLARE_METATYPE(korvale::PropertyItemsPtr)

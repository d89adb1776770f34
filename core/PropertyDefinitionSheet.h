#pragma once

#include "core/PropertyTable.h"

#include <functional>

namespace korvale {

// One user-defined property definition as the grid edits it: its name, caption, data type,
// description, default value, allowed values and attributes. The allowed values are edited
// as text, one a line: the prompt alone (the value is the prompt), or the prompt, "=" and
// the value.
class PropertyDefinitionSheet final : public TablePropertySheet<PropertyDefinitionSheet>
{
public:
    // nameTaken tells whether another definition of the same collection has a name.
    using NameTaken = std::function<bool(const QString &name)>;

    PropertyDefinitionSheet(std::shared_ptr<PropertyItem> definition, NameTaken nameTaken);

    // SetProperty raises an Error for an empty or taken name and for a prompt listed twice;
    // the definition is then unchanged.
    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }

    static QString OptionsText(const PropertyOptions &options);
    static PropertyOptions ParseOptions(const QString &text);

private:
    const PropertyTable<PropertyDefinitionSheet> &Properties() const override;
    void setName(const QVariant &value);

    std::shared_ptr<PropertyItem> m_definition;
    NameTaken m_nameTaken;
    bool m_dirty = false;
};

} // namespace korvale

#include "indicators/DSFunction.h"

#include "core/Globals.h"
#include "indicators/DSFunctions.h"
#include "platform/DialogService.h"

namespace korvale {

namespace {
// The runtime's comparison of a value with True: the Boolean true or the number -1.
bool equalsTrue(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (!value.isValid() || value.typeId() == QMetaType::QString)
        return false;
    bool number = false;
    const double d = value.toDouble(&number);
    return number && d == -1;
}

std::shared_ptr<PropertyItem> findArgument(const PropertyItems &arguments, const QString &name)
{
    for (const auto &entry : arguments)
        if (entry.value->Name == name)
            return entry.value;
    return nullptr;
}
} // namespace

PropertyItems DSFunction::GetProperties()
{
    const DSFunctions *catalogue = GlobalsOrNull() ? G().DSFunctions.get() : nullptr;
    const PropertyItemsPtr set = catalogue ? catalogue->GetArguments(m_name) : nullptr;
    return set ? *set : PropertyItems();
}

QVariant DSFunction::PropertyValue(const QString &name) const
{
    const auto argument = Arguments ? findArgument(*Arguments, name) : nullptr;
    return argument ? argument->Value : QVariant();
}

void DSFunction::SetProperties(const PropertyItems &items)
{
    for (const auto &entry : items) {
        const QVariant &value = entry.value->Value;
        if (value.isValid() && value.isNull())
            continue;
        SetProperty(entry.value->Name, value);
    }
}

QVariant DSFunction::SetProperty(const QString &name, const QVariant &value)
{
    if (!Arguments) {
        MsgBoxShow(QStringLiteral("This indicator has no arguments."), MsgBox::Exclamation);
        return {};
    }
    const auto argument = findArgument(*Arguments, name);
    if (!argument) {
        MsgBoxShow(QStringLiteral("No argument named ") + name +
                       QStringLiteral(" exists in this argument set."),
                   MsgBox::Exclamation, QStringLiteral("DSFunction ") + m_name);
        return {};
    }
    argument->Value =
        argument->DataType == PropertyType::YesNo ? QVariant(equalsTrue(value)) : value;
    m_dirty = true;
    return {};
}

} // namespace korvale

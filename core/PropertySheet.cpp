#include "core/PropertySheet.h"

#include "platform/DialogService.h"
#include "platform/Error.h"

namespace korvale {

void PropertySheet::SetProperties(const PropertyItems &items)
{
    for (const auto &entry : items)
        ApplyProperty(*this, entry.value->Name, entry.value->Value);
}

bool ApplyProperty(PropertySheet &sheet, const QString &name, const QVariant &value)
{
    try {
        sheet.SetProperty(name, value);
        return true;
    } catch (const Error &e) {
        MsgBoxShow(e.Description, MsgBox::Exclamation);
        return false;
    }
}

QString NoSuchPropertyMessage(const QString &name)
{
    return QStringLiteral("Object doesn't have a property ") + name + QLatin1Char('.');
}

} // namespace korvale

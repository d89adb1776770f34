/*
 * Adapts one User to the property sheet that edits it: reads and changes go straight to the shared
 * user, and SetProperty first puts a new UserName to the check given at construction.
 */
#include "core/UserSheet.h"

#include "core/User.h"
#include "platform/Error.h"
#include "platform/VB.h"

namespace korvale {

UserSheet::UserSheet(std::shared_ptr<User> user, NameCheck checkName)
    : m_user(std::move(user)), m_checkName(std::move(checkName))
{
}

PropertyItems UserSheet::GetProperties()
{
    return m_user->GetProperties();
}

QVariant UserSheet::SetProperty(const QString &name, const QVariant &value)
{
    // The check runs before the user is touched, so a refused name leaves it as it was.
    if (m_checkName && name == QLatin1String("UserName")) {
        const QString refusal = m_checkName(vb::CStr(value));
        if (!refusal.isEmpty())
            throw Error(ErrorNumber::ObjectError, refusal);
    }
    m_user->SetProperty(name, value);
    return {};
}

void UserSheet::SetProperties(const PropertyItems &items)
{
    m_user->SetProperties(items);
}

bool UserSheet::Dirty() const
{
    return m_user->Dirty;
}

void UserSheet::SetDirty(bool dirty)
{
    m_user->Dirty = dirty;
}

} // namespace korvale

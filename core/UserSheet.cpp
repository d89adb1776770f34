#include "core/UserSheet.h"

#include "core/User.h"

namespace korvale {

UserSheet::UserSheet(std::shared_ptr<User> user) : m_user(std::move(user)) {}

PropertyItems UserSheet::GetProperties()
{
    return m_user->GetProperties();
}

QVariant UserSheet::SetProperty(const QString &name, const QVariant &value)
{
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

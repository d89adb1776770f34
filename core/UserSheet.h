#pragma once

#include "core/PropertySheet.h"

#include <functional>
#include <memory>

namespace korvale {

class User;

// Shows a user in the property grid: the grid writes its edits through the user's own
// SetProperty, so they mark the user changed at once.
class UserSheet final : public PropertySheet
{
public:
    // Says why a new user name is refused; empty when it is taken.
    using NameCheck = std::function<QString(const QString &userName)>;

    // A user name that `checkName` refuses is not written: the reason is raised as an error,
    // which the grid shows, and the user keeps the name.
    explicit UserSheet(std::shared_ptr<User> user, NameCheck checkName = {});

    const std::shared_ptr<User> &Subject() const { return m_user; }

    PropertyItems GetProperties() override;
    QVariant SetProperty(const QString &name, const QVariant &value) override;
    void SetProperties(const PropertyItems &items) override;
    bool Dirty() const override;
    void SetDirty(bool dirty) override;

private:
    std::shared_ptr<User> m_user;
    NameCheck m_checkName;
};

} // namespace korvale

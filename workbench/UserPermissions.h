#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace korvale {

// A menu item switched by the current user's rights: its Enabled, or for a menu its Visible.
struct PermissionSwitch
{
    QString Item;
    bool Visible = false; // true: the switch sets Visible, false: Enabled
    bool Value = false;
};

// What the start-up sets by the user's rights. With MultiUser off only the Administer menu is
// hidden; with it on, each item follows one permission (`allowed` answers for a permission
// bit of User).
QList<PermissionSwitch> UserPermissionSwitches(bool multiUser,
                                               const std::function<bool(qint32)> &allowed);

} // namespace korvale

#include "workbench/UserPermissions.h"

#include "core/Globals.h"
#include "core/User.h"

namespace korvale {

QList<PermissionSwitch> UserPermissionSwitches(bool multiUser,
                                               const std::function<bool(qint32)> &allowed)
{
    const QString administer = QStringLiteral("mnuStdAdminister");
    if (!multiUser)
        return {{administer, true, false}};
    const bool editPrices = allowed(User::EditPriceData);
    return {
        {QStringLiteral("mnuStdFileNewSymbol"), false, allowed(User::AddSymbol)},
        {administer, true, allowed(User::Administer)},
        {QStringLiteral("mnuStdFileImport"), false, editPrices},
        {QStringLiteral("mnuStdEditTickData"), false, editPrices},
        {QStringLiteral("mnuCrosshairTickData"), false, editPrices},
        {QStringLiteral("mnuStdToolsUtilities"), false, editPrices},
    };
}

std::function<bool(qint32)> CurrentUserRights()
{
    const Globals &g = G();
    if (!g.Settings.MultiUser)
        return [](qint32) { return true; };
    std::shared_ptr<User> user = g.CurrentUser ? g.CurrentUser : LoadUser(g.CurrentUserId);
    return [user](qint32 permission) { return user && user->GetPermission(permission); };
}

} // namespace korvale

#include "workbench/UserPermissions.h"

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

} // namespace korvale

/*
 * Holds the users of table User in one keyed list and runs the administration commands on it. Load
 * has to come first, since it fills the list and opens the main connection that SaveUsers relies
 * on. A Sheet edits the same User objects that the list holds, so Unsaved finds the changes by
 * their Dirty flag and SaveUsers stores them in one transaction. ResetPassword needs no list: it
 * goes by the user's RecId.
 */
#include "core/UserAdministration.h"

#include "core/ChangeSaver.h"
#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "core/StoredRow.h"
#include "core/User.h"
#include "core/UserSheet.h"
#include "platform/DialogService.h"

namespace korvale {

bool UserAdministration::Load()
{
    Globals &g = G();
    if (!g.MainConnection) {
        g.MainConnection = std::make_shared<DBConnection>();
        g.MainConnection->DBConnectionString = g.Settings.DBConnectionString;
        g.MainConnection->OpenConnection();
    }
    auto rows = g.MainConnection->GetRecordset(
        QStringLiteral("SELECT \"Id\" FROM \"User\" ORDER BY \"Id\""));
    if (!rows)
        return false;
    // The Ids are read to the end first, so that LoadUser does its own lookups once this recordset
    // has been gone through.
    QList<qint32> ids;
    const StoredRow row(*rows);
    while (rows->next())
        ids << row[QStringLiteral("Id")].toInt();
    for (const qint32 id : ids)
        if (auto user = LoadUser(id))
            m_users.Add(user, user->Key);
    return true;
}

std::shared_ptr<User> UserAdministration::Find(const QString &key) const
{
    return m_users.Find(key).value_or(nullptr);
}

PropertySheetPtr UserAdministration::Sheet(const std::shared_ptr<User> &user) const
{
    // The raw pointer only tells the edited user apart from the others. The lambda also reads this
    // list, so the administration must outlive the sheet.
    const User *edited = user.get();
    return std::make_shared<UserSheet>(user, [this, edited](const QString &userName) {
        // The name is what the person logs on with.
        if (userName.trimmed().isEmpty())
            return QStringLiteral("A user needs a name.");
        // The edited user is skipped, so "Ann" may become "ann", while a second user can't take
        // either spelling.
        for (const auto &entry : m_users)
            if (entry.value.get() != edited &&
                entry.value->UserName.compare(userName, Qt::CaseInsensitive) == 0)
                return DuplicateUserNameMessage(userName);
        return QString();
    });
}

std::shared_ptr<User> UserAdministration::AddNewUser()
{
    auto user = std::make_shared<User>();
    user->UserName = NewUniqueName(m_users, QStringLiteral("User"));
    user->CommonName = user->UserName;
    user->Permissions = 0;
    if (!user->Save())
        return nullptr;
    // The key needs the Id that Save has just taken: RecId 7 gives "User7".
    user->Key = QStringLiteral("User") + QString::number(user->RecId);
    m_users.Add(user, user->Key);
    return user;
}

QStringList UserAdministration::Unsaved() const
{
    QStringList names;
    for (const auto &entry : m_users)
        if (entry.value->Dirty)
            names << QStringLiteral("the user ") + entry.value->StoredAs();
    return names;
}

bool UserAdministration::SaveUsers()
{
    const QStringList unsaved = Unsaved();
    if (unsaved.isEmpty())
        return true;
    DBConnection &db = *G().MainConnection;
    const QString notSaved = ChangesNotSavedText(unsaved);
    DBConnection::Transaction saving(db);
    if (!saving.Begun(notSaved))
        return false;
    // Save has shown its own reason, so leaving here adds no message, and Committed is not
    // reached.
    for (const auto &entry : m_users)
        if (entry.value->Dirty && !entry.value->Save())
            return false;
    return saving.Committed(notSaved, MsgBox::Critical);
}

bool UserAdministration::LeavesAnAdministrator(const User &user, bool keepsAdminister) const
{
    // Only taking the right from a user who has it can leave nobody. With Permissions 3 (1 + 2)
    // here and 2 and 16 elsewhere, the loop finds no bit 1 and the answer is false.
    if (keepsAdminister || !user.GetPermission(User::Administer))
        return true;
    for (const auto &entry : m_users)
        if (entry.value.get() != &user && entry.value->GetPermission(User::Administer))
            return true;
    return false;
}

bool UserAdministration::DeleteUser(const std::shared_ptr<User> &user)
{
    if (!user->Delete())
        return false;
    if (m_users.Contains(user->Key))
        m_users.Remove(user->Key);
    return true;
}

void UserAdministration::Release()
{
    m_users.Clear();
}

bool ResetPassword(const User &user)
{
    const QString title = QStringLiteral("Reset Password");
    QString typed;
    while (true) {
        const QString answer =
            Dialogs()
                .InputBox(QStringLiteral("Reset password to:"), title, typed, true)
                .value_or(QString());
        // Cancel has become the empty text above, so both end the loop, also after a failed
        // attempt.
        if (answer.isEmpty()) {
            MsgBoxShow(QStringLiteral("Reset failed.  Password can not be a null string."),
                       MsgBox::Exclamation, title);
            return false;
        }
        if (ChangePassword(user.RecId, answer))
            return true;
        // Not stored (the message has said why): the box is back with what was typed.
        typed = answer;
    }
}

} // namespace korvale

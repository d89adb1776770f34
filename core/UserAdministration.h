#pragma once

#include "core/PropertySheet.h"
#include "platform/KeyedCollection.h"

#include <memory>

namespace korvale {

class User;

// The users the administration window works on: every row of table User, read once, each
// under its Key. The window shows them and forwards its commands here.
class UserAdministration
{
public:
    using Users = KeyedCollection<std::shared_ptr<User>>;

    // Opens the main connection from the DBConnectionString setting when there is none, then
    // reads every user in Id order. False when the users could not be read (the connection
    // has shown why).
    bool Load();
    const Users &Items() const { return m_users; }
    // The user under the key, or null.
    std::shared_ptr<User> Find(const QString &key) const;
    // The user as the property grid edits it: an empty name, or one that another user of the
    // list has (compared without case), is refused as it is entered.
    PropertySheetPtr Sheet(const std::shared_ptr<User> &user) const;

    // A user named after the others ("User", "User1", ...), with the same common name and no
    // permissions, stored at once and added under its key. Null when it could not be stored.
    std::shared_ptr<User> AddNewUser();
    // Each user with unsaved changes, as "the user Ann" (by the name its row holds).
    QStringList Unsaved() const;
    // Stores every user with unsaved changes, all together: false, with the reason shown once
    // (naming the users as Unsaved does) and every user as it was, when they could not be
    // stored.
    bool SaveUsers();
    // Whether some user of the list still administers when `user` keeps the Administer right
    // or not as `keepsAdminister` says: without one nobody could manage the users again.
    bool LeavesAnAdministrator(const User &user, bool keepsAdminister) const;
    // Deletes the user's row and drops the user; false (the user kept) when refused.
    bool DeleteUser(const std::shared_ptr<User> &user);
    // Lets the users go, with any changes not stored: the caller stores them first (SaveUsers).
    void Release();

private:
    Users m_users;
};

// Asks for the user's new password (masked, with an empty default: nothing typed for one
// user is offered for the next) and stores it. An empty or cancelled answer is refused with
// a message; false then. A password that could not be stored (the reason has been shown) is
// asked for again, the box offering what was typed, for OK again or Cancel.
bool ResetPassword(const User &user);

} // namespace korvale

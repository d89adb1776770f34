#pragma once

#include "core/PropertyItem.h"
#include "core/StoredName.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

namespace korvale {

// One person who works with the program: a row of table User. The password lives only in
// the table, as a salted hash; the object never holds it.
class User : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Key MEMBER Key)
    Q_PROPERTY(qint32 RecId MEMBER RecId)
    Q_PROPERTY(QString UserName MEMBER UserName)
    Q_PROPERTY(qint32 UserId MEMBER UserId)
    Q_PROPERTY(QString CommonName MEMBER CommonName)
    Q_PROPERTY(QString FirstName MEMBER FirstName)
    Q_PROPERTY(QString LastName MEMBER LastName)
    Q_PROPERTY(QString EmailAddress MEMBER EmailAddress)
    Q_PROPERTY(QString PhoneNumber MEMBER PhoneNumber)
    Q_PROPERTY(bool Dirty MEMBER Dirty)
    Q_PROPERTY(qint32 Permissions MEMBER Permissions)
    Q_PROPERTY(QDateTime LastSignon MEMBER LastSignon)
    Q_PROPERTY(QVariant Name READ Name)
    Q_PROPERTY(QString Class READ Class CONSTANT)
    Q_PROPERTY(QString Description READ Description)

public:
    // Bits of Permissions.
    enum Permission : qint32
    {
        Administer = 1,
        AddSymbol = 2,
        DeleteSymbol = 4,
        EditPriceData = 16
    };
    Q_ENUM(Permission)

    explicit User(QObject *parent = nullptr);

    QString Key;      // "User" followed by the Id
    qint32 RecId = 0; // Id of the row; 0 until the first Save
    QString UserName;
    qint32 UserId = 0;
    QString CommonName;
    QString FirstName;
    QString LastName;
    QString EmailAddress;
    QString PhoneNumber;
    bool Dirty = false;
    qint32 Permissions = 0;
    QDateTime LastSignon;

    QVariant Name() const { return UserName; }
    QString Class() const;
    // The bare class and the key: "User User7".
    QString Description() const;

    // The six editable text fields, each under its own name.
    PropertyItems GetProperties();
    // Each item through SetProperty, then the user counts as unchanged.
    void SetProperties(const PropertyItems &items);
    // Stores one of the editable fields as text; any name marks the user changed.
    void SetProperty(const QString &name, const QVariant &value);

    // The name its row holds: UserName, or the former one while a rename waits to be stored.
    QString StoredAs() const { return m_storedName.Of(UserName); }

    // Writes the row (inserting it, and taking its Id, when RecId is 0). Refuses a UserName
    // that another user has. False, with the reason shown once, when nothing was stored; the
    // user is then as it was (Dirty set, RecId 0 when new). The reason names the user by the
    // stored UserName ("The user Ann was not renamed" for a new one).
    bool Save();
    // Deletes the row; the default user is refused with a message. Rows the user owns in
    // other tables stay. False, with the reason shown, when the row was not deleted.
    bool Delete();
    // The owner's release point: a user with unsaved changes stores itself.
    void Release();

    void SetPermission(qint32 permission, bool setting);
    // True when any bit of the mask is set.
    bool GetPermission(qint32 permission) const;

private:
    StoredName m_storedName;
};

// The user of the Id given as a number (or as text that reads as a number), else of the
// user name; nullptr when no row matches or the query failed (the failure has been shown).
std::shared_ptr<User> LoadUser(const QVariant &idOrName);
// Sets the password of the user with the Id, stored as a salted hash. False, with the
// reason shown, when the statement failed or no user has that Id.
bool ChangePassword(qint32 userId, const QString &password);

// Why a user can't take a name that another user has.
QString DuplicateUserNameMessage(const QString &userName);
// The user whose UserName is userName when the password matches the stored hash; nullptr
// otherwise (also for a user who has no password yet). The name is never read as an Id.
std::shared_ptr<User> VerifyPassword(const QString &userName, const QString &password);

} // namespace korvale

/*
 * Loads, edits, saves and deletes the accounts in the User table and checks their passwords.
 * LoadUser and VerifyPassword both build the object through userFromRow, while property edits go
 * through one PropertyTable shared by all users. Save inserts a row when RecId is 0 and updates it
 * otherwise. The password stays out of the User object: ChangePassword alone writes it, and
 * VerifyPassword reads it only to compare. Database work uses the global main connection and gives
 * up with false or null when there is none.
 */
#include "core/User.h"

#include "core/CoreTables.h"
#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "core/ObjectPaths.h"
#include "core/Pbkdf2.h"
#include "core/PropertyTable.h"
#include "core/SaveUndo.h"
#include "core/StoredRow.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/VB.h"

#include <QRandomGenerator>
#include <QSqlQuery>

namespace korvale {

namespace {

// The row that Delete refuses to remove.
constexpr qint32 DefaultUserId = 1;

// The columns Save writes, in the order of their values.
const QStringList writtenColumns{QStringLiteral("UserName"),     QStringLiteral("CommonName"),
                                 QStringLiteral("FirstName"),    QStringLiteral("LastName"),
                                 QStringLiteral("EmailAddress"), QStringLiteral("PhoneNumber"),
                                 QStringLiteral("Permissions")};
// The columns userFromRow reads: never the password.
const QStringList readColumns =
    QStringList{QStringLiteral("Id")} + writtenColumns + QStringList{QStringLiteral("LastSignon")};
const QString passwordColumn = QStringLiteral("PassWord");

// Each entry serves both as a Qt property of User and as a column name, so the two must stay
// spelled alike. UserName has to stay first, because userTable gives its help text to the first
// row.
const char *const EditableFields[] = {"UserName", "CommonName",   "FirstName",
                                      "LastName", "EmailAddress", "PhoneNumber"};

// Tries date and time first, then a date alone, which means midnight: "2024-03-05" reads as
// 2024-03-05 00:00.
QDateTime dateTimeFromColumn(const QVariant &value)
{
    QDateTime dateTime;
    if (!value.isNull()) {
        const QString text = value.toString();
        dateTime = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dateTime.isValid())
            dateTime = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd"));
    }
    // A null (or unreadable) time of the last logon reads as the zero date.
    return dateTime.isValid() ? dateTime : QDateTime(vb::ZeroDate(), QTime(0, 0));
}

std::shared_ptr<User> userFromRow(const StoredRow &row)
{
    auto user = std::make_shared<User>();
    user->RecId = row[QStringLiteral("Id")].toInt();
    user->Key = QStringLiteral("User") + QString::number(user->RecId);
    for (const char *field : EditableFields)
        user->setProperty(field, row[QString::fromLatin1(field)].toString());
    user->Permissions = row[QStringLiteral("Permissions")].toInt();
    user->LastSignon = dateTimeFromColumn(row[QStringLiteral("LastSignon")]);
    // Comes after the properties are set, so that a user just read counts as unchanged whatever
    // the setters did.
    user->Dirty = false;
    return user;
}

// Runs an UPDATE of a row that must exist, in one transaction, and shows why it failed: the
// `missing` sentence when no row matched, else the connection's reason, after a wait for
// another program that ran out naming what was `notDone`. False then.
bool updateRow(DBConnection &db, const QString &sql, const SqlParams &params,
               const QString &missing, const QString &notDone)
{
    DBConnection::Transaction transaction(db);
    if (!transaction.Begun(notDone))
        return false;
    const long failed = db.ExecuteUpdate(sql, params, missing);
    // Both the number and the text are compared, so another failure with the same number still
    // goes to TellNotDone with its own reason.
    if (failed == ErrorNumber::ObjectError && db.LastError() == missing) {
        MsgBoxShow(missing, MsgBox::Exclamation);
        return false;
    }
    // Commit is tried only after the update has succeeded; a failure of either ends in the same
    // message.
    if (failed != 0 || !transaction.Commit()) {
        TellNotDone(db, notDone, MsgBox::Critical);
        return false;
    }
    return true;
}

// ---- Password hashes: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" ----

const QString HashScheme = QStringLiteral("pbkdf2-sha256");
// Goes into each stored text, and passwordMatches uses the count it finds there. A change here
// therefore affects new hashes only, and older ones still match.
constexpr int HashIterations = 100000;
// Written as 32 hex digits. The length can change without harm to stored hashes, because
// passwordMatches takes the salt from the stored text.
constexpr int SaltBytes = 16;
// Written as 64 hex digits. passwordMatches refuses a hash of any other length, so changing this
// would shut out every password already stored.
constexpr int HashBytes = 32;

// Hashing and checking both come through here, which keeps the text encoding and the output length
// the same for both.
QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return DeriveKeyPbkdf2Sha256(password.toUtf8(), salt, iterations, HashBytes);
}

QString hashPassword(const QString &password)
{
    // The bytes start uninitialized because the next line fills them all. A fresh salt for each
    // call gives two users with the same password different stored texts.
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return HashScheme + QLatin1Char('$') + QString::number(HashIterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toHex()) + QLatin1Char('$') +
           QString::fromLatin1(derive(password, salt, HashIterations).toHex());
}

// Compares every byte, so that the time taken says nothing about where the texts differ.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // The loop reads `b` at the positions of `a`, so unequal lengths have to be turned away first.
    if (a.size() != b.size())
        return false;
    // Equal bytes give 0 under XOR, and OR keeps any bit that was ever set: 0x41 against 0x43
    // leaves 0x02, which later equal bytes cannot clear.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

bool passwordMatches(const QString &stored, const QString &password)
{
    // A hash has four parts: scheme, iterations, salt and hash. Text of another shape matches no
    // password; "abc", for example, splits into one part.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != HashScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray hash = QByteArray::fromHex(parts[3].toLatin1());
    // QByteArray::fromHex skips characters that are not hex digits, so damaged text can come out
    // short and is caught here.
    if (salt.isEmpty() || hash.size() != HashBytes)
        return false;
    return sameBytes(derive(password, salt, iterations), hash);
}

} // namespace

// The same zero date that dateTimeFromColumn gives for a NULL column.
User::User(QObject *parent) : QObject(parent), LastSignon(vb::ZeroDate(), QTime(0, 0)) {}

QString User::Class() const
{
    return ClassIdentifier(QStringLiteral("User"));
}

QString User::Description() const
{
    return GetKeyFromPath(Class()) + QLatin1Char(' ') + Key;
}

namespace {

// One text row per editable field, each read and written as the user's Qt property of that
// name.
PropertyTable<User> userTable()
{
    PropertyTable<User> table{
        .Dirty = DirtyRule::BeforeSet, .ShowErrors = MsgBox::Exclamation, .LoadClearsDirty = true};
    // The lambdas copy the pointer `field`, which stays valid because it points to a string
    // literal.
    for (const char *field : EditableFields)
        table.Rows.push_back({.Name = QString::fromLatin1(field),
                              .Get = [field](User &user) { return user.property(field); },
                              .Set =
                                  [field](User &user, const QVariant &value) {
                                      // A value with no text form is refused by throwing; a null
                                      // one passes on to vb::CStr.
                                      if (!value.isNull() && !value.canConvert<QString>())
                                          throw Error(ErrorNumber::TypeMismatch);
                                      user.setProperty(field, vb::CStr(value));
                                  }});
    table.Rows.front().Help = QStringLiteral("System id used to log on.");
    return table;
}

const PropertyTable<User> &userProperties()
{
    // Built at the first call and then shared. The rows hold no user of their own: each Get and
    // Set receives the one to work on.
    static const PropertyTable<User> table = userTable();
    return table;
}

} // namespace

PropertyItems User::GetProperties()
{
    return userProperties().Items(*this);
}

void User::SetProperties(const PropertyItems &items)
{
    userProperties().SetAll(*this, items);
}

void User::SetProperty(const QString &name, const QVariant &value)
{
    // Must come before Set, while UserName is still the old name. A user with RecId 0 has no row,
    // so no name is kept. Should Set leave the name as it was, the kept name equals the current
    // one and NotSaved does not speak of a rename.
    if (name == QLatin1String("UserName"))
        m_storedName.Renaming(RecId != 0, UserName);
    userProperties().Set(*this, name, value);
}

QString DuplicateUserNameMessage(const QString &userName)
{
    return QStringLiteral("Another user already has the name ") + userName +
           QStringLiteral(".  Please choose another name.");
}

bool User::Save()
{
    const auto connection = G().MainConnection;
    if (!connection)
        return false;
    DBConnection &db = *connection;
    // Worded before anything is written, while m_storedName still tells a rename from a plain
    // change. Each failure message below except the one for a duplicate name or a vanished row
    // uses it.
    const QString notSaved = m_storedName.NotSaved(QStringLiteral("user"), UserName);
    DBConnection::Transaction transaction(db);
    if (!transaction.Begun(notSaved))
        return false;
    // A new row's id, and the user's being clean, stand only once the save commits.
    UndoSaveOnRollback(db, *this, RecId, Dirty, RecId);
    // UserName is a natural key: a save must never take over or duplicate another's name.
    if (db.Scalar(
              QStringLiteral("SELECT \"Id\" FROM \"User\" WHERE \"UserName\" = ? AND \"Id\" <> ?"),
              {UserName, RecId})
            .isValid()) {
        // Reached when a row with another Id holds the name. The query leaves out the user's own
        // row, so saving under an unchanged name passes.
        MsgBoxShow(DuplicateUserNameMessage(UserName), MsgBox::Exclamation);
        return false;
    }
    // Values are bound by position, so this order must match writtenColumns; swapping two here
    // would store them in each other's columns.
    const SqlParams fields{UserName,     CommonName,  FirstName,  LastName,
                           EmailAddress, PhoneNumber, Permissions};
    // RecId 0 means there is no row yet. The update passes RecId after the seven fields to pick
    // the row, and updateRow opens its own transaction within this one.
    if (RecId == 0) {
        const auto id = db.InsertRow(UserTable().InsertStatement(writtenColumns), fields);
        if (!id) {
            TellNotDone(db, notSaved, MsgBox::Critical);
            return false;
        }
        // Set before the commit; the undo registered above covers a rollback.
        RecId = qint32(*id);
    } else if (!updateRow(db, UserTable().UpdateStatement(writtenColumns),
                          fields + SqlParams{RecId},
                          QStringLiteral("The user ") + m_storedName.Of(UserName) +
                              QStringLiteral(" no longer exists."),
                          notSaved)) {
        return false;
    }
    // Dirty and the stored name change only after this succeeds, so a failed save leaves the user
    // dirty and the old name known.
    if (!transaction.Committed(notSaved, MsgBox::Critical))
        return false;
    Dirty = false;
    m_storedName.Written(db, *this);
    return true;
}

bool User::Delete()
{
    if (RecId == DefaultUserId) {
        MsgBoxShow(QStringLiteral("You can not delete the default user."), MsgBox::Exclamation);
        return false;
    }
    const auto connection = G().MainConnection;
    if (!connection)
        return false;
    return connection->ExecuteOrTell(
        QStringLiteral("DELETE FROM \"User\" WHERE \"Id\" = ?"), {RecId},
        QStringLiteral("The user %1 was not deleted").arg(UserName), MsgBox::Critical);
}

void User::Release()
{
    if (Dirty)
        Save();
}

void User::SetPermission(qint32 permission, bool setting)
{
    // Clears the bits first, then sets them again if asked. With Permissions 5 and permission 4,
    // false gives 1 and true gives 5; other bits are untouched.
    Permissions &= ~permission;
    if (setting)
        Permissions |= permission;
}

bool User::GetPermission(qint32 permission) const
{
    // One shared bit is enough: Permissions 1 tested with 3 gives true.
    return (Permissions & permission) != 0;
}

std::shared_ptr<User> LoadUser(const QVariant &idOrName)
{
    const auto connection = G().MainConnection;
    if (!connection)
        return nullptr;
    const QString text = idOrName.toString();
    // Text that reads as a number selects by Id, other text by UserName, so "42" looks for Id 42.
    const std::optional<double> id = vb::ParseNumber(text);
    const QString sql = QStringLiteral("SELECT ") + UserTable().SelectList(readColumns) +
                        QStringLiteral(" FROM \"User\" WHERE ") +
                        (id ? QStringLiteral("\"Id\" = ?") : QStringLiteral("\"UserName\" = ?"));
    // The Id is bound as a double. SQLite compares numbers by value, so 42.0 finds the whole
    // number 42.
    auto rows = connection->GetRecordset(sql, {id ? QVariant(*id) : QVariant(text)});
    if (!rows || !rows->next())
        return nullptr;
    return userFromRow(StoredRow(*rows));
}

bool ChangePassword(qint32 userId, const QString &password)
{
    const auto connection = G().MainConnection;
    if (!connection)
        return false;
    // The parameters follow the statement: first the new hash, then the Id of the row.
    return updateRow(*connection, UserTable().UpdateStatement({passwordColumn}),
                     {hashPassword(password), userId},
                     QStringLiteral("The password was not changed: there is no user with the Id ") +
                         QString::number(userId) + QLatin1Char('.'),
                     QStringLiteral("The password was not changed"));
}

std::shared_ptr<User> VerifyPassword(const QString &userName, const QString &password)
{
    const auto connection = G().MainConnection;
    if (!connection)
        return nullptr;
    // The password column is added for the comparison below; userFromRow does not copy it into the
    // user.
    auto rows = connection->GetRecordset(
        QStringLiteral("SELECT ") +
            UserTable().SelectList(readColumns + QStringList{passwordColumn}) +
            QStringLiteral(" FROM \"User\" WHERE \"UserName\" = ?"),
        {userName});
    if (!rows || !rows->next())
        return nullptr;
    const StoredRow row(*rows);
    // A user who never set a password (the seeded administrator of a fresh database) logs on
    // with an empty one and can then set one in the profile.
    const QString stored = row[passwordColumn].toString();
    // A NULL password also reads as empty text here. Stored text that is not a well-formed hash
    // admits nobody, whatever is typed.
    const bool admitted = stored.isEmpty() ? password.isEmpty() : passwordMatches(stored, password);
    if (!admitted)
        return nullptr;
    return userFromRow(row);
}

} // namespace korvale

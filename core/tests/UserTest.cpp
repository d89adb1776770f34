/*
 * Stores, loads, changes and deletes users in the test application's database, then compares the
 * objects, the raw rows and the messages shown. The database starts with one user, the
 * Administrator with Id 1, so the first user a test saves gets Id 2, and many checks rely on that
 * number. Users are written through the class itself, while the fixture's helpers read the table
 * with plain SQL, so a mistake shared by saving and loading still shows. Passwords go their own
 * way, through ChangePassword and VerifyPassword.
 */
#include "core/User.h"
#include "core/ObjectPaths.h"
#include "platform/VB.h"
#include "testing/TestApp.h"

using namespace korvale;

class Users : public korvale::testing::TestApp
{
protected:
    // A stored user with every field set.
    std::shared_ptr<User> storedUser(const QString &name)
    {
        auto user = std::make_shared<User>();
        user->UserName = name;
        user->CommonName = "Dave";
        user->FirstName = "David";
        // The apostrophe would end a carelessly quoted SQL text, so this name also checks that
        // values reach the table and come back unharmed.
        user->LastName = "O'Neil";
        user->EmailAddress = "dave@example.com";
        user->PhoneNumber = "555-0100";
        // Together the two flags make 18, that is 16 + 2, which the row checks expect as text.
        user->Permissions = User::AddSymbol | User::EditPriceData;
        // EXPECT and not ASSERT, because the ASSERT macros of GoogleTest work only in functions
        // that return void. A failed save is recorded and the test goes on.
        EXPECT_TRUE(user->Save());
        return user;
    }

    // The order by Id makes the result comparable as a list: the administrator first, a saved user
    // second. PassWord and LastSignon are not selected, so a change to them does not show here.
    QList<QStringList> userRows()
    {
        return Rows("SELECT \"Id\", \"UserName\", \"CommonName\", \"FirstName\", \"LastName\", "
                    "\"EmailAddress\", "
                    "\"PhoneNumber\", \"Permissions\" FROM \"User\" ORDER BY \"Id\"");
    }

    // Gives the stored text itself, not the outcome of a check against it. A user without a
    // password gives an empty text.
    QString storedPassword(qint32 id)
    {
        return Db().Scalar("SELECT \"PassWord\" FROM \"User\" WHERE \"Id\" = ?", {id}).toString();
    }

    // The row that is there before a test adds its own. Rows writes a NULL as the word null in
    // angle brackets, and 23 is 16 + 4 + 2 + 1.
    const QStringList administrator{"1",      "Administrator", "Administrator", "<null>",
                                    "<null>", "<null>",        "<null>",        "23"};
};

TEST_F(Users, ANewUserIsInsertedAndReadsBackWhole)
{
    auto user = storedUser("dave");
    // Id 1 is taken by the administrator. Save puts the new Id into RecId and clears Dirty, so the
    // object can be used further without being loaded again.
    EXPECT_EQ(user->RecId, 2);
    EXPECT_FALSE(user->Dirty);
    EXPECT_EQ(userRows(), (QList<QStringList>{administrator,
                                              {"2", "dave", "Dave", "David", "O'Neil",
                                               "dave@example.com", "555-0100", "18"}}));

    // One row is found by number, by the same number held as text and by user name. The key joins
    // the word User and the Id, so all three give User2.
    for (const QVariant &id :
         {QVariant(2), QVariant(QStringLiteral("2")), QVariant(QStringLiteral("dave"))}) {
        // The same checks run three times; the trace tells which id a failure belongs to.
        SCOPED_TRACE(id.toString().toStdString());
        const auto loaded = LoadUser(id);
        // A null result has to stop the test here, before the checks below reach through the
        // pointer.
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Key, QStringLiteral("User2"));
        EXPECT_EQ(loaded->RecId, 2);
        EXPECT_EQ(loaded->UserName, QStringLiteral("dave"));
        EXPECT_EQ(loaded->CommonName, QStringLiteral("Dave"));
        EXPECT_EQ(loaded->FirstName, QStringLiteral("David"));
        EXPECT_EQ(loaded->LastName, QStringLiteral("O'Neil"));
        EXPECT_EQ(loaded->EmailAddress, QStringLiteral("dave@example.com"));
        EXPECT_EQ(loaded->PhoneNumber, QStringLiteral("555-0100"));
        EXPECT_EQ(loaded->Permissions, 18);
        EXPECT_FALSE(loaded->Dirty);
    }
}

TEST_F(Users, NullColumnsReadAsEmptyZeroAndTheZeroDate)
{
    // Only two columns are given, so the others are NULL and loading has to supply a value for
    // each.
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"User\" (\"Id\", \"UserName\") VALUES (7, 'ann')"), 0);
    const auto user = LoadUser(7);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->Key, QStringLiteral("User7"));
    EXPECT_EQ(user->CommonName, QString());
    EXPECT_EQ(user->PhoneNumber, QString());
    EXPECT_EQ(user->Permissions, 0);
    // This is day zero of Visual Basic dates. It is a valid QDateTime, so code asking whether a
    // user ever signed on can't use isValid for it.
    EXPECT_EQ(user->LastSignon, QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(user->Description(), QStringLiteral("User User7"));
    EXPECT_EQ(user->Class(), QStringLiteral("KRLA.User.1"));
    EXPECT_EQ(GetObjectPath(user.get()), QStringLiteral("User.User7"));
}

TEST_F(Users, TheLastSignonIsReadFromItsIsoText)
{
    ASSERT_EQ(Db().ExecuteSQL("INSERT INTO \"User\" (\"Id\", \"UserName\", \"LastSignon\") "
                              "VALUES (3, 'bo', '2024-03-05 14:30:09')"),
              0);
    // A QDateTime built from date and time alone is local time, so the stored text is taken as
    // local clock time and not shifted from UTC.
    EXPECT_EQ(LoadUser(3)->LastSignon, QDateTime(QDate(2024, 3, 5), QTime(14, 30, 9)));
}

TEST_F(Users, NoMatchingRowGivesNoUser)
{
    EXPECT_FALSE(LoadUser(9));
    EXPECT_FALSE(LoadUser(QStringLiteral("9")));
    EXPECT_FALSE(LoadUser(QStringLiteral("nobody")));
    // A miss is told by the null result alone, without a message.
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(Users, PermissionBits)
{
    struct Case
    {
        qint32 permissions;
        qint32 asked;
        bool granted;
    };
    // One shared bit is enough: 17 & 3 is 1, so asking for 3 is granted though bit 2 is missing.
    // 15 is 8 + 4 + 2 + 1 and lacks 16, so that is refused.
    const Case cases[] = {{6, 4, true},    {6, 1, false}, {6, 2, true},  {16, 16, true},
                          {15, 16, false}, {0, 1, false}, {17, 3, true}, {8, 8, true}};
    User user;
    for (const Case &c : cases) {
        user.Permissions = c.permissions;
        EXPECT_EQ(user.GetPermission(c.asked), c.granted) << c.permissions << " & " << c.asked;
    }

    struct Change
    {
        qint32 before;
        qint32 bit;
        bool setting;
        qint32 after;
    };
    // Setting a bit that is set already and clearing one among others must both leave the rest
    // alone: 21 is 16 + 4 + 1, and without 4 it is 17.
    const Change changes[] = {
        {3, 2, false, 1}, {3, 2, true, 3}, {0, 16, true, 16}, {21, 4, false, 17}};
    for (const Change &c : changes) {
        user.Permissions = c.before;
        // Reset each time so that the check below speaks of SetPermission alone. Unlike
        // SetProperty, it does not mark the user as changed.
        user.Dirty = false;
        user.SetPermission(c.bit, c.setting);
        EXPECT_EQ(user.Permissions, c.after) << c.before << " bit " << c.bit;
        EXPECT_FALSE(user.Dirty);
    }
}

TEST_F(Users, TheDefaultUserCanNotBeDeleted)
{
    const auto admin = LoadUser(1);
    ASSERT_TRUE(admin);
    // The refusal shows in three places: the result, the message and the row that is still there.
    EXPECT_FALSE(admin->Delete());
    EXPECT_EQ(Dialogs.Messages(), QStringList{"You can not delete the default user."});
    EXPECT_EQ(userRows(), QList<QStringList>{administrator});

    // Any other user can go, which shows that the refusal above belongs to the default user and
    // not to Delete as a whole.
    auto dave = storedUser("dave");
    EXPECT_TRUE(dave->Delete());
    EXPECT_EQ(userRows(), QList<QStringList>{administrator});
}

TEST_F(Users, ANameAnotherUserHasIsRefused)
{
    auto dave = storedUser("dave");
    // Starts the record afresh, so that the comparison below holds just the two refusals.
    Dialogs.Prompts.clear();

    User copy;
    copy.UserName = "ADMINISTRATOR"; // names compare without case
    EXPECT_FALSE(copy.Save());
    // A refused insert hands out no Id, so the object still counts as new.
    EXPECT_EQ(copy.RecId, 0);

    dave->UserName = "Administrator";
    dave->Dirty = true;
    EXPECT_FALSE(dave->Save());
    // The flag stays set after a refusal, so the pending change is not taken for a stored one.
    EXPECT_TRUE(dave->Dirty);

    EXPECT_EQ(
        Dialogs.Messages(),
        (QStringList{
            "Another user already has the name ADMINISTRATOR.  Please choose another name.",
            "Another user already has the name Administrator.  Please choose another name."}));
    // The object is now called Administrator in memory, but its row still says dave: the clash is
    // found before anything is written.
    EXPECT_EQ(userRows(), (QList<QStringList>{administrator,
                                              {"2", "dave", "Dave", "David", "O'Neil",
                                               "dave@example.com", "555-0100", "18"}}));

    dave->UserName = "Dave"; // its own name in other letters is no clash
    EXPECT_TRUE(dave->Save());
    EXPECT_EQ(LoadUser(2)->UserName, QStringLiteral("Dave"));
}

TEST_F(Users, SavingAUserWhoseRowIsGoneIsReported)
{
    auto dave = storedUser("dave");
    ASSERT_EQ(Db().ExecuteSQL("DELETE FROM \"User\" WHERE \"Id\" = 2"), 0);
    // With the flag set beforehand, the check below can show that a failed save does not clear it.
    dave->Dirty = true;
    EXPECT_FALSE(dave->Save());
    EXPECT_TRUE(dave->Dirty);
    EXPECT_EQ(Dialogs.Messages(), QStringList{"The user dave no longer exists."});
    EXPECT_EQ(userRows(), QList<QStringList>{administrator});
}

TEST_F(Users, PropertiesOfferTheSixTextFields)
{
    const auto dave = storedUser("dave");
    const PropertyItems items = dave->GetProperties();
    QStringList names;
    for (const auto &entry : items) {
        // The key in the collection and the item's own name must agree, since items are fetched by
        // key.
        EXPECT_EQ(entry.key, entry.value->Name);
        EXPECT_EQ(entry.value->DataType, PropertyType::Text);
        EXPECT_EQ(entry.value->Caption, QString());
        EXPECT_EQ(entry.value->Options.Count(), 0);
        names << entry.value->Name;
    }
    // Compared as a list, so the order counts as well as the names. Permissions is not among them.
    EXPECT_EQ(names, (QStringList{"UserName", "CommonName", "FirstName", "LastName", "EmailAddress",
                                  "PhoneNumber"}));
    EXPECT_EQ(items.Item("UserName")->Description, QStringLiteral("System id used to log on."));
    EXPECT_EQ(items.Item("CommonName")->Description, QString());
    EXPECT_EQ(items.Item("LastName")->Value.toString(), QStringLiteral("O'Neil"));
}

TEST_F(Users, SetPropertyStoresTextAndMarksTheUserChanged)
{
    User user;
    user.SetProperty("Permissions", 31); // not an editable field: nothing changes but Dirty
    EXPECT_EQ(user.Permissions, 0);
    EXPECT_TRUE(user.Dirty);

    // The number is turned into text, as the field holds a string.
    user.SetProperty("PhoneNumber", 5550100);
    EXPECT_EQ(user.PhoneNumber, QStringLiteral("5550100"));

    PropertyItems items;
    auto first = std::make_shared<PropertyItem>();
    first->Name = "FirstName";
    first->Value = QStringLiteral("Ann");
    auto last = std::make_shared<PropertyItem>();
    last->Name = "LastName";
    last->Value = QStringLiteral("Lee");
    items.Add(first, "FirstName");
    items.Add(last, "LastName");
    user.SetProperties(items);
    EXPECT_EQ(user.FirstName, QStringLiteral("Ann"));
    EXPECT_EQ(user.LastName, QStringLiteral("Lee"));
    // Dirty was still true from the calls above, so SetProperties itself clears it, where
    // SetProperty sets it.
    EXPECT_FALSE(user.Dirty);
}

TEST_F(Users, AReleasedUserStoresItsChanges)
{
    auto dave = storedUser("dave");
    dave->SetProperty("CommonName", QStringLiteral("Davy"));
    // There is no call of Save here: Release writes the pending change and clears the flag.
    dave->Release();
    EXPECT_FALSE(dave->Dirty);
    EXPECT_EQ(LoadUser(2)->CommonName, QStringLiteral("Davy"));
}

TEST_F(Users, PasswordsAreStoredAsSaltedHashesAndVerify)
{
    auto dave = storedUser("dave");
    // Both users get the same password, so a difference between their stored texts can only come
    // from the salt.
    ASSERT_TRUE(ChangePassword(1, "s3cret!"));
    ASSERT_TRUE(ChangePassword(2, "s3cret!"));

    const QString stored = storedPassword(1);
    EXPECT_NE(stored, QStringLiteral("s3cret!"));
    EXPECT_FALSE(stored.contains("s3cret!"));
    const QStringList parts = stored.split('$');
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], QStringLiteral("pbkdf2-sha256"));
    EXPECT_EQ(parts[1], QStringLiteral("100000"));
    // In hexadecimal digits, 32 characters hold 16 bytes and 64 hold 32 bytes, the length of a
    // SHA-256 result.
    EXPECT_EQ(parts[2].size(), 32);
    EXPECT_EQ(parts[3].size(), 64);
    EXPECT_NE(storedPassword(2), stored); // each password has its own salt

    const auto admitted = VerifyPassword("Administrator", "s3cret!");
    ASSERT_TRUE(admitted);
    EXPECT_EQ(admitted->RecId, 1);
    EXPECT_EQ(admitted->Key, QStringLiteral("User1"));
    EXPECT_TRUE(VerifyPassword("administrator", "s3cret!")); // names compare without case
    EXPECT_FALSE(VerifyPassword("Administrator", "S3cret!"));
    EXPECT_FALSE(VerifyPassword("Administrator", ""));
    EXPECT_FALSE(VerifyPassword("nobody", "s3cret!"));
    // The whole text is taken as a user name, quotes included, and no user is called that.
    EXPECT_FALSE(VerifyPassword("Administrator' OR '1'='1", "s3cret!"));
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(Users, AUserWithoutAPasswordVerifiesWithAnEmptyOneOnly)
{
    EXPECT_EQ(storedPassword(1), QString());
    const auto admitted = VerifyPassword("Administrator", "");
    ASSERT_TRUE(admitted);
    EXPECT_EQ(admitted->RecId, 1);
    EXPECT_FALSE(VerifyPassword("Administrator", "anything"));
    // The column is now written, where before it was as the new database has it. Both states have
    // to behave alike.
    ASSERT_EQ(Db().ExecuteSQL("UPDATE \"User\" SET \"PassWord\" = '' WHERE \"Id\" = 1"), 0);
    EXPECT_TRUE(VerifyPassword("Administrator", ""));
    // A text that is not a hash of ours, such as a password kept in the clear, never matches.
    ASSERT_EQ(Db().ExecuteSQL("UPDATE \"User\" SET \"PassWord\" = 'plain' WHERE \"Id\" = 1"), 0);
    EXPECT_FALSE(VerifyPassword("Administrator", "plain"));
}

TEST_F(Users, ANumericUserNameIsNeverTakenAsAnId)
{
    auto seven = storedUser("7");
    ASSERT_EQ(seven->RecId, 2);
    ASSERT_TRUE(ChangePassword(1, "admin-pass"));
    ASSERT_TRUE(ChangePassword(2, "seven-pass"));
    // The password is the right one for Id 1, so the refusal can only come from the name. LoadUser
    // accepts a number held as text as an Id; a lookup for logging on must go by UserName alone.
    EXPECT_FALSE(VerifyPassword("1", "admin-pass"));
    EXPECT_FALSE(VerifyPassword("2", "seven-pass"));
    const auto user = VerifyPassword("7", "seven-pass");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->RecId, 2);
}

TEST_F(Users, ChangingThePasswordOfAMissingUserFails)
{
    EXPECT_FALSE(ChangePassword(9, "whatever"));
    EXPECT_EQ(Dialogs.Messages(),
              QStringList{"The password was not changed: there is no user with the Id 9."});
    // The failed change must not land in another user's row.
    EXPECT_EQ(storedPassword(1), QString());
}

// The tests above hash and verify with the same code, so they would still pass if both changed
// together. This fixed text would not, and it stands for rows that users already have.
TEST_F(Users, AStoredHashStillVerifies)
{
    // Written by an earlier version of the program for the password "Geheim-42".
    ASSERT_EQ(
        Db().ExecuteSQL("UPDATE \"User\" SET \"PassWord\" = ? WHERE \"Id\" = 1",
                        {QStringLiteral("pbkdf2-sha256$100000$00112233445566778899aabbccddeeff$"
                                        "cfda1941da8ac81840369b082772117a8322a60474abc7436830"
                                        "b30bc0191bc2")}),
        0);
    EXPECT_TRUE(VerifyPassword("Administrator", "Geheim-42"));
    EXPECT_FALSE(VerifyPassword("Administrator", "geheim-42"));
}

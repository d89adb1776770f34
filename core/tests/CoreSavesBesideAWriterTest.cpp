// Another program holds the database's write lock longer than the program waits: saving and
// deleting a user, the settings and the user-defined properties each say once what was not
// done; the objects and the file stay as they were, and the same call goes through once the
// other program has finished.
#include "core/PropertyItem.h"
#include "core/Settings.h"
#include "core/User.h"
#include "core/UserAdministration.h"
#include "core/UserProperties.h"
#include "testing/BesideAWriter.h"
#include "testing/TestApp.h"

namespace korvale::testing {
namespace {

class CoreBesideAWriter : public ShortBusyWait, public TestApp
{
protected:
    void FailsThenGoesThrough(const std::function<bool()> &step, const QString &notDone,
                              const QString &rows, const std::function<void()> &unchanged = {})
    {
        FailsBesideAWriterThenGoesThrough(Db(), Dialogs, step, BusyMessage(notDone), rows,
                                          unchanged);
    }

    const QString users = QStringLiteral("SELECT \"Id\", \"UserName\" FROM \"User\"");
};

TEST_F(CoreBesideAWriter, ANewUserKeepsNoIdUntilItIsSaved)
{
    auto user = std::make_shared<User>();
    user->UserName = QStringLiteral("dave");
    user->Dirty = true;
    FailsThenGoesThrough([&] { return user->Save(); },
                         QStringLiteral("The user dave was not saved"), users,
                         [&] {
                             EXPECT_EQ(user->RecId, 0);
                             EXPECT_TRUE(user->Dirty);
                         });
    EXPECT_EQ(user->RecId, 2);
    EXPECT_FALSE(user->Dirty);

    FailsThenGoesThrough([&] { return user->Delete(); },
                         QStringLiteral("The user dave was not deleted"), users);
}

TEST_F(CoreBesideAWriter, ANewUserOfTheAdministrationIsNotListedUntilItIsSaved)
{
    UserAdministration administration;
    ASSERT_TRUE(administration.Load());
    FailsThenGoesThrough([&] { return administration.AddNewUser() != nullptr; },
                         QStringLiteral("The user User was not saved"), users,
                         [&] { EXPECT_EQ(administration.Items().Count(), 1); });
    EXPECT_EQ(administration.Items().Count(), 2);
}

TEST_F(CoreBesideAWriter, TheSettingsAreNotSavedUntilTheDatabaseIsFree)
{
    Globals.Settings.DefaultStudyPeriods = 30;
    FailsThenGoesThrough([] { return SaveSettings(); },
                         QStringLiteral("The settings were not saved"),
                         QStringLiteral("SELECT \"Name\", \"Value\" FROM \"Setting\""));
}

TEST_F(CoreBesideAWriter, UserDefinedPropertiesKeepNoIdUntilTheyAreSaved)
{
    PropertyItems definitions;
    auto sector = std::make_shared<PropertyItem>();
    sector->Name = QStringLiteral("Sector");
    sector->DataType = PropertyType::Text;
    sector->Index = 1;
    definitions.Add(sector, sector->Name);
    FailsThenGoesThrough(
        [&] { return SaveUserPropertyDefs(QStringLiteral("FollowItem"), definitions); },
        QStringLiteral("The user-defined properties were not saved"),
        QStringLiteral("SELECT \"Id\", \"Name\" FROM \"UserProperty\""),
        [&] { EXPECT_EQ(sector->Id, 0); });
    EXPECT_EQ(sector->Id, 1);

    sector->Value = QStringLiteral("Energy");
    FailsThenGoesThrough(
        [&] { return SaveUserPropertyValues(QStringLiteral("FollowItem"), 7, &definitions); },
        QStringLiteral("The values of the user-defined properties were not saved"),
        QStringLiteral(
            "SELECT \"PropertyId\", \"ObjectId\", \"Value\" FROM \"UserPropertyValue\""));
}

} // namespace
} // namespace korvale::testing

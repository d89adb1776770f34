#include "webdata/WebServices.h"

#include "core/Database.h"
#include "webdata/tests/ServiceAddresses.h"

#include <QFile>
#include <filesystem>
#include <gtest/gtest.h>

namespace korvale::testing {
namespace {

class ServiceAddressTest : public ::testing::Test
{
protected:
    void TearDown() override { QFile::remove(ProgramConfigFile()); }

    // Sets the file's time of change, `seconds` after an hour before the test began.
    void SetChanged(int seconds) const
    {
        std::filesystem::last_write_time(ProgramConfigFile().toStdString(),
                                         HourAgo + std::chrono::seconds(seconds));
    }

    const std::filesystem::file_time_type HourAgo =
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
};

TEST_F(ServiceAddressTest, TheFileIsReadAgainOnlyWhenItChanged)
{
    QFile::remove(ProgramConfigFile());
    EXPECT_EQ(ServiceAddress(WebService::Quotes), QString());

    SetServiceAddress(QStringLiteral("QuoteService"), QStringLiteral("http://a.test"));
    SetChanged(0);
    EXPECT_EQ(ServiceAddress(WebService::Quotes), QStringLiteral("http://a.test"));

    // Same size, same time of change: the address read before stands.
    SetServiceAddress(QStringLiteral("QuoteService"), QStringLiteral("http://b.test"));
    SetChanged(0);
    EXPECT_EQ(ServiceAddress(WebService::Quotes), QStringLiteral("http://a.test"));

    SetChanged(1);
    EXPECT_EQ(ServiceAddress(WebService::Quotes), QStringLiteral("http://b.test"));

    SetServiceAddress(QStringLiteral("QuoteService"), QStringLiteral(" http://c.test/q "));
    SetChanged(1);
    EXPECT_EQ(ServiceAddress(WebService::Quotes), QStringLiteral("http://c.test/q"));

    QFile::remove(ProgramConfigFile());
    EXPECT_EQ(ServiceAddress(WebService::Quotes), QString());
}

// A file changed just now may be changed again within one step of the file system's clock:
// each read then looks at the file again.
TEST_F(ServiceAddressTest, ChangesInQuickSuccessionAreAllSeen)
{
    for (const char *address : {"http://a.test", "http://b.test", "http://c.test"}) {
        SetServiceAddress(QStringLiteral("QuoteService"), QString::fromLatin1(address));
        EXPECT_EQ(ServiceAddress(WebService::Quotes), QString::fromLatin1(address));
    }
}

} // namespace
} // namespace korvale::testing

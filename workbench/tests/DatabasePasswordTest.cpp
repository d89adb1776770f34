#include "core/ConnectionString.h"
#include "core/Globals.h"
#include "testing/TestHome.h"
#include "workbench/Startup.h"
#include "workbench/tests/MainWindowFixture.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QStringEncoder>

using namespace korvale;

class DatabasePassword : public korvale::testing::TestHome
{
protected:
    // Every file of the program folder but its configuration, as bytes.
    QList<std::pair<QString, QByteArray>> writtenFiles() const
    {
        QList<std::pair<QString, QByteArray>> files;
        QDirIterator it(Home.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.fileName().endsWith("Korvale.ini") || !file.open(QIODevice::ReadOnly))
                continue;
            files.append({file.fileName(), file.readAll()});
        }
        return files;
    }

    korvale::Globals Globals;
};

// The database password of the program folder's configuration opens the database; no file
// the program writes and no message holds it, nor any piece of it between semicolons.
TEST_F(DatabasePassword, OpensTheDatabaseAndReachesNoFileAndNoMessage)
{
    const QString password = "s3cr;et}{=Pwd= x";
    QSettings(Path("Korvale.ini"), QSettings::IniFormat).setValue("Database/Password", password);

    QPointer<ReruZuvud> main = RunStartup();
    ASSERT_TRUE(main);
    const ConnectionString active(Globals.ActiveConnectionString);
    EXPECT_EQ(active.value("Pwd"), password);
    EXPECT_EQ(active.value("Database"), "KorvaleDB.sqlite");
    EXPECT_EQ(active.value("DefaultDir"), Home.path());
    // Connection-string settings that carry it, as an older database may hold them.
    Globals.Settings.DBConnectionString = Globals.ActiveConnectionString;
    Globals.Settings.WFConnectionString = Globals.ActiveConnectionString;
    Globals.Settings.PriceConnectionString = Globals.ActiveConnectionString;
    main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(main.isNull());

    const QStringList pieces = {password, "s3cr", "et}{=Pwd= x"};
    const auto files = writtenFiles();
    EXPECT_GE(files.size(), 3); // the database, Startup.bag and ReruZuvud.bag
    for (const auto &[name, bytes] : files) {
        for (const QString &piece : pieces) {
            EXPECT_FALSE(bytes.contains(piece.toUtf8())) << name.toStdString();
            // Window-state files hold their texts in UTF-16.
            QStringEncoder utf16(QStringEncoder::Utf16BE);
            EXPECT_FALSE(bytes.contains(QByteArray(utf16.encode(piece)))) << name.toStdString();
        }
    }
    for (const auto &prompt : Dialogs.Prompts)
        for (const QString &piece : pieces)
            EXPECT_FALSE(prompt.text.contains(piece) || prompt.title.contains(piece));
}

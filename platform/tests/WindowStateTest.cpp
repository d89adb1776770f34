#include "platform/WindowState.h"
#include "platform/BinaryFile.h"
#include "platform/PropertyBag.h"
#include "platform/VB.h"
#include "testing/TestHome.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <limits>
#include <random>

using namespace korvale;

class WindowGeometry : public korvale::testing::TestHome
{
protected:
    WindowGeometry() { window.setGeometry(40, 50, 300, 200); }

    QWidget window;
};

TEST_F(WindowGeometry, AppliesTheKeysThatArePresent)
{
    PropertyBag bag;
    bag.WriteProperty("Left", vb::PixelsToTwips(10.0f));
    bag.WriteProperty("Width", vb::PixelsToTwips(400.0f));
    ReadWindowGeometry(&window, bag, false);
    EXPECT_EQ(window.geometry(), QRect(10, 50, 400, 200));
}

// Without a stored place the window manager places the window, with its title bar on the
// screen; a stored place is where the frame goes.
TEST_F(WindowGeometry, AWindowIsPlacedOnlyWhereItsFileSays)
{
    QWidget fresh;
    PropertyBag sizeOnly;
    sizeOnly.WriteProperty("Width", vb::PixelsToTwips(400.0f));
    sizeOnly.WriteProperty("Height", vb::PixelsToTwips(300.0f));
    ReadWindowGeometry(&fresh, sizeOnly, false);
    EXPECT_EQ(fresh.size(), QSize(400, 300));
    EXPECT_FALSE(fresh.testAttribute(Qt::WA_Moved));

    PropertyBag placed = sizeOnly;
    placed.WriteProperty("Top", vb::PixelsToTwips(20.0f));
    ReadWindowGeometry(&fresh, placed, false);
    EXPECT_TRUE(fresh.testAttribute(Qt::WA_Moved));
    EXPECT_EQ(fresh.pos(), QPoint(0, 20));

    PropertyBag written;
    WriteWindowGeometry(&fresh, written);
    EXPECT_EQ(written.ReadProperty("Left").toFloat(), 0.0f);
    EXPECT_EQ(written.ReadProperty("Top").toFloat(), 300.0f);
    EXPECT_EQ(written.ReadProperty("Width").toFloat(), 6000.0f);
    EXPECT_EQ(written.ReadProperty("Height").toFloat(), 4500.0f);
}

// A value no window can take is passed over, like a value that is no number.
TEST_F(WindowGeometry, AValueThatIsNoSensibleNumberIsPassedOver)
{
    const float inf = std::numeric_limits<float>::infinity();
    const QVariant values[] = {
        QStringLiteral("nan"), QStringLiteral("-inf"), QStringLiteral("1e30"), 1e30f, -1e30f,
        QVariant(inf),         QStringLiteral("left"), QDate(2026, 1, 2),
    };
    for (const char *key : {"Left", "Top", "Width", "Height"}) {
        for (const QVariant &value : values) {
            window.setGeometry(40, 50, 300, 200);
            PropertyBag bag;
            bag.WriteProperty("Height", vb::PixelsToTwips(100.0f));
            bag.WriteProperty(key, value);
            ReadWindowGeometry(&window, bag, false);
            const QRect expected(40, 50, 300, key == QLatin1String("Height") ? 200 : 100);
            EXPECT_EQ(window.geometry(), expected)
                << key << " = " << value.toString().toStdString();
        }
    }
}

// A width or height of no pixel or less keeps the window's own; a place may be negative (a
// screen left of or above the first).
TEST_F(WindowGeometry, ASizeOfNoPixelIsPassedOverAndANegativePlaceIsTaken)
{
    for (const float twips : {-5000.0f, -1.0f, 0.0f, 7.0f}) {
        window.setGeometry(40, 50, 300, 200);
        PropertyBag bag;
        bag.WriteProperty("Left", -1500.0f);
        bag.WriteProperty("Top", -750.0f);
        bag.WriteProperty("Width", twips);
        bag.WriteProperty("Height", twips);
        ReadWindowGeometry(&window, bag, false);
        EXPECT_EQ(window.geometry(), QRect(-100, -50, 300, 200)) << twips;
    }
    PropertyBag onePixel;
    onePixel.WriteProperty("Width", 8.0f);
    onePixel.WriteProperty("Height", 15.0f);
    ReadWindowGeometry(&window, onePixel, false);
    EXPECT_EQ(window.size(), QSize(1, 1));
}

// Window-state files of any content, up to 1 MB, read as damaged (empty) or as a bag that
// writes and reads back whole; the window takes whatever they hold. Random with a fixed seed.
TEST_F(WindowGeometry, AnyFileReadsAsDamagedOrValid)
{
    PropertyBag rich;
    rich.WriteProperty("Left", 1500.0f);
    rich.WriteProperty("Top", 900.0);
    rich.WriteProperty("Width", 12000);
    rich.WriteProperty("Height", QStringLiteral("8000"));
    rich.WriteProperty("OpenForms", QStringLiteral("ReruZuvud,NewsForm,"));
    rich.WriteProperty("LastHistoryUpdate", QDate(2026, 12, 11));
    rich.WriteProperty("When", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    rich.WriteProperty("List", QVariantList{1, QVariantList{2.5, QStringList{"a"}}, true});
    rich.WriteProperty("Map", QVariantMap{{"k", QVariantHash{{"h", qint64(7)}}}});
    const QByteArray base = rich.Contents();

    int valid = 0;
    const auto readBack = [&](const QByteArray &contents) {
        const PropertyBag bag(contents);
        if (bag.Count() > 0) {
            ++valid;
            EXPECT_EQ(PropertyBag(bag.Contents()).Count(), bag.Count());
        }
        ReadWindowGeometry(&window, bag, true);
    };
    std::mt19937 random(20260517);
    const auto below = [&random](qsizetype n) { return qsizetype(random() % quint32(n)); };
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = base;
        for (int flips = 1 + int(below(8)); flips > 0; --flips)
            bytes[below(bytes.size())] = char(random());
        if (round % 3 == 0)
            bytes.truncate(below(bytes.size()));
        readBack(bytes);
    }
    EXPECT_GT(valid, 0);

    const qsizetype megabyte = 1 << 20;
    QByteArray noise(megabyte, Qt::Uninitialized);
    for (char &c : noise)
        c = char(random());
    QByteArray repeated = base.left(14);
    while (repeated.size() < megabyte)
        repeated += base.mid(14 + below(base.size() - 14), 1 + below(64));
    const QByteArray files[] = {
        noise,
        base.left(10) + noise,
        base.left(24) + noise,
        repeated,
        base.left(24) + QByteArray(megabyte, '\0'),
        base.left(24) + QByteArray(megabyte, '\xff'),
        base.left(24) + QByteArray::fromHex("000000090000000001").repeated(megabyte / 9),
    };
    for (const QByteArray &contents : files) {
        ASSERT_TRUE(WriteBinaryFile(contents, Path("Fuzz.bag")));
        const PropertyBag bag = PropertyBag::ReadFromProgramFolder("Fuzz");
        EXPECT_EQ(PropertyBag(bag.Contents()).Count(), bag.Count());
        ReadWindowGeometry(&window, bag, true);
    }
}

// The test screen is 1600 x 1000 pixels: a window larger than it (once with its frame) is
// made as large as the screen's free area and moved onto it, one that fits keeps its size.
TEST_F(WindowGeometry, AWindowLargerThanTheScreenIsMadeToFitIt)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(available, QRect(0, 0, 1600, 1000));
    window.setGeometry(40, 50, 2000, 900);
    FitWindowToScreen(&window);
    EXPECT_EQ(window.geometry(), QRect(0, 50, 1600, 900));

    window.show();
    QCoreApplication::processEvents();
    const QSize border = window.frameGeometry().size() - window.size();
    window.resize(1700, 1200);
    FitWindowToScreen(&window);
    EXPECT_EQ(window.size(), QSize(1600, 1000) - border);

    window.resize(1200, 800);
    FitWindowToScreen(&window);
    EXPECT_EQ(window.size(), QSize(1200, 800));
}

// A window that fits but whose bottom or right edge lies off the free area is moved up or left
// just far enough, as a main window of a small screen placed below the top edge.
TEST_F(WindowGeometry, AWindowThatFitsIsMovedWhollyOntoTheScreen)
{
    window.setGeometry(500, 300, 1200, 772);
    FitWindowToScreen(&window);
    EXPECT_EQ(window.geometry(), QRect(400, 228, 1200, 772));

    window.setGeometry(30, 40, 1200, 772);
    FitWindowToScreen(&window);
    EXPECT_EQ(window.geometry(), QRect(30, 40, 1200, 772));
}

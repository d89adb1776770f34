/*
 * Checks how named values are kept in a window-state file: a twelve-byte header, then the contents
 * in QDataStream form. The file tests write to a temporary home and read back through the header,
 * including files cut short or overwritten. The contents tests skip the file and pass bytes
 * straight to the constructor, some made by a bag and some put together by hand. Throughout,
 * damage shows as a bag with a count of 0, not as an error.
 */
#include "platform/PropertyBag.h"
#include "platform/BinaryFile.h"
#include "testing/TestHome.h"

#include <QDate>
#include <QFile>
#include <functional>
#include <limits>

using namespace korvale;

class WindowStateFile : public korvale::testing::TestHome
{
protected:
    // Uses EXPECT because the fatal ASSERT macros return without a value and compile only in void
    // functions.
    QByteArray fileBytes(const QString &name)
    {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    void writeBytes(const QString &name, const QByteArray &bytes)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(WindowStateFile, WritesTheTwelveByteHeaderBeforeTheContents)
{
    const QByteArray contents("\x01\x02\x03\x04\x05", 5);
    ASSERT_TRUE(WriteBinaryFile(contents, Path("x.bag")));
    const QByteArray bytes = fileBytes("x.bag");
    // The fifth byte, 05, is the length of the five-byte contents. The explicit 12 is needed
    // because the literal holds zero bytes, at the first of which a plain C string would end.
    const QByteArray header("\x11\x20\x01\x00\x05\x00\x00\x00\x00\x00\x00\x00", 12);
    EXPECT_EQ(bytes.left(12), header);
    EXPECT_EQ(bytes.mid(12), contents);
    EXPECT_EQ(ReadBinaryFile(Path("x.bag")), contents);
}

TEST_F(WindowStateFile, ReadsOnlyTheBytesTheHeaderCounts)
{
    PropertyBag bag;
    bag.WriteProperty("Left", 1500.0f);
    ASSERT_TRUE(bag.WriteToProgramFolder("Tool"));
    // The header still gives the old length, so the 20 added bytes lie beyond what it counts.
    writeBytes("Tool.bag", fileBytes("Tool.bag") + QByteArray(20, 'z'));

    const PropertyBag back = PropertyBag::ReadFromProgramFolder("Tool");
    EXPECT_EQ(back.ReadProperty("Left").toFloat(), 1500.0f);
    EXPECT_EQ(back.Count(), 1);
}

TEST_F(WindowStateFile, DamagedOrMissingFilesReadAsEmpty)
{
    PropertyBag bag;
    bag.WriteProperty("Left", 1.0);
    bag.WriteProperty("Name", QStringLiteral("x"));
    ASSERT_TRUE(bag.WriteToProgramFolder("Good"));
    const QByteArray good = fileBytes("Good.bag");

    // The cases fail at different stages: 7 bytes cannot hold the header, a file 3 bytes short no
    // longer has the length its header gives, and the garbage case has a correct header and length
    // but contents that do not parse.
    const QList<std::pair<const char *, QByteArray>> damaged = {
        {"empty", QByteArray()},
        {"short header", good.left(7)},
        {"count beyond the file", good.left(good.size() - 3)},
        {"wrong type code", QByteArray("\x12\x20", 2) + good.mid(2)},
        {"garbage contents", good.left(12) + QByteArray(good.size() - 12, '\xff')},
        {"text file", QByteArray("Left=100\nTop=200\n")},
    };
    for (const auto &[what, bytes] : damaged) {
        writeBytes("Bad.bag", bytes);
        EXPECT_EQ(PropertyBag::ReadFromProgramFolder("Bad").Count(), 0) << what;
    }
    EXPECT_EQ(PropertyBag::ReadFromProgramFolder("Missing").Count(), 0);
}

TEST_F(WindowStateFile, KeepsNamesTypesAndValues)
{
    PropertyBag bag;
    bag.WriteProperty("Left", 120.5f);
    bag.WriteProperty("OpenForms", QStringLiteral("ReruZuvud,NewsForm,"));
    bag.WriteProperty("LastHistoryUpdate", QDate(2026, 12, 11));
    bag.WriteProperty("left", 99.0f); // names compare without case: replaces Left
    const PropertyBag back(bag.Contents());
    // Three, although four values were written: the second "left" took the place of the first.
    EXPECT_EQ(back.Count(), 3);
    EXPECT_EQ(back.ReadProperty("LEFT").toFloat(), 99.0f);
    EXPECT_EQ(back.ReadProperty("LEFT").typeId(), QMetaType::Float);
    EXPECT_EQ(back.ReadProperty("OpenForms").toString(), QStringLiteral("ReruZuvud,NewsForm,"));
    EXPECT_EQ(back.ReadProperty("LastHistoryUpdate").toDate(), QDate(2026, 12, 11));
    // A name that was never written gives an invalid QVariant.
    EXPECT_FALSE(back.ReadProperty("Width").isValid());
}

namespace {

// Contents of one value named "Left" whose stream form `write` puts down.
QByteArray contentsOf(const std::function<void(QDataStream &)> &write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    // This prefix has to match what the bag reads. The 64-deep list below is accepted with it,
    // which shows that the damaged cases are refused for their value and not for the prefix.
    out << quint32(0x4B524C42) << quint16(1) << qint32(1) << QStringLiteral("Left");
    write(out);
    return bytes;
}

// `depth` lists, each holding the next, around the number 1.
QByteArray nestedLists(int depth)
{
    return contentsOf([depth](QDataStream &out) {
        // Each pass writes a list's type, its null flag and a count of 1, and the next pass
        // supplies that one element. Depth 2 gives list, list, 1.0. The loop needs no recursion,
        // so even 25,000 levels can be written without straining the stack here.
        for (int i = 0; i < depth; ++i)
            out << quint32(QMetaType::QVariantList) << qint8(0) << quint32(1);
        out << QVariant(1.0);
    });
}

} // namespace

TEST(PropertyBagContents, KeepsListsAndMapsOfPlainValues)
{
    PropertyBag bag;
    const QVariantList list{1, QStringLiteral("two"), QDate(2026, 1, 2), QVariantList{3.5, true}};
    const QVariantMap map{{"a", 1}, {"b", QStringList{"x", "y"}}};
    bag.WriteProperty("List", list);
    bag.WriteProperty("Map", map);
    bag.WriteProperty("Nothing", QVariant());
    const PropertyBag back(bag.Contents());
    EXPECT_EQ(back.Count(), 3);
    EXPECT_EQ(back.ReadProperty("List"), QVariant(list));
    EXPECT_EQ(back.ReadProperty("Map"), QVariant(map));
    // Contains tells a stored empty value from a missing name; ReadProperty gives an invalid
    // QVariant for both.
    EXPECT_TRUE(back.Contains("Nothing"));
    EXPECT_FALSE(back.ReadProperty("Nothing").isValid());

    // The accepted side of the depth limit: 64 levels still read, while the next test expects
    // 1,000 to be refused.
    EXPECT_EQ(PropertyBag(nestedLists(64)).Count(), 1);
}

// Contents that would exhaust the stack or memory, or give numbers no window can take, read
// as damaged.
TEST(PropertyBagContents, DeepNestingHugeCountsOddTypesAndNonFiniteNumbersAreDamage)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QList<std::pair<const char *, QByteArray>> damaged = {
        {"lists 25,000 deep", nestedLists(25000)},
        {"lists 1,000 deep", nestedLists(1000)},
        {"NaN double", contentsOf([=](QDataStream &out) { out << QVariant(nan); })},
        {"infinite double", contentsOf([=](QDataStream &out) { out << QVariant(-inf); })},
        {"NaN float", contentsOf([=](QDataStream &out) { out << QVariant(float(nan)); })},
        {"infinite float in a list", contentsOf([=](QDataStream &out) {
             // The 1 beside it is a good value, yet one bad element inside a container discards
             // the whole bag.
             out << QVariant(QVariantList{1, float(inf)});
         })},
        {"NaN in a map", contentsOf([=](QDataStream &out) {
             out << QVariant(QVariantMap{{"x", nan}});
         })},
        {"a list of four billion", contentsOf([](QDataStream &out) {
             // The count promises elements that never follow, so memory must not be set aside on
             // the strength of the count alone.
             out << quint32(QMetaType::QVariantList) << qint8(0) << quint32(0xFFFFFFFF);
         })},
        {"four billion strings", contentsOf([](QDataStream &out) {
             out << quint32(QMetaType::QStringList) << qint8(0) << quint32(0xFFFFFFFF);
         })},
        {"a user type", contentsOf([](QDataStream &out) {
             out << quint32(QMetaType::User) << qint8(0) << QByteArray("QList<QVariantList>");
         })},
        {"a type with no use here", contentsOf([](QDataStream &out) {
             // The list is empty and so well formed; its type alone is the reason for refusal.
             out << quint32(QMetaType::QByteArrayList) << qint8(0) << quint32(0);
         })},
        {"an unknown type number",
         contentsOf([](QDataStream &out) { out << quint32(123456) << qint8(0) << quint32(0); })},
    };
    for (const auto &[what, bytes] : damaged)
        EXPECT_EQ(PropertyBag(bytes).Count(), 0) << what;
}

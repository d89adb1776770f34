#include "workflow/control/Pictures.h"
#include "workflow/model/PlexaranImages.h"

#include <gtest/gtest.h>

namespace plxr {
namespace {

Pictures::Picture square(int side)
{
    QPixmap pixels(side, side);
    pixels.fill(Qt::red);
    return Pictures::Picture{QIcon(pixels), QSize(side, side)};
}

TEST(PicturesTest, AMadePictureIsMadeOnceWhenFirstAskedFor)
{
    Pictures list;
    int made = 0;
    list.AddMade(QStringLiteral("Square"), [&made] {
        ++made;
        return square(12);
    });
    EXPECT_TRUE(list.Contains(QStringLiteral("Square")));
    EXPECT_EQ(list.Keys(), QStringList{QStringLiteral("Square")});
    EXPECT_EQ(made, 0);
    EXPECT_EQ(list.Item(QStringLiteral("Square")).Size, QSize(12, 12));
    EXPECT_EQ(list.Item(QStringLiteral("Square")).Size, QSize(12, 12));
    EXPECT_EQ(made, 1);
}

TEST(PicturesTest, AddingUnderAKeyReplacesThePictureMadeOrToBeMadeAndKeepsItsPlace)
{
    Pictures list;
    bool made = false;
    list.AddMade(QStringLiteral("A"), [&made] {
        made = true;
        return square(12);
    });
    list.Add(QStringLiteral("B"), square(8).Icon, QSize(8, 8));
    list.Add(QStringLiteral("A"), square(20).Icon, QSize(20, 20));
    list.AddMade(QStringLiteral("B"), [] { return square(30); });

    EXPECT_EQ(list.Keys(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(list.Item(QStringLiteral("A")).Size, QSize(20, 20));
    EXPECT_EQ(list.Item(QStringLiteral("B")).Size, QSize(30, 30));
    EXPECT_FALSE(made);
    EXPECT_FALSE(list.Contains(QStringLiteral("C")));
    EXPECT_TRUE(list.Item(QStringLiteral("C")).Icon.isNull());
}

TEST(PicturesTest, TheLibraryReadsEachPictureFileWithItsSharperVersions)
{
    const auto library = Pictures::Library();
    ASSERT_EQ(library->Keys(), PlexaranImageKeys());
    const Pictures::Picture place = library->Item(QStringLiteral("Place"));
    ASSERT_FALSE(place.Icon.isNull());
    EXPECT_EQ(place.Icon.availableSizes().size(), 3);
    EXPECT_EQ(place.Icon.availableSizes().first(), place.Size);
    EXPECT_EQ(library->Item(QStringLiteral("HandPointer")).Icon.availableSizes().size(), 1);
}

} // namespace
} // namespace plxr

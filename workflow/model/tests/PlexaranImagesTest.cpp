#include "workflow/model/PlexaranImages.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace plxr;

namespace {

TEST(PlexaranImages, ListsTheKeysInTheOrderOfThePictureList)
{
    EXPECT_EQ(PlexaranImageKeys(),
              (QStringList{"InputTop", "InputLeft", "InputBottom", "InputRight", "OutputHorizontal",
                           "OutputVertical", "HandPointer", "Transition", "Place", "PlaceGreen",
                           "PlaceRed", "Expand", "TransitionEnabled", "Collapse"}));
    EXPECT_EQ(PlexaranImageFile(QStringLiteral("Place")), QStringLiteral(":/plexaran/Place.png"));
    EXPECT_EQ(PlexaranImageFile(QStringLiteral("Missing")), QString());
}

TEST(PlexaranImages, EveryPictureIsInTheLibraryInItsSize)
{
    const QHash<QString, QSize> sizes{{"InputTop", {8, 16}},       {"InputBottom", {8, 16}},
                                      {"OutputVertical", {8, 16}}, {"InputLeft", {16, 8}},
                                      {"InputRight", {16, 8}},     {"OutputHorizontal", {16, 8}},
                                      {"Expand", {9, 9}},          {"Collapse", {9, 9}}};
    for (const QString &key : PlexaranImageKeys()) {
        const QImage picture(PlexaranImageFile(key));
        ASSERT_FALSE(picture.isNull()) << key.toStdString();
        EXPECT_EQ(picture.size(), sizes.value(key, QSize(32, 32))) << key.toStdString();
        EXPECT_TRUE(picture.hasAlphaChannel()) << key.toStdString();
    }
}

} // namespace

/*
 * Checks the table of workflow pictures against the image files it points to in the Qt resources.
 * The key list is the starting point: the tests turn each key into a resource path, load that path
 * as a QImage and compare what was loaded with the expected size. An unknown key must give an
 * empty path and an empty list of variants, not an error.
 */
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
    // Holds the exceptions only. A key that is not listed here, such as Place, is expected to be
    // 32 by 32.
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

TEST(PlexaranImages, EveryPictureButThePointerHasItsSharperVersionsInTwiceAndThriceItsSize)
{
    EXPECT_EQ(PlexaranImageVariants(QStringLiteral("Place")),
              (QStringList{":/plexaran/Place@2x.png", ":/plexaran/Place@3x.png"}));
    EXPECT_TRUE(PlexaranImageVariants(QStringLiteral("HandPointer")).isEmpty());
    EXPECT_TRUE(PlexaranImageVariants(QStringLiteral("Missing")).isEmpty());
    for (const QString &key : PlexaranImageKeys()) {
        const QSize base = QImage(PlexaranImageFile(key)).size();
        const QStringList variants = PlexaranImageVariants(key);
        for (int i = 0; i < variants.size(); ++i) {
            const QImage picture(variants[i]);
            ASSERT_FALSE(picture.isNull()) << variants[i].toStdString();
            // The position in the list decides the factor, so the @2x file must come before the
            // @3x file: Place at 32 by 32 needs 64 by 64 at index 0 and 96 by 96 at index 1.
            EXPECT_EQ(picture.size(), base * (i + 2)) << variants[i].toStdString();
        }
    }
}

} // namespace

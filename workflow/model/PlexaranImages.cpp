/*
 * Names the library's built-in pictures and turns a key into resource paths, with the key list as
 * the one test of what exists.
 */
#include "workflow/model/PlexaranImages.h"

namespace plxr {

QStringList PlexaranImageKeys()
{
    return {QStringLiteral("InputTop"),
            QStringLiteral("InputLeft"),
            QStringLiteral("InputBottom"),
            QStringLiteral("InputRight"),
            QStringLiteral("OutputHorizontal"),
            QStringLiteral("OutputVertical"),
            QStringLiteral("HandPointer"),
            QStringLiteral("Transition"),
            QStringLiteral("Place"),
            QStringLiteral("PlaceGreen"),
            QStringLiteral("PlaceRed"),
            QStringLiteral("Expand"),
            QStringLiteral("TransitionEnabled"),
            QStringLiteral("Collapse")};
}

QString PlexaranImageFile(const QString &key)
{
    // The comparison is exact: "place" finds nothing where "Place" does.
    if (!PlexaranImageKeys().contains(key))
        return {};
    return QStringLiteral(":/plexaran/") + key + QStringLiteral(".png");
}

QStringList PlexaranImageVariants(const QString &key)
{
    if (key == QLatin1String("HandPointer") || !PlexaranImageKeys().contains(key))
        return {};
    return {QStringLiteral(":/plexaran/") + key + QStringLiteral("@2x.png"),
            QStringLiteral(":/plexaran/") + key + QStringLiteral("@3x.png")};
}

} // namespace plxr

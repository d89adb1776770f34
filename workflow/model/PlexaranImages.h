#pragma once

#include "workflow/PlexaranExport.h"

#include <QString>
#include <QStringList>

// The library's own pictures: what a new diagram control puts into its picture list
// (PlexaranImages) before the host adds or replaces any.
namespace plxr {

// The keys of the pictures, in the order of the list: the input connectors (top, left,
// bottom, right), the output connectors (horizontal, vertical), the hand pointer, the node
// pictures of transitions and places, and the roles tree's expander pictures.
PLEXARAN_EXPORT QStringList PlexaranImageKeys();

// The resource file of the picture under a key (":/plexaran/<key>.png"); empty for a key that
// is not one of PlexaranImageKeys. Node pictures are 32 pixels square (480 twips), connectors
// 16 by 8 pixels along their side, the expanders 9 pixels square.
PLEXARAN_EXPORT QString PlexaranImageFile(const QString &key);

// The same picture drawn for screens of two and three device pixels a pixel
// (":/plexaran/<key>@2x.png", "@3x"), so that it stays sharp there; none for the hand pointer,
// which is a mouse pointer, or for a key that is not one of PlexaranImageKeys.
PLEXARAN_EXPORT QStringList PlexaranImageVariants(const QString &key);

} // namespace plxr

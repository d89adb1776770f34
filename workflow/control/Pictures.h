#pragma once

#include "workflow/PlexaranExport.h"
#include "workflow/model/Canvas.h"

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <memory>

class QPainter;

namespace plxr {

// A picture list of the diagram control (its ImageList): pictures under keys, in the order
// they were added. Each picture has its size on the canvas in pixels (15 twips each) and may
// carry sharper versions in larger sizes, which screens of more device pixels a pixel get,
// so that nodes stay crisp at any screen scale. Hosts add their own pictures and may share one
// list between controls.
class PLEXARAN_EXPORT Pictures final : public PictureList
{
public:
    struct Picture
    {
        QIcon Icon;
        // The size on the canvas, in pixels.
        QSize Size;
    };

    // Adds the picture under the key, or replaces the one there; the icon's largest versions
    // serve the densest screens.
    void Add(const QString &key, const QIcon &icon, const QSize &size);
    // Adds a picture file in its own size, with the sharper versions given. The files are read
    // when the picture is first asked for: a control shows few of the library's pictures.
    void AddFile(const QString &key, const QString &file, const QStringList &sharperFiles = {});

    bool Contains(const QString &key) const override;
    // The keys in the order added.
    QStringList Keys() const { return m_keys; }
    // The picture under the key; an empty one for a key the list lacks.
    Picture Item(const QString &key) const;

    // The library's own pictures (PlexaranImageKeys, in their order), each with its sharper
    // versions: a new control's PlexaranImages.
    static std::shared_ptr<Pictures> Library();

    // The pixels of a picture for a device of the given pixel ratio: the version that fits
    // best, scaled to the picture's size there.
    static QPixmap Pixmap(const Picture &picture, qreal devicePixelRatio);

private:
    struct Files
    {
        QString File;
        QStringList SharperFiles;
    };

    QStringList m_keys;
    // Read pictures, and the files of those not read yet; a key is in one of the two.
    mutable QHash<QString, Picture> m_pictures;
    mutable QHash<QString, Files> m_unread;
};

} // namespace plxr

/*
 * Keeps pictures by key and puts off reading files until a picture is needed. AddFile only notes
 * the file names; the first call of Item builds the icon and moves the key from the unread table
 * to the read one. Pixmap then renders a picture for a given screen density.
 */
#include "workflow/control/Pictures.h"

#include "workflow/model/PlexaranImages.h"

#include <QImageReader>

namespace plxr {

void Pictures::Add(const QString &key, const QIcon &icon, const QSize &size)
{
    // A key already present keeps its place in the order when its picture is replaced.
    if (!Contains(key))
        m_keys.append(key);
    // Without this, Item would find the old file entry first and overwrite the picture just added.
    m_unread.remove(key);
    m_pictures.insert(key, Picture{icon, size});
}

void Pictures::AddFile(const QString &key, const QString &file, const QStringList &sharperFiles)
{
    if (!Contains(key))
        m_keys.append(key);
    m_pictures.remove(key);
    m_unread.insert(key, Files{file, sharperFiles});
}

bool Pictures::Contains(const QString &key) const
{
    return m_pictures.contains(key) || m_unread.contains(key);
}

Pictures::Picture Pictures::Item(const QString &key) const
{
    if (const auto unread = m_unread.constFind(key); unread != m_unread.cend()) {
        QIcon icon;
        const QSize size = QImageReader(unread->File).size();
        icon.addFile(unread->File, size);
        for (const QString &sharper : unread->SharperFiles)
            icon.addFile(sharper, QImageReader(sharper).size());
        m_pictures.insert(key, Picture{icon, size});
        // Erased last, since the loop above still reads the file names through this iterator.
        m_unread.erase(unread);
    }
    // An unknown key gives a default Picture, with a null icon and an invalid size.
    return m_pictures.value(key);
}

std::shared_ptr<Pictures> Pictures::Library()
{
    auto library = std::make_shared<Pictures>();
    for (const QString &key : PlexaranImageKeys())
        library->AddFile(key, PlexaranImageFile(key), PlexaranImageVariants(key));
    return library;
}

QPixmap Pictures::Pixmap(const Picture &picture, qreal devicePixelRatio)
{
    // A 32 by 32 picture at ratio 1.5 needs 48 by 48 device pixels.
    const QSize devicePixels = (QSizeF(picture.Size) * devicePixelRatio).toSize();
    QPixmap pixmap = picture.Icon.pixmap(picture.Size, devicePixelRatio);
    if (pixmap.isNull())
        return pixmap;
    // QIcon may return fewer pixels than asked for, as it doesn't enlarge; scaling here makes the
    // result fill the picture's size.
    if (pixmap.size() != devicePixels)
        pixmap = pixmap.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace plxr

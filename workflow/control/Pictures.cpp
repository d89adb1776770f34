#include "workflow/control/Pictures.h"

#include "workflow/model/PlexaranImages.h"

#include <QImageReader>

namespace plxr {

void Pictures::Add(const QString &key, const QIcon &icon, const QSize &size)
{
    if (!m_pictures.contains(key))
        m_keys.append(key);
    m_pictures.insert(key, Picture{icon, size});
}

void Pictures::AddFile(const QString &key, const QString &file, const QStringList &sharperFiles)
{
    QIcon icon;
    const QSize size = QImageReader(file).size();
    icon.addFile(file, size);
    for (const QString &sharper : sharperFiles)
        icon.addFile(sharper, QImageReader(sharper).size());
    Add(key, icon, size);
}

bool Pictures::Contains(const QString &key) const
{
    return m_pictures.contains(key);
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
    const QSize devicePixels = (QSizeF(picture.Size) * devicePixelRatio).toSize();
    QPixmap pixmap = picture.Icon.pixmap(picture.Size, devicePixelRatio);
    if (pixmap.isNull())
        return pixmap;
    if (pixmap.size() != devicePixels)
        pixmap = pixmap.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace plxr

#include "workflow/control/Pictures.h"

#include "workflow/model/PlexaranImages.h"

#include <QImageReader>

namespace plxr {

void Pictures::Add(const QString &key, const QIcon &icon, const QSize &size)
{
    if (!Contains(key))
        m_keys.append(key);
    m_toMake.remove(key);
    m_pictures.insert(key, Picture{icon, size});
}

void Pictures::AddFile(const QString &key, const QString &file, const QStringList &sharperFiles)
{
    AddMade(key, [file, sharperFiles] {
        QIcon icon;
        const QSize size = QImageReader(file).size();
        icon.addFile(file, size);
        for (const QString &sharper : sharperFiles)
            icon.addFile(sharper, QImageReader(sharper).size());
        return Picture{icon, size};
    });
}

void Pictures::AddMade(const QString &key, std::function<Picture()> make)
{
    if (!Contains(key))
        m_keys.append(key);
    m_pictures.remove(key);
    m_toMake.insert(key, std::move(make));
}

bool Pictures::Contains(const QString &key) const
{
    return m_pictures.contains(key) || m_toMake.contains(key);
}

Pictures::Picture Pictures::Item(const QString &key) const
{
    const auto pending = m_toMake.constFind(key);
    if (pending == m_toMake.cend())
        return m_pictures.value(key);
    const std::function<Picture()> make = *pending;
    m_toMake.erase(pending);
    return *m_pictures.insert(key, make());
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

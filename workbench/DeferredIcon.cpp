#include "workbench/DeferredIcon.h"

#include "platform/PixmapIconEngine.h"

#include <optional>

namespace korvale {

namespace {

// Hands every request to the icon make gives, made at the first one. A copy (an icon being
// changed detaches) keeps the icon made so far, or makes its own.
class DeferredIconEngine : public PixmapIconEngine
{
public:
    DeferredIconEngine(std::function<QIcon()> make, std::optional<QIcon> icon)
        : m_make(std::move(make)), m_icon(std::move(icon))
    {
    }

    // The requests come as the icon's engine gets them, sizes in device pixels; the made icon
    // is asked at a ratio of 1, which hands them on to its engine as they are.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode,
                 QIcon::State state) override
    {
        icon().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // Asking whether the icon is empty doesn't make it: the icons deferred have pictures.
    bool isNull() override { return m_icon && m_icon->isNull(); }
    QString key() const override { return QStringLiteral("DeferredIcon"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(m_make, m_icon); }

private:
    QIcon &icon()
    {
        if (!m_icon)
            m_icon = m_make();
        return *m_icon;
    }

    std::function<QIcon()> m_make;
    std::optional<QIcon> m_icon;
};

} // namespace

QIcon DeferredIcon(std::function<QIcon()> make)
{
    return QIcon(new DeferredIconEngine(std::move(make), std::nullopt));
}

} // namespace korvale

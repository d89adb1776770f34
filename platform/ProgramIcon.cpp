#include "platform/ProgramIcon.h"

#include "platform/PixmapIconEngine.h"

#include <QImageReader>

#include <array>
#include <optional>

namespace korvale {

namespace {

// The sizes Qt asks of a scalable window icon for the window system.
constexpr std::array<int, 4> drawnSizes{16, 32, 64, 128};

QPixmap readDrawn(int size)
{
    // Told the format, the reader asks no image plugin whether it reads the file.
    QImageReader reader(QStringLiteral(":/korvale/korvale-%1.png").arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// The program's icon as its SVG engine draws it: the pictures of the sizes a window system is
// given (korvale.svg drawn by Qt at each, kept as PNG files) are read, any other request is
// handed to the SVG icon, made at the first one. A window thus gets its icon before Qt has
// loaded its SVG support, which waits until a picture of another size is wanted.
class ProgramIconEngine : public PixmapIconEngine
{
public:
    // Sizes in device pixels: the SVG icon is asked at a ratio of 1, which hands them on to its
    // engine as they are.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode == QIcon::Normal && state == QIcon::Off && size.width() == size.height())
            for (std::size_t i = 0; i < drawnSizes.size(); ++i)
                if (drawnSizes[i] == size.width()) {
                    if (m_drawn[i].isNull())
                        m_drawn[i] = readDrawn(drawnSizes[i]);
                    return m_drawn[i];
                }
        return svg().pixmap(size, 1.0, mode, state);
    }
    // A scalable picture: no size of its own, as the SVG engine says.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {}; }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("ProgramIcon"); }
    QIconEngine *clone() const override { return new ProgramIconEngine(*this); }

private:
    QIcon &svg()
    {
        if (!m_svg)
            m_svg = QIcon(QStringLiteral(":/korvale/korvale.svg"));
        return *m_svg;
    }

    std::array<QPixmap, drawnSizes.size()> m_drawn;
    std::optional<QIcon> m_svg;
};

} // namespace

QIcon ProgramIcon()
{
    return QIcon(new ProgramIconEngine);
}

} // namespace korvale

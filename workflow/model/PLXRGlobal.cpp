/*
 * Works out where arcs touch a node and how large a label must be for its text. The four connector
 * functions follow one pattern: fetch the connector picture, choose by the node's side, calculate
 * in double and narrow to float at the end. LabelTextSize keeps its results per thread, so its
 * cache needs no lock, and AutoSizeLabel applies such a result to a label.
 */
#include "workflow/model/PLXRGlobal.h"

#include "platform/VB.h"
#include "workflow/model/Canvas.h"
#include "workflow/model/Context.h"
#include "workflow/model/Diagram.h"
#include "workflow/model/Enumerations.h"
#include "workflow/model/Node.h"
#include "workflow/model/Plexaran.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <cmath>

namespace plxr {

namespace {

// Inside the picture's edge on the input's right and bottom sides, left of the centre on top
// and bottom.
constexpr double ConnectorInset = 16;

// Throws before a missing picture can be dereferenced. The reference is good only as long as the
// node keeps that picture.
const CanvasImage &connector(const std::unique_ptr<CanvasImage> &image)
{
    if (!image)
        throw ObjectNotSetError();
    return *image;
}

// For Left 100 and Width 255 the centre is 227.5, rounded down to 227, and the result 211. Because
// floor is used, a centre of -62.5 becomes -63, not -62.
double centredX(const CanvasImage &c)
{
    return std::floor(double(c.Left()) + double(c.Width()) / 2) - ConnectorInset;
}

// Not rounded, unlike centredX: Top 100 and Height 255 give 227.5.
double middleY(const CanvasImage &c)
{
    return double(c.Top()) + double(c.Height()) / 2;
}

} // namespace

float InConnectorX(const Node &node)
{
    const CanvasImage &c = connector(node.InConnector);
    switch (node.InputPosition()) {
    case plxTop:
    case plxBottom:
        return float(centredX(c));
    case plxRight:
        // With Left 100 and Width 240 this is 324, while OutConnectorX gives 340 for the same
        // picture.
        return float(double(c.Left()) + double(c.Width()) - ConnectorInset);
    case plxLeft:
        return c.Left();
    default:
        return 0;
    }
}

float InConnectorY(const Node &node)
{
    const CanvasImage &c = connector(node.InConnector);
    switch (node.InputPosition()) {
    case plxTop:
        return c.Top();
    case plxBottom:
        return float(double(c.Top()) + double(c.Height()) - ConnectorInset);
    case plxRight:
    case plxLeft:
        return float(middleY(c));
    default:
        return 0;
    }
}

float OutConnectorX(const Node &node)
{
    const CanvasImage &c = connector(node.OutConnector);
    switch (node.OutputPosition()) {
    case plxTop:
    case plxBottom:
        return float(centredX(c));
    case plxRight:
        return float(double(c.Left()) + double(c.Width()));
    case plxLeft:
        return c.Left();
    default:
        return 0;
    }
}

float OutConnectorY(const Node &node)
{
    const CanvasImage &c = connector(node.OutConnector);
    switch (node.OutputPosition()) {
    case plxTop:
        return c.Top();
    case plxBottom:
        return float(double(c.Top()) + double(c.Height()));
    case plxRight:
    case plxLeft:
        return float(middleY(c));
    default:
        return 0;
    }
}

QSizeF LabelTextSize(const QFont &font, const QString &caption)
{
    // A diagram measures its labels each time it lays them out, mostly in one font and with
    // few different texts ("1" on every weight): sizes once measured are kept.
    static thread_local QHash<std::pair<QFont, QString>, QSizeF> measured;
    const std::pair<QFont, QString> key(font, caption);
    if (const auto known = measured.constFind(key); known != measured.constEnd())
        return *known;
    // Measured on a 96-dpi device whatever the screen, so that a size in twips is the same
    // on every machine.
    static const QImage device = [] {
        // One pixel is enough, as nothing is drawn and only the resolution counts.
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // QImage takes dots per metre and an inch is 0.0254 m, so 96 dpi becomes 3779.5, rounded
        // to 3780.
        const int dotsPerMeter = qRound(96 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    const QFontMetricsF metrics(font, &device);
    const QStringList lines = caption.split(QLatin1Char('\n'));
    qreal widest = 0;
    for (QString line : lines) {
        // Lines ending in CR LF keep the carriage return after the split; it must not add to the
        // width.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    // An empty caption still splits into one empty line, so it gets the height of one line and
    // width 0. Three lines take the font's height plus two line spacings.
    const qreal height = metrics.height() + metrics.lineSpacing() * qreal(lines.size() - 1);
    const QSizeF size(korvale::vb::PixelsToTwips(float(std::ceil(widest))),
                      korvale::vb::PixelsToTwips(float(std::ceil(height))));
    // Keeps the cache bounded: at 4096 entries it is emptied as a whole, and the new size becomes
    // its first entry.
    if (measured.size() >= 4096)
        measured.clear();
    measured.insert(key, size);
    return size;
}

void AutoSizeLabel(CanvasLabel &label, const Context &context)
{
    const QSizeF size = LabelTextSize(label.Font(), label.Caption());
    label.SetWidth(float(size.width()));
    label.SetHeight(float(size.height()));
    // The context may have no diagram. The label already has its new size here, so the frame is
    // fitted to that.
    Diagram *diagram = context.CurrentDiagram;
    if (diagram && diagram->FocusFrameVisible())
        diagram->RefitFocusFrame();
}

} // namespace plxr

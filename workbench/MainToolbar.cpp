#include "workbench/MainToolbar.h"

#include "core/CommandActions.h"
#include "workbench/DeferredIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace korvale {

namespace {

constexpr int IconSize = 24;

// A button of the toolbar, or a separator (no tooltip).
struct ToolbarButton
{
    const char *Key;
    const char *ToolTip;
};

const ToolbarButton Buttons[] = {
    {"ZoomIn", "Zoom In"},
    {"ZoomOut", "Zoom Out"},
    {"ScaleUp", "Expand scale"},
    {"ScaleDown", "Contract scale"},
    {"Sep1", nullptr},
    {"Pointer", "Selector tool"},
    {"Crosshairs", "Crosshairs"},
    {"Line", "Draw line"},
    {"Sep2", nullptr},
    {"Note", "Insert note"},
    {"Sep3", nullptr},
    {"Portfolio", "View portfolio"},
    {"Sep5", nullptr},
    {"Macro", "Run macro"},
    {"Sep6", nullptr},
};

void magnifier(QPainter &p, bool plus)
{
    p.drawEllipse(QRectF(3, 3, 12, 12));
    p.drawLine(QPointF(14, 14), QPointF(21, 21));
    p.drawLine(QPointF(6, 9), QPointF(12, 9));
    if (plus)
        p.drawLine(QPointF(9, 6), QPointF(9, 12));
}

// Two arrows along the vertical: apart (the price range grows) or together.
void arrows(QPainter &p, bool apart)
{
    p.drawLine(QPointF(12, 3), QPointF(12, 21));
    const float tip = apart ? 3 : 10;
    const float back = apart ? 7 : 6;
    p.drawPolyline(QPolygonF({QPointF(8, back), QPointF(12, tip), QPointF(16, back)}));
    p.drawPolyline(
        QPolygonF({QPointF(8, 24 - back), QPointF(12, 24 - tip), QPointF(16, 24 - back)}));
}

void drawIcon(QPainter &p, const QString &key)
{
    if (key == QLatin1String("ZoomIn") || key == QLatin1String("ZoomOut")) {
        magnifier(p, key == QLatin1String("ZoomIn"));
    } else if (key == QLatin1String("ScaleUp") || key == QLatin1String("ScaleDown")) {
        arrows(p, key == QLatin1String("ScaleUp"));
    } else if (key == QLatin1String("Pointer")) {
        p.setBrush(p.pen().color());
        p.drawPolygon(QPolygonF({QPointF(6, 3), QPointF(6, 19), QPointF(10, 15), QPointF(13, 21),
                                 QPointF(15, 20), QPointF(12, 14), QPointF(18, 14)}));
    } else if (key == QLatin1String("Crosshairs")) {
        p.drawLine(QPointF(12, 2), QPointF(12, 22));
        p.drawLine(QPointF(2, 12), QPointF(22, 12));
        p.drawEllipse(QRectF(7, 7, 10, 10));
    } else if (key == QLatin1String("Line")) {
        p.drawLine(QPointF(4, 19), QPointF(20, 5));
        p.drawRect(QRectF(2, 17, 4, 4));
        p.drawRect(QRectF(18, 3, 4, 4));
    } else if (key == QLatin1String("Note")) {
        p.drawPolygon(QPolygonF(
            {QPointF(5, 3), QPointF(15, 3), QPointF(19, 7), QPointF(19, 21), QPointF(5, 21)}));
        for (const float y : {9.0f, 13.0f, 17.0f})
            p.drawLine(QPointF(8, y), QPointF(16, y));
    } else if (key == QLatin1String("Portfolio")) {
        p.drawRect(QRectF(3, 8, 18, 12));
        p.drawRect(QRectF(9, 4, 6, 4));
        p.drawLine(QPointF(3, 13), QPointF(21, 13));
    } else if (key == QLatin1String("Macro")) {
        p.setBrush(p.pen().color());
        p.drawPolygon(QPolygonF({QPointF(7, 4), QPointF(19, 12), QPointF(7, 20)}));
    }
}

// The button's picture in the colour of the toolbar's text; the disabled form comes from the
// style. It is drawn when the button is first painted, after the window has appeared.
QIcon buttonIcon(const QString &key, const QColor &ink)
{
    QPixmap pixmap(IconSize, IconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 1.6));
    drawIcon(painter, key);
    return QIcon(pixmap);
}

} // namespace

MainToolbar::MainToolbar(CommandActions &actions, QWidget *parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("ToolbarMain"));
    setOrientation(Qt::Vertical);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(IconSize, IconSize));
    const QColor ink = palette().color(QPalette::ButtonText);
    for (const ToolbarButton &button : Buttons) {
        const QString key = QString::fromLatin1(button.Key);
        if (!button.ToolTip) {
            addSeparator();
            continue;
        }
        QAction *action = addAction(DeferredIcon([key, ink] { return buttonIcon(key, ink); }),
                                    QString::fromLatin1(button.ToolTip));
        action->setToolTip(QString::fromLatin1(button.ToolTip));
        actions.Add(key, action, true);
    }
}

QStringList MainToolbar::Keys()
{
    QStringList keys;
    for (const ToolbarButton &button : Buttons)
        if (button.ToolTip)
            keys << QString::fromLatin1(button.Key);
    return keys;
}

} // namespace korvale

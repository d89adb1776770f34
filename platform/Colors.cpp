#include "platform/Colors.h"

namespace korvale {

QColor OleToColor(quint32 ole)
{
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

quint32 ColorToOle(const QColor &color)
{
    return RGB(color.red(), color.green(), color.blue());
}

} // namespace korvale

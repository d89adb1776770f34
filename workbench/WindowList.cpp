#include "workbench/WindowList.h"

namespace korvale {

namespace {
constexpr float CascadeStep = 420;
}

QList<WindowListEntry> WindowListEntries(const QList<LoadedWindow> &windows)
{
    QList<WindowListEntry> entries;
    for (const LoadedWindow &window : windows)
        if (window.Visible && window.Name != QLatin1String("frmSplash"))
            entries.append({window.Caption, window.Name});
    return entries;
}

QList<QPointF> CascadePositions(int visibleWindows)
{
    QList<QPointF> positions;
    for (int i = 0; i < visibleWindows; ++i)
        positions.append(QPointF(CascadeStep * float(i), CascadeStep * float(i)));
    return positions;
}

} // namespace korvale

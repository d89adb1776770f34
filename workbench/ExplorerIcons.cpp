#include "workbench/ExplorerIcons.h"

#include "workbench/DeferredIcon.h"

#include <QFile>
#include <QFontMetrics>
#include <QHash>

#include <algorithm>

// The pictures live in a static library: their resource is registered at the first look-up.
static void initExplorerPictures()
{
    Q_INIT_RESOURCE(explorer);
}

namespace korvale {

QIcon ExplorerIcon(const QString &imageKey)
{
    static QHash<QString, QIcon> icons;
    if (icons.isEmpty())
        initExplorerPictures();
    const auto found = icons.constFind(imageKey);
    if (found != icons.constEnd())
        return found.value();
    const QString path = QStringLiteral(":/korvale/explorer/") + imageKey + QStringLiteral(".svg");
    // Read when a node first shows it: most kinds are on nodes the first window doesn't show.
    const QIcon icon = QFile::exists(path) ? DeferredIcon([path] { return QIcon(path); }) : QIcon();
    icons.insert(imageKey, icon);
    return icon;
}

QSize ExplorerIconSize(const QFontMetrics &metrics)
{
    const int side = std::max(16, metrics.height());
    return {side, side};
}

} // namespace korvale

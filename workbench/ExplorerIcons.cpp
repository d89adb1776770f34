#include "workbench/ExplorerIcons.h"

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
    const QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
    icons.insert(imageKey, icon);
    return icon;
}

QSize ExplorerIconSize(const QFontMetrics &metrics)
{
    const int side = std::max(16, metrics.height());
    return {side, side};
}

} // namespace korvale

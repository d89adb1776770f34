#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

class QFontMetrics;

namespace korvale {

// The explorer's pictures by image key ("View", "Flag", "OpenedFolder", ...), drawn for the
// program as scalable pictures in its resources; an unknown key gives an empty icon.
QIcon ExplorerIcon(const QString &imageKey);
// The size the tree shows them at: the height of a line of its font, so the pictures grow
// with a larger font.
QSize ExplorerIconSize(const QFontMetrics &metrics);

} // namespace korvale

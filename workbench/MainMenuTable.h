#pragma once

#include "platform/MenuItemDef.h"

#include <QList>
#include <QString>

namespace korvale {

// Every menu of the main window, each menu followed by its entries in menu order.
const QList<MenuItemDef> &MainMenuTable();

// The caption without its "&" key mark.
QString PlainCaption(const QString &caption);

} // namespace korvale

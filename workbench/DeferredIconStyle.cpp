#include "workbench/DeferredIconStyle.h"

#include "workbench/DeferredIcon.h"

#include <QApplication>
#include <QPointer>
#include <QStyleOption>

namespace korvale {

DeferredIconStyle::DeferredIconStyle(const QString &key) : QProxyStyle(key) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                      const QWidget *widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The picture depends only on the direction, taken now.
    const Qt::LayoutDirection direction =
        option ? option->direction : QGuiApplication::layoutDirection();
    return DeferredIcon([base = QPointer<QStyle>(baseStyle()), icon, direction] {
        QStyleOption now;
        now.direction = direction;
        return base ? base->standardIcon(icon, &now) : QIcon();
    });
}

void UseDeferredIconStyle()
{
    if (!qobject_cast<DeferredIconStyle *>(QApplication::style()))
        QApplication::setStyle(new DeferredIconStyle(QApplication::style()->name()));
}

} // namespace korvale

#pragma once

#include <QProxyStyle>

namespace korvale {

// The application's own style, but the pictures of the toolbar's and the menu bar's extension
// buttons (shown only when a bar is too short for its buttons) are read when they first show:
// reading them while the bars are made had Qt load every image plugin at start-up.
class DeferredIconStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Over the style of that key (QStyle::name()).
    explicit DeferredIconStyle(const QString &key);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

// Makes the application's style a DeferredIconStyle over the style it has, unless it is one.
void UseDeferredIconStyle();

} // namespace korvale

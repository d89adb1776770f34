#pragma once

#include "core/TwipRect.h"
#include "platform/DialogService.h"
#include "platform/FormRegistry.h"
#include "platform/VB.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace korvale {

// The loaded window of a class that has one instance for the run, or a new one made with
// `args` (which registers itself as it is made).
template <typename Form, typename... Args>
Form *LoadedOrNewForm(const QString &name, Args &&...args)
{
    if (auto *form = qobject_cast<Form *>(FindForm(name)))
        return form;
    return new Form(std::forward<Args>(args)...);
}

// Buttons along the right of a bar that reaches under the window's right border by
// `hiddenTwips` (the border its layout allows for).
inline void ArrangeButtonRow(QFrame *bar, float hiddenTwips,
                             std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 8 + qRound(vb::TwipsToPixels(hiddenTwips)), 6);
    row->addStretch();
    for (QPushButton *button : buttons)
        row->addWidget(button);
}

// Places a bar laid out by its layout (a header, a row of buttons) at its designed rectangle
// (pixels), made taller where its controls need more at the person's font.
inline void SetDesignedOrContentGeometry(QWidget &bar, const QRect &designed)
{
    const int needed = bar.layout() ? bar.layout()->minimumSize().height() : 0;
    bar.setGeometry(designed.adjusted(0, 0, 0, std::max(0, needed - designed.height())));
}

// The client size of a window laid out by its layout: the designed size (twips) where that
// holds the content at the person's font, larger where the content needs more room.
inline QSize DesignedOrContentSize(const QWidget &window, const QSizeF &designTwips)
{
    QSize size = TwipsToPixelRect(QRectF(QPointF(), designTwips))
                     .size()
                     .expandedTo(window.minimumSizeHint());
    if (window.hasHeightForWidth())
        size.setHeight(std::max(size.height(), window.heightForWidth(size.width())));
    return size;
}

// Fixes the size of a dialog that the person does not resize: as designed, or as large as
// its content needs at the person's font.
inline void FixDesignedOrContentSize(QWidget &window, const QSizeF &designTwips)
{
    // What changed since the layouts last ran (a control shown, a minimum set) counts.
    for (QWidget *holder : window.findChildren<QWidget *>())
        if (holder->layout())
            holder->updateGeometry();
    if (QLayout *layout = window.layout())
        layout->invalidate();
    window.setFixedSize(DesignedOrContentSize(window, designTwips));
}

// Where a window of `size` lies centred on its owner's frame `owner`, moved inside the
// screen's free area `available` where the centred place would reach beyond it (the top left
// corner stays on the screen when the window is larger than the area).
inline QRect CentredOnOwner(const QRect &owner, const QSize &size, const QRect &available)
{
    QRect placed(QPoint(), size);
    placed.moveCenter(owner.center());
    placed.moveLeft(
        std::max(available.left(), std::min(placed.left(), available.right() + 1 - size.width())));
    placed.moveTop(
        std::max(available.top(), std::min(placed.top(), available.bottom() + 1 - size.height())));
    return placed;
}

// Moves a tool window to the centre of the window that owns it, on the owner's screen.
inline void CentreOnOwner(QWidget &window)
{
    const QWidget *owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible())
        return;
    const QScreen *screen = owner->screen();
    const QRect available = screen ? screen->availableGeometry() : owner->frameGeometry();
    window.move(
        CentredOnOwner(owner->frameGeometry(), window.frameGeometry().size(), available).topLeft());
}

} // namespace korvale

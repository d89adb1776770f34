#pragma once

#include "platform/DialogService.h"
#include "platform/FormRegistry.h"
#include "platform/VB.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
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

} // namespace korvale

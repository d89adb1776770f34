#pragma once

#include "platform/DialogService.h"
#include "platform/FormRegistry.h"
#include "platform/ProgramFolder.h"
#include "platform/VB.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>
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

// Opens a topic of the program folder's help (a file name such as "SystemSettings.htm"), or
// says that help is not installed.
inline void ShowHelpTopic(const QString &topic)
{
    const QString file = ProgramFile(QStringLiteral("help/") + topic);
    if (!QFileInfo::exists(file)) {
        MsgBoxShow(QStringLiteral("Help is not installed."));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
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

/*
 * Builds a small dialog of fixed size that asks whether to go on waiting for an internet request,
 * and centres it on the primary screen whenever it is shown. The constructor makes the controls,
 * lays them out, fixes the size and registers the form.
 */
#include "core/zfrmTimeout.h"

#include "core/FormSupport.h"
#include "platform/FormRegistry.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace korvale {

zfrmTimeout::zfrmTimeout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      Label1(new QLabel(
          QStringLiteral("Your internet request has timed out.  Do you want to continue to wait?"),
          this)),
      Command1(new QPushButton(QStringLiteral("OK"), this)),
      Command2(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("zfrmTimeout"));
    setWindowTitle(QStringLiteral("Internet Timeout"));
    // Closing deletes the dialog, so pointers to it or its controls must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    Label1->setWordWrap(true);
    Command1->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1, 1);
    layout->addLayout(buttons);
    // Comes after the layout is filled, since the size may depend on the content.
    FixDesignedOrContentSize(*this, QSizeF(4215, 1740));
    connect(Command1, &QPushButton::clicked, this, &QDialog::close);
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);
    RegisterForm(this);
}

void zfrmTimeout::showEvent(QShowEvent *event)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // The frame includes the title bar, and move() places the frame's corner, so the whole
        // window is centred.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

} // namespace korvale

#include "testing/CancelOnceListed.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace korvale::testing {

CancelOnceListed::CancelOnceListed()
{
    QApplication::instance()->installEventFilter(this);
}

CancelOnceListed::~CancelOnceListed()
{
    QApplication::instance()->removeEventFilter(this);
}

// The folder is listed in a thread of the model's own, whose news comes through the event loop:
// the dialog is shown first, so no news is missed.
bool CancelOnceListed::eventFilter(QObject *watched, QEvent *event)
{
    auto *dialog = qobject_cast<QFileDialog *>(watched);
    if (!dialog || event->type() != QEvent::Show)
        return false;
    auto *model = dialog->findChild<QFileSystemModel *>();
    if (!model) {
        Listed << QStringLiteral("no list");
        QTimer::singleShot(0, dialog, &QDialog::reject);
        return false;
    }
    const QString shown = dialog->directory().absolutePath();
    auto done = std::make_shared<bool>(false);
    QPointer<CancelOnceListed> self(this);
    connect(model, &QFileSystemModel::directoryLoaded, dialog,
            [dialog, shown, done, self](const QString &path) {
                if (*done || QDir(path) != QDir(shown))
                    return;
                *done = true;
                if (self)
                    self->Listed << shown;
                QTimer::singleShot(0, dialog, [dialog] {
                    dialog->grab();
                    dialog->reject();
                });
            });
    return false;
}

} // namespace korvale::testing

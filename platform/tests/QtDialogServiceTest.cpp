#include "platform/QtDialogService.h"
#include "platform/DatabasesInUse.h"
#include "platform/ProgramIcon.h"
#include "testing/CancelOnceListed.h"
#include "testing/HeldLock.h"
#include "testing/HeldLocks.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace korvale;
using korvale::testing::CancelOnceListed;
using korvale::testing::HeldLock;
using korvale::testing::HeldLocks;

namespace {

// Once the next modal window of the given kind is up, hands it to `answer`, which reads it and
// closes it; a test fails when another kind of window, or none, comes up.
template <typename Box, typename Answer> void whenShown(Answer answer)
{
    QTimer::singleShot(0, [answer] {
        auto *box = qobject_cast<Box *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        answer(*box);
    });
}

} // namespace

TEST(QtDialogService, EachKindOfMessageHasItsIcon)
{
    const struct
    {
        int style;
        QMessageBox::Icon icon;
    } cases[] = {
        {MsgBox::OKOnly, QMessageBox::NoIcon},
        {MsgBox::OKOnly | MsgBox::Information, QMessageBox::Information},
        {MsgBox::OKOnly | MsgBox::Exclamation, QMessageBox::Warning},
        {MsgBox::OKOnly | MsgBox::Critical, QMessageBox::Critical},
        {MsgBox::YesNo, QMessageBox::Question},
        {MsgBox::YesNoCancel, QMessageBox::Question},
        {MsgBox::OKCancel, QMessageBox::Question},
        {MsgBox::OKCancel | MsgBox::Exclamation, QMessageBox::Warning},
        {MsgBox::RetryCancel, QMessageBox::Warning},
        {MsgBox::AbortRetryIgnore | MsgBox::Critical, QMessageBox::Critical},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MessageIcon(c.style), c.icon) << c.style;
}

TEST(QtDialogService, AQuestionShowsItsIconAndTheArrowWhileTheProgramIsBusy)
{
    QtDialogService dialogs;
    dialogs.SetWaitCursor(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    Qt::CursorShape shownCursor = Qt::WaitCursor;
    whenShown<QMessageBox>([&](QMessageBox &box) {
        shownIcon = box.icon();
        shownCursor = QApplication::overrideCursor()->shape();
        box.button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(dialogs.MessageBox("Do you want to save the changes?", MsgBox::YesNo, {}),
              MsgBox::Yes);
    EXPECT_EQ(shownIcon, QMessageBox::Question);
    EXPECT_EQ(shownCursor, Qt::ArrowCursor);
    // Busy again once the question is answered.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    dialogs.SetWaitCursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtDialogService, AShortMessageIsShownInABoxWideEnoughForItsTitle)
{
    QtDialogService dialogs;
    int shownWidth = 0;
    int titleWidth = 0;
    whenShown<QMessageBox>([&](QMessageBox &box) {
        shownWidth = box.width();
        titleWidth = TitleFitWidth(box.windowTitle(), box.font());
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(dialogs.MessageBox("Help is not installed.", MsgBox::Information, {}), MsgBox::OK);
    EXPECT_EQ(titleWidth, TitleFitWidth("Korvale Didorovo", QApplication::font()));
    EXPECT_EQ(shownWidth, titleWidth);
}

TEST(QtDialogService, AShortQuestionForTextIsAskedInABoxWideEnoughForItsTitle)
{
    QtDialogService dialogs;
    int shownWidth = 0;
    QString shownTitle;
    whenShown<QInputDialog>([&](QInputDialog &dialog) {
        shownWidth = dialog.width();
        shownTitle = dialog.windowTitle();
        dialog.findChild<QLineEdit *>()->setText("acme");
        dialog.accept();
    });
    EXPECT_EQ(dialogs.InputBox("Please enter the new symbol.", {}, {}, false), "acme");
    EXPECT_EQ(shownTitle, "Korvale Didorovo");
    EXPECT_EQ(shownWidth, TitleFitWidth("Korvale Didorovo", QApplication::font()));
}

TEST(QtDialogService, AQuestionForTextGivesBackNothingWhenCancelled)
{
    QtDialogService dialogs;
    QLineEdit::EchoMode shownEcho = QLineEdit::Normal;
    QString shownText;
    whenShown<QInputDialog>([&](QInputDialog &dialog) {
        shownEcho = dialog.textEchoMode();
        shownText = dialog.textValue();
        dialog.reject();
    });
    EXPECT_EQ(dialogs.InputBox("Password", "Logon", "secret", true), std::nullopt);
    EXPECT_EQ(shownEcho, QLineEdit::Password);
    EXPECT_EQ(shownText, "secret");
}

TEST(ProgramIcon, IsDrawnAtEverySize)
{
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 32, 48, 256}) {
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size)) << size;
        // The dark blue of the background fills the middle of the left edge.
        EXPECT_EQ(image.pixelColor(size / 8, size / 2).name(), "#1b2a41") << size;
    }
}

// The pictures read for the window system are the ones Qt draws from the SVG at those sizes. A
// picture that differs (the SVG was changed) is saved as Qt draws it, to be copied to platform/.
TEST(ProgramIcon, GivesTheWindowSystemTheSvgsOwnPictures)
{
    const QIcon icon = ProgramIcon();
    const QIcon svg(QStringLiteral(":/korvale/korvale.svg"));
    for (const int size : {16, 32, 64, 128}) {
        const QImage drawn = svg.pixmap(size).toImage();
        const bool same = icon.pixmap(size).toImage() == drawn;
        const QString name = QStringLiteral("ProgramIcon-%1.png").arg(size);
        if (!same)
            drawn.convertToFormat(QImage::Format_ARGB32).save(name);
        EXPECT_TRUE(same) << name.toStdString() << " differs from the SVG: see "
                          << QDir::current().filePath(name).toStdString();
    }
    // As the SVG's engine: a scalable picture, no size of its own.
    EXPECT_TRUE(icon.availableSizes().isEmpty());
    EXPECT_EQ(icon.actualSize(QSize(48, 48)), QSize(48, 48));
}

// The window a question was asked from has the keyboard back afterwards, in the control that had
// it, though another window of the program took it while the box was up (as a window manager
// may hand it to a tool window's owner).
TEST(QtDialogService, TheWindowAskedFromHasTheKeyboardBackAfterTheAnswer)
{
    QWidget owner;
    owner.show();
    QWidget tool(&owner, Qt::Tool);
    auto *first = new QLineEdit(&tool);
    auto *second = new QLineEdit(&tool);
    second->move(0, 40);
    tool.show();
    QApplication::setActiveWindow(&tool);
    second->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), second);

    QtDialogService dialogs;
    whenShown<QMessageBox>([&](QMessageBox &box) {
        QApplication::setActiveWindow(&owner);
        box.accept();
    });
    dialogs.MessageBox(QStringLiteral("Sure?"), MsgBox::OKOnly, QString());
    // Activation goes through the window system.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &tool);
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_NE(QApplication::focusWidget(), first);
}

// A message with a word longer than the box can be wide (a long path) is broken inside the
// word, so that none of it is cut off at the box's edge.
TEST(QtDialogService, AWordWiderThanTheBoxIsBrokenNotCutOff)
{
    QtDialogService dialogs;
    const QString path = QStringLiteral("/home/trader/") + QString(300, QLatin1Char('x'));
    int labelWidth = 0;
    int neededWidth = 0;
    int boxWidth = 0;
    int screenWidth = 0;
    whenShown<QMessageBox>([&](QMessageBox &box) {
        const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        labelWidth = label->width();
        neededWidth = label->minimumSizeHint().width();
        boxWidth = box.width();
        screenWidth = box.screen()->availableGeometry().width();
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(dialogs.MessageBox(QStringLiteral("Can't open ") + path, MsgBox::Critical, {}),
              MsgBox::OK);
    EXPECT_LE(neededWidth, labelWidth);
    EXPECT_LT(boxWidth, screenWidth);
}

// A file chooser is Qt's own dialog, whatever the platform offers. It starts in the folder its
// path names, with the path's pattern or name as the file's name, offers the filter and gives
// the file chosen; a file's type is told by its name (PNG bytes in a ".csv" file are a CSV
// document, bytes in a file whose name has no known suffix are of no known type).
TEST(QtDialogService, AFileChooserStartsWhereItsPathSaysAndGivesTheChosenFile)
{
    QTemporaryDir folder;
    const QString prices = folder.filePath(QStringLiteral("prices.csv"));
    const QString log = folder.filePath(QStringLiteral("Trades.sqlite-wal"));
    for (const QString &file : {prices, log}) {
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write("\x89PNG\r\n\x1a\n");
    }
    QtDialogService dialogs;
    bool own = false;
    QString shownIn;
    QString name;
    QStringList filters;
    QStringList types;
    whenShown<QFileDialog>([&](QFileDialog &dialog) {
        own = dialog.testOption(QFileDialog::DontUseNativeDialog);
        shownIn = dialog.directory().absolutePath();
        name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        filters = dialog.nameFilters();
        for (const QString &file : {prices, log})
            types << dialog.iconProvider()->type(QFileInfo(file));
        dialog.selectFile(prices);
        static_cast<QDialog &>(dialog).accept();
    });
    EXPECT_EQ(dialogs.OpenFileName("Import Prices", "Comma delimited (*.csv)",
                                   folder.filePath(QStringLiteral("*.csv")), OpenAs::File),
              prices);
    EXPECT_TRUE(own);
    EXPECT_EQ(shownIn, folder.path());
    EXPECT_EQ(name, "*.csv");
    EXPECT_EQ(filters, QStringList{"Comma delimited (*.csv)"});
    EXPECT_EQ(types, QStringList({"CSV document", "unknown"}));
}

// A lock the program holds on a file of the folder that a file dialog shows, as SQLite holds one
// on the index of a database's log ("-shm") while the database is open, is still held once
// the dialog is closed: the dialog lists and types the folder's files without opening them,
// since closing any descriptor of a file releases every lock the program holds on it. Qt knows
// no type for the file's name, and would read its first bytes to find one.
TEST(QtDialogService, AFileDialogListsAFolderWithoutOpeningItsFiles)
{
    QTemporaryDir folder;
    const QString index = folder.filePath(QStringLiteral("Trades.sqlite-shm"));
    {
        QFile file(index);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(32768, '\0'));
    }
    QtDialogService dialogs;
    const std::pair<const char *, std::function<QString()>> shown[] = {
        {"open",
         [&] {
             return dialogs.OpenFileName("Open", "All Files (*)", folder.path(), OpenAs::File);
         }},
        {"save", [&] { return dialogs.SaveFileName("Save", "All Files (*)", folder.path()); }},
        {"folder", [&] { return dialogs.FolderName("Folder", folder.path()); }},
    };
    for (const auto &[kind, show] : shown) {
        const HeldLock lock(index, 128);
        ASSERT_EQ(HeldLocks(index), QStringList{"READ 128-128"});
        const CancelOnceListed cancel;
        EXPECT_EQ(show(), "") << kind;
        EXPECT_EQ(cancel.Listed, QStringList{folder.path()}) << kind;
        EXPECT_EQ(HeldLocks(index), QStringList{"READ 128-128"}) << kind;
    }
}

// The files of a database in use (the program holds a lock on the database, as SQLite does while
// it is open) are refused as they are chosen, with a warning over the chooser, which stays up
// for another file; Qt never asks whether to replace a refused file. Every chooser refuses the
// files SQLite keeps beside the database, there or not, and the database itself to read or to
// write; a chooser of a database to connect to takes it, and one of a database to change to
// says that it is the database in use.
TEST(QtDialogService, AChooserRefusesTheFilesOfADatabaseInUse)
{
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("Trades.sqlite"));
    const QString log = database + QStringLiteral("-wal");
    const QString index = database + QStringLiteral("-shm");
    const QString other = folder.filePath(QStringLiteral("prices.csv"));
    const QString fresh = folder.filePath(QStringLiteral("fresh.csv"));
    for (const QString &file : {log, other}) {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    const HeldLock lock(database, 1);
    ASSERT_TRUE(lock.Held());
    const DatabaseInUse inUse(database);
    const auto ofTheDatabase = [](const QString &title, const QString &file) {
        return title + ": " + QDir::toNativeSeparators(file) +
               " is a file of the database in use.  Choose another file.";
    };
    const auto replace = [&](const QString &title) {
        return title + ": prices.csv already exists.\nDo you want to replace it?";
    };
    QtDialogService qt;
    DialogService &dialogs = qt;
    const auto opening = [&](OpenAs as, const char *title) {
        return [&dialogs, &folder, as, title] {
            return dialogs.OpenFileName(title, "All Files (*)", folder.path(), as);
        };
    };
    const auto saving = [&dialogs, &folder] {
        return dialogs.SaveFileName("Export", "All Files (*)", folder.path());
    };
    const struct
    {
        std::function<QString()> Chooser;
        QString Chosen;
        QString Given;
        QStringList Said;
    } cases[] = {
        {opening(OpenAs::File, "Import"), database, other, {ofTheDatabase("Import", database)}},
        {opening(OpenAs::File, "Import"), log, other, {ofTheDatabase("Import", log)}},
        {opening(OpenAs::File, "Import"), index, other, {ofTheDatabase("Import", index)}},
        {opening(OpenAs::Database, "Database"), database, database, {}},
        {opening(OpenAs::Database, "Database"), log, database, {ofTheDatabase("Database", log)}},
        {opening(OpenAs::AnotherDatabase, "Switch Database"),
         database,
         other,
         {"Switch Database: " + QDir::toNativeSeparators(database) +
          " is the database in use.  Choose another file."}},
        {opening(OpenAs::AnotherDatabase, "Switch Database"),
         index,
         other,
         {ofTheDatabase("Switch Database", index)}},
        // Several names in the name box, the first of them taken by Qt.
        {opening(OpenAs::File, "Import"),
         "\"prices.csv\" \"Trades.sqlite-wal\"",
         other,
         {ofTheDatabase("Import", log)}},
        {saving, database, fresh, {ofTheDatabase("Export", database)}},
        {saving, "\"Trades.sqlite-wal\" \"fresh.csv\"", fresh, {ofTheDatabase("Export", log)}},
        {saving, log, other, {ofTheDatabase("Export", log), replace("Export")}},
        {saving, other, other, {replace("Export")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Chosen.toStdString());
        QStringList said;
        // The file dialog, a message box after a refusal, the file dialog again; Qt's own
        // question whether to replace a file is answered Yes. A dialog up a third time has
        // refused the file given, and is cancelled.
        int turn = 0;
        QWidget *answered = nullptr;
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [&] {
            QWidget *shown = QApplication::activeModalWidget();
            if (!shown || shown == answered)
                return;
            answered = shown;
            if (auto *box = qobject_cast<QMessageBox *>(shown)) {
                EXPECT_EQ(box->icon(), QMessageBox::Warning);
                said << box->windowTitle() + ": " + box->text().remove(QChar(0x200B));
                QAbstractButton *replace = box->button(QMessageBox::Yes);
                (replace ? replace : box->button(QMessageBox::Ok))->click();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(shown)) {
                // Afterwards: the dialog may say or ask something, and a timer is not told again
                // while it runs.
                if (turn == 2) {
                    QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                    return;
                }
                // Typed into the name box, which selects the files it names in the list. While
                // the box hasn't the keyboard, Qt writes every file selected there into it, so
                // the earlier choice is unselected first.
                dialog->findChild<QListView *>(QStringLiteral("listView"))
                    ->selectionModel()
                    ->clear();
                dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                    ->setText(turn++ == 0 ? c.Chosen : c.Given);
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
        });
        answering.start(10);
        EXPECT_EQ(c.Chooser(), c.Given);
        EXPECT_EQ(said, c.Said);
    }
    EXPECT_TRUE(lock.Held());
    EXPECT_EQ(HeldLocks(database), QStringList{"READ 1-1"});
}

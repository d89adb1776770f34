#pragma once

#include <QWidget>

class QPushButton;
class QTextBrowser;
class QUrl;

namespace korvale {

// The program's own help window: the pages of the help folder in a text browser, with the
// buttons Contents (the folder's "Contents.htm"), Back and Forward. Help needs no browser or
// opener of the desktop. Links to other pages of the folder open in the window; a web or mail
// link goes to the person's browser or mailer; no file outside the folder is read. Esc and
// Ctrl+W close it.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    // Shows a help page in the one help window, made first when there is none. Opened from a
    // modal window (the settings), it belongs to that window, so that it takes input while
    // that window waits.
    static HelpWindow *ShowPage(const QString &path);

    QPushButton *cmdContents;
    QPushButton *cmdBack;
    QPushButton *cmdForward;
    QTextBrowser *Browser;

private:
    explicit HelpWindow(QWidget *owner);
    void open(const QUrl &link);
    void showContents();
};

} // namespace korvale

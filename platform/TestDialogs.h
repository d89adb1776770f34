#pragma once

#include "platform/DialogService.h"

#include <QList>
#include <QVariant>
#include <deque>
#include <functional>

namespace korvale {

// The test double of the dialog service: records every prompt with its exact text, title
// and style, and answers from a queue. An unanswered message box returns the first button
// of its style (OK, Yes, Abort, Retry); other unanswered prompts are cancelled. A file chooser
// refuses a file as the service's does (OpenRefusal, SaveRefusal): the refusal is recorded as
// a message of the chooser, which takes no answer (it has one button), and the next answer is
// the file chosen instead.
class TestDialogs final : public DialogService
{
public:
    enum class Kind
    {
        Message,
        Input,
        OpenFile,
        SaveFile,
        Folder,
        Color,
        Link,
        Help
    };

    struct Prompt
    {
        Kind kind;
        QString text;  // message, prompt, link, the help file shown, or where a file or
                       // folder chooser starts
        QString title; // as shown: the program's title when none was given
        int style = 0;
        QString defaultText; // the text an input box offers
    };

    // Installs itself as the process's dialog service for its lifetime.
    TestDialogs();
    ~TestDialogs() override;

    // Queued answers, taken in order by the next prompt of any kind.
    void Answer(QVariant answer) { m_answers.push_back(std::move(answer)); }

    QList<Prompt> Prompts;
    int WaitCursorDepth = 0;
    // How often the wait cursor came up (its depth went from 0 to 1).
    int WaitCursorShown = 0;
    int EventsLetThrough = 0;
    QStringList OpenedLinks;

    // The texts of the message boxes shown, in order.
    QStringList Messages() const;

    int MessageBox(const QString &text, int style, const QString &title) override;
    std::optional<QString> InputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText, bool masked) override;
    QString OpenFileName(const QString &title, const QString &filter, const QString &initialPath,
                         OpenAs as) override;
    QString SaveFileName(const QString &title, const QString &filter,
                         const QString &initialPath) override;
    QString FolderName(const QString &title, const QString &initialPath) override;
    std::optional<quint32> ChooseColor(quint32 initial) override;
    void SetWaitCursor(bool on) override;
    void DoEvents() override;
    bool OpenLink(const QString &url) override;

protected:
    // Records the help file as shown.
    bool OpenHelpFile(const QString &path) override;

private:
    std::optional<QVariant> next();
    QString chosenFile(const QString &title,
                       const std::function<QString(const QString &)> &refusal);
    std::deque<QVariant> m_answers;
};

} // namespace korvale

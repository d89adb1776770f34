/*
 * Plays the person at the dialogs without showing any. Prompts append their record first and then
 * draw from one shared queue through next(), so a cancelled prompt is recorded too. Nothing waits
 * for input, so answers must be queued before the tested code prompts. Links, help, the wait
 * cursor and DoEvents leave the queue alone.
 */
#include "platform/TestDialogs.h"

namespace korvale {

TestDialogs::TestDialogs()
{
    SetDialogService(this);
}

TestDialogs::~TestDialogs()
{
    SetDialogService(nullptr);
}

QStringList TestDialogs::Messages() const
{
    QStringList texts;
    // Refusals that chosenFile records are included, since they have the same kind.
    for (const Prompt &p : Prompts)
        if (p.kind == Kind::Message)
            texts << p.text;
    return texts;
}

std::optional<QVariant> TestDialogs::next()
{
    // An empty queue gives nullopt, which callers can tell from a queued null answer.
    if (m_answers.empty())
        return std::nullopt;
    QVariant answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

int TestDialogs::MessageBox(const QString &text, int style, const QString &title)
{
    Prompts.append({Kind::Message, text, title.isEmpty() ? ProgramTitle() : title, style});
    if (auto answer = next())
        return answer->toInt();
    switch (style & MsgBox::ButtonsMask) {
    case MsgBox::YesNo:
    case MsgBox::YesNoCancel:
        return MsgBox::Yes;
    case MsgBox::AbortRetryIgnore:
        return MsgBox::Abort;
    case MsgBox::RetryCancel:
        return MsgBox::Retry;
    default:
        return MsgBox::OK;
    }
}

std::optional<QString> TestDialogs::InputBox(const QString &prompt, const QString &title,
                                             const QString &defaultText, bool masked)
{
    // The style field holds 1 for a masked box.
    Prompts.append({Kind::Input, prompt, title.isEmpty() ? ProgramTitle() : title, masked ? 1 : 0,
                    defaultText});
    auto answer = next();
    // A queued null cancels like an empty queue, while an empty text counts as entered.
    if (!answer || answer->isNull())
        return std::nullopt;
    return answer->toString();
}

// The chooser stays up past a refused file, whose message has a single button to answer.
QString TestDialogs::chosenFile(const QString &title,
                                const std::function<QString(const QString &)> &refusal)
{
    // Each refused file uses up one answer: with "a" refused and "b" accepted, the message for "a"
    // is recorded and "b" is returned. An empty answer ends the loop unchecked, as a cancel.
    while (const auto answer = next()) {
        const QString file = answer->toString();
        const QString why = file.isEmpty() ? QString() : refusal(file);
        if (why.isEmpty())
            return file;
        Prompts.append({Kind::Message, why, title, MsgBox::Exclamation});
    }
    return {};
}

QString TestDialogs::OpenFileName(const QString &title, const QString &, const QString &initialPath,
                                  OpenAs as)
{
    Prompts.append({Kind::OpenFile, initialPath, title, 0});
    return chosenFile(title, [as](const QString &file) { return OpenRefusal(file, as); });
}

QString TestDialogs::SaveFileName(const QString &title, const QString &, const QString &initialPath)
{
    Prompts.append({Kind::SaveFile, initialPath, title, 0});
    return chosenFile(title, SaveRefusal);
}

QString TestDialogs::FolderName(const QString &title, const QString &initialPath)
{
    Prompts.append({Kind::Folder, initialPath, title, 0});
    auto answer = next();
    return answer ? answer->toString() : QString();
}

std::optional<quint32> TestDialogs::ChooseColor(quint32)
{
    Prompts.append({Kind::Color, {}, {}, 0});
    auto answer = next();
    if (!answer || answer->isNull())
        return std::nullopt;
    return answer->toUInt();
}

void TestDialogs::SetWaitCursor(bool on)
{
    // Tested before the depth changes: on, on, off, off counts one showing and ends at depth 0.
    if (on && WaitCursorDepth == 0)
        ++WaitCursorShown;
    WaitCursorDepth += on ? 1 : -1;
}

void TestDialogs::DoEvents()
{
    ++EventsLetThrough;
}

bool TestDialogs::OpenLink(const QString &url)
{
    Prompts.append({Kind::Link, url, {}, 0});
    // A refused link stays in Prompts but does not reach OpenedLinks.
    if (!IsOpenableLink(url))
        return false;
    OpenedLinks << url;
    return true;
}

bool TestDialogs::OpenHelpFile(const QString &path)
{
    Prompts.append({Kind::Help, path, {}, 0});
    return true;
}

} // namespace korvale

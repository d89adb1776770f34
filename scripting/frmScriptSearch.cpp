/*
 * Finds and replaces text directly in a QPlainTextEdit that is set from outside. The two text
 * boxes store their contents when editing finishes, and the buttons drive FindNext, which searches
 * from m_insertion, selects the match and moves m_insertion behind it; replacing acts on that
 * selection and then searches on. m_start marks where the search began and m_wrapped that the end
 * was reached, and together they show when a search has come round. The box and the search text
 * must be set before the start point, because setting the text moves the insertion point to the
 * caret.
 */
#include "scripting/frmScriptSearch.h"

#include "platform/DialogService.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace korvale {

frmScriptSearch::frmScriptSearch(QWidget *owner)
    : QDialog(owner), lblSearchText(new QLabel(QStringLiteral("Search Text"), this)),
      tbxSearchText(new QLineEdit(this)),
      lblReplacementText(new QLabel(QStringLiteral("Replacement Text"), this)),
      tbxReplacementText(new QLineEdit(this)),
      cmdFindNext(new QPushButton(QStringLiteral("Find Next"), this)),
      cmdReplace(new QPushButton(QStringLiteral("Replace"), this)),
      cmdReplaceAll(new QPushButton(QStringLiteral("Replace All"), this)),
      cmdCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("frmScriptSearch"));
    setWindowTitle(QStringLiteral("Search and Replace"));
    lblSearchText->setBuddy(tbxSearchText);
    lblReplacementText->setBuddy(tbxReplacementText);
    auto *layout = new QGridLayout(this);
    layout->addWidget(lblSearchText, 0, 0);
    layout->addWidget(tbxSearchText, 1, 0);
    layout->addWidget(lblReplacementText, 2, 0);
    layout->addWidget(tbxReplacementText, 3, 0);
    layout->setColumnMinimumWidth(0, fontMetrics().averageCharWidth() * 40);
    int row = 0;
    for (QPushButton *button : {cmdFindNext, cmdReplace, cmdReplaceAll, cmdCancel})
        layout->addWidget(button, row++, 1);
    layout->setRowStretch(4, 1);
    // Enter presses the button that has the focus, and Find Next from the text boxes.
    cmdFindNext->setDefault(true);

    // textEdited comes from typing and not from setText, so SetSearchText can fill the box without
    // setting this off. The text is stored only at editingFinished, which comes with Enter or when
    // the focus leaves.
    connect(tbxSearchText, &QLineEdit::textEdited, this, [this] { cmdFindNext->setEnabled(true); });
    connect(tbxSearchText, &QLineEdit::editingFinished, this, [this] {
        if (tbxSearchText->text().isEmpty())
            enableSearching(false);
        SetSearchText(tbxSearchText->text());
    });
    connect(tbxReplacementText, &QLineEdit::editingFinished, this, [this] {
        const bool searchable = !tbxSearchText->text().isEmpty();
        cmdReplace->setEnabled(searchable);
        cmdReplaceAll->setEnabled(searchable);
        SetReplacementText(tbxReplacementText->text());
    });
    connect(cmdFindNext, &QPushButton::clicked, this, &frmScriptSearch::FindNext);
    connect(cmdReplace, &QPushButton::clicked, this, &frmScriptSearch::Replace);
    connect(cmdReplaceAll, &QPushButton::clicked, this, &frmScriptSearch::ReplaceAll);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
    enableSearching(false);
}

void frmScriptSearch::enableSearching(bool enabled)
{
    for (QPushButton *button : {cmdFindNext, cmdReplace, cmdReplaceAll})
        button->setEnabled(enabled);
}

void frmScriptSearch::SetSearchText(const QString &text)
{
    m_search = text;
    if (tbxSearchText->text() != text)
        tbxSearchText->setText(text);
    const int caret = m_box ? m_box->textCursor().position() : 0;
    if (caret != m_insertion)
        SetInsertionPoint(caret);
    m_finished = false;
    m_wrapped = false;
    enableSearching(!text.isEmpty());
}

void frmScriptSearch::SetReplacementText(const QString &text)
{
    m_replacement = text;
    if (tbxReplacementText->text() != text)
        tbxReplacementText->setText(text);
}

void frmScriptSearch::SetStartPoint(int offset)
{
    // Both fields are written directly, since SetInsertionPoint could take the new point for the
    // end of a wrapped search.
    m_start = offset;
    m_insertion = offset;
}

void frmScriptSearch::SetInsertionPoint(int offset)
{
    // Tested before m_insertion changes, as it needs the old point and the new one. With a start
    // of 10 and a wrapped search at 0, a match ending at 15 gives 15 >= 10 and 0 <= 10, so the
    // search has come round.
    if (offset >= m_start && m_insertion <= m_start && m_wrapped)
        SetModuleFinished(true);
    const int length = m_box ? int(m_box->toPlainText().size()) : 0;
    m_insertion = offset <= 0 || offset >= length ? 0 : offset;
}

void frmScriptSearch::SetModuleFinished(bool finished)
{
    // A search that is finished already says so once.
    const bool newlyFinished = finished && !m_finished;
    m_finished = finished;
    if (!newlyFinished)
        return;
    MsgBoxShow(QStringLiteral("Search has been completed."));
    enableSearching(false);
}

void frmScriptSearch::FindNext()
{
    if (!m_box || m_search.isEmpty())
        return;
    const QString text = m_box->toPlainText();
    const QTextCursor selection = m_box->textCursor();
    // A selection that begins at the insertion point and already is the search text is passed
    // over: with one from 4 to 7 and the insertion point at 4, the search starts at 7 and doesn't
    // find the same one again.
    int from = m_insertion;
    if (selection.selectionStart() == m_insertion && selection.selectedText() == m_search)
        from = selection.selectionEnd();
    const qsizetype found = text.indexOf(m_search, from, Qt::CaseSensitive);
    if (found >= 0) {
        QTextCursor occurrence(m_box->document());
        occurrence.setPosition(int(found));
        occurrence.setPosition(int(found + m_search.size()), QTextCursor::KeepAnchor);
        m_box->setTextCursor(occurrence);
        SetInsertionPoint(int(found + m_search.size()));
    } else if (m_wrapped) {
        SetModuleFinished(true);
        m_wrapped = false;
    } else {
        // Set before the question, so that after No the next miss ends the search without asking,
        // and after Yes the inner FindNext can't ask and call itself again.
        m_wrapped = true;
        if (MsgBoxShow(QStringLiteral(
                           "Search has reached the end of the module.  Start at the beginning?"),
                       MsgBox::YesNo) == MsgBox::Yes) {
            SetInsertionPoint(0);
            FindNext();
        }
    }
}

bool frmScriptSearch::replaceSelection()
{
    if (!m_box || m_search.isEmpty())
        return false;
    QTextCursor selection = m_box->textCursor();
    if (selection.selectedText() != m_search)
        return false;
    // insertText takes the place of the selected text and leaves the cursor behind what it
    // inserted, so the search goes on after the replacement.
    selection.insertText(m_replacement);
    m_box->setTextCursor(selection);
    SetInsertionPoint(selection.position());
    return true;
}

void frmScriptSearch::Replace()
{
    if (replaceSelection())
        FindNext();
}

void frmScriptSearch::ReplaceAll()
{
    // The occurrences there are now bound the replacements, so that a replacement holding
    // the search text can't be found and replaced over and over.
    qsizetype left = m_box && !m_search.isEmpty() ? m_box->toPlainText().count(m_search) : 0;
    while (!m_finished && left-- > 0 && replaceSelection())
        FindNext();
}

} // namespace korvale

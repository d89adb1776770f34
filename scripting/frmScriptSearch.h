#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvale {

// "Search and Replace": finds and replaces text in the script editor's code box, working on
// the box itself (its text, selection and caret), so that the editor sees each replacement as
// an ordinary edit. The search runs forward from the caret the editor opened it at, offers
// once to go on from the beginning of the module and says when it is back at its start.
// Offsets count characters from 0, as the box's caret does. The comparison is exact.
class frmScriptSearch : public QDialog
{
    Q_OBJECT
public:
    explicit frmScriptSearch(QWidget *owner = nullptr);

    // The box searched.
    void SetScriptBox(QPlainTextEdit *box) { m_box = box; }
    QPlainTextEdit *ScriptBox() const { return m_box; }
    QString SearchText() const { return m_search; }
    // Shows the text and starts the search again at the box's caret.
    void SetSearchText(const QString &text);
    QString ReplacementText() const { return m_replacement; }
    void SetReplacementText(const QString &text);
    int StartPoint() const { return m_start; }
    // Sets the start point and the insertion point.
    void SetStartPoint(int offset);
    int InsertionPoint() const { return m_insertion; }
    // Where the next search begins; passing the start point again after the wrap finishes
    // the search. An offset of 0 or at the end of the text is the start of the text.
    void SetInsertionPoint(int offset);
    bool ModuleFinished() const { return m_finished; }
    // True says "Search has been completed." and disables the three search buttons.
    void SetModuleFinished(bool finished);

    void FindNext();
    // Replaces the selection when it is an occurrence, then finds the next one.
    void Replace();
    // Replaces every occurrence that was in the text when it began, then stops; what it
    // inserts is never searched again.
    void ReplaceAll();

    QLabel *lblSearchText;
    QLineEdit *tbxSearchText;
    QLabel *lblReplacementText;
    QLineEdit *tbxReplacementText;
    QPushButton *cmdFindNext;
    QPushButton *cmdReplace;
    QPushButton *cmdReplaceAll;
    QPushButton *cmdCancel;

private:
    void enableSearching(bool enabled);
    // Replaces the selection when it is an occurrence; false when it is not.
    bool replaceSelection();

    QPointer<QPlainTextEdit> m_box;
    QString m_search;
    QString m_replacement;
    int m_start = 0;
    int m_insertion = 0;
    bool m_wrapped = false;
    bool m_finished = false;
};

} // namespace korvale

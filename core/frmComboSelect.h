#pragma once

#include <QDialog>
#include <optional>

class QComboBox;

namespace korvale {

// "Select": a borderless window holding only a drop-down list, shown at a point of the
// screen. The caller empties the list, sets its text, adds the entries, places the window
// and shows it modally; picking an entry from the list hides the window, typing does not,
// and the caller then reads the list's text as the choice.
class frmComboSelect : public QDialog
{
    Q_OBJECT
public:
    explicit frmComboSelect(QWidget *parent = nullptr);

    QComboBox *ComboBox;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ComboBox_Click();

    // An entry of the open list was clicked (or chosen with Enter): the activation that
    // follows is a pick, not the list matching a typed text.
    bool m_picked = false;
    // The list's text while the first entries go into an empty list.
    std::optional<QString> m_textBeforeEntries;
};

} // namespace korvale

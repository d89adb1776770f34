#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace plxr {

// "Selector": asks the person to pick one text of a list under a prompt. A caller clears it,
// sets the prompt, adds the options, shows it modally and reads Action ("Okay" or "Cancel";
// closing the window otherwise counts as Cancel) and the selected text. The window stays
// loaded between uses.
class frmSelector : public QDialog
{
    Q_OBJECT
public:
    explicit frmSelector(QWidget *parent = nullptr);
    // The loaded window, or a new one.
    static frmSelector *Instance();

    QString Action;
    QListWidget *OptionList;
    QLabel *lblPrompt;
    QPushButton *btnOkay;
    QPushButton *btnCancel;

    void Clear();
    QString Prompt() const;
    void SetPrompt(const QString &prompt);
    // The text of the selected option; the empty text when none is selected.
    QString SelectedText() const;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void close(const QString &action);
};

} // namespace plxr

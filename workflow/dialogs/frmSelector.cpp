/*
 * Asks for one text out of a list; the caller fills OptionList directly and reads Action and
 * SelectedText once the window is hidden. Both buttons and reject end in close, which records the
 * answer and only hides the window, so the options and the choice are still there to read.
 */
#include "workflow/dialogs/frmSelector.h"

#include "core/FormSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace plxr {

frmSelector::frmSelector(QWidget *parent)
    : QDialog(parent), OptionList(new QListWidget(this)),
      lblPrompt(new QLabel(QStringLiteral("Prompt"), this)),
      btnOkay(new QPushButton(QStringLiteral("Okay"))),
      btnCancel(new QPushButton(QStringLiteral("Cancel")))
{
    setObjectName(QStringLiteral("frmSelector"));
    setWindowTitle(QStringLiteral("Selector"));
    auto *bar = new QFrame(this);
    korvale::ArrangeButtonRow(bar, 0, {btnOkay, btnCancel});
    auto *column = new QVBoxLayout(this);
    column->addWidget(lblPrompt);
    column->addWidget(OptionList);
    column->addWidget(bar);
    btnOkay->setDefault(true);
    connect(btnOkay, &QPushButton::clicked, this, [this] { close(QStringLiteral("Okay")); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { close(QStringLiteral("Cancel")); });
    resize(260, 260);
    korvale::RegisterForm(this);
}

frmSelector *frmSelector::Instance()
{
    return korvale::LoadedOrNewForm<frmSelector>(QStringLiteral("frmSelector"));
}

void frmSelector::Clear()
{
    OptionList->clear();
}

QString frmSelector::Prompt() const
{
    return lblPrompt->text();
}

void frmSelector::SetPrompt(const QString &prompt)
{
    lblPrompt->setText(prompt);
}

QString frmSelector::SelectedText() const
{
    // Taken from the selection, not the current row. An empty result can also mean a selected
    // option whose text is empty.
    const QList<QListWidgetItem *> selected = OptionList->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void frmSelector::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The list opens with its first option picked and the focus, so that the arrow keys move
    // the choice and Enter takes the one that shows as chosen.
    if (!OptionList->currentItem() && OptionList->count() > 0)
        OptionList->setCurrentRow(0);
    OptionList->setFocus();
}

// Escape and the window's close button end here, so Action doesn't keep an answer from an earlier
// use.
void frmSelector::reject()
{
    close(QStringLiteral("Cancel"));
}

void frmSelector::close(const QString &action)
{
    // Action is set before hide, which lets a modal exec return to the caller.
    Action = action;
    hide();
}

} // namespace plxr

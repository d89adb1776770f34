/*
 * Lists the names of the transitions on the firing stack of the current diagram's workflow and
 * lets the person fire the next one. The list is a snapshot, filled by RefreshStack at
 * construction and on the Refresh button.
 */
#include "workflow/dialogs/FiringForm.h"

#include "workflow/model/Context.h"
#include "workflow/model/Diagram.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace plxr {

FiringForm::FiringForm(std::shared_ptr<Context> context, QWidget *parent)
    : QWidget(parent, Qt::Window), lvwStack(new QTreeWidget(this)),
      btnFireNext(new QPushButton(QStringLiteral("Fire Ne&xt"))),
      btnRefresh(new QPushButton(QStringLiteral("Refresh"))), m_context(std::move(context))
{
    setObjectName(QStringLiteral("FiringForm"));
    setWindowTitle(QStringLiteral("Firing Stack"));
    lvwStack->setRootIsDecorated(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnFireNext);
    buttons->addWidget(btnRefresh);
    buttons->addStretch();
    auto *column = new QVBoxLayout(this);
    column->addWidget(lvwStack);
    column->addLayout(buttons);
    // The local pointer shares ownership of the workflow, keeping it alive until FireNext returns.
    connect(btnFireNext, &QPushButton::clicked, this, [this] {
        if (const auto shown = workflow())
            shown->FireNext();
    });
    connect(btnRefresh, &QPushButton::clicked, this, &FiringForm::RefreshStack);
    resize(240, 300);
    RefreshStack();
}

// Looked up on each use and not stored, so both buttons follow a change of the current diagram;
// null when there is no diagram.
std::shared_ptr<plxr::Workflow> FiringForm::workflow() const
{
    return m_context->CurrentDiagram ? m_context->CurrentDiagram->Workflow() : nullptr;
}

void FiringForm::RefreshStack()
{
    lvwStack->clear();
    lvwStack->setHeaderLabels({QStringLiteral("Transition")});
    lvwStack->headerItem()->setTextAlignment(0, Qt::AlignLeft);
    const auto shown = workflow();
    // Without a workflow the list stays empty under its header.
    if (!shown)
        return;
    for (const auto &entry : shown->FiringStack)
        new QTreeWidgetItem(lvwStack, {entry.value->Name()});
}

} // namespace plxr

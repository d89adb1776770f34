/*
 * Opens a second workflow diagram in a dialog and lets it borrow the library context of the main
 * diagram. Because that context is shared, its current diagram, pictures, workflow and use mode
 * must be handed back when the dialog is destroyed. The main diagram therefore has to outlive the
 * dialog. The dialog also watches the keys of the diagram's canvas, to close itself on Esc when
 * nothing is under way.
 */
#include "strategy/SubPlexaraner.h"

#include "workflow/control/Plexaran.h"
#include "workflow/model/Context.h"
#include "workflow/model/Workflow.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace korvale {

SubPlexaraner::SubPlexaraner(plxr::Plexaran &main, QWidget *parent)
    : QDialog(parent), m_main(main), m_useMode(main.UseMode()),
      m_diagram(new plxr::Plexaran(this, main.LibraryContext()))
{
    setObjectName(QStringLiteral("SubPlexaraner"));
    setWindowTitle(QStringLiteral("Workflow Viewer"));
    m_diagram->setObjectName(QStringLiteral("Plexaran"));
    m_diagram->SetImageList(main.SharedImageList());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_diagram);
    resize(main.size() * 3 / 4);
    // The diagram's canvas takes every key it is given, Esc included.
    if (QWidget *canvas = m_diagram->findChild<QWidget *>(QStringLiteral("ctlChartArea")))
        canvas->installEventFilter(this);
}

SubPlexaraner::~SubPlexaraner()
{
    m_diagram->SetWorkflow(nullptr);
    // Deleted by hand, though Qt would delete it as a child: that would happen after this body,
    // and the diagram has to be gone before the context is given back to the main one.
    delete m_diagram;
    plxr::Context &context = *m_main.LibraryContext();
    context.CurrentDiagram = &m_main;
    context.CurrentImageList = m_main.ImageList();
    context.CurrentWorkflow = m_main.Workflow().get();
    context.CurrentUseMode = m_useMode;
}

void SubPlexaraner::ShowWorkflow(const std::shared_ptr<plxr::Workflow> &workflow)
{
    m_diagram->SetWorkflow(workflow);
    // Set after the workflow, from the value read before this diagram was created.
    m_diagram->SetUseMode(m_useMode);
    if (const std::shared_ptr<plxr::Workflow> outer = m_main.Workflow(); outer && workflow) {
        workflow->CaseTracking = outer->CaseTracking;
        workflow->KeepHistory = outer->KeepHistory;
    }
}

bool SubPlexaraner::eventFilter(QObject *watched, QEvent *event)
{
    // Any other key, and Esc while an arc, a current control or a selection exists, passes on to
    // the diagram.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && !m_diagram->ArcDrawing() &&
        !m_diagram->CurrentControl() &&
        (!m_diagram->Selection() || m_diagram->Selection()->IsEmpty())) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace korvale

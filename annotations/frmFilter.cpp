#include "annotations/frmFilter.h"

#include "annotations/Filter.h"
#include "core/Globals.h"
#include "core/PropertyGrid.h"
#include "platform/FormRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korvale {

namespace {

// The grid shows the filter's own items: the window edits the global filter in place.
PropertySheetPtr filterSheet()
{
    return PropertySheetPtr(&GlobalFilter(), [](PropertySheet *) {});
}

} // namespace

frmFilter::frmFilter(QWidget *owner)
    : QWidget(owner, Qt::Tool), TabStrip(new QTabWidget(this)), cboAlgorithm(new QComboBox),
      chkFlagged(new QCheckBox(QStringLiteral("Is flagged."))),
      chkOpenPositions(new QCheckBox(QStringLiteral("Has opened positions."))),
      chkResetCustom(new QCheckBox(QStringLiteral("Reset Custom Properties filter"))),
      ctlProperties(new PropertyGrid), cmdApply(new QPushButton(QStringLiteral("Apply"))),
      cmdReset(new QPushButton(QStringLiteral("Reset"))),
      cmdClose(new QPushButton(QStringLiteral("Close")))
{
    setObjectName(QStringLiteral("frmFilter"));
    setWindowTitle(QStringLiteral("Follow List Filter"));
    setAttribute(Qt::WA_DeleteOnClose);

    TabStrip->addTab(generalPage(), QStringLiteral("General"));
    TabStrip->addTab(ctlProperties, QStringLiteral("Custom Properties"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Enter on a button that has the focus presses it, as Space does.
    for (QPushButton *button : {cmdApply, cmdReset, cmdClose}) {
        button->setAutoDefault(true);
        buttons->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TabStrip, 1);
    layout->addLayout(buttons);

    connect(cmdApply, &QPushButton::clicked, this, &frmFilter::ApplyFilter);
    connect(cmdReset, &QPushButton::clicked, this, &frmFilter::cmdReset_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(chkOpenPositions, &QCheckBox::clicked, this,
            [](bool checked) { GlobalFilter().FilterOpenPositions = checked; });

    resize(360, 400);
    RegisterForm(this);
    Update();
}

QWidget *frmFilter::generalPage()
{
    auto *page = new QWidget;
    cboAlgorithm->addItems(
        {QStringLiteral("<All>"), QStringLiteral("Breakouts"), QStringLiteral("Gaps")});
    chkOpenPositions->setToolTip(
        QStringLiteral("Include only follow items with open positions in loaded portfolio."));
    chkResetCustom->setToolTip(
        QStringLiteral("Reset custom properties filter before executing screen?"));
    auto *show = new QHBoxLayout;
    auto *showLabel = new QLabel(QStringLiteral("Show:"));
    showLabel->setBuddy(cboAlgorithm);
    show->addWidget(showLabel);
    show->addWidget(cboAlgorithm, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(show);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("Additional Criteria:")));
    for (QCheckBox *box : {chkFlagged, chkOpenPositions, chkResetCustom})
        layout->addWidget(box);
    layout->addStretch();
    return page;
}

void frmFilter::Update()
{
    // The window has its own Apply button, and the filter's items carry no descriptions.
    ctlProperties->SetDialogStyle(true);
    ctlProperties->SetDisplayFlag(false);
    ctlProperties->SetDisplayMode(0);
    ctlProperties->SetSubject(filterSheet());
    chkOpenPositions->setChecked(GlobalFilter().FilterOpenPositions);
}

bool frmFilter::ApplyFilter()
{
    FilterScreen::Conditions conditions;
    conditions.Algorithm = cboAlgorithm->currentText();
    conditions.Flagged = chkFlagged->isChecked();
    conditions.ResetCustom = chkResetCustom->isChecked();
    const bool completed = FilterScreen(GlobalFilter()).Apply(conditions);
    if (conditions.ResetCustom)
        Update();
    return completed;
}

// An Esc that no control used (a list's popup or a property value being put back uses its
// own) closes the window, as Close does.
void frmFilter::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdClose->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A tool window is not made active by being shown: the window takes the keyboard as it opens.
void frmFilter::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        activateWindow();
    QWidget::showEvent(event);
}

void frmFilter::cmdReset_Click()
{
    FilterScreen(GlobalFilter()).Reset();
    Update();
}

} // namespace korvale

/*
 * Builds the dialog in which a report's columns are picked, put in order and given a format and an
 * alignment, and hands each action to m_logic. The widgets hold only a copy of the logic's state:
 * when the columns change, showColumns refills the list and chooses a row, and showChosen then
 * fills the option boxes from the chosen item. The constructor reads the field catalogue, and
 * SetReport afterwards supplies the report to edit. Exit and Escape both go through reject to
 * done, which keeps the dialog open when the logic's Close returns false.
 */
#include "webdata/frmReportConfigurator.h"

#include "platform/FormRegistry.h"
#include "platform/MenuBuilder.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

namespace korvale {

frmReportConfigurator::frmReportConfigurator(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmReportConfigurator"));
    setWindowTitle(QStringLiteral("Report Configurator"));
    auto *grid = new QGridLayout(this);
    auto *menu = new QMenuBar(this);
    grid->setMenuBar(menu);
    using namespace menus;
    MenuItemDef save = item("mnuFileSave", "mnuFile", "&Save", [this] { m_logic.Save(); });
    save.StandardShortcut = QKeySequence::Save;
    MenuItemDef undo = item("mnuEditUndo", "mnuEdit", "&Undo", [this] {
        m_logic.Undo();
        showColumns();
    });
    undo.StandardShortcut = QKeySequence::Undo;
    // The menu function is written with its full name because the local variable menu hides it
    // here.
    const BuiltMenus built =
        BuildMenus({korvale::menus::menu("mnuFile", "", "&File"), save,
                    item("mnuFileExit", "mnuFile", "E&xit", [this] { reject(); }),
                    korvale::menus::menu("mnuEdit", "", "&Edit"), undo},
                   menu, this);
    mnuFileSave = built.Action(QStringLiteral("mnuFileSave"));
    mnuFileExit = built.Action(QStringLiteral("mnuFileExit"));
    mnuEditUndo = built.Action(QStringLiteral("mnuEditUndo"));
    connect(built.Menu(QStringLiteral("mnuEdit")), &QMenu::aboutToShow, this,
            [this] { mnuEditUndo->setEnabled(m_logic.Dirty()); });

    lbxAvailable = new QListWidget(this);
    lbxAvailable->setObjectName(QStringLiteral("lbxAvailable"));
    cmdAdd = new QPushButton(QStringLiteral(">"), this);
    cmdAdd->setToolTip(QStringLiteral("Add the field as a column"));
    cmdRemove = new QPushButton(QStringLiteral("<"), this);
    cmdRemove->setToolTip(QStringLiteral("Remove the column"));
    frmDefinition = new QGroupBox(QStringLiteral("Report columns"), this);
    auto *definition = new QGridLayout(frmDefinition);
    lbxSelected = new QListWidget(frmDefinition);
    lbxSelected->setObjectName(QStringLiteral("lbxSelected"));
    cmdMoveUp = new QPushButton(QString(QChar(0x2191)), frmDefinition);
    cmdMoveUp->setToolTip(QStringLiteral("Move up"));
    cmdMoveDown = new QPushButton(QString(QChar(0x2193)), frmDefinition);
    cmdMoveDown->setToolTip(QStringLiteral("Move down"));
    definition->addWidget(lbxSelected, 0, 0, 3, 1);
    definition->addWidget(cmdMoveUp, 0, 1);
    definition->addWidget(cmdMoveDown, 1, 1);
    definition->setRowStretch(2, 1);

    frOptions = new QGroupBox(this);
    auto *options = new QFormLayout(frOptions);
    tbxFormat = new QLineEdit(frOptions);
    tbxFormat->setObjectName(QStringLiteral("tbxFormat"));
    cboAlignment = new QComboBox(frOptions);
    cboAlignment->setObjectName(QStringLiteral("cboAlignment"));
    // count() is read before the entry goes in, so Left carries 0, Right 1 and Center 2. Index and
    // data are the same number, and that number is what ColumnAlignment holds, so the order of the
    // captions must not change.
    for (const QString &caption :
         {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")})
        cboAlignment->addItem(caption, cboAlignment->count());
    options->addRow(QStringLiteral("&Format"), tbxFormat);
    options->addRow(QStringLiteral("&Alignment"), cboAlignment);
    auto *provider = new QHBoxLayout;
    provider->addWidget(new QLabel(QStringLiteral("Data provided by"), this));
    auto *logo = new QLabel(QStringLiteral("<b><i>Yahoo!</i></b>"), this);
    logo->setObjectName(QStringLiteral("imgYahoo"));
    provider->addWidget(logo);
    provider->addStretch(1);

    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdRemove);
    buttons->addStretch(1);
    grid->addWidget(lbxAvailable, 0, 0, 2, 1);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(frmDefinition, 0, 2);
    grid->addWidget(frOptions, 1, 2);
    grid->addLayout(provider, 2, 0, 1, 3);
    for (QPushButton *button : {cmdAdd, cmdRemove, cmdMoveUp, cmdMoveDown})
        button->setAutoDefault(false);

    connect(cmdAdd, &QPushButton::clicked, this, &frmReportConfigurator::add);
    connect(lbxAvailable, &QListWidget::itemDoubleClicked, this, &frmReportConfigurator::add);
    connect(cmdRemove, &QPushButton::clicked, this, [this] {
        if (m_logic.Remove(lbxSelected->currentRow()))
            showColumns();
    });
    connect(cmdMoveUp, &QPushButton::clicked, this,
            [this] { showColumns(m_logic.MoveUp(lbxSelected->currentRow())); });
    connect(cmdMoveDown, &QPushButton::clicked, this,
            [this] { showColumns(m_logic.MoveDown(lbxSelected->currentRow())); });
    // A click on another row first takes the focus from the format box. Its editingFinished
    // therefore stores the typed text in the old column before Choose moves on to the new one.
    connect(lbxSelected, &QListWidget::currentRowChanged, this, [this](int row) {
        m_logic.Choose(row);
        showChosen();
    });
    // activated comes only from a choice the person makes, not from setCurrentIndex, so showChosen
    // can fill the box without writing the value back to the item.
    connect(cboAlignment, &QComboBox::activated, this,
            [this](int index) { m_logic.SetAlignment(index); });
    connect(tbxFormat, &QLineEdit::editingFinished, this,
            [this] { m_logic.SetFormat(tbxFormat->text()); });

    // add passes a row of this list to the logic as the field's index, so the list must keep the
    // order of FieldNames and must not be sorted or filtered.
    m_logic.ReadCatalogue();
    lbxAvailable->addItems(m_logic.FieldNames());
    if (lbxAvailable->count() > 0)
        lbxAvailable->setCurrentRow(0);
    showChosen();
    RegisterForm(this);
}

frmReportConfigurator::~frmReportConfigurator() = default;

void frmReportConfigurator::SetReport(const std::shared_ptr<Report> &report)
{
    m_logic.SetReport(report);
    showColumns();
}

void frmReportConfigurator::add()
{
    if (m_logic.Add(lbxAvailable->currentRow()))
        showColumns(int(m_logic.Columns().size()) - 1);
}

// Clearing and refilling the list would emit currentRowChanged with passing rows and move the
// logic's choice. The signals are therefore blocked, and Choose and showChosen are called here by
// hand, once, with the final row. A row of -1 leaves no column chosen.
void frmReportConfigurator::showColumns(int selected)
{
    const QSignalBlocker block(lbxSelected);
    lbxSelected->clear();
    lbxSelected->addItems(m_logic.Columns());
    lbxSelected->setCurrentRow(selected);
    m_logic.Choose(selected);
    showChosen();
}

// Without a chosen column the options are emptied and disabled. An alignment outside the three
// entries is only shown clamped, 5 as Center and -1 as Left; the item keeps its own number.
void frmReportConfigurator::showChosen()
{
    const ReportItemPtr item = m_logic.Chosen();
    frOptions->setEnabled(item != nullptr);
    tbxFormat->setText(item ? item->Format : QString());
    cboAlignment->setCurrentIndex(item ? std::clamp(item->ColumnAlignment, 0, 2) : 0);
}

// The window has no default button: Enter presses the button that has the focus, adds the
// field in the catalogue (as a double click does) and does nothing elsewhere, so that Enter
// in the format box only confirms the format.
void frmReportConfigurator::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter)
        return QDialog::keyPressEvent(event);
    if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
        button->click();
    else if (focusWidget() == lbxAvailable)
        add();
}

void frmReportConfigurator::done(int result)
{
    // A format typed and not yet confirmed belongs to the chosen column.
    m_logic.SetFormat(tbxFormat->text());
    // The flag is set before Close because Close may ask about unsaved changes, and a second done
    // during that question must not ask again. When Close fails the flag is taken back, so the
    // next attempt to close asks anew.
    if (!m_closed) {
        m_closed = true;
        // Changes that could not be saved (the message has said why) keep the window open.
        if (!m_logic.Close()) {
            m_closed = false;
            return;
        }
    }
    QDialog::done(result);
}

} // namespace korvale

#include "fuzzy/frmFuzzySet.h"

#include "core/FormSupport.h"
#include "core/TakeTypedValue.h"
#include "fuzzy/FuzzySetControlLayout.h"
#include "fuzzy/ctlFuzzySet.h"
#include "platform/CanvasWidget.h"
#include "platform/FormRegistry.h"
#include "platform/MenuBuilder.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <cmath>

namespace korvale {

namespace {

// The size at which the window opens and the smallest at which all of it shows, in pixels.
constexpr QSize OpeningSize(640, 480);
constexpr QSize SmallestSize(360, 280);
// The plot's height in the smallest window, whatever the font.
constexpr int SmallestPlotHeight = 120;

} // namespace

frmFuzzySet::frmFuzzySet(QWidget *owner)
    : QMainWindow(owner, Qt::Tool), FuzzyControl(new ctlFuzzySet), m_editor(FuzzyControl->Control())
{
    setObjectName(QStringLiteral("frmFuzzySet"));
    setWindowTitle(m_editor.Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *area = new QWidget;
    setCentralWidget(area);
    area->installEventFilter(this);
    FuzzyControl->setParent(area);
    Histogram = new CanvasWidget(&m_editor.Histogram, area);
    Histogram->setFocusPolicy(Qt::NoFocus);
    lblDataSeriesName = new QLabel(area);
    lblDataSeriesName->setObjectName(QStringLiteral("lblDataSeriesName"));
    // A small font, as the series' name is only a note on the picture.
    QFont small = lblDataSeriesName->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblDataSeriesName->setFont(small);
    lblDataSeriesName->setAttribute(Qt::WA_TransparentForMouseEvents);
    buildMenus();
    fillOpenAndView();

    connect(&m_editor, &FuzzySetEditor::CaptionChanged, this, &QWidget::setWindowTitle);
    connect(&m_editor, &FuzzySetEditor::DataSeriesNameChanged, this, [this](const QString &name) {
        lblDataSeriesName->setText(name);
        lblDataSeriesName->adjustSize();
    });
    connect(&m_editor, &FuzzySetEditor::CloseRequested, this, &QWidget::close);

    fitSmallestSize();
    resize(OpeningSize.expandedTo(minimumSize()));
    FuzzyControl->setFocus();
    RegisterForm(this);
}

frmFuzzySet *frmFuzzySet::Instance(QWidget *owner)
{
    return LoadedOrNewForm<frmFuzzySet>(QStringLiteral("frmFuzzySet"), owner);
}

void frmFuzzySet::buildMenus()
{
    using namespace menus;
    const auto insert = [this](const char *name, const char *caption, qint32 style) {
        return item(name, "mnuInsert", caption, [this, style] { m_editor.InsertFunction(style); });
    };
    QList<MenuItemDef> table = {
        menu("mnuFile", "", "&File"),
        menu("mnuFileOpen", "mnuFile", "Open"),
        separator("mnuFileSep1", "mnuFile"),
        item("mnuFileSave", "mnuFile", "Save", [this] { m_editor.Save(); }),
        item("mnuFileSaveAs", "mnuFile", "Save as ...", [this] { m_editor.SaveAs(); }),
        separator("mnuFileSep2", "mnuFile"),
        item("mnuFileCancel", "mnuFile", "Cancel", [this] { m_editor.Cancel(); }),
        separator("mnuFileSep3", "mnuFile"),
        item("mnuFileExit", "mnuFile", "Exit", [this] { close(); }),

        menu("mnuEdit", "", "&Edit"),
        item("mnuEditDelete", "mnuEdit", "Delete", [this] { m_editor.DeleteFunction(); }),
        separator("mnuEditSep1", "mnuEdit"),
        item("mnuEditClear", "mnuEdit", "Clear", [this] { m_editor.Clear(); }),

        menu("mnuView", "", "&View"),

        menu("mnuInsert", "", "&Insert"),
        insert("mnuInsertLeftSholder", "Left Shoulder", FuncStyle::LeftShoulder),
        insert("mnuInsertRightShoulder", "Right Shoulder", FuncStyle::RightShoulder),
        insert("mnuInsertTrapezoid", "Trapezoid", FuncStyle::Trapezoid),
        insert("mnuInsertTriangle", "Triangle", FuncStyle::Triangle),
        separator("mnuInsertSep1", "mnuInsert"),
        menu("mnuInsertFullSet", "mnuInsert", "Full Set ..."),
    };
    for (const int functions : {2, 3, 5}) {
        MenuItemDef set = item("", "mnuInsertFullSet", "",
                               [this, functions] { m_editor.InsertFullSet(functions); });
        set.Name = QStringLiteral("mnuInsertFullSet%1").arg(functions);
        set.Caption = QStringLiteral("%1-Function").arg(functions);
        table << set;
    }
    table << item("mnuHelp", "", "&Help",
                  [] { Dialogs().ShowHelpTopic(QStringLiteral("FuzzyLogicFundamentals.htm")); });
    const BuiltMenus built = BuildMenus(table, menuBar(), this);
    mnuFile = built.Menu(QStringLiteral("mnuFile"));
    mnuFileOpen = built.Menu(QStringLiteral("mnuFileOpen"));
    mnuFileSave = built.Action(QStringLiteral("mnuFileSave"));
    mnuFileSaveAs = built.Action(QStringLiteral("mnuFileSaveAs"));
    mnuFileCancel = built.Action(QStringLiteral("mnuFileCancel"));
    mnuFileExit = built.Action(QStringLiteral("mnuFileExit"));
    mnuEdit = built.Menu(QStringLiteral("mnuEdit"));
    mnuEditDelete = built.Action(QStringLiteral("mnuEditDelete"));
    mnuEditClear = built.Action(QStringLiteral("mnuEditClear"));
    mnuView = built.Menu(QStringLiteral("mnuView"));
    mnuInsert = built.Menu(QStringLiteral("mnuInsert"));
    mnuInsertLeftSholder = built.Action(QStringLiteral("mnuInsertLeftSholder"));
    mnuInsertRightShoulder = built.Action(QStringLiteral("mnuInsertRightShoulder"));
    mnuInsertTrapezoid = built.Action(QStringLiteral("mnuInsertTrapezoid"));
    mnuInsertTriangle = built.Action(QStringLiteral("mnuInsertTriangle"));
    mnuInsertFullSet = built.Menu(QStringLiteral("mnuInsertFullSet"));
    mnuHelp = built.Action(QStringLiteral("mnuHelp"));
    connect(mnuFile, &QMenu::aboutToShow, this, [this] {
        mnuFileSaveAs->setEnabled(m_editor.SaveAsEnabled());
        mnuFileSave->setEnabled(m_editor.SaveEnabled());
        mnuFileCancel->setEnabled(true);
    });
}

void frmFuzzySet::fillOpenAndView()
{
    const QStringList sets = FuzzySetEditor::OpenItems();
    if (sets.isEmpty())
        mnuFileOpen->addAction(QStringLiteral("[Empty]"))->setEnabled(false);
    for (int i = 0; i < sets.size(); ++i)
        connect(mnuFileOpen->addAction(sets[i]), &QAction::triggered, this,
                [this, i] { m_editor.Open(i + 1); });
    const QStringList series = FuzzySetEditor::ViewItems();
    for (int i = 0; i < series.size(); ++i)
        connect(mnuView->addAction(series[i]), &QAction::triggered, this,
                [this, i] { m_editor.ShowSeries(i + 1); });
}

void frmFuzzySet::layOut()
{
    const float twips = FuzzyControl->TwipsPerPixel();
    const QSize area = centralWidget()->size();
    const FuzzySetEditorLayout layout =
        LayOutFuzzySetEditor(float(area.width()) * twips, float(area.height()) * twips);
    if (!layout.Complete)
        return;
    const FuzzySetControl &control = FuzzyControl->Control();
    FuzzyControl->setGeometry(control.PixelRect(layout.Control));
    FuzzyControl->LayOut();
    m_editor.PlaceHistogram(layout, twips);
    Histogram->setGeometry(control.PixelRect(m_editor.HistogramRect()));
    lblDataSeriesName->move(Histogram->geometry().topLeft() + QPoint(4, 2));
    lblDataSeriesName->raise();
}

void frmFuzzySet::fitSmallestSize()
{
    namespace S = FuzzySetControlSizes;
    const float twips = FuzzyControl->TwipsPerPixel();
    const float control = float(SmallestPlotHeight) * twips + S::SliderBarHeight +
                          FuzzyControl->RowHeight() + S::BottomGap;
    const int inner = int(std::ceil(FuzzySetEditorHeight(control) / twips));
    setMinimumSize(SmallestSize.expandedTo(QSize(0, inner + menuBar()->sizeHint().height())));
}

void frmFuzzySet::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitSmallestSize();
}

bool frmFuzzySet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        layOut();
    return QMainWindow::eventFilter(watched, event);
}

void frmFuzzySet::closeEvent(QCloseEvent *event)
{
    // A predicate still being typed is the person's change too: it is taken first, then asked
    // about with the rest.
    if (!TakeTypedValue(this) || !m_editor.QueryClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace korvale

/*
 * Keeps a report's rows in a ListReport and shows them in a tree widget that is rebuilt from the
 * report whenever the rows or their order change. Because sorting is done in the report and never
 * in the tree, a row's position is the same in both, and rowOf and selectRow rely on that. Header
 * clicks, double clicks, Enter and the File menu all end in the frmReport methods below. Place,
 * size and ReportName are read at the end of construction and written back when the window is
 * closed.
 */
#include "annotations/frmReport.h"

#include "annotations/FollowList.h"
#include "annotations/FollowListHost.h"
#include "core/Globals.h"
#include "platform/FormRegistry.h"
#include "platform/ListColumns.h"
#include "platform/ListExport.h"
#include "platform/MenuBuilder.h"
#include "platform/PropertyBag.h"
#include "platform/VB.h"
#include "platform/WindowState.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QTreeWidget>

namespace korvale {

namespace {

// Serves both as the object name and as the name of the saved state, so changing it loses the
// place and size stored so far.
const QString WindowName = QStringLiteral("frmReport");

// Rounds to the nearest pixel: at 15 twips a pixel, 11800 twips are 786.67 and become 787.
int pixels(float twips)
{
    return qRound(vb::TwipsToPixels(twips));
}

} // namespace

void FillReportList(QTreeWidget &list, const ListReport &report)
{
    // Deletes the old items, so a QTreeWidgetItem pointer taken before a refill must not be used
    // after it.
    list.clear();
    const QList<ListColumn> &columns = report.Columns();
    list.setColumnCount(int(columns.size()));
    auto *header = new QTreeWidgetItem;
    for (int c = 0; c < columns.size(); ++c) {
        header->setText(c, columns[c].Caption);
        header->setTextAlignment(c, Qt::AlignVCenter |
                                        (columns[c].RightAligned ? Qt::AlignRight : Qt::AlignLeft));
    }
    list.setHeaderItem(header);

    // The items are made without a parent and handed over in one call, so the view takes in one
    // insertion instead of one for each row; the tree then owns them.
    QList<QTreeWidgetItem *> items;
    const QList<QStringList> &rows = report.Rows();
    for (const QStringList &row : rows) {
        auto *item = new QTreeWidgetItem(row);
        for (int c = 0; c < columns.size(); ++c)
            if (columns[c].RightAligned)
                item->setTextAlignment(c, Qt::AlignVCenter | Qt::AlignRight);
        items << item;
    }
    list.addTopLevelItems(items);
    // The widths are the report's; a column whose caption or texts need more in this font
    // gets what they need, so that no date or caption is cut short.
    for (int c = 0; c < columns.size(); ++c) {
        list.setColumnWidth(c, pixels(columns[c].Width));
        WidenColumnToFit(list, c);
    }
    // The arrow only tells how the report is sorted. The rows are already in that order, and this
    // window never switches on the tree's own sorting, which would break the match of positions.
    list.header()->setSortIndicatorShown(report.SortColumn().has_value());
    if (report.SortColumn())
        list.header()->setSortIndicator(*report.SortColumn(), Qt::AscendingOrder);
}

frmReport::frmReport(QWidget *parent) : QMainWindow(parent), List(new QTreeWidget(this))
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("List Form"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The menu and its entries carry a keyboard letter, so that they can be reached with Alt.
    using namespace menus;
    // Exit hides the window: no close event is sent, so the state is not saved and the window with
    // its rows lives on.
    const BuiltMenus built =
        BuildMenus({menu("mnuFile", "", "&File"),
                    item("mnuFileExport", "mnuFile", "&Export", [this] { Export(); }),
                    item("mnuFileExit", "mnuFile", "E&xit", [this] { hide(); })},
                   menuBar(), this);
    mnuFileExport = built.Action(QStringLiteral("mnuFileExport"));
    mnuFileExit = built.Action(QStringLiteral("mnuFileExit"));

    List->setObjectName(QStringLiteral("List"));
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setAllColumnsShowFocus(true);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    // A header emits sectionClicked only while its sections are clickable; without this
    // List_ColumnClick is not called.
    List->header()->setSectionsClickable(true);
    List->header()->setStretchLastSection(false);
    setCentralWidget(List);
    connect(List->header(), &QHeaderView::sectionClicked, this, &frmReport::List_ColumnClick);
    connect(List, &QTreeWidget::itemDoubleClicked, this, &frmReport::List_DblClick);
    // Enter on the selected row does what a double click does, for the keyboard.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Return and the keypad's Enter are different keys, hence two shortcuts. They work only
        // while the list itself has the focus.
        auto *enter = new QShortcut(QKeySequence(key), List, nullptr, nullptr, Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this, [this] { List_DblClick(List->currentItem()); });
    }

    resize(pixels(11800), pixels(5400) + menuBar()->sizeHint().height());
    RegisterForm(this);
    // Comes last so that a stored size and place override the default size set above.
    loadState();
}

void frmReport::loadState()
{
    const PropertyBag bag = PropertyBag::ReadFromProgramFolder(WindowName);
    ReadWindowGeometry(this, bag, false);
    // A Left that can't be read, or that lies beyond the screen width less 1000 twips (as
    // saved, before it is rounded to pixels), puts the window at the left edge.
    bool readable = false;
    const float left = bag.ReadProperty(QStringLiteral("Left")).toFloat(&readable);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the width counts as 0. With 1920 pixels at 15 twips each it is 28800, so a
    // saved Left above 27800 goes to the edge.
    const float screenWidth = screen ? vb::PixelsToTwips(float(screen->geometry().width())) : 0;
    if (!readable || left > screenWidth - 1000)
        move(0, y());
    ReportName = bag.ReadProperty(QStringLiteral("ReportName")).toString();
}

void frmReport::saveState() const
{
    PropertyBag bag;
    WriteWindowGeometry(this, bag);
    bag.WriteProperty(QStringLiteral("ReportName"), ReportName);
    bag.WriteToProgramFolder(WindowName);
}

// A minimized or maximized window is restored first, so that its normal place and size are what is
// saved.
void frmReport::closeEvent(QCloseEvent *event)
{
    if (isMinimized() || isMaximized())
        showNormal();
    saveState();
    event->accept();
}

void frmReport::RefreshList()
{
    FillReportList(*List, m_report);
}

// Gives -1 for no item, which the callers treat as no selection.
int frmReport::rowOf(QTreeWidgetItem *item) const
{
    return item ? List->indexOfTopLevelItem(item) : -1;
}

// A row outside the list, -1 included, finds no item and leaves the selection as it is.
void frmReport::selectRow(int row)
{
    QTreeWidgetItem *item = List->topLevelItem(row);
    if (!item)
        return;
    List->setCurrentItem(item);
    List->scrollToItem(item);
}

// Sorting moves the rows and the refill deletes the items, so the selected row is remembered by
// its texts and looked up again afterwards. Of several rows with equal texts the first is
// selected.
void frmReport::List_ColumnClick(int column)
{
    const int selected = rowOf(List->currentItem());
    const QStringList selectedRow = m_report.Rows().value(selected);
    m_report.SortBy(column);
    RefreshList();
    if (selected >= 0)
        selectRow(int(m_report.Rows().indexOf(selectedRow)));
}

// The current item can be unselected, and Enter passes it here too, so the selection is checked.
// The symbol must still be followed and the host visible.
void frmReport::List_DblClick(const QTreeWidgetItem *item)
{
    if (!m_report.HoldsSymbols() || !item || !item->isSelected())
        return;
    const QString symbol = item->text(0);
    const FollowList *list = G().FollowList.get();
    if (list && list->GetSymbol(symbol) && ListHost().Visible())
        ListHost().SetSymbol(symbol);
}

// The current item is cleared as well as the selection, so that a symbol without a row leaves no
// old row for Enter or the next sort to use.
void frmReport::SetCurrentSymbol(const QString &symbol)
{
    List->clearSelection();
    List->setCurrentItem(nullptr);
    if (const std::optional<int> row = m_report.FindSymbol(symbol))
        selectRow(*row);
}

// An empty file name means that nothing was chosen. The rows are written in the order last sorted,
// as the report itself is sorted.
void frmReport::Export()
{
    const QString file = AskListExportFile(windowTitle());
    if (!file.isEmpty())
        WriteListExport(file, m_report.Csv());
}

} // namespace korvale

/*
 * Runs the portfolio window, a single form made on first demand, with tabs for positions,
 * transactions and a summary. SetPortfolio brings the data in: it reads the records when needed,
 * prices the open positions and calls RefreshForm, which refills the three views. Filters, sort
 * columns and switches are held in m_values and changed through setters that also keep the menu
 * marks in step. showEvent restores the window's state once per opening, and closeEvent saves it
 * together with a changed portfolio.
 */
#include "portfolio/forms/PortfolioForm.h"

#include "annotations/FollowListHost.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/SavedProperties.h"
#include "core/TwipRect.h"
#include "market/MarketHost.h"
#include "platform/DialogService.h"
#include "platform/FormRegistry.h"
#include "platform/MenuBuilder.h"
#include "platform/PropertyBag.h"
#include "platform/VBConvert.h"
#include "platform/WindowState.h"
#include "portfolio/formlogic/PortfolioHost.h"
#include "portfolio/formlogic/PortfolioListModel.h"
#include "portfolio/formlogic/TransactionSymbols.h"
#include "portfolio/forms/frmWait.h"
#include "portfolio/model/Portfolio.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace korvale {

namespace {

// This one name serves as the object name and as the key of the saved properties and the window
// geometry, so changing it would lose what was saved under it.
const QString WindowName = QStringLiteral("PortfolioForm");

// The QPointer turns null by itself when the form is deleted, for example along with its owner, so
// Instance can then build a new one instead of returning a dangling pointer.
QPointer<PortfolioForm> &instance()
{
    static QPointer<PortfolioForm> form;
    return form;
}

} // namespace

PortfolioForm &PortfolioForm::Instance()
{
    if (!instance()) {
        // If no such widget is registered the owner is null, and the form becomes a window of its
        // own without a parent.
        QWidget *owner = qobject_cast<QWidget *>(FindForm(QStringLiteral("ReruZuvud")));
        instance() = new PortfolioForm(owner);
    }
    return *instance();
}

// Unlike Instance, this does not create the form, so the result is null before first use and after
// deletion.
PortfolioForm *PortfolioForm::Existing()
{
    return instance().data();
}

// Loaded means visible: a form that was built but is hidden or closed counts as not loaded.
bool PortfolioForm::Loaded()
{
    return instance() && instance()->isVisible();
}

PortfolioForm::PortfolioForm(QWidget *parent)
    : QMainWindow(parent, Qt::Window), TabStrip(new QTabWidget(this)), PositionsList(new QTreeView),
      TransactionsList(new QTreeView),
      m_positionRows(new PortfolioListModel(PositionListColumns(), this)),
      m_transactionRows(new PortfolioListModel(TransactionListColumns(), this))
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("Portfolio"));
    // The menus come before the rest because the setters run by SetProperties at the end of
    // construction tick these actions, which have to exist by then.
    buildMenus();

    PositionsList->setObjectName(QStringLiteral("PositionsList"));
    TransactionsList->setObjectName(QStringLiteral("TransactionsList"));
    TransactionsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    frmPositions = listPage(PositionsList, m_positionRows, PositionListColumns());
    frmPositions->setObjectName(QStringLiteral("frmPositions"));
    frmTransactions = listPage(TransactionsList, m_transactionRows, TransactionListColumns());
    frmTransactions->setObjectName(QStringLiteral("frmTransactions"));
    buildSummaryPage();
    TabStrip->setObjectName(QStringLiteral("TabStrip"));
    TabStrip->addTab(frmPositions, QStringLiteral("Positions"));
    TabStrip->addTab(frmTransactions, QStringLiteral("Transactions"));
    TabStrip->addTab(frmReport, QStringLiteral("Summary"));
    setCentralWidget(TabStrip);
    statusBar()->setSizeGripEnabled(true);
    // Connected after the tabs are added, because adding the first tab already emits
    // currentChanged and would run the handler on a half-built window.
    connect(TabStrip, &QTabWidget::currentChanged, this, &PortfolioForm::TabStrip_Click);

    // Qt counts columns from 0 and the sort index counts from 1, so a click on the fourth header
    // (column 3) sorts by index 4. Pending events are run before and after the sort.
    connect(PositionsList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        Dialogs().DoEvents();
        SetPositionsSortIdx(qint16(column + 1));
        Dialogs().DoEvents();
    });
    connect(TransactionsList->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { SetTransactionsSortIdx(qint16(column + 1)); });
    connect(PositionsList, &QTreeView::clicked, this, &PortfolioForm::PositionsList_Click);
    connect(PositionsList, &QTreeView::activated, this, &PortfolioForm::PositionsList_DblClick);
    connect(TransactionsList, &QTreeView::clicked, this, &PortfolioForm::TransactionsList_Click);
    connect(TransactionsList, &QTreeView::activated, this, &PortfolioForm::mnuEditChange_Click);
    // The right button opens the Edit menu over the list.
    TransactionsList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in the coordinates of the list's viewport, not of the list with its
    // header, so it is mapped from the viewport.
    connect(TransactionsList, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        mnuEdit->popup(TransactionsList->viewport()->mapToGlobal(at));
    });
    // Both lists pass their events through eventFilter, which handles Escape and Delete for
    // transactions and the loss of focus for positions.
    PositionsList->installEventFilter(this);
    TransactionsList->installEventFilter(this);

    setMinimumSize(TwipsToPixelRect(QRectF(QPointF(), PortfolioFormMinimum)).size());
    // The sizes are in twips, 1440 to the inch: at 96 dots per inch 15 twips make a pixel, so this
    // is 696 by 458 pixels.
    resize(TwipsToPixelRect(QRectF(0, 0, 10440, 6870)).size());
    RegisterForm(this);

    // Creation: the saved property sheet of the user.
    if (const auto saved = LoadSavedProperties(WindowName, WindowName))
        SetProperties(*saved);
}

// Builds the page around a list and sets its columns. The page gets its parent when it is added to
// the tab strip, and the layout makes the list a child of the page.
QWidget *PortfolioForm::listPage(QTreeView *list, PortfolioListModel *rows,
                                 const std::vector<PortfolioColumn> &columns)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    // The model is set before any column is hidden or sized, since the header has no sections
    // without it.
    list->setModel(rows);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    // Equal row heights let the view measure one row instead of all of them, which matters for a
    // long list.
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->header()->setSectionsClickable(true);
    // A tree view stretches its last column by default, which would override the width computed
    // below.
    list->header()->setStretchLastSection(false);
    // The design widths, widened where a caption, a date, an amount or a percentage (an APR of a
    // few days' holding runs into thousands) needs more at the person's font; the sort text and the
    // Id are never seen.
    const QFontMetrics captions(list->header()->font());
    const QFontMetrics cells(list->font());
    const auto widest = [&cells](SortKind sort) {
        switch (sort) {
        case SortKind::Date:
            return cells.horizontalAdvance(QStringLiteral("12/28/2024")) + 16;
        case SortKind::Percent:
            return cells.horizontalAdvance(QStringLiteral("-9999.9%")) + 16;
        case SortKind::Number:
            return cells.horizontalAdvance(QStringLiteral("-99,999.99")) + 16;
        default:
            // Other kinds of column have no sample text, so only the design width and the caption
            // decide.
            return 0;
        }
    };
    for (int c = 0; c < int(columns.size()); ++c) {
        // A width of 0 marks a column that exists for its data and is hidden from the person.
        if (columns[c].Width == 0) {
            list->hideColumn(c);
            continue;
        }
        const int design = qRound(vb::TwipsToPixels(columns[c].Width));
        const int caption = captions.horizontalAdvance(columns[c].Caption) + 16;
        // The largest need wins: a design width of 60 pixels with a caption 70 pixels wide gives
        // 86, as 16 pixels are added to the caption.
        list->setColumnWidth(c, std::max({design, caption, widest(columns[c].Sort)}));
    }
    return page;
}

void PortfolioForm::buildMenus()
{
    using namespace menus;
    // A check mark changes only through the filter's setter: the commands set the filters.
    const auto setter = [this](const char *name, const char *parent, const char *caption,
                               QAction *PortfolioForm::*item, std::function<void()> run) {
        return checkItem(name, parent, caption, [this, item, run = std::move(run)] {
            // The action is looked up when the command runs, because the members are still unset
            // while the menu table is being built.
            QAction *action = this->*item;
            // Qt flips the mark of a checkable action before its command runs. Flipping it back
            // leaves the decision to the setter, so a filter that ends up unchanged keeps its old
            // mark. setChecked does not emit triggered, so the command is not started again.
            action->setChecked(!action->isChecked());
            run();
        });
    };
    // Each entry gives its own name, its parent's name and its caption. The lookups after the
    // table use the same names, so a renamed entry has to be renamed there too.
    const BuiltMenus built = BuildMenus(
        {
            menu("mnuFile", "", "&File"),
            item("mnuFileNewTransaction", "mnuFile", "&New Transaction",
                 [this] { mnuFileNewTransaction_Click(); }),
            item("mnuFileSave", "mnuFile", "&Save",
                 [this] {
                     if (m_portfolio)
                         m_portfolio->Save();
                 }),
            item("mnuFileImport", "mnuFile", "&Import Transactions",
                 [this] { mnuFileImport_Click(); }),
            item("mnuFileExport", "mnuFile", "&Export", [this] { mnuFileExport_Click(); }),
            separator("mnuFileSep1", "mnuFile"),
            item("mnuFileExit", "mnuFile", "E&xit", [this] { close(); }),

            menu("mnuEdit", "", "&Edit"),
            item("mnuEditChange", "mnuEdit", "&Change", [this] { mnuEditChange_Click(); }),
            item("mnuEditDelete", "mnuEdit", "&Delete", [this] { mnuEditDelete_Click(); }),
            item("mnuEditSelectAll", "mnuEdit", "Select &All",
                 [this] { mnuEditSelectAll_Click(); }),

            menu("mnuFilter", "", "F&ilter"),
            setter("mnuFilterSymbol", "mnuFilter", "Symbol", &PortfolioForm::mnuFilterSymbol,
                   [this] { mnuFilterSymbol_Click(); }),
            separator("mnuFilterSep1", "mnuFilter"),
            setter("mnuFilterStatusOpen", "mnuFilter", "Open", &PortfolioForm::mnuFilterStatusOpen,
                   [this] { mnuFilterStatus_Click(PositionText::Open); }),
            setter("mnuFilterStatusClosed", "mnuFilter", "Closed",
                   &PortfolioForm::mnuFilterStatusClosed,
                   [this] { mnuFilterStatus_Click(PositionText::Closed); }),
            separator("mnuFilterSep2", "mnuFilter"),
            setter("mnuFilterDateMinimum", "mnuFilter", "Opened after",
                   &PortfolioForm::mnuFilterDateMinimum, [this] { mnuFilterDateMinimum_Click(); }),
            setter("mnuFilterDateMaximum", "mnuFilter", "Closed before",
                   &PortfolioForm::mnuFilterDateMaximum, [this] { mnuFilterDateMaximum_Click(); }),
            separator("mnuFilterSep3", "mnuFilter"),
            setter("mnuFilterPositionLong", "mnuFilter", "Long",
                   &PortfolioForm::mnuFilterPositionLong,
                   [this] { mnuFilterPosition_Click(PositionText::Long); }),
            setter("mnuFilterPositionShort", "mnuFilter", "Short",
                   &PortfolioForm::mnuFilterPositionShort,
                   [this] { mnuFilterPosition_Click(PositionText::Short); }),
            separator("mnuFilterSep4", "mnuFilter"),
            setter("mnuFilterGlobalFilter", "mnuFilter", "Global Filter",
                   &PortfolioForm::mnuFilterGlobalFilter,
                   [this] { SetUseGlobalFilter(!UseGlobalFilter()); }),
            setter("mnuFilterAutoFilter", "mnuFilter", "AutoFilter",
                   &PortfolioForm::mnuFilterAutoFilter, [this] { mnuFilterAutoFilter_Click(); }),
            separator("mnuFilterSep5", "mnuFilter"),
            item("mnuFilterReset", "mnuFilter", "Reset", [this] { ResetFilter(); }),

            menu("mnuSettings", "", "&Settings"),
            setter("mnuSettingsAutoRefresh", "mnuSettings", "Auto Refresh",
                   &PortfolioForm::mnuSettingsAutoRefresh,
                   [this] {
                       // This switch has no setter, so the command changes both the value and the
                       // mark.
                       AutoRefresh = !AutoRefresh;
                       mnuSettingsAutoRefresh->setChecked(AutoRefresh);
                   }),
            setter("mnuUtilitieUseAutoSeek", "mnuSettings", "Use Auto Seek",
                   &PortfolioForm::mnuUtilitieUseAutoSeek,
                   [this] { SetUseAutoSeek(!UseAutoSeek()); }),

            menu("mnuUtilities", "", "&Utilities"),
            item("mnuUtilitiesRecalcPositions", "mnuUtilities", "Recalc Positions",
                 [this] { mnuUtilitiesRecalcPositions_Click(); }),
            item("mnuUtilitiesRefeshForm", "mnuUtilities", "Refresh Form",
                 [this] { RefreshForm(); }),
            item("mnuUtilitiesPurgeSymbol", "mnuUtilities", "Purge Symbol",
                 [this] { mnuUtilitiesPurgeSymbol_Click(); }),

            menu("mnuHelp", "", "&Help"),
            item("mnuHelpTopics", "mnuHelp", "Topics",
                 [] { Dialogs().ShowHelpTopic(QStringLiteral("UsingPortfolios.htm")); }),
        },
        menuBar(), this);
    // The actions are kept in members so that setters and handlers can tick, rename or disable
    // them later.
    mnuFileNewTransaction = built.Action(QStringLiteral("mnuFileNewTransaction"));
    mnuFileSave = built.Action(QStringLiteral("mnuFileSave"));
    mnuFileImport = built.Action(QStringLiteral("mnuFileImport"));
    mnuFileExport = built.Action(QStringLiteral("mnuFileExport"));
    mnuFileExit = built.Action(QStringLiteral("mnuFileExit"));
    mnuEdit = built.Menu(QStringLiteral("mnuEdit"));
    mnuEditChange = built.Action(QStringLiteral("mnuEditChange"));
    mnuEditDelete = built.Action(QStringLiteral("mnuEditDelete"));
    mnuEditSelectAll = built.Action(QStringLiteral("mnuEditSelectAll"));
    // The window starts on the Positions tab, for which the Edit menu is disabled; SetCurrentView
    // enables it on the other tabs.
    mnuEdit->setEnabled(false);
    mnuFilter = built.Menu(QStringLiteral("mnuFilter"));
    mnuFilterSymbol = built.Action(QStringLiteral("mnuFilterSymbol"));
    mnuFilterStatusOpen = built.Action(QStringLiteral("mnuFilterStatusOpen"));
    mnuFilterStatusClosed = built.Action(QStringLiteral("mnuFilterStatusClosed"));
    mnuFilterDateMinimum = built.Action(QStringLiteral("mnuFilterDateMinimum"));
    mnuFilterDateMaximum = built.Action(QStringLiteral("mnuFilterDateMaximum"));
    mnuFilterPositionLong = built.Action(QStringLiteral("mnuFilterPositionLong"));
    mnuFilterPositionShort = built.Action(QStringLiteral("mnuFilterPositionShort"));
    mnuFilterGlobalFilter = built.Action(QStringLiteral("mnuFilterGlobalFilter"));
    mnuFilterAutoFilter = built.Action(QStringLiteral("mnuFilterAutoFilter"));
    mnuFilterReset = built.Action(QStringLiteral("mnuFilterReset"));
    // aboutToShow fires just before the menu appears, so the handler can still adjust its items.
    connect(mnuFilter, &QMenu::aboutToShow, this, &PortfolioForm::mnuFilter_Opening);
    mnuSettingsAutoRefresh = built.Action(QStringLiteral("mnuSettingsAutoRefresh"));
    mnuUtilitieUseAutoSeek = built.Action(QStringLiteral("mnuUtilitieUseAutoSeek"));
    mnuUtilitiesRecalcPositions = built.Action(QStringLiteral("mnuUtilitiesRecalcPositions"));
    mnuUtilitiesRefeshForm = built.Action(QStringLiteral("mnuUtilitiesRefeshForm"));
    mnuUtilitiesPurgeSymbol = built.Action(QStringLiteral("mnuUtilitiesPurgeSymbol"));
    mnuHelpTopics = built.Action(QStringLiteral("mnuHelpTopics"));
}

// ---- Property sheet ----

PropertyItems PortfolioForm::GetProperties() const
{
    return PortfolioFormProperties(m_values);
}

void PortfolioForm::SetProperties(const PropertyItems &items)
{
    // The two sort indexes are written straight to the values, without running their setters, and
    // the rest goes through SetProperty. A value that does not convert becomes 0. loadState later
    // sets the positions' index to 4 whatever was saved.
    for (const auto &entry : items) {
        const PropertyItem &item = *entry.value;
        if (item.Name == QLatin1String("PositionsSortIdx"))
            m_values.PositionsSortIdx = vb::ToInteger(item.Value).value_or(0);
        else if (item.Name == QLatin1String("TransactionsSortIdx"))
            m_values.TransactionsSortIdx = vb::ToInteger(item.Value).value_or(0);
        else
            SetProperty(item.Name, item.Value);
    }
}

void PortfolioForm::SetProperty(const QString &name, const QVariant &value)
{
    // Names are compared exactly, including case, and an unknown name is ignored without an error,
    // so a saved sheet with extra entries still loads. Values that do not convert fall back to 0
    // or false.
    if (name == QLatin1String("PositionFilter"))
        SetPositionFilter(vb::CString(value));
    else if (name == QLatin1String("SymbolFilter"))
        SetSymbolFilter(vb::CString(value));
    else if (name == QLatin1String("StatusFilter"))
        SetStatusFilter(vb::CString(value));
    else if (name == QLatin1String("PositionsSortIdx"))
        SetPositionsSortIdx(vb::ToInteger(value).value_or(0));
    else if (name == QLatin1String("TransactionsSortIdx"))
        SetTransactionsSortIdx(vb::ToInteger(value).value_or(0));
    else if (name == QLatin1String("AutoFilter"))
        SetAutoFilter(vb::ToBoolean(value).value_or(false));
    else if (name == QLatin1String("UseAutoSeek"))
        SetUseAutoSeek(vb::ToBoolean(value).value_or(false));
}

ChangeSaver PortfolioForm::HeldChanges()
{
    // Both callbacks use this form when they are called, so they are valid only as long as it
    // exists. Without a portfolio nothing is reported as unsaved, just as saveState then leaves
    // the settings alone.
    return {
        .Unsaved =
            [this] {
                return m_portfolio && SavedPropertiesDiffer(WindowName, WindowName, GetProperties())
                           ? QStringList{QStringLiteral("the settings of the portfolio window")}
                           : QStringList();
            },
        .Save = [this] { return SaveSavedProperties(WindowName, WindowName, GetProperties()); }};
}

// ---- Opening and closing ----

void PortfolioForm::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored, and are not an opening. m_opened stays set until closeEvent, so the state is
    // loaded once per opening.
    if (!event->spontaneous() && !m_opened) {
        m_opened = true;
        loadState();
    }
    QMainWindow::showEvent(event);
}

// Each opening: the positions sorted on their units, the menus brought in line with the
// values, an AutoFilter without a symbol filter taking the chart's symbol, the place and
// size of the last closing.
void PortfolioForm::loadState()
{
    TabStrip->setCurrentIndex(0);
    mnuEdit->setEnabled(false);
    SetPositionsSortIdx(4);
    // Each filter is set to the value it already has, for the setter's side effects rather than
    // for a new value.
    SetStatusFilter(StatusFilter());
    SetPositionFilter(PositionFilter());
    SetMaxDateFilter(MaxDateFilter());
    SetMinDateFilter(MinDateFilter());
    SetAutoFilter(AutoFilter());
    // The chart's symbol is taken only when AutoFilter is on and no symbol filter is set; a filter
    // the person chose stays.
    SetSymbolFilter(AutoFilter() && SymbolFilter().isEmpty() ? Host().ChartSymbol()
                                                             : SymbolFilter());
    // These three marks are set directly from their values, without calling a setter.
    mnuFilterGlobalFilter->setChecked(UseGlobalFilter());
    mnuUtilitieUseAutoSeek->setChecked(UseAutoSeek());
    mnuSettingsAutoRefresh->setChecked(AutoRefresh);
    ReadWindowGeometry(this, PropertyBag::ReadFromProgramFolder(WindowName), true);
}

void PortfolioForm::saveState()
{
    SaveWindowGeometry(this, WindowName);
    // The geometry is kept in any case, but the settings are written only when a portfolio is
    // present, and the portfolio itself only when it has changed.
    if (m_portfolio) {
        if (m_portfolio->Dirty())
            m_portfolio->Save(false);
        SaveSavedProperties(WindowName, WindowName, GetProperties());
    }
    PortfolioWindowHost().HidePositionMarks();
}

void PortfolioForm::closeEvent(QCloseEvent *event)
{
    // A window that is not open has nothing to keep (the program's shutdown closes it too).
    if (isVisible())
        saveState();
    // Cleared so that the next show counts as a new opening and runs loadState again.
    m_opened = false;
    event->accept();
}

// ---- The portfolio ----

void PortfolioForm::SetPortfolio(const std::shared_ptr<korvale::Portfolio> &portfolio)
{
    // Compared before the member is overwritten, since the sort reset below depends on the former
    // portfolio.
    const bool changed = portfolio != m_portfolio;
    m_portfolio = portfolio;
    if (!portfolio) {
        setWindowTitle(QStringLiteral("Portfolio: Empty"));
        return;
    }
    setWindowTitle(QStringLiteral("Portfolio: ") + portfolio->Name());
    const WaitCursor wait;
    // Read first, so that the open positions are valued as they were read.
    if (!portfolio->TransactionsLoaded) {
        portfolio->ReadTransactions();
        portfolio->ReadPositions();
    }
    portfolio->PriceOpenedPositions();
    // Tested after reading and pricing, so positions marked as out of date are rebuilt from the
    // transactions before the lists show them.
    if (portfolio->PositionsDirty)
        rebuildPositions();
    // Setting the same portfolio again keeps the sort column the person chose; only a different
    // one goes back to the fourth.
    if (changed)
        SetPositionsSortIdx(4);
    RefreshForm();
}

void PortfolioForm::RefreshForm()
{
    const WaitCursor wait;
    // Pending events run before the tests below, because they can change the portfolio or the hold
    // flag.
    Dialogs().DoEvents();
    // While m_holdRefresh is set the call is simply dropped, not queued, so whoever clears it has
    // to ask for a refresh if one is still wanted.
    if (!m_portfolio || m_holdRefresh)
        return;
    RefreshTransactionsList();
    RefreshPositionsList();
    RefreshSummaryReport();
}

std::optional<PositionList> PortfolioForm::FilteredPositions() const
{
    const Globals *g = GlobalsOrNull();
    // The namespace is needed: inside the class the plain name would find this method and not the
    // free function that does the filtering. The global filter is null when the globals do not
    // exist.
    return korvale::FilteredPositions(m_portfolio.get(), m_values.Filters,
                                      g ? g->Filter.get() : nullptr);
}

// ---- Tabs, keys, symbols, switches ----

void PortfolioForm::TabStrip_Click(int index)
{
    // The views are told apart by their tab captions, here and in eventFilter, so a changed
    // caption has to be changed in these comparisons too.
    const QString caption = TabStrip->tabText(index);
    // The histogram is redrawn when its tab is opened; if no filtered list can be had, it is drawn
    // from an empty one.
    if (caption == QLatin1String("Summary") && m_portfolio)
        RefreshHistogram(FilteredPositions().value_or(PositionList()));
    SetCurrentView(caption);
    arrangeSummaryPage();
}

void PortfolioForm::SetCurrentView(const QString &view)
{
    m_currentView = view;
    // Depends on the page shown and not on the view's name, so it holds for any tab other than
    // Positions.
    mnuEdit->setEnabled(TabStrip->currentWidget() != frmPositions);
}

bool PortfolioForm::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the handling of an event here; other events go on to the base class and
    // the watched widget.
    if (watched == VDivider && divider_MouseEvent(event))
        return true;
    // The marks belong to the positions list and are hidden once it loses focus. The event itself
    // is passed on, so the list still handles its focus change.
    if (event->type() == QEvent::FocusOut && watched == PositionsList)
        PortfolioWindowHost().HidePositionMarks();
    if (event->type() == QEvent::KeyPress && watched == TransactionsList &&
        m_currentView == QLatin1String("Transactions")) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            TransactionsList->clearSelection();
            return true;
        }
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            mnuEditDelete_Click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void PortfolioForm::SetSelectedSymbol(const QString &symbol)
{
    // With a symbol filter set the menu caption is left alone, since it then belongs to the
    // filter. Without one, selecting AAA makes it "Symbol = AAA", and an empty symbol brings back
    // the plain caption. The selection itself is stored in both cases.
    if (SymbolFilter().isEmpty())
        mnuFilterSymbol->setText(symbol.isEmpty() ? QStringLiteral("Symbol")
                                                  : QStringLiteral("Symbol = ") + symbol);
    m_selectedSymbol = symbol;
}

void PortfolioForm::SetCurrentSymbol(const QString &symbol)
{
    m_currentSymbol = symbol;
    // The list follows the new symbol only if something was selected in it; otherwise the symbol
    // is just remembered.
    if (!PositionsList->selectionModel()->hasSelection())
        return;
    PositionsList->clearSelection();
    for (int i = 0; i < m_positionRows->rowCount(); ++i) {
        // Takes the first row whose text in column 1 begins with the symbol, ignoring case. When
        // no row matches, the selection stays cleared.
        if (m_positionRows->Text(i, 1).startsWith(symbol, Qt::CaseInsensitive)) {
            const QModelIndex row = m_positionRows->index(i, 1);
            PositionsList->setCurrentIndex(row);
            PositionsList->scrollTo(row);
            return;
        }
    }
}

void PortfolioForm::SetUseAutoSeek(bool on)
{
    // The value and the mark change together, whether the call comes from the menu or from saved
    // properties.
    m_values.UseAutoSeek = on;
    mnuUtilitieUseAutoSeek->setChecked(on);
}

// ---- Utilities ----

void PortfolioForm::mnuUtilitiesRecalcPositions_Click()
{
    if (!m_portfolio)
        return;
    // With a symbol filter only that symbol is recalculated, at once. Without one the portfolio
    // goes to the modal frmWait, and exec returns when that dialog closes, so the refresh below
    // comes after it.
    if (!SymbolFilter().isEmpty()) {
        const WaitCursor wait;
        rebuildPositions(SymbolFilter());
    } else {
        frmWait wait(this);
        wait.Portfolio = m_portfolio;
        wait.Message(QStringLiteral("Recalculating positions"));
        wait.exec();
    }
    RefreshForm();
}

void PortfolioForm::rebuildPositions(const QString &symbol)
{
    // Needs a portfolio, which the callers test for first. The changed flag set afterwards makes
    // saveState store the rebuilt positions when the window closes.
    m_portfolio->RecalcPositions(symbol);
    m_portfolio->SetDirty(true);
}

void PortfolioForm::mnuUtilitiesPurgeSymbol_Click()
{
    if (!m_portfolio)
        return;
    // The prompt offers the selected symbol. Canceling and clearing the text both end as an empty
    // string, which stops the purge.
    const QString symbol =
        Dialogs()
            .InputBox(QStringLiteral("Enter symbol to purge from the portfolio."), {},
                      SelectedSymbol(), false)
            .value_or(QString());
    if (symbol.isEmpty() || !m_portfolio->Clear(symbol))
        return;
    PurgeOrphanTransactions();
    RefreshForm();
    // Emitted last, so that listeners find the symbol's records already removed and the window
    // refreshed.
    emit m_portfolio->RecordsReplaced(symbol);
}

// The symbols of the stored transactions that table Symbol no longer holds are removed from
// the portfolio, once the person agrees: trades entered before their history was imported
// are not dropped unasked.
void PortfolioForm::PurgeOrphanTransactions()
{
    const WaitCursor wait;
    Dialogs().DoEvents();
    DBConnection *db = GlobalsOrNull() ? G().MainConnection.get() : nullptr;
    if (!db)
        return;
    // A failed query counts as no orphans: without a reliable list the person is not asked to
    // remove anything.
    const QStringList orphans = OrphanSymbols(*db, m_portfolio->RecId).value_or(QStringList());
    // The question is asked only when there is something to remove, and only Yes leads to a
    // removal.
    if (!orphans.isEmpty() &&
        MsgBoxShow(QStringLiteral("The price history of these symbols does not exist: ") +
                       orphans.join(QStringLiteral(", ")) +
                       QStringLiteral(".  Remove their transactions from the portfolio?"),
                   MsgBox::YesNo | MsgBox::Question) == MsgBox::Yes)
        clearSymbols(*db, orphans);
    RefreshForm();
}

// The symbols' transactions go together or not at all.
void PortfolioForm::clearSymbols(DBConnection &db, const QStringList &symbols)
{
    // The message is put together first because both the start and the commit of the transaction
    // need it.
    const QString notDone = QStringLiteral("The transactions of %1 in the portfolio %2 were not "
                                           "deleted")
                                .arg(symbols.join(QStringLiteral(", ")), m_portfolio->Name());
    DBConnection::Transaction clearing(db);
    if (!clearing.Begun(notDone))
        return;
    // If the second of three symbols can't be cleared, the return leaves the transaction
    // uncommitted, so the removal of the first does not stand either.
    for (const QString &symbol : symbols)
        if (!m_portfolio->Clear(symbol))
            return;
    clearing.Committed(notDone);
}

void PortfolioForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The summary page is arranged by code, so it has to follow each change of size, after the
    // base class has handled it.
    arrangeSummaryPage();
}

} // namespace korvale

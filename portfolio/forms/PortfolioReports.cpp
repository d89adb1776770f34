/*
 * Builds return reports by running the portfolio window once per row: it sets a portfolio and
 * filters there, takes the filtered positions, has them summed up and turns the summary into a
 * row. Rows collect in m_report, and the visible list is filled from it at the end of a run and
 * after each sort. Both reports borrow the one shared portfolio window, so they save its filters
 * first and restore them at the end, and m_running keeps a second run from starting meanwhile.
 * Double clicks and exports read the finished report.
 */
#include "portfolio/forms/PortfolioReports.h"

#include "annotations/Filter.h"
#include "annotations/FollowList.h"
#include "annotations/FollowListHost.h"
#include "annotations/frmReport.h"
#include "core/Globals.h"
#include "core/TwipRect.h"
#include "platform/DialogService.h"
#include "platform/FormRegistry.h"
#include "platform/ListExport.h"
#include "platform/MenuBuilder.h"
#include "platform/ProgramFolder.h"
#include "platform/PropertyBag.h"
#include "platform/WindowState.h"
#include "portfolio/formlogic/PortfolioHost.h"
#include "portfolio/formlogic/ReturnReports.h"
#include "portfolio/formlogic/TransactionSymbols.h"
#include "portfolio/forms/PortfolioForm.h"
#include "portfolio/forms/frmProgress.h"
#include "portfolio/model/Portfolios.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QTreeWidget>

namespace korvale {

namespace {

const QString WindowName = QStringLiteral("PortfolioReports");

// The guarded pointer turns null when the window is destroyed, for instance together with its
// owner, so Instance() then builds a new one instead of returning a dead object.
QPointer<PortfolioReports> &instance()
{
    static QPointer<PortfolioReports> form;
    return form;
}

} // namespace

PortfolioReports &PortfolioReports::Instance()
{
    // The owner is looked up only when the window is created. If no such form is found, the window
    // is made without an owner.
    if (!instance())
        instance() =
            new PortfolioReports(qobject_cast<QWidget *>(FindForm(QStringLiteral("ReruZuvud"))));
    return *instance();
}

PortfolioReports::PortfolioReports(QWidget *owner)
    : QMainWindow(owner, Qt::Window), List(new QTreeWidget(this)), Progress(new frmProgress(this))
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("Portfolio Reports"));
    using namespace menus;
    const BuiltMenus built =
        BuildMenus({menu("mnuFile", "", "&File"),
                    item("mnuFileExport", "mnuFile", "&Export", [this] { Export(); }),
                    item("mnuFileExit", "mnuFile", "E&xit", [this] { hide(); }),
                    menu("mnuReport", "", "&Report"),
                    item("mnuReportReturnBySymbol", "mnuReport", "Return by &Symbol",
                         [this] { ReturnBySymbol(); }),
                    item("mnuReturnByPortfolio", "mnuReport", "Return by &Portfolio",
                         [this] { ReturnByPortfolio(); })},
                   menuBar(), this);
    // The actions are fetched by the names given in the menu table above; a name changed there
    // must be changed here too.
    mnuFileExport = built.Action(QStringLiteral("mnuFileExport"));
    mnuFileExit = built.Action(QStringLiteral("mnuFileExit"));
    mnuReportReturnBySymbol = built.Action(QStringLiteral("mnuReportReturnBySymbol"));
    mnuReturnByPortfolio = built.Action(QStringLiteral("mnuReturnByPortfolio"));

    List->setObjectName(QStringLiteral("List"));
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setAllColumnsShowFocus(true);
    List->header()->setSectionsClickable(true);
    List->header()->setStretchLastSection(false);
    setCentralWidget(List);
    // A click on a header sorts the report and refills the list, rather than sorting the list
    // itself. Both must keep the same row order, because SetCurrentSymbol uses a row number of the
    // report directly in the list.
    connect(List->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_report.SortBy(column);
        FillReportList(*List, m_report);
    });
    connect(List, &QTreeWidget::itemActivated, this, &PortfolioReports::List_DblClick);

    // The default size comes first, so that stored geometry read below can replace it.
    resize(TwipsToPixelRect(QRectF(0, 0, 6405, 4410)).size());
    RegisterForm(this);
    ReadWindowGeometry(this, PropertyBag::ReadFromProgramFolder(WindowName), true);
}

void PortfolioReports::closeEvent(QCloseEvent *event)
{
    // A close that arrives while the window is hidden leaves the stored place and size as they
    // are.
    if (isVisible())
        SaveWindowGeometry(this, WindowName);
    event->accept();
}

// Empties the report and gives it the columns of the chosen kind. The bySymbol value must match
// the last argument the caller passes to ReturnReportRow, or cells and columns would not belong
// together.
void PortfolioReports::startReport(const QString &caption, const QString &message, bool bySymbol)
{
    setWindowTitle(caption);
    m_report.ClearRows();
    m_report.ClearColumns();
    for (const ListColumn &column : ReturnReportColumns(bySymbol))
        m_report.AddColumn(column);
    Progress->Update(0);
    Progress->TextMessage(message);
    Progress->show();
}

void PortfolioReports::ReturnBySymbol()
{
    if (m_running)
        return;
    const WaitCursor wait;
    const std::shared_ptr<Portfolio> portfolio =
        GlobalsOrNull() ? Current().Portfolio() : std::shared_ptr<Portfolio>();
    if (!portfolio) {
        MsgBoxShow(QStringLiteral("There is no portfolio loaded."));
        return;
    }
    // Set only after the check for a portfolio, so that the return above can't leave the flag on
    // and block later reports.
    m_running = true;
    startReport(portfolio->Name() + QStringLiteral(" Returns by Symbol"),
                QStringLiteral("Processing return by symbol for ") + portfolio->Name(), true);
    if (!portfolio->TransactionsLoaded) {
        portfolio->ReadTransactions();
        portfolio->ReadPositions();
        portfolio->PriceOpenedPositions();
    }
    PortfolioForm &form = PortfolioForm::Instance();
    // Both filters are read before ResetFilter clears them; they are put back after the last row.
    const QString symbolFilter = form.SymbolFilter();
    const QString positionFilter = form.PositionFilter();
    form.ResetFilter();
    form.SetPortfolio(portfolio);
    // If the symbols can't be read, the list is empty and the report ends up with columns but no
    // rows.
    const QStringList symbols =
        TransactionSymbols(*G().MainConnection, portfolio->RecId).value_or(QStringList());
    // Without symbols the maximum is still 1, never 0.
    Progress->SetMaxValue(std::max(1, int(symbols.size())));
    form.ResetFilter();
    qint32 counter = 0;
    for (const QString &symbol : symbols) {
        Progress->Update(++counter);
        // The symbol filter narrows the window to one symbol, and the summary of what remains
        // becomes its row. When filtering yields no result, an empty position list is summed up,
        // so the symbol still gets its row.
        form.SetSymbolFilter(symbol);
        const SummaryTable table =
            form.ResultsSummary(form.FilteredPositions().value_or(PositionList()));
        m_report.AddRow(ReturnReportRow(symbol, table, true));
    }
    form.ResetFilter();
    form.SetSymbolFilter(symbolFilter);
    form.SetPositionFilter(positionFilter);
    Progress->hide();
    FillReportList(*List, m_report);
    m_running = false;
    show();
}

// Every portfolio of the user, each read afresh (a portfolio with unsaved changes is saved
// first, or reported as it stands, as the person chooses), with the follow-list filter while
// it is on. The portfolio window is hidden meanwhile and shows the chart's portfolio again
// afterwards.
void PortfolioReports::ReturnByPortfolio()
{
    if (m_running)
        return;
    m_running = true;
    PortfolioForm &form = PortfolioForm::Instance();
    // Visibility and window state are read before the window is hidden below.
    const bool visible = form.isVisible();
    const Qt::WindowStates state = form.windowState();
    const QString symbolFilter = form.SymbolFilter();
    const bool useGlobal = form.UseGlobalFilter();
    const QString positionFilter = form.PositionFilter();
    // Runs on every way out, the early return included. The filters go back before the portfolio,
    // the window state before the visibility, and m_running is released last, when the shared
    // window is in order again.
    const auto restore = qScopeGuard([&] {
        form.SetSymbolFilter(symbolFilter);
        form.SetUseGlobalFilter(useGlobal);
        form.SetPositionFilter(positionFilter);
        form.SetPortfolio(GlobalsOrNull() ? Current().Portfolio() : nullptr);
        form.setWindowState(state);
        form.setVisible(visible);
        m_running = false;
    });
    startReport(QStringLiteral("Returns by Portfolio"),
                QStringLiteral("Processing return by portfolio "), false);
    form.hide();
    const Portfolios *portfolios = GlobalsOrNull() ? G().Portfolios.get() : nullptr;
    if (!portfolios)
        return;
    Progress->SetMaxValue(std::max(1, portfolios->Count()));
    const WaitCursor wait;
    qint32 counter = 0;
    for (const auto &entry : *portfolios) {
        const std::shared_ptr<Portfolio> &portfolio = entry.value;
        Progress->Update(++counter);
        Progress->TextMessage(QStringLiteral("Processing portfolio ") + portfolio->Name());
        // Only a portfolio with unsaved changes raises the question; for the others the condition
        // ends at Dirty().
        const bool keepAsItStands =
            portfolio->Dirty() &&
            MsgBoxShow(QStringLiteral("The portfolio ") + portfolio->Name() +
                           QStringLiteral(" has changes that are not saved.  Save them before "
                                          "the report?"),
                       MsgBox::YesNo | MsgBox::Question) == MsgBox::No;
        // Reading afresh would replace what is in memory, so it happens only when nothing can be
        // lost: the portfolio is unchanged, or saving it succeeded. After a "No" or a failed save,
        // the report uses the portfolio as it is in memory.
        if (!keepAsItStands && (!portfolio->Dirty() || portfolio->Save())) {
            portfolio->ReadTransactions();
            portfolio->ReadPositions();
        }
        portfolio->PriceOpenedPositions();
        form.SetPortfolio(portfolio);
        form.ResetFilter();
        // Comes after ResetFilter, so that the reset can't undo it.
        form.SetUseGlobalFilter(GlobalFilter().FilterOn);
        const SummaryTable table =
            form.ResultsSummary(form.FilteredPositions().value_or(PositionList()));
        m_report.AddRow(ReturnReportRow(portfolio->Name(), table, false));
    }
    Progress->hide();
    FillReportList(*List, m_report);
    show();
}

void PortfolioReports::SetCurrentSymbol(const QString &symbol)
{
    List->clearSelection();
    if (const std::optional<int> row = m_report.FindSymbol(symbol)) {
        QTreeWidgetItem *item = List->topLevelItem(*row);
        List->setCurrentItem(item);
        List->scrollToItem(item);
    }
}

void PortfolioReports::List_DblClick()
{
    const QList<QTreeWidgetItem *> selected = List->selectedItems();
    // Before the first report there are no columns, and so no kind of row to act on.
    if (selected.isEmpty() || m_report.Columns().isEmpty())
        return;
    const QString text = selected.first()->text(0);
    // The first cell is a symbol or a portfolio name, depending on the report. A symbol goes to
    // the chart only while the chart is visible and the follow list has it. A portfolio is handed
    // on only if the portfolio window already exists, so a double click never creates that window.
    if (m_report.HoldsSymbols()) {
        const FollowList *followed = GlobalsOrNull() ? G().FollowList.get() : nullptr;
        if (ListHost().Visible() && followed && followed->GetSymbol(text))
            ListHost().SetSymbol(text);
    } else if (PortfolioForm::Loaded() && G().Portfolios) {
        if (Portfolio *portfolio = G().Portfolios->Item(text))
            PortfolioWindowHost().SetPortfolio(portfolio->shared_from_this());
    }
}

void PortfolioReports::Export()
{
    const QString filter = QStringLiteral(
        "Comma delimited values (*.csv) (*.CSV);;All Files(*.*) (*.*);;Directories (*.)");
    // The title doubles as the file name: for a portfolio named Main, the symbol report proposes
    // "Main Returns by Symbol.csv".
    QString file = Dialogs().SaveFileName(QStringLiteral("Export"), filter,
                                          ProgramFile(windowTitle() + QStringLiteral(".csv")));
    if (file.isEmpty())
        file = Dialogs().SaveFileName(QStringLiteral("Export"), filter, QStringLiteral("*.csv"));
    if (!file.isEmpty())
        WriteListExport(file, m_report.Csv());
}

} // namespace korvale

#include "webdata/YahooReport.h"

#include "platform/DialogService.h"
#include "platform/FormRegistry.h"
#include "platform/ListColumns.h"
#include "platform/MenuBuilder.h"
#include "platform/PropertyBag.h"
#include "platform/VB.h"
#include "platform/WindowState.h"
#include "webdata/QuoteReports.h"
#include "webdata/WebServices.h"

#include <QCloseEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvale {

namespace {

const QString WindowName = QStringLiteral("YahooReport");

Qt::Alignment alignmentOf(int code)
{
    switch (code) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

int pixels(int twips)
{
    return int(vb::TwipsToPixels(float(twips)));
}

} // namespace

YahooReport::YahooReport(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("Yahoo Report"));
    connect(&m_model, &QuoteReportModel::Idle, this, [this] { m_waiting.Idle(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Menu = new QMenuBar(this);
    layout->setMenuBar(Menu);
    using namespace menus;
    MenuItemDef refresh = item("mnuViewRefresh", "mnuView", "&Refresh", [this] { Update(); });
    refresh.StandardShortcut = QKeySequence::Refresh;
    const BuiltMenus built = BuildMenus(
        {
            menu("mnuFile", "", "&File"),
            item("mnuFileExport", "mnuFile", "&Export", [this] { Export(); }),
            // Exit hides the window; a request that waits ends with it.
            item("mnuFileExit", "mnuFile", "E&xit",
                 [this] {
                     m_model.Inet().Cancel();
                     hide();
                 }),
            menu("mnuView", "", "&View"),
            refresh,
            menu("mnuSettings", "", "&Settings"),
            checkItem("mnuSettingsFilter", "mnuSettings", "&Filter",
                      [this] {
                          m_model.Filtered = mnuSettingsFilter->isChecked();
                          Update();
                      }),
            checkItem("mnuSettingsAutoRefresh", "mnuSettings", "&Auto Refresh",
                      [this] { m_model.AutoRefresh = mnuSettingsAutoRefresh->isChecked(); }),
            item("mnuYahooFinance", "", "Visit Yahoo &Finance",
                 [] {
                     const QString page = RequireServiceAddress(WebService::YahooPortal);
                     if (!page.isEmpty())
                         Dialogs().OpenLink(page);
                 }),
        },
        Menu, this);
    mnuFileExport = built.Action(QStringLiteral("mnuFileExport"));
    mnuFileExit = built.Action(QStringLiteral("mnuFileExit"));
    mnuViewRefresh = built.Action(QStringLiteral("mnuViewRefresh"));
    mnuSettingsFilter = built.Action(QStringLiteral("mnuSettingsFilter"));
    mnuSettingsAutoRefresh = built.Action(QStringLiteral("mnuSettingsAutoRefresh"));
    mnuYahooFinance = built.Action(QStringLiteral("mnuYahooFinance"));

    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("List"));
    List->setRootIsDecorated(false);
    List->setAllColumnsShowFocus(true);
    List->setUniformRowHeights(true);
    // Until a report fills it, the list shows its symbols' column under its own caption.
    List->setHeaderLabels(m_model.Captions());
    List->header()->setSectionsClickable(true);
    List->header()->setSortIndicatorShown(false);
    List->header()->setStretchLastSection(false);
    layout->addWidget(List);
    // Sorted by the column last clicked, as text and ascending, through later fills too.
    connect(List->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_sortColumn = column;
        List->sortItems(column, Qt::AscendingOrder);
    });
    connect(List, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item && SymbolChosen)
            SymbolChosen(item->text(0));
    });

    txtMessage = new QLabel(List);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setAlignment(Qt::AlignCenter);
    txtMessage->hide();
    connect(&m_model, &QuoteReportModel::Filled, this, &YahooReport::fill);
    // A window whose report was deleted has nothing left to show.
    connect(&m_model, &QuoteReportModel::ShownReportRemoved, this, &YahooReport::close);
    connect(&m_model, &QuoteReportModel::SymbolChanged, this, &YahooReport::selectSymbol);
    connect(&m_model, &QuoteReportModel::MessageChanged, this, [this] {
        txtMessage->setText(m_model.Message());
        txtMessage->setVisible(!m_model.Message().isEmpty());
        placeMessage();
    });

    resize(pixels(7200), pixels(4800));
    RegisterForm(this);
    loadState();
}

YahooReport::~YahooReport() = default;

YahooReport *YahooReport::Instance(QWidget *owner)
{
    if (auto *report = qobject_cast<YahooReport *>(FindForm(WindowName)))
        return report;
    return new YahooReport(owner);
}

void YahooReport::Update()
{
    m_model.Update();
}

void YahooReport::fill()
{
    const std::shared_ptr<Report> report = m_model.ShownReport();
    setWindowTitle(report ? report->Name() : QStringLiteral("Yahoo Report"));
    const QStringList captions = m_model.Captions();
    List->clear();
    List->setColumnCount(int(captions.size()));
    List->setHeaderLabels(captions);
    List->setColumnWidth(0, pixels(800));
    for (int i = 1; i < captions.size(); ++i) {
        const ReportItem &item = *report->ReportItems.Item(i);
        List->setColumnWidth(i, pixels(item.ColumnWidth));
        List->headerItem()->setTextAlignment(i, alignmentOf(item.ColumnAlignment));
    }
    for (const QuoteReportRow &row : m_model.Rows()) {
        auto *line = new QTreeWidgetItem(QStringList{row.Symbol} + row.Values);
        for (int i = 1; i < captions.size(); ++i)
            line->setTextAlignment(i, alignmentOf(report->ReportItems.Item(i)->ColumnAlignment));
        List->addTopLevelItem(line);
    }
    // The symbols' column has a width of its own, not the report's: it grows with the font.
    WidenColumnToFit(*List, 0);
    if (m_sortColumn >= 0 && m_sortColumn < List->columnCount())
        List->sortItems(m_sortColumn, Qt::AscendingOrder);
    show();
}

void YahooReport::selectSymbol()
{
    List->clearSelection();
    const QString symbol = m_model.CurrentSymbol();
    if (symbol.isEmpty())
        return;
    // The list's own order, which a sort may have changed.
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = List->topLevelItem(i);
        if (item->text(0).startsWith(symbol)) {
            List->setCurrentItem(item);
            List->scrollToItem(item);
            return;
        }
    }
}

void YahooReport::Export()
{
    const QString path =
        Dialogs().SaveFileName(QStringLiteral("Export"),
                               QStringLiteral("Comma delimited values (*.csv);;All Files(*.*) (*)"),
                               windowTitle() + QStringLiteral(".csv"));
    if (path.isEmpty())
        return;
    QStringList captions;
    for (int i = 0; i < List->columnCount(); ++i)
        captions << List->headerItem()->text(i);
    std::vector<QuoteReportRow> rows;
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = List->topLevelItem(i);
        QuoteReportRow row{item->text(0), {}};
        for (int c = 1; c < List->columnCount(); ++c)
            row.Values << item->text(c);
        rows.push_back(std::move(row));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QuoteReportExport(captions, rows)) < 0 || !file.flush())
        MsgBoxShow(file.errorString());
}

void YahooReport::placeMessage()
{
    txtMessage->setGeometry(0, List->height() / 2, List->width(), txtMessage->sizeHint().height());
}

void YahooReport::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeMessage();
}

void YahooReport::loadState()
{
    const PropertyBag bag = PropertyBag::ReadFromProgramFolder(WindowName);
    ReadWindowGeometry(this, bag, true);
    m_model.ReportKey = bag.ReadProperty(QStringLiteral("ReportKey"), QString()).toString();
    m_model.Filtered = bag.ReadProperty(QStringLiteral("Filtered"), false).toBool();
    m_model.AutoRefresh = bag.ReadProperty(QStringLiteral("AutoRefresh"), false).toBool();
    mnuSettingsFilter->setChecked(m_model.Filtered);
    mnuSettingsAutoRefresh->setChecked(m_model.AutoRefresh);
}

void YahooReport::saveState() const
{
    PropertyBag bag;
    WriteWindowGeometry(this, bag);
    bag.WriteProperty(QStringLiteral("ReportKey"), m_model.ReportKey);
    bag.WriteProperty(QStringLiteral("Filtered"), m_model.Filtered);
    bag.WriteProperty(QStringLiteral("AutoRefresh"), m_model.AutoRefresh);
    bag.WriteToProgramFolder(WindowName);
}

QList<int> YahooReport::shownWidths() const
{
    QList<int> widths;
    if (m_model.ShownReport())
        for (int i = 1; i < List->columnCount(); ++i)
            widths << int(vb::PixelsToTwips(float(List->columnWidth(i))) + 0.5f);
    return widths;
}

ChangeSaver YahooReport::HeldChanges()
{
    return {.Unsaved =
                [this] {
                    const std::shared_ptr<Report> &report = m_model.ShownReport();
                    return report && m_model.WidthsDiffer(shownWidths())
                               ? QStringList{QStringLiteral("the report ") + report->StoredAs()}
                               : QStringList();
                },
            .Save = [this] { return m_model.KeepWidths(shownWidths()); }};
}

void YahooReport::closeEvent(QCloseEvent *event)
{
    if (m_waiting.HoldClose(event))
        return;
    if (isMinimized() || isMaximized())
        showNormal();
    saveState();
    m_model.KeepWidths(shownWidths());
    event->accept();
    deleteLater();
}

} // namespace korvale

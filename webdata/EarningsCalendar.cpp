#include "webdata/EarningsCalendar.h"

#include "annotations/FollowList.h"
#include "core/Globals.h"
#include "market/MarketHost.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/FormRegistry.h"
#include "platform/ListColumns.h"
#include "platform/MenuBuilder.h"
#include "platform/PropertyBag.h"
#include "platform/VB.h"
#include "platform/WindowState.h"
#include "webdata/BusyScope.h"
#include "webdata/EarningsDates.h"
#include "webdata/WebServices.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvale {

namespace {

const QString WindowName = QStringLiteral("EarningsCalendar");
constexpr int RequestTimeout = 30000;

int pixels(int twips)
{
    return int(vb::TwipsToPixels(float(twips)));
}

QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// A row for a follow item that has an earnings date; none for one without.
void addRow(QTreeWidget *list, const FollowItem &item)
{
    QDate date;
    try {
        date = item.EarningsDate();
    } catch (const Error &) {
        return; // an item without a Symbol record has no date
    }
    if (!date.isValid())
        return;
    auto *row = new QTreeWidgetItem(QStringList{item.Symbol, item.Name(), dateText(date)});
    row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    list->addTopLevelItem(row);
}

} // namespace

EarningsCalendar::EarningsCalendar(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(WindowName);
    setWindowTitle(WindowName);
    m_inet.TimeoutInterval = RequestTimeout;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Menu = new QMenuBar(this);
    layout->setMenuBar(Menu);
    using namespace menus;
    const BuiltMenus built = BuildMenus({menu("mnuFile", "", "&File"),
                                         item("mnuExit", "mnuFile", "E&xit", [this] { close(); }),
                                         item("mnuUpdate", "", "&Update", [this] { Update(); })},
                                        Menu, this);
    mnuExit = built.Action(QStringLiteral("mnuExit"));
    mnuUpdate = built.Action(QStringLiteral("mnuUpdate"));

    ListView = new QTreeWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setRootIsDecorated(false);
    ListView->setAllColumnsShowFocus(true);
    ListView->setUniformRowHeights(true);
    QFont font = ListView->font();
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    ListView->setFont(font);
    ListView->header()->setSectionsClickable(true);
    ListView->header()->setStretchLastSection(false);
    layout->addWidget(ListView);
    connect(ListView->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        ListView->setSortingEnabled(false);
        ListView->sortItems(column, Qt::AscendingOrder);
    });
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *row) {
        if (row && SymbolChosen)
            SymbolChosen(row->text(0));
    });

    resize(pixels(3930), pixels(4170));
    RegisterForm(this);
    ReadWindowGeometry(this, PropertyBag::ReadFromProgramFolder(WindowName), true);
    RefreshList();
}

EarningsCalendar::~EarningsCalendar() = default;

EarningsCalendar *EarningsCalendar::Instance(QWidget *owner)
{
    if (auto *calendar = qobject_cast<EarningsCalendar *>(FindForm(WindowName)))
        return calendar;
    return new EarningsCalendar(owner);
}

void EarningsCalendar::RefreshList()
{
    ListView->clear();
    ListView->setColumnCount(3);
    ListView->setHeaderLabels(
        {QStringLiteral("Symbol"), QStringLiteral("Company"), QStringLiteral("EarningsDate")});
    ListView->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    ListView->setColumnWidth(0, pixels(700));
    ListView->setColumnWidth(1, pixels(2200));
    ListView->setColumnWidth(2, pixels(1200));
    if (const FollowList *list = G().FollowList.get())
        for (const auto &entry : *list)
            addRow(ListView, *entry.value);
    for (const int column : {0, 1, 2})
        WidenColumnToFit(*ListView, column);
}

void EarningsCalendar::Update()
{
    FollowList *list = G().FollowList.get();
    if (m_busy > 0 || !list || RequireServiceAddress(WebService::EarningsDate).isEmpty())
        return;
    const BusyScope busy(m_busy, [this] { m_waiting.Idle(); });
    {
        WaitCursor wait;
        UpdateEarningsDates(
            m_inet, *list, Host().Today(),
            [this](const QString &symbol) {
                setWindowTitle(QStringLiteral("Earnings Calendar: Updating ") + symbol);
                Dialogs().DoEvents();
            },
            [this](const QString &symbol, const QDate &date) {
                const QList<QTreeWidgetItem *> rows =
                    ListView->findItems(symbol, Qt::MatchFixedString | Qt::MatchCaseSensitive);
                if (!rows.isEmpty())
                    rows.first()->setText(2, dateText(date));
            });
    }
    setWindowTitle(QStringLiteral("Earnings Calendar"));
    RefreshList();
}

void EarningsCalendar::closeEvent(QCloseEvent *event)
{
    if (m_waiting.HoldClose(event))
        return;
    SaveWindowGeometry(this, WindowName);
    event->accept();
    deleteLater();
}

} // namespace korvale

#include "webdata/DataManagement.h"

#include "annotations/FollowList.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/StoredDate.h"
#include "market/MarketHost.h"
#include "market/PriceMaintenance.h"
#include "market/PriceQueries.h"
#include "market/Symbol.h"
#include "market/Symbols.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"
#include "platform/VB.h"
#include "webdata/HistoryUrls.h"
#include "webdata/WebServices.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <optional>

namespace korvale {

namespace {

const QString TestFile = QStringLiteral("zxcvbnm.txt");
// How long a request may run before the person is asked whether to keep waiting.
constexpr int RequestTimeout = 10000;

} // namespace

std::optional<QDate> DataManagement::typedDate(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QDate();
    const std::optional<QDateTime> parsed = vb::ParseDate(text.trimmed());
    if (!parsed)
        return std::nullopt;
    const QDate date = parsed->date();
    return date == vb::ZeroDate() ? QDate() : date;
}

QString DataManagement::notADate(const QString &text)
{
    return QStringLiteral("\"%1\" is not a date.").arg(text);
}

DataManagement::DataManagement(QObject *parent) : QObject(parent)
{
    m_inet.TimeoutInterval = RequestTimeout;
    connect(&m_inet, &SyncHttp::StateChanged, this, [this](int state) {
        if (MainStatus)
            MainStatus(SyncHttp::StateText(state));
    });
    const ProgramSettings &settings = G().Settings;
    m_earliestDate = settings.EarliestDate;
    m_autoAdjust = settings.AutoAdjust;
    SetFromDate(m_earliestDate);
    SetDataSource(settings.PriceSource);
    QFile file(ProgramFile(TestFile));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        file.write("This file can be deleted.\n");
    // A window the program keeps loaded unseen (for the quotes of a symbol switch) is not
    // destroyed when the program ends: the test file goes as the program ends all the same.
    if (const QCoreApplication *program = QCoreApplication::instance())
        connect(program, &QCoreApplication::aboutToQuit, this,
                [] { QFile::remove(ProgramFile(TestFile)); });
}

DataManagement::~DataManagement()
{
    QFile::remove(ProgramFile(TestFile));
}

void DataManagement::SetDataSource(const QString &source)
{
    if (source == QLatin1String("Google") || source == QLatin1String("Yahoo"))
        m_dataSource = source;
}

void DataManagement::SetFromDate(const QDate &date)
{
    m_fromDate = date;
    SetFromDateText(vb::ShownDate(date));
}

void DataManagement::SetSelectedSymbol(const QString &symbol)
{
    m_selectedSymbol = symbol;
    SelectSymbolInList(symbol);
}

void DataManagement::SetAutoAdjust(bool on)
{
    m_autoAdjust = on;
    G().Settings.AutoAdjust = on;
}

void DataManagement::SetItemSelected(int index, bool selected)
{
    if (index >= 0 && index < m_items.size())
        m_items[index].Selected = selected;
}

void DataManagement::SetFromDateText(const QString &text)
{
    if (text == m_fromDateText)
        return;
    m_fromDateText = text;
    emit FromDateTextChanged();
}

void DataManagement::setPanels(const QString &message, const QString &status)
{
    m_messagePanel = message;
    m_statusPanel = status;
    emit PanelsChanged();
}

void DataManagement::setProgress(bool visible, int maximum, double value)
{
    m_progressVisible = visible;
    m_progressMaximum = maximum;
    m_progressValue = value;
    emit ProgressChanged();
}

void DataManagement::setSelected(int index, bool selected)
{
    if (index < 0 || m_items[index].Selected == selected)
        return;
    m_items[index].Selected = selected;
    emit ItemChanged(index);
}

int DataManagement::indexOf(const QString &symbol) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].Symbol == symbol)
            return i;
    return -1;
}

QString DataManagement::earliestText() const
{
    return vb::ShownDate(m_earliestDate);
}

bool DataManagement::Activate()
{
    PopulateSymbolList();
    Dirty = false;
    m_earliestDate = G().Settings.EarliestDate;
    ToDate = Host().Today();
    SetFromDateText(vb::ShownDate(EarliestSelectedDate()));
    setProgress(false, m_progressMaximum, m_progressValue);
    if (AutoRun) {
        if (RunAll)
            SelectAll();
        else
            SelectSymbolInList(m_selectedSymbol);
        return true;
    }
    if (!m_selectedSymbol.isEmpty())
        SelectSymbolInList(m_selectedSymbol);
    return false;
}

void DataManagement::PopulateSymbolList()
{
    WaitCursor wait;
    Globals &g = G();
    auto symbols = std::make_shared<Symbols>();
    if (symbols->Read(true))
        g.Symbols = symbols;
    m_items.clear();
    if (g.Symbols) {
        // The last date is the newest stored bar's, whatever the symbol's cached bar says
        // (prices imported while the symbol was not followed leave that empty).
        DBConnection &db = *g.MainConnection;
        DBConnection::Transaction reading(db, DBConnection::Transaction::Use::Reads);
        for (const auto &entry : g.Symbols->Items()) {
            const Symbol &symbol = *entry.value;
            const std::optional<StoredPriceDay> newest = NewestStoredPrice(db, symbol.Ticker());
            const QDate last = newest ? newest->Date : symbol.LastPeriodDate();
            m_items.push_back({symbol.Ticker(), last, vb::ShownDate(last), false});
        }
        reading.Commit();
    }
    Dirty = false;
    emit ItemsChanged();
}

void DataManagement::SelectAll()
{
    for (int i = 0; i < m_items.size(); ++i)
        setSelected(i, true);
    SetFromDateText(vb::ShownDate(EarliestSelectedDate()));
    emit ListFocused();
}

void DataManagement::SelectSymbolInList(const QString &symbol)
{
    for (int i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items[i];
        const bool chosen = item.Symbol == symbol;
        setSelected(i, chosen);
        if (!chosen)
            continue;
        emit ItemShown(i);
        SetFromDateText(item.LastDateText.isEmpty() || !item.LastDate.isValid()
                            ? earliestText()
                            : item.LastDateText);
    }
    emit ListFocused();
}

void DataManagement::ListClicked()
{
    SetFromDateText(vb::ShownDate(EarliestSelectedDate()));
}

QDate DataManagement::EarliestSelectedDate() const
{
    if (m_items.isEmpty())
        return m_earliestDate;
    QDate running = m_items.first().LastDate;
    for (const Item &item : m_items) {
        if (!item.Selected)
            continue;
        if (item.LastDateText.isEmpty())
            running = m_earliestDate;
        else if (item.LastDate < running)
            running = item.LastDate;
    }
    return running.isValid() ? running : m_earliestDate;
}

void DataManagement::SortByColumn(int column)
{
    std::stable_sort(m_items.begin(), m_items.end(), [column](const Item &a, const Item &b) {
        return column == 1 ? a.LastDate < b.LastDate : a.Symbol < b.Symbol;
    });
    emit ItemsChanged();
}

void DataManagement::Execute(Deletion mode, const DeletionDates &dates)
{
    if (MsgBoxShow(
            QStringLiteral(
                "Are you sure you want to delete the price history of the selected symbols?"),
            MsgBox::YesNo, QStringLiteral("Confirm Delete")) != MsgBox::Yes)
        return;
    if (mode == Deletion::None) {
        MsgBoxShow(QStringLiteral("No option has been selected."));
        return;
    }
    // The bounds are left out: "between" 3/1 and 3/31 deletes the 2nd to the 30th.
    const auto read = [](const QString &text, QDate &date) {
        const std::optional<QDate> typed = typedDate(text);
        if (!typed || !typed->isValid()) {
            MsgBoxShow(notADate(text), MsgBox::Exclamation);
            return false;
        }
        date = *typed;
        return true;
    };
    QDate after;
    QDate before;
    if ((mode == Deletion::After || mode == Deletion::Between) &&
        !read(mode == Deletion::After ? dates.After : dates.From, after))
        return;
    if ((mode == Deletion::Before || mode == Deletion::Between) &&
        !read(mode == Deletion::Before ? dates.Before : dates.To, before))
        return;
    Globals &g = G();
    DBConnection &db = *g.MainConnection;
    QStringList tickers;
    for (const Item &item : m_items)
        if (item.Selected)
            tickers << item.Symbol;
    // Every selected symbol's days go together, or none do.
    const QString notDone =
        QStringLiteral("The prices of %1 were not deleted").arg(tickers.join(QStringLiteral(", ")));
    {
        DBConnection::Transaction deleting(db);
        if (!deleting.Begun(notDone))
            return;
        for (const QString &ticker : tickers) {
            const std::shared_ptr<Symbol> symbol =
                g.Symbols ? g.Symbols->GetSymbol(ticker) : nullptr;
            if (!DeletePriceHistory(db, ticker, after, before)) {
                MsgBoxShow(db.LastError(), MsgBox::Critical);
                return;
            }
            // The symbol has told why its last bar was not read or saved; a rollback gives it
            // its former bar back.
            if (symbol && (!symbol->UpdateLastPrice() || !symbol->Save()))
                return;
        }
        if (!deleting.Committed(notDone))
            return;
    }
    PopulateSymbolList();
    Dirty = true;
    SelectSymbolInList(m_selectedSymbol);
}

void DataManagement::Exit()
{
    m_stop = true;
    m_inet.Cancel();
    setProgress(false, m_progressMaximum, 0);
    Dialogs().DoEvents();
}

bool DataManagement::HistoryOutOfDate()
{
    Globals &g = G();
    DBConnection &db = *g.MainConnection;
    const std::optional<QDate> newestPeriod = NewestSymbolPeriod(db);
    if (!newestPeriod)
        return false;
    const QDate newest = *newestPeriod;
    const QDate today = Host().Today();
    if (ServiceAddress(WebService::History).isEmpty() || !ServiceReachable(WebService::History) ||
        newest == today || !g.FollowList || g.FollowList->Count() == 0)
        return false;
    m_inet.URL = BuildYahooHistoryUrl(g.FollowList->Item(1)->Symbol, newest, today);
    const QByteArray reply = m_inet.OpenURL();
    // The second line is the newest day the service offers.
    const QList<QByteArray> lines = reply.split('\n');
    if (lines.size() < 2)
        return false;
    const QByteArray first = lines[1].left(lines[1].indexOf(',')).trimmed();
    const QDate offered = ParseIsoDate(QString::fromLatin1(first));
    return offered.isValid() && offered > (newest.isValid() ? newest : vb::ZeroDate());
}

} // namespace korvale

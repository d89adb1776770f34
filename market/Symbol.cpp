#include "market/Symbol.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/StoredDate.h"
#include "core/StoredRow.h"
#include "market/MarketHost.h"
#include "market/MarketTables.h"
#include "market/PriceRowReader.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/VB.h"
#include "platform/VBConvert.h"

#include <QSqlQuery>

namespace korvale {

QString TickerText(const QString &text)
{
    return text.toUpper();
}

namespace {

float storedNumber(const QVariant &value)
{
    return value.isNull() ? 0.0f : float(value.toDouble());
}

const QString tickerColumn = QStringLiteral("Symbol");
// The columns Save writes besides the ticker, in the order of their values.
const QStringList writtenColumns{
    QStringLiteral("SecurityName"),    QStringLiteral("EarningsDate"),
    QStringLiteral("LastPriceUpdate"), QStringLiteral("LastPeriodDate"),
    QStringLiteral("LastVolume"),      QStringLiteral("LastOpen"),
    QStringLiteral("LastHigh"),        QStringLiteral("LastLow"),
    QStringLiteral("LastClose"),       QStringLiteral("LastAdjustedClose")};
} // namespace

Symbol::Symbol(QObject *parent) : QObject(parent) {}

const PropertyTable<Symbol> &Symbol::Properties()
{
    static const PropertyTable<Symbol> table{
        .Rows = {{.Name = QStringLiteral("Symbol"),
                  .Get = [](Symbol &symbol) -> QVariant { return symbol.m_ticker; },
                  .Set = [](Symbol &symbol, const QVariant &value) { symbol.SetTicker(value); }},
                 {.Name = QStringLiteral("Name"),
                  .Get = [](Symbol &symbol) -> QVariant { return symbol.m_name; },
                  .Set = [](Symbol &symbol, const QVariant &value) { symbol.SetName(value); }},
                 {.Name = QStringLiteral("EarningsDate"),
                  .Set = [](Symbol &symbol,
                            const QVariant &value) { symbol.EarningsDate = vb::CDate(value); }}},
        .ShowErrors = MsgBox::OKOnly};
    return table;
}

PropertyItems Symbol::GetProperties()
{
    return Properties().Items(*this);
}

void Symbol::SetProperties(const PropertyItems &items)
{
    Properties().SetAll(*this, items);
}

void Symbol::SetProperty(const QString &name, const QVariant &value)
{
    Properties().Set(*this, name, value);
}

void Symbol::SetTicker(const QVariant &value)
{
    m_ticker = vb::CString(value);
    if (Dirty)
        Save();
}

bool Symbol::Save()
{
    DBConnection &db = *G().MainConnection;
    if (RecId == 0) {
        if (const auto id =
                db.InsertRow(SymbolTable().InsertStatement({tickerColumn}), {m_ticker})) {
            RecId = qint32(*id);
        } else {
            const QString failure = db.LastError();
            const QVariant stored =
                db.Scalar(QStringLiteral(
                              "SELECT \"Id\" FROM \"Symbol\" WHERE \"Symbol\" = ? ORDER BY \"Id\""),
                          {m_ticker});
            if (!stored.isValid())
                throw Error(ErrorNumber::Unspecified, failure);
            RecId = stored.toInt();
        }
    }
    if (!db.Scalar(QStringLiteral("SELECT \"Id\" FROM \"Symbol\" WHERE \"Id\" = ?"), {RecId})
             .isValid()) {
        MsgBoxShow(
            QStringLiteral("The row of symbol %1 no longer exists; the symbol was not saved.")
                .arg(m_ticker));
        return false;
    }
    const long failed = db.ExecuteSQL(
        SymbolTable().UpdateStatement(writtenColumns),
        {m_name, StoredDate(EarningsDate), StoredDate(LastPriceUpdate),
         StoredDate(m_lastPeriodDate), double(LastVolume), double(LastOpen), double(LastHigh),
         double(LastLow), double(LastClose), double(LastAdjustedClose), RecId});
    if (failed != 0) {
        MsgBoxShow(db.LastError());
        return false;
    }
    Dirty = false;
    return true;
}

void Symbol::Delete()
{
    if (RecId != 0)
        DeleteRow(*G().MainConnection, RecId);
}

bool Symbol::DeleteRow(DBConnection &connection, qint32 recId)
{
    return connection.ExecuteSQL(QStringLiteral("DELETE FROM \"Symbol\" WHERE \"Id\" = ?"),
                                 {recId}) == 0;
}

bool Symbol::RenameTickerNamed(DBConnection &connection, const QString &oldTicker,
                               const QString &newTicker)
{
    return connection.ExecuteSQL(QStringLiteral("UPDATE \"Symbol\" SET \"SecurityName\" = ? "
                                                "WHERE \"Symbol\" = ? AND \"SecurityName\" = ?"),
                                 {newTicker, newTicker, oldTicker}) == 0;
}

std::optional<std::shared_ptr<Symbol>> Symbol::ReadByTicker(const QString &ticker)
{
    auto rows = G().MainConnection->GetRecordset(
        QStringLiteral("SELECT ") + StoredColumns() +
            QStringLiteral(" FROM \"Symbol\" WHERE \"Symbol\" = ?"),
        {ticker});
    if (!rows)
        return std::nullopt;
    if (!rows->next())
        return nullptr;
    auto symbol = std::make_shared<Symbol>();
    symbol->ReadStored(StoredRow(*rows));
    return symbol;
}

bool Symbol::UpdateLastPrice()
{
    auto query = G().MainConnection->GetRecordset(
        QStringLiteral(
            "SELECT \"Date\", \"OpenPrice\", \"HighPrice\", \"LowPrice\", \"ClosePrice\", "
            "\"Volume\", "
            "\"AdjustedClose\" FROM \"Price\" WHERE \"Symbol\" = ? ORDER BY \"Date\" DESC LIMIT 1"),
        {m_ticker});
    if (!query)
        return false;
    PriceRow row; // no row: every value 0 and both dates day 0
    if (query->next()) {
        PriceRowReader reader(m_ticker, false);
        if (!reader.Read(*query, row)) {
            reader.ReportSkipped();
            return false;
        }
    }
    LastAdjustedClose = row.AdjustedClose;
    LastClose = row.ClosePrice;
    LastHigh = row.HighPrice;
    LastLow = row.LowPrice;
    LastOpen = row.OpenPrice;
    m_lastPeriodDate = row.Date;
    LastPriceUpdate = row.Date.isValid() ? Host().Today() : QDate();
    LastVolume = float(row.Volume);
    Dirty = true;
    return true;
}

QString Symbol::StoredColumns(const QString &prefix)
{
    return SymbolTable().SelectList({}, prefix);
}

QString Symbol::JoinOnTicker(const QString &tickerColumn)
{
    return QStringLiteral(" LEFT JOIN \"Symbol\" ON ") + JoinedTicker() + QStringLiteral(" = ") +
           tickerColumn;
}

QString Symbol::JoinedTicker()
{
    return QStringLiteral("\"Symbol\".\"Symbol\"");
}

void Symbol::ReadStored(const StoredRow &row)
{
    RecId = row[QStringLiteral("Id")].toInt();
    m_ticker = row[tickerColumn].toString();
    m_name = row[QStringLiteral("SecurityName")];
    EarningsDate = ReadStoredDate(row[QStringLiteral("EarningsDate")]);
    LastPriceUpdate = ReadStoredDate(row[QStringLiteral("LastPriceUpdate")]);
    m_lastPeriodDate = ReadStoredDate(row[QStringLiteral("LastPeriodDate")]);
    LastVolume = storedNumber(row[QStringLiteral("LastVolume")]);
    LastOpen = storedNumber(row[QStringLiteral("LastOpen")]);
    LastHigh = storedNumber(row[QStringLiteral("LastHigh")]);
    LastLow = storedNumber(row[QStringLiteral("LastLow")]);
    LastClose = storedNumber(row[QStringLiteral("LastClose")]);
    LastAdjustedClose = storedNumber(row[QStringLiteral("LastAdjustedClose")]);
    Dirty = false;
}

void Symbol::Release()
{
    if (!Dirty)
        return;
    try {
        Save();
    } catch (const Error &e) {
        MsgBoxShow(e.Description);
    }
}

} // namespace korvale

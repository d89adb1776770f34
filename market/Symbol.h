#pragma once

#include "core/PropertyTable.h"

#include <QDate>
#include <QObject>
#include <QVariant>
#include <memory>
#include <optional>

namespace korvale {

class DBConnection;
class StoredRow;

// The form in which a ticker typed or passed in is stored and looked up: upper case by
// Unicode's rules. The database folds only ASCII letters when it compares without case, so
// tickers are made alike once, on entry, and compared as they stand afterwards.
QString TickerText(const QString &text);

// One security of table Symbol: its ticker, security name, next earnings date and a copy of
// its newest daily price row. Dates of day 0 (none set) are null QDates. The ticker is the
// script property "Symbol"; in C++ it is Ticker(), since a class can't have a member of its
// own name. A dirty symbol is saved by its Save, never in its destructor.
class Symbol : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Key MEMBER Key)
    Q_PROPERTY(qint32 RecId MEMBER RecId)
    Q_PROPERTY(QString ImageKey MEMBER ImageKey)
    Q_PROPERTY(QDate EarningsDate MEMBER EarningsDate)
    Q_PROPERTY(QDate LastPriceUpdate MEMBER LastPriceUpdate)
    Q_PROPERTY(float LastVolume MEMBER LastVolume)
    Q_PROPERTY(float LastOpen MEMBER LastOpen)
    Q_PROPERTY(float LastHigh MEMBER LastHigh)
    Q_PROPERTY(float LastLow MEMBER LastLow)
    Q_PROPERTY(float LastClose MEMBER LastClose)
    Q_PROPERTY(float LastAdjustedClose MEMBER LastAdjustedClose)
    Q_PROPERTY(bool Dirty MEMBER Dirty)
    Q_PROPERTY(QString Class READ Class CONSTANT)
    Q_PROPERTY(QString Caption READ Caption)
    Q_PROPERTY(QString Description READ Description)
    Q_PROPERTY(QVariant Symbol READ tickerValue WRITE SetTicker)
    Q_PROPERTY(QVariant Name READ Name WRITE SetName)
    Q_PROPERTY(QVariant Technicals READ Technicals WRITE SetTechnicals)
    Q_PROPERTY(QDate LastPeriodDate READ LastPeriodDate WRITE SetLastPeriodDate)

public:
    explicit Symbol(QObject *parent = nullptr);

    QString Key;      // key in a Symbols collection: the ticker; empty elsewhere
    qint32 RecId = 0; // Id of the row; 0 while not stored
    QString ImageKey;
    QDate EarningsDate;
    QDate LastPriceUpdate; // the day the cached last bar was refreshed
    float LastVolume = 0;
    float LastOpen = 0;
    float LastHigh = 0;
    float LastLow = 0;
    float LastClose = 0; // as stored, not adjusted
    float LastAdjustedClose = 0;
    bool Dirty = false;

    // The last close when one is known: a stored bar's or today's quote's. A symbol whose
    // prices never reached its cached bar holds 0, which is no price to value anything at.
    std::optional<float> KnownLastClose() const
    {
        return LastClose != 0 ? std::optional<float>(LastClose) : std::nullopt;
    }

    QString Class() const { return QStringLiteral("KRLA.Symbol.1"); }
    QString Caption() const { return m_ticker; }
    QString Description() const { return Class() + QLatin1Char(' ') + Key; }

    // The property sheet: Symbol and Name.
    PropertyItems GetProperties();
    void SetProperties(const PropertyItems &items);
    // Applies "Symbol", "Name" or "EarningsDate" and marks the symbol dirty, also for a name
    // it does not handle. A value that does not convert is reported and changes nothing.
    Q_INVOKABLE void SetProperty(const QString &name, const QVariant &value);

    // Writes the row, in one transaction: a new symbol inserts its ticker first (a ticker
    // already stored, in any letter case, adopts that row); the ticker of a stored row is never
    // rewritten. Raises korvale::Error when the row can neither be inserted nor found; reports
    // any other failure (a database that another program kept past the wait among them) and
    // returns false, leaving the symbol as it was: dirty, and without an id when it had none.
    Q_INVOKABLE bool Save();
    // Deletes the row (nothing else: prices and follow items of the ticker stay); a failure is
    // reported, and false.
    Q_INVOKABLE bool Delete();
    // Deletes the row of that Id on the connection, inside the caller's transaction; false,
    // the connection's LastError saying why, when the statement failed.
    static bool DeleteRow(DBConnection &connection, qint32 recId);
    // After a ticker changed from oldTicker to newTicker, inside the caller's transaction: a
    // security named by its old ticker alone (as a new follow item names it) takes the new
    // one as its name; false, the connection's LastError saying why, when the statement failed.
    static bool RenameTickerNamed(DBConnection &connection, const QString &oldTicker,
                                  const QString &newTicker);
    // The stored symbol of the ticker (compared without letter case); null when none is
    // stored, nullopt when the query failed (the failure has been shown).
    static std::optional<std::shared_ptr<Symbol>> ReadByTicker(const QString &ticker);
    // Copies the newest stored price row of the ticker (zeros and day 0 when there is none),
    // stamps today and marks the symbol dirty; false, changing nothing, when the row could
    // not be read (the failure has been reported). Inside a transaction that is then rolled
    // back, the symbol takes its former bar and Dirty again.
    Q_INVOKABLE bool UpdateLastPrice();

    // The columns of table Symbol that ReadStored takes, each qualified by the table's name
    // and, with a prefix, named with it, so that they can be selected beside another table's.
    static QString StoredColumns(const QString &prefix = {});
    // For another table's statement that reads each row's symbol beside it: " LEFT JOIN" of
    // table Symbol on the row's ticker column (qualified, as "\"FollowItem\".\"Symbol\""), so
    // that a row without a Symbol row reads StoredColumns as NULL; and the joined row's ticker,
    // to order by.
    static QString JoinOnTicker(const QString &tickerColumn);
    static QString JoinedTicker();
    // Fills the symbol from a row that holds StoredColumns() (read with the same prefix); NULL
    // numbers read as 0 and NULL dates as day 0. The symbol is then clean.
    void ReadStored(const StoredRow &row);

    QString Ticker() const { return m_ticker; }
    // Stores the value as text, then saves at once when the symbol is already dirty. Raises
    // korvale::Error when the value does not convert to text.
    void SetTicker(const QVariant &value);
    QVariant Name() const { return m_name; }
    void SetName(const QVariant &name) { m_name = name; }
    QVariant Technicals() const { return m_technicals; }
    void SetTechnicals(const QVariant &value) { m_technicals = value; }
    QDate LastPeriodDate() const { return m_lastPeriodDate; }
    void SetLastPeriodDate(const QDate &date) { m_lastPeriodDate = date; }
    // Shows the cached last bar of another object of the same ticker: all of it but the day of
    // its last refresh, which only the stored symbol keeps. Dirty stays as it is.
    void ShowLastBarOf(const Symbol &other);

private:
    // The cached last bar and Dirty, as UpdateLastPrice changes them.
    struct LastBar
    {
        QDate PeriodDate, Updated;
        float Volume, Open, High, Low, Close, AdjustedClose;
        bool Dirty;
    };
    LastBar lastBar() const;
    void setLastBar(const LastBar &bar);

    static const PropertyTable<Symbol> &Properties();
    QVariant tickerValue() const { return m_ticker; }

    QString m_ticker;
    QVariant m_name; // the security name as given, Null included
    QVariant m_technicals;
    QDate m_lastPeriodDate;
};

} // namespace korvale

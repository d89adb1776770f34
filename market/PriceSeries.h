#pragma once

#include "core/PropertyTable.h"
#include "market/PriceBars.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QTime>
#include <memory>
#include <optional>

namespace korvale {

class DataSeries;
struct PeriodLayout;

// The bars of one symbol as the current view shows them: daily, weekly or monthly, oldest
// first, with today's quote appended to a daily series when the chart asks for it. Read
// loads them from tables Price and IntradayPrice; the rest derives values from the bars,
// finds bars by date and offers the series to the property grid.
class PriceSeries : public QObject, public TablePropertySheet<PriceSeries>
{
    Q_OBJECT
    Q_PROPERTY(QString Key MEMBER Key)
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(qint32 ViewId MEMBER ViewId)
    Q_PROPERTY(qint32 BarInterval MEMBER BarInterval)
    Q_PROPERTY(QObject *Chart READ chart WRITE setChart)
    Q_PROPERTY(bool Overlay MEMBER Overlay)
    Q_PROPERTY(qint32 Color MEMBER Color)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)
    Q_PROPERTY(QString SeriesType MEMBER SeriesType)
    Q_PROPERTY(qint32 StudyPeriods MEMBER StudyPeriods)
    Q_PROPERTY(QDate LastDate MEMBER LastDate)
    Q_PROPERTY(float LastClose MEMBER LastClose)
    Q_PROPERTY(QDate LastIntradayDate MEMBER LastIntradayDate)
    Q_PROPERTY(QTime LastIntradayTime MEMBER LastIntradayTime)
    Q_PROPERTY(float LastChange MEMBER LastChange)
    Q_PROPERTY(QString LastChangePercent MEMBER LastChangePercent)
    Q_PROPERTY(QString Tag MEMBER Tag)
    Q_PROPERTY(QString HiddenTag MEMBER HiddenTag)
    Q_PROPERTY(QString ImageKey READ ImageKey CONSTANT)
    Q_PROPERTY(QString Description READ Description)
    Q_PROPERTY(QString Class READ Class CONSTANT)
    Q_PROPERTY(QString Caption READ Caption)
    Q_PROPERTY(QString ChartName READ ChartName CONSTANT)
    Q_PROPERTY(qint16 ChartIndex READ ChartIndex CONSTANT)
    Q_PROPERTY(QVariant Count READ Count)
    Q_PROPERTY(QString Symbol READ Symbol WRITE SetSymbol)
    Q_PROPERTY(bool Selected READ Selected WRITE SetSelected)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(QDate firstdate READ firstdate WRITE Setfirstdate)

public:
    explicit PriceSeries(QObject *parent = nullptr);

    QString Key;  // "?" for a view's main series, the symbol for an overlay, else empty
    QString Name; // display name; writing Symbol sets it too
    qint32 ViewId = 0;
    qint32 BarInterval = 0;  // the interval the series was made for; Read does not consult it
    QPointer<QObject> Chart; // the pane the series is drawn on
    bool Overlay = false;
    qint32 Color = 9539728; // a grey, 0x00BBGGRR
    QString SeriesType = QStringLiteral("Price");
    // The bars; null when the last load failed or found no rows. Clones share it.
    std::shared_ptr<PriceBars> Prices = std::make_shared<PriceBars>();
    qint32 StudyPeriods = 0; // newest daily rows to load; 0 loads all
    QDate LastDate;          // the newest stored row's date after a daily load; today after others
    float LastClose = 0;     // that row's close as stored
    QDate LastIntradayDate;  // the quote appended by the last daily load; null when none
    QTime LastIntradayTime;
    float LastChange = 0;
    QString LastChangePercent;
    QString Tag;
    QString HiddenTag;

    QString ImageKey() const { return QStringLiteral("PriceSeries"); }
    QString Description() const;
    QString Class() const { return QStringLiteral("KRLA.PriceSeries.1"); }
    QString Caption() const { return Name; }
    QString ChartName() const { return QStringLiteral("PriceChart"); }
    qint16 ChartIndex() const { return 0; }

    // The property sheet shows Color, Symbol, Visible and Tag. SetProperty applies "Color",
    // "Visible" or "Tag"; other names are ignored. A value that does not convert is reported
    // here (a colour that does not convert becomes 0), so nothing is raised; the result is
    // always empty.
    Q_INVOKABLE QVariant SetProperty(const QString &name, const QVariant &value) override
    {
        return TablePropertySheet::SetProperty(name, value);
    }
    // Kept for callers; the series itself never sets it.
    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }

    // A new series with this one's settings that shares this one's bars.
    std::shared_ptr<PriceSeries> Clone() const;
    // A new data series of one representative price per bar (codes of RepresentativePrice),
    // Formula and Name Key + "." + the code; nothing when there are no bars.
    std::shared_ptr<DataSeries> GetRepPrices(int repPriceType) const;
    // A new data series of the bars' volumes, Formula Key + ".Volume", Name "Volume"; nothing
    // when Prices is null.
    std::shared_ptr<DataSeries> GetVolumeSeries() const;

    // Loads the bars by the current view's bar interval: 0 daily, 1 weekly, 2 monthly; any
    // other interval leaves them as they are. LastDate becomes today first.
    Q_INVOKABLE korvale::PriceSeries *Read();
    // Deletes the current view's Overlay row of this symbol (a missing row leaves nothing to
    // delete); false, with a message naming the series, when the row could not be deleted.
    Q_INVOKABLE bool Delete();

    // Number of bars; an empty variant when Prices is null.
    QVariant Count() const;
    // The bar at a 1-based position; null for anything else (a key, a date, out of range).
    Price *Item(const QVariant &position) const;
    // Adds a bar at its date's place; a date already present is reported and not added.
    void Add(const Price &bar);
    // Removes a bar by 1-based position, date or date text; korvale::Error when absent.
    void Remove(const QVariant &indexKey);

    // Extremes over the bars first..last. The range starts at `first` when it is 1 or more
    // (else at 1) and ends at `last` only when `first` is not 0 and `last` is given (else at
    // the last bar). PSMax reports a position outside the bars and gives nothing; PSMin and
    // VolMax pass over it. PSMin skips excluded bars and lows of 0 or less after its start.
    std::optional<double> PSMax(int first = 0, std::optional<int> last = {}) const;
    double PSMin(int first = 0, std::optional<int> last = {}) const;
    double VolMax(int first = 0, std::optional<int> last = {}) const;

    // The first bar that is not excluded; the last bar when all are; null without bars.
    const Price *FirstValidPrice() const;
    // Position of that bar; -1 when every bar is excluded; empty when Prices is null.
    Q_INVOKABLE QVariant FirstIncludedPeriod() const;
    // Position of the first bar dated on or after the date (the last bar when none is);
    // with `before`, the bar before it unless its date is the date itself, and never less
    // than 1. Empty when Prices is null.
    Q_INVOKABLE QVariant ClosestPeriod(const QDate &date, bool before = false) const;
    // Position of the bar dated that day; 0 when none.
    Q_INVOKABLE int Index(const QDate &periodDate) const;

    QString Symbol() const { return m_symbol; }
    void SetSymbol(const QString &symbol);
    bool Selected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    bool Visible() const { return m_visible; }
    // Shows or hides the series (a hidden series is no longer selected) and redraws the
    // chart's price pane.
    void SetVisible(bool visible);
    QDate firstdate() const { return m_firstDate; }
    void Setfirstdate(const QDate &date) { m_firstDate = date; }

    // Puts padding bars (Missing and Excluded, only their date set) in front of the bars, one
    // per weekday before the first bar, until there are desiredCount bars.
    static PriceBars &PaddedPriceSeries(PriceBars &bars, int desiredCount);

    // The largest fall from a running peak of the close, as a fraction, over the bars from
    // ClosestPeriod(from) (or the first) to ClosestPeriod(to) (or the last).
    float MaxDrawDown(const QDate &from = {}, const QDate &to = {}) const;

signals:
    // Said after bars of the series were changed in place (a bar emptied by the tick
    // editor): whoever draws the series draws it again.
    void BarsChanged();

private:
    const PropertyTable<PriceSeries> &Properties() const override;
    QObject *chart() const { return Chart; }
    void setChart(QObject *chart) { Chart = chart; }

    std::shared_ptr<PriceBars> LoadDailyPrices();
    std::shared_ptr<PriceBars> LoadWeeklyPrices();
    std::shared_ptr<PriceBars> LoadMonthlyPrices();
    std::shared_ptr<PriceBars> loadPeriodPrices(const PeriodLayout &layout);
    void appendQuote(PriceBars &bars, int counter);
    // The positions of an extremes range, as PSMax, PSMin and VolMax take it.
    std::pair<int, int> range(int first, std::optional<int> last) const;

    QString m_symbol;
    bool m_selected = false;
    QDate m_firstDate; // null: no limit
    bool m_visible = true;
    bool m_dirty = false;
};

} // namespace korvale

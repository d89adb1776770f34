#pragma once

#include "annotations/TrendLineHost.h"
#include "core/ExplorerObject.h"
#include "core/PropertyTable.h"
#include "core/StoredName.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace korvale {

class Canvas;
class CanvasItem;
class FollowItem;
class LineHandle;
class PriceSeries;
class StoredRow;
class StyledLine;

// Codes of a trend line, as stored.
namespace LineTypeCode {
constexpr qint32 Plain = 0;
constexpr qint32 Resistance = 1;
constexpr qint32 Support = 2;
constexpr qint32 Fibonacci = 3;
} // namespace LineTypeCode
namespace TrendTermCode {
constexpr qint32 None = 0;
constexpr qint32 Short = 1;
constexpr qint32 Intermediate = 2;
constexpr qint32 Long = 3;
} // namespace TrendTermCode
namespace TradeSetupCode {
constexpr qint32 None = 0;
constexpr qint32 Target = 1;
constexpr qint32 Stop = 2;
} // namespace TradeSetupCode
// The border style of the line control; 0, a new line's, is transparent.
namespace LineStyleCode {
constexpr qint16 Transparent = 0;
constexpr qint16 Solid = 1;
constexpr qint16 Dash = 2;
constexpr qint16 Dot = 3;
constexpr qint16 DashDot = 4;
constexpr qint16 DashDotDot = 5;
} // namespace LineStyleCode

// A straight line the person draws on a chart pane between two ends, each a period number of
// the symbol's price series and a value in the pane's units (a price on the price pane),
// with a classification other parts read: type (resistance, support, Fibonacci), trend term,
// trade set-up, and the AutoFit, AutoExtend and Active flags. A line belongs to a followed
// symbol and is a row of table TrendLine under that follow item's id.
//
// Ends: X1 and X2 count the periods of the line's own PriceSeries; the first X1 given to a
// line whose series has no bars binds it to the application's current price series and to
// the follow item of that series' symbol. Setting X1 or X2 keeps X1Date or X2Date in step;
// Y1 and Y2 hold 0 or a value above 0.01. No setter redraws the line or marks it dirty: the
// code that changes it calls Draw and sets Dirty.
//
// Drawing: Draw places the line's line control (an item of its pane, Chart) and, while the
// line is selected, its two handles, in the pane's scale (TrendLineHost::PriceScale on the
// price pane). The controls are looked up on the pane each time, so a pane that drops its
// items leaves the line without them.
//
// Saving: a changed line is written by Save, or at its release point (Release(): symbol
// switch, shutdown), always under its own follow item with its own dates; a save that fails
// says why. The destructor never touches the database: it only takes the line's controls off
// its pane.
class TrendLine : public ExplorerObject, public TablePropertySheet<TrendLine>
{
    Q_OBJECT
    Q_PROPERTY(QString Key READ Key WRITE SetKey)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(qint32 RecId MEMBER RecId)
    Q_PROPERTY(QObject *Chart READ chart)
    Q_PROPERTY(QString ChartName MEMBER ChartName)
    Q_PROPERTY(qint16 ChartIndex MEMBER ChartIndex)
    Q_PROPERTY(bool AutoFit MEMBER AutoFit)
    Q_PROPERTY(bool AutoExtend MEMBER AutoExtend)
    Q_PROPERTY(bool Active MEMBER Active)
    Q_PROPERTY(QString Tag MEMBER Tag)
    Q_PROPERTY(qint32 TrendTerm MEMBER TrendTerm)
    Q_PROPERTY(QString TradeSetupName READ TradeSetupName)
    Q_PROPERTY(QString TrendTermName READ TrendTermName)
    Q_PROPERTY(QString LineTypeName READ LineTypeName)
    Q_PROPERTY(qint32 Color READ Color WRITE SetColor)
    Q_PROPERTY(qint16 LineWeight READ LineWeight WRITE SetLineWeight)
    Q_PROPERTY(qint16 LineStyle READ LineStyle WRITE SetLineStyle)
    Q_PROPERTY(qint32 LineType READ LineType WRITE SetLineType)
    Q_PROPERTY(qint32 TradeSetup READ TradeSetup WRITE SetTradeSetup)
    Q_PROPERTY(float X1 READ X1)
    Q_PROPERTY(float X2 READ X2 WRITE SetX2)
    Q_PROPERTY(float Y1 READ Y1 WRITE SetY1)
    Q_PROPERTY(float Y2 READ Y2 WRITE SetY2)
    Q_PROPERTY(QDate X1Date READ X1Date WRITE SetX1Date)
    Q_PROPERTY(QDate X2Date READ X2Date WRITE SetX2Date)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)
    Q_PROPERTY(float LineSlope READ LineSlope)

public:
    TrendLine();
    ~TrendLine() override;

    // The series whose periods X1 and X2 count; a new line has an empty one of its own.
    std::shared_ptr<korvale::PriceSeries> PriceSeries;
    qint32 RecId = 0;        // Id of the line's row; 0 until first saved
    qint32 FollowItemId = 0; // the follow item the line belongs to; 0 until known
    // The pane the line is drawn on; its Name and Index are the pane's kind and number.
    QPointer<Canvas> Chart;
    // The pane kind as stored: "PriceChart", "VolumeChart" or "IndicatorChart", and the
    // indicator pane's number.
    QString ChartName;
    qint16 ChartIndex = 0;
    bool AutoFit = false;    // the extend commands refit the line
    bool AutoExtend = false; // the extend commands extend the line
    bool Active = false;     // breakout signals and automatic extension consider the line
    QString Tag;
    // Where the pointer grabbed the line, kept by the chart while the line is dragged.
    float MouseOffsetX = 0;
    float MouseOffsetY = 0;
    qint32 TrendTerm = TrendTermCode::None;

    // "target", "stop" or empty.
    QString TradeSetupName() const;
    // "short", "intermediate", "long" or empty.
    QString TrendTermName() const;
    // "Resistance", "Support" or empty (also for a Fibonacci line).
    QString LineTypeName() const;

    QString Class() const override { return QStringLiteral("KRLA.Trendline.1"); }
    QString Key() const override { return m_key; }
    void SetKey(const QString &key) { m_key = key; }
    QString Name() const override { return m_name; }
    // The name its row holds: Name(), or the former one while a rename waits to be stored.
    QString StoredAs() const { return m_storedName.Of(m_name); }
    // Any text: names are not required to be unique.
    void SetName(const QString &name)
    {
        m_storedName.Renaming(RecId != 0, m_name);
        m_name = name;
    }
    QString Caption() const override { return m_name; }
    // "Trendline " and the key.
    QString Description() const override;
    // Trend lines are not shown in the explorer: they have no picture.
    QString ImageKey() const override { return {}; }

    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }

    // ---- Appearance and classification ----
    qint32 Color() const { return m_color; }
    void SetColor(qint32 color) { m_color = color; }
    // Pixels; 0 becomes 1 when the line is drawn.
    qint16 LineWeight() const { return m_lineWeight; }
    void SetLineWeight(qint16 weight) { m_lineWeight = weight; }
    qint16 LineStyle() const { return m_lineStyle; }
    void SetLineStyle(qint16 style) { m_lineStyle = style; }
    qint32 LineType() const { return m_lineType; }
    void SetLineType(qint32 type) { m_lineType = type; }
    qint32 TradeSetup() const { return m_tradeSetup; }
    // A target or stop line turns red (255); any other value gives it the chart's colour for
    // new lines. Whether another line already has the role is the property sheet's test.
    void SetTradeSetup(qint32 setup);

    // ---- Ends ----
    float X1() const { return m_x1; }
    float X2() const { return m_x2; }
    float Y1() const { return m_y1; }
    float Y2() const { return m_y2; }
    QDate X1Date() const { return m_x1Date; }
    QDate X2Date() const { return m_x2Date; }
    // Stores the start period; binds a line without bars to the current price series, then
    // takes X1Date from the period X1 rounds to (halves to even). Raises korvale::Error when
    // that period is not in the series; X1 is then already stored and X1Date unchanged.
    void SetX1(float x1);
    // Stores the end period, or the series' last period when the value rounds beyond it: Y2
    // then becomes the value of the line as last drawn at that period, and handle B follows.
    // Then X2Date follows when the period is in the series. Never fails and never binds the
    // line to a series.
    void SetX2(float x2);
    // Store values above 0.01 only; others leave the old value.
    void SetY1(float y1);
    void SetY2(float y2);
    // The dates alone; the period numbers stay.
    void SetX1Date(const QDate &date) { m_x1Date = date; }
    void SetX2Date(const QDate &date) { m_x2Date = date; }

    // ---- On the pane ----
    // The line control that shows the line; nullptr without one.
    StyledLine *LineControl() const;
    // Makes a line control the line's; the line then lies on the control's canvas (Chart).
    // nullptr lets go of the control without removing it.
    void SetLineControl(StyledLine *control);
    // The handles of the selected line (on Chart); nullptr while the line is not selected.
    LineHandle *HandleA() const;
    LineHandle *HandleB() const;
    // The chart gives the line its handles when it selects it, and nullptr for both when it
    // takes them away.
    void SetHandles(LineHandle *a, LineHandle *b);
    // The line control's visibility; false without one. Setting it also shows or hides the
    // handles.
    bool Visible() const;
    void SetVisible(bool visible);
    // Puts the line control on the ends in the pane's scale with the line's style, weight
    // and colour and shows it; centres the handles on the ends. Ends with equal periods are
    // first moved apart by one period. Never fails: what cannot be placed is left out.
    Q_INVOKABLE void Draw();
    // Removes the line control and handles from the pane.
    void UnloadControls();
    // The point where the line is let go: saves it when dirty (a failure is reported), then
    // takes its controls off the pane.
    void Release();

    // ---- Stored row ----
    // Refills the line from its row (RecId). A NULL ChartName reads as "PriceChart", other
    // NULL settings as 0, empty or False; the stored colour wins over the set-up's. X1 and X2
    // are not set, nothing is drawn, Dirty stays. False, with nothing changed, when the row
    // is missing or lacks an end (a NULL date or value).
    Q_INVOKABLE bool Read();
    // Writes the row, inserting it for a new line, under the line's own follow item: its
    // FollowItemId, else the follow item of its series' symbol. The dates are the line's
    // own; an end beyond the line's series is stored at the series' last period with the
    // line's value there. The pane is Chart's kind and number, or the stored ones without a
    // pane. False, with the reason shown and the line as it was (still dirty, without an id
    // when it had none), when it could not be saved.
    Q_INVOKABLE bool Save();
    // Whether the line has a follow item to be saved under: one of a symbol not followed is
    // never saved.
    bool Followed() const { return followItem() != nullptr; }
    // Deletes the row of a saved line and clears Dirty; the line itself stays as it is.
    // False, with the reason shown and Dirty as it was, when the row could not be deleted.
    Q_INVOKABLE bool Delete();
    // Fills the line from a row of StoredColumns(); false, with nothing changed, when the row
    // lacks an end.
    bool ReadStored(const StoredRow &row);
    // The columns ReadStored takes.
    static QString StoredColumns();

    // ---- Statistics on the application's current price series ----
    // The yearly rate of return the line implies: its rise over the close at X1Date, per
    // 365 days between X1Date and X2Date; 0 when it cannot be computed.
    float LineSlope() const;
    // Least-squares line through the representative prices of the periods the ends span,
    // set at the unrounded ends; then Dirty. A span of fewer than two periods, or without
    // prices, is reported and changes nothing; a line drawn right to left is left alone.
    Q_INVOKABLE void Fit();
    // The residual variance of the mid-prices (close + open) / 2 about the line over its
    // span, divided by the periods less 2; -1 when it cannot be computed.
    Q_INVOKABLE float StandardError() const;
    // Fits the line, then shifts it by sigmaOffset standard errors (none when there is no
    // standard error); an end that would fall to 0.01 or below stays as fitted.
    Q_INVOKABLE void Offset(float sigmaOffset);
    // The coefficient of determination of the mid-prices over the span: for a resistance or
    // support line that of the least-squares line over the same span. A float, or the
    // integer -1 when it cannot be computed.
    Q_INVOKABLE QVariant R2() const;
    // Refits the line by its type: a resistance line Offset by +sigmaOffset, a support line
    // by -sigmaOffset, any other line Fit.
    Q_INVOKABLE void FitByType(float sigmaOffset);

    // ---- Property sheet ----
    // Applies one value (names compared exactly; others change nothing), then draws the line
    // and marks it dirty. A value that does not convert is reported and changes nothing, not
    // even Dirty; a refused trend term or set-up keeps the old value. SetProperties applies
    // every item, then leaves the line clean.
    Q_INVOKABLE QVariant SetProperty(const QString &name, const QVariant &value) override
    {
        return TablePropertySheet::SetProperty(name, value);
    }
    // True, after telling the person, when another line on the chart already has this
    // trend term ("TrendTerm") or trade set-up ("TradeSetup"); 0 never conflicts.
    bool FailsUniqueTest(const QString &name, const QVariant &value) const;

private:
    // The sixteen items of the grid. "Y%" is empty while Y1 is 0.
    const PropertyTable<TrendLine> &Properties() const override;
    void setAutoFit(bool autoFit);
    // An overlay item of the line's pane, found again by its name and number.
    struct ItemRef
    {
        QString name;
        int index = 0;
        bool set = false;
    };

    // The bars of a series; 0 without bars.
    static int barCount(const korvale::PriceSeries *series);
    // A period number rounded as the runtime rounds (halves to even).
    static int period(float x);
    QObject *chart() const;
    CanvasItem *item(const ItemRef &ref) const;
    void removeItem(ItemRef &ref);
    // The pane value of a value: transformed on the price pane, itself elsewhere.
    std::optional<float> paneValue(float value, const PriceScaling &scaling) const;
    bool onPricePane() const;
    void placeHandle(LineHandle *handle, float x, float y) const;
    // The follow item the line is saved under; nullptr when it has none in the follow list.
    std::shared_ptr<FollowItem> followItem() const;
    // The row, inside Save's transaction; a failure is shown (`notSaved` names the line).
    bool writeRow(qint32 followItemId, const QString &notSaved);

    QString m_key;
    QString m_name;
    StoredName m_storedName;
    bool m_dirty = false;
    QDate m_x1Date;
    QDate m_x2Date;
    float m_x1 = 0;
    float m_x2 = 0;
    float m_y1 = 0;
    float m_y2 = 0;
    qint32 m_color = 0;
    qint16 m_lineWeight = 0;
    qint16 m_lineStyle = LineStyleCode::Transparent;
    qint32 m_lineType = LineTypeCode::Plain;
    qint32 m_tradeSetup = TradeSetupCode::None;
    ItemRef m_lineControl;
    ItemRef m_handleA;
    ItemRef m_handleB;
    // The ends in pane units as Draw last placed them.
    struct Drawn
    {
        float x1, y1, x2, y2;
    };
    std::optional<Drawn> m_drawn;
};

} // namespace korvale

#pragma once

#include <QDate>
#include <QString>

namespace korvale {

// Bits of a bar's attribute word, stored as column Price.Attributes.
namespace PriceFlag {
constexpr qint32 Excluded = 1; // no data of its own: calculations that honour it skip the bar
constexpr qint32 Hidden = 2;
constexpr qint32 Flagged = 4;
constexpr qint32 Missing = 8;   // stands for a period without a stored row
constexpr qint32 Intraday = 16; // built from the symbol's current quote
} // namespace PriceFlag

// One bar of a price series: a trading day, a week or a month of one security. Prices are
// adjusted (multiplied by the row's AdjustedClose / ClosePrice); ActualClose keeps the close
// as stored. A plain value: series keep their bars in a contiguous vector. The free text Tag
// of a bar lives beside it in its series (PriceBars::Tag), since almost no bar has one.
struct Price
{
    qint32 Index = 0;    // position the loader gave the bar; 0 on padding bars
    QString Symbol;      // ticker; empty on padding bars
    QDate PeriodDate;    // first day of the period
    QDate PeriodEndDate; // last day of the period
    float OpenPrice = 0;
    float HighPrice = 0;
    float LowPrice = 0;
    float ClosePrice = 0;
    float AdjustedClose = 0; // as stored
    float ActualClose = 0;   // the close as stored, not adjusted
    double Volume = 0;
    qint32 Attributes = 0; // PriceFlag bits; other bits are kept as they came
    bool Dirty = false;    // edited and not saved yet

    // The PeriodDate as the program writes dates ("3/5/2024"); for display and scripts.
    // Series find bars by the date itself, never by this text.
    QString Key() const;

    bool Excluded() const { return has(PriceFlag::Excluded); }
    bool Hidden() const { return has(PriceFlag::Hidden); }
    bool Flagged() const { return has(PriceFlag::Flagged); }
    bool Missing() const { return has(PriceFlag::Missing); }
    bool Intraday() const { return has(PriceFlag::Intraday); }
    void SetExcluded(bool on) { set(PriceFlag::Excluded, on); }
    void SetHidden(bool on) { set(PriceFlag::Hidden, on); }
    void SetFlagged(bool on) { set(PriceFlag::Flagged, on); }
    void SetMissing(bool on) { set(PriceFlag::Missing, on); }
    void SetIntraday(bool on) { set(PriceFlag::Intraday, on); }

    // The bar as one value by the chart window's representative-price code (MarketHost).
    float NominalPrice() const;
    // The same for a given code: 0 Close, 1 Open, 2 High, 3 Low, 4 the mean of all four,
    // 5 the mean of open and close; 0 for any other code.
    float NominalPrice(int repPriceCode) const;

private:
    bool has(qint32 bit) const { return (Attributes & bit) != 0; }
    void set(qint32 bit, bool on) { Attributes = on ? (Attributes | bit) : (Attributes & ~bit); }
};

// A bar as one value as the series' representative prices give it: codes 0-4 as
// Price::NominalPrice, but 5 ("Middle") is the mean of high and low; 0 for any other code.
float RepresentativePrice(const Price &bar, int repPriceCode);

} // namespace korvale

/*
 * Turns a bar's date into text and its prices into one value picked by a code, the member
 * overloads handing all but one code to the free function.
 */
#include "market/Price.h"

#include "market/MarketHost.h"
#include "platform/VB.h"

namespace korvale {

QString Price::Key() const
{
    return vb::CStr(PeriodDate);
}

float Price::NominalPrice() const
{
    return NominalPrice(Host().RepPrice());
}

float Price::NominalPrice(int repPriceCode) const
{
    // Code 5 must be settled before the call below, which reads it as the middle of high and low:
    // open 10, high 15, low 9, close 12 give 11 here, 12 there.
    if (repPriceCode == 5)
        return float((double(ClosePrice) + double(OpenPrice)) / 2);
    return RepresentativePrice(*this, repPriceCode);
}

float RepresentativePrice(const Price &bar, int repPriceCode)
{
    // Sums in double precision, the result rounded once to single.
    switch (repPriceCode) {
    case 0:
        return bar.ClosePrice;
    case 1:
        return bar.OpenPrice;
    case 2:
        return bar.HighPrice;
    case 3:
        return bar.LowPrice;
    case 4:
        return float((double(bar.ClosePrice) + bar.OpenPrice + bar.HighPrice + bar.LowPrice) / 4);
    case 5:
        return float((double(bar.LowPrice) + bar.HighPrice) / 2);
    default:
        return 0;
    }
}

} // namespace korvale

#include "indicators/IndicatorFunctions.h"

#include "platform/Error.h"

// Stand-ins for the numeric calculators until they are built: each raises, so that a formula
// that needs one reaches its caller as a failure and nothing is registered.
namespace korvale {

namespace {
[[noreturn]] void unavailable()
{
    throw Error(ErrorNumber::InvalidProcedureCall, QStringLiteral("Calculation not available"));
}
} // namespace

SeriesPtr CalcADX(const QString &, int)
{
    unavailable();
}
SeriesPtr CalcATR(const QString &, int, int)
{
    unavailable();
}
SeriesPtr CalcDIneg(const QString &, int)
{
    unavailable();
}
SeriesPtr CalcDIpos(const QString &, int)
{
    unavailable();
}
SeriesPtr CalcSTOC(const QString &, int, int, int)
{
    unavailable();
}
SeriesPtr CalcSTOR(const QString &, int, bool)
{
    unavailable();
}
SeriesPtr CalcDSTOC(const QString &, int)
{
    unavailable();
}
SeriesPtr CalcRNG(const QString &, qint32, int)
{
    unavailable();
}
SeriesPtr CalcRSI(const QString &, int, bool)
{
    unavailable();
}
SeriesPtr CalcRVI(const QString &, qint32, qint32)
{
    unavailable();
}
SeriesPtr CalcOBV(const QString &, int)
{
    unavailable();
}
SeriesPtr CalcSMA(const QString &, int, int, float)
{
    unavailable();
}
SeriesPtr CalcEMA(const QString &, int)
{
    unavailable();
}
SeriesPtr CalcSMSD(const QString &, int)
{
    unavailable();
}
SeriesPtr CalcTRIX(const QString &, int)
{
    unavailable();
}
SeriesPtr CalcMACD(const QString &, int, int, int, bool)
{
    unavailable();
}
SeriesPtr CalcMACDh(const QString &, int, int, int, int, bool)
{
    unavailable();
}
SeriesPtr CalcROC(const QString &, int)
{
    unavailable();
}
SeriesPtr CalcPRC(const QString &, int)
{
    unavailable();
}
SeriesPtr CalcCCI(const QString &, int)
{
    unavailable();
}
SeriesPtr CalcCMF(const QString &, int, int)
{
    unavailable();
}
SeriesPtr CalcLREGm(const QString &, int, bool)
{
    unavailable();
}
SeriesPtr CalcLREGe(const QString &, int, bool)
{
    unavailable();
}
SeriesPtr CalcLREGr(const QString &, int, bool)
{
    unavailable();
}

} // namespace korvale

#pragma once

#include <QString>
#include <memory>

// The calculators of the indicator table (IndicatorTable.cpp), one per code. Each takes its
// source text first, then its converted arguments; finds its input in the current view (a
// price series by key, "?" the main series; or a data series by exact formula); returns a new
// DataSeries with one point per period, the leading periods it can't compute excluded, its
// Formula written as CODE(source,arg,...) and its Name from MakeSeriesCaption. It does not add
// the result to the view. On a failure it shows its own message and returns nullptr, or
// raises korvale::Error.
namespace korvale {

class DataSeries;
using SeriesPtr = std::shared_ptr<DataSeries>;

// Scripted and composite calculators.
SeriesPtr CalcScripted(const QString &commandString);
SeriesPtr CalcMOPR(const QString &dataSeries1, const QString &dataSeries2,
                   const QString &operation);
SeriesPtr CalcKLB(const QString &source, int emaPeriods, int atrPeriods, float atrOffset);
SeriesPtr CalcPCF(const QString &source, qint32 periods, qint32 repPrice);

// True range and directional movement.
SeriesPtr CalcADX(const QString &source, int periods);
SeriesPtr CalcATR(const QString &source, int periods, int smoothing);
SeriesPtr CalcDIneg(const QString &source, int periods);
SeriesPtr CalcDIpos(const QString &source, int periods);

// Stochastics and Donchian range.
SeriesPtr CalcSTOC(const QString &source, int periods, int periods2, int periods3);
SeriesPtr CalcSTOR(const QString &source, int periods, bool outputPercent);
SeriesPtr CalcDSTOC(const QString &source, int periods);
SeriesPtr CalcRNG(const QString &source, qint32 periods, int option);

// Momentum oscillators and on-balance volume.
SeriesPtr CalcRSI(const QString &source, int periods, bool normalize);
SeriesPtr CalcRVI(const QString &source, qint32 sdPeriods, qint32 emaPeriods);
SeriesPtr CalcOBV(const QString &source, int periods);

// Moving averages and bands.
SeriesPtr CalcSMA(const QString &source, int periods, int offsetType, float offsetAmount);
SeriesPtr CalcEMA(const QString &source, int periods);
SeriesPtr CalcSMSD(const QString &source, int periods);
SeriesPtr CalcTRIX(const QString &source, int periods);

// MACD oscillators.
SeriesPtr CalcMACD(const QString &source, int periods1, int periods2, int smoothing,
                   bool outputPercent);
SeriesPtr CalcMACDh(const QString &source, int periods1, int periods2, int periods3, int smoothing,
                    bool outputPercent);

// Rate of change, CCI and money flow.
SeriesPtr CalcROC(const QString &source, int periods);
SeriesPtr CalcPRC(const QString &source, int periods);
SeriesPtr CalcCCI(const QString &source, int periods);
SeriesPtr CalcCMF(const QString &source, int periods, int smoothing);

// Linear regression indicators.
SeriesPtr CalcLREGm(const QString &source, int periods, bool normalize);
SeriesPtr CalcLREGe(const QString &source, int periods, bool normalize);
SeriesPtr CalcLREGr(const QString &source, int periods, bool normalize);

} // namespace korvale

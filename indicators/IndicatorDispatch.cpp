#include "indicators/DSFunctions.h"

#include "core/Globals.h"
#include "indicators/FormulaArguments.h"
#include "indicators/IndicatorFunctions.h"
#include "market/DSCollection.h"
#include "market/View.h"
#include "platform/DialogService.h"

namespace korvale {

namespace {

using Arguments = QStringList;

QString text(const Arguments &a, int i)
{
    return ArgumentAt(a, i);
}
int integer(const Arguments &a, int i)
{
    return IntegerArgument(ArgumentAt(a, i));
}
qint32 whole(const Arguments &a, int i)
{
    return LongArgument(ArgumentAt(a, i));
}
float single(const Arguments &a, int i)
{
    return SingleArgument(ArgumentAt(a, i));
}
bool flag(const Arguments &a, int i)
{
    return BooleanArgument(ArgumentAt(a, i));
}

struct Calculation
{
    const char *code;
    SeriesPtr (*calculate)(const Arguments &);
};

// Each code with the elements its calculator reads and the type each is converted to.
const Calculation Calculations[] = {
    {"Scripted", [](const Arguments &a) { return CalcScripted(text(a, 1)); }},
    {"ADX", [](const Arguments &a) { return CalcADX(text(a, 1), integer(a, 2)); }},
    {"ATR", [](const Arguments &a) { return CalcATR(text(a, 1), integer(a, 2), integer(a, 3)); }},
    {"CCI", [](const Arguments &a) { return CalcCCI(text(a, 1), integer(a, 2)); }},
    {"CMF", [](const Arguments &a) { return CalcCMF(text(a, 1), integer(a, 2), integer(a, 3)); }},
    {"DIneg", [](const Arguments &a) { return CalcDIneg(text(a, 1), integer(a, 2)); }},
    {"DIpos", [](const Arguments &a) { return CalcDIpos(text(a, 1), integer(a, 2)); }},
    {"KLB",
     [](const Arguments &a) {
         return CalcKLB(text(a, 1), integer(a, 2), integer(a, 3), single(a, 4));
     }},
    {"MACD",
     [](const Arguments &a) {
         return CalcMACD(text(a, 1), integer(a, 2), integer(a, 3), integer(a, 4), flag(a, 5));
     }},
    {"MACDh",
     [](const Arguments &a) {
         return CalcMACDh(text(a, 1), integer(a, 2), integer(a, 3), integer(a, 4), integer(a, 5),
                          flag(a, 6));
     }},
    {"LREGm", [](const Arguments &a) { return CalcLREGm(text(a, 1), integer(a, 2), flag(a, 3)); }},
    {"LREGe", [](const Arguments &a) { return CalcLREGe(text(a, 1), integer(a, 2), flag(a, 3)); }},
    {"LREGr", [](const Arguments &a) { return CalcLREGr(text(a, 1), integer(a, 2), flag(a, 3)); }},
    {"OBV", [](const Arguments &a) { return CalcOBV(text(a, 1), integer(a, 2)); }},
    {"PRC", [](const Arguments &a) { return CalcPRC(text(a, 1), integer(a, 2)); }},
    {"STOC",
     [](const Arguments &a) {
         return CalcSTOC(text(a, 1), integer(a, 2), integer(a, 3), integer(a, 4));
     }},
    {"STOR", [](const Arguments &a) { return CalcSTOR(text(a, 1), integer(a, 2), flag(a, 3)); }},
    {"RNG", [](const Arguments &a) { return CalcRNG(text(a, 1), whole(a, 2), integer(a, 3)); }},
    {"ROC", [](const Arguments &a) { return CalcROC(text(a, 1), integer(a, 2)); }},
    {"RSI", [](const Arguments &a) { return CalcRSI(text(a, 1), integer(a, 2), flag(a, 3)); }},
    {"DSTOC", [](const Arguments &a) { return CalcDSTOC(text(a, 1), integer(a, 2)); }},
    {"EMA", [](const Arguments &a) { return CalcEMA(text(a, 1), integer(a, 2)); }},
    {"SMA",
     [](const Arguments &a) {
         return CalcSMA(text(a, 1), integer(a, 2), integer(a, 3), single(a, 4));
     }},
    {"SMSD", [](const Arguments &a) { return CalcSMSD(text(a, 1), integer(a, 2)); }},
    {"MOPR", [](const Arguments &a) { return CalcMOPR(text(a, 1), text(a, 2), text(a, 3)); }},
    {"PCF", [](const Arguments &a) { return CalcPCF(text(a, 1), whole(a, 2), whole(a, 3)); }},
    {"RVI", [](const Arguments &a) { return CalcRVI(text(a, 1), whole(a, 2), whole(a, 3)); }},
    {"TRIX", [](const Arguments &a) { return CalcTRIX(text(a, 1), integer(a, 2)); }},
};

} // namespace

SeriesPtr DSFunctions::GetSeries(const QString &code, const QStringList &parm)
{
    const Calculation *calculation = nullptr;
    for (const Calculation &c : Calculations)
        if (code == QLatin1String(c.code))
            calculation = &c;
    if (!calculation) {
        MsgBoxShow(QStringLiteral("Can't find a calculation for ") + code);
        return nullptr;
    }
    SeriesPtr result = calculation->calculate(parm);
    const View *view = CurrentViewOrNull();
    if (result && view && !view->DSCollection->SeriesExists(result->Formula))
        view->DSCollection->Add(result);
    return result;
}

} // namespace korvale

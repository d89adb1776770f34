// The whole catalogue through the formula compiler on a long generated history, against a
// fingerprint of every result taken from a known-good build: any change of a single bit of
// any point, flag or statistic fails. The fingerprint is a 64-bit FNV-1a hash of the points
// (value bits and attribute word), the mean, the deviation and the origin; two values in
// their shortest text make a mismatch readable. A mismatch prints the line that the table
// would hold for the new result.
#include "indicators/DSCompiler.h"
#include "indicators/DSFunctions.h"
#include "indicators/tests/CalculatorFixture.h"
#include "platform/VB.h"
#include "testing/CaseName.h"

#include <bit>
#include <cstdint>
#include <cstring>

using namespace korvale;
using namespace korvale::testing;

namespace {

constexpr int HistoryBars = 6000;
constexpr int PaddingBars = 40;
// The point shown beside the last one.
constexpr int ShownPoint = 1000;

struct Fingerprint
{
    const char *formula;
    const char *hash;
    const char *shown; // the value of point ShownPoint, "x" when excluded
    const char *last;  // the value of the last point
};

class Fnv1a
{
public:
    template <typename T> void Add(const T &value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            m_hash ^= b;
            m_hash *= 0x100000001b3ull;
        }
    }
    QString Hex() const { return QStringLiteral("%1").arg(m_hash, 16, 16, QLatin1Char('0')); }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325ull;
};

QString hashOf(const DataSeries &series)
{
    Fnv1a hash;
    for (const DataPoint &p : series.DataPoints) {
        hash.Add(std::bit_cast<std::uint32_t>(p.Value));
        hash.Add(p.Attributes);
    }
    hash.Add(std::bit_cast<std::uint64_t>(series.Mean));
    hash.Add(std::bit_cast<std::uint64_t>(series.StdDeviation));
    hash.Add(series.Origin());
    return hash.Hex();
}

QString pointText(const DataSeries &series, int position)
{
    if (position > series.Count())
        return QStringLiteral("-");
    const DataPoint &p = series.Item(position);
    return p.Excluded() ? QStringLiteral("x") : vb::CStr(p.Value);
}

struct HistoryCase
{
    const char *name;
    int padding; // leading bars without data (missing, excluded, all values 0), as a loader pads
    double volumeFactor; // 1 keeps the whole-number volumes; else volumes no Single holds
    std::vector<Fingerprint> expected;
};

void PrintTo(const HistoryCase &c, std::ostream *os)
{
    *os << c.name;
}

class CatalogueReference : public CalculatorTest, public ::testing::WithParamInterface<HistoryCase>
{
protected:
    CatalogueReference()
    {
        Globals.DSFunctions = std::make_shared<DSFunctions>();
        Globals.DSCompiler = std::make_shared<DSCompiler>();
    }
};

TEST_P(CatalogueReference, EveryResultIsBitForBitTheKnownOne)
{
    const HistoryCase &c = GetParam();
    std::vector<Bar> bars = Padding(c.padding);
    std::vector<Bar> history = LongHistory(HistoryBars);
    for (Bar &b : history)
        b.volume *= c.volumeFactor;
    bars.insert(bars.end(), history.begin(), history.end());
    SetBars(bars);
    ASSERT_FALSE(c.expected.empty());
    for (const Fingerprint &f : c.expected) {
        const QString formula = QString::fromLatin1(f.formula);
        const SeriesPtr series = Globals.DSCompiler->Compile(formula);
        ASSERT_TRUE(series) << f.formula;
        ASSERT_EQ(series->Count(), int(bars.size())) << f.formula;
        const QString hash = hashOf(*series);
        const QString shown = pointText(*series, ShownPoint);
        const QString last = pointText(*series, series->Count());
        EXPECT_TRUE(hash == QLatin1String(f.hash) && shown == QLatin1String(f.shown) &&
                    last == QLatin1String(f.last))
            << "now: {\"" << f.formula << "\", \"" << hash.toStdString() << "\", \""
            << shown.toStdString() << "\", \"" << last.toStdString() << "\"},";
    }
    EXPECT_TRUE(Dialogs.Messages().isEmpty()) << Dialogs.Messages().join('|').toStdString();
}

// Every code with the arguments a chart commonly uses, each option of the codes that have
// options, and calculators applied to the results of others; the same formulas on both
// histories.
const std::vector<Fingerprint> PlainHistory = {
    {"ADX(?,14)", "6a0054ff58d62b44", "31.29211", "22.10233"},
    {"DIpos(?,14)", "65b707e8f6e90e1e", "23.61453", "16.69005"},
    {"DIneg(?,14)", "63602324569c1bd1", "7.285745", "17.36511"},
    {"ATR(?,14,1)", "5b0131521c4c766f", "1.288938", "0.3930958"},
    {"ATR(?,14,2)", "f2c8c8f46da864e2", "1.313692", "0.4142107"},
    {"CCI(?,20)", "637e1b2a6a61a524", "-45.48238", "64.22848"},
    {"CMF(?,20,1)", "d637a5fd117efdde", "-0.3759899", "-0.3723027"},
    {"CMF(?,20,2)", "6221eed2d54f7475", "-0.3515112", "-0.4266793"},
    {"DSTOC(?.0,14)", "e56e5822554b6bef", "40.54689", "75.06396"},
    {"EMA(?.0,20)", "9f91ebdf3e5467dd", "31.23682", "13.23454"},
    {"EMA(?.4,20)", "50e31bd9058e8582", "31.29999", "13.26229"},
    {"EMA(?.Volume,10)", "d1ae0cf5bfe5e5d8", "128377", "129814.9"},
    {"KLB(?,20,10,2)", "fff39a8086bf952f", "33.90382", "14.06513"},
    {"KLB(?,20,10,-1.5)", "db76ac66707acbea", "29.23658", "12.6116"},
    {"LREGm(?.0,20,False)", "eab8e7d492d66f02", "-0.05829033", "0.05550488"},
    {"LREGm(?.0,20,True)", "530e2f48f0547a44", "-0.05829033", "0.05550488"},
    {"LREGe(?.0,20,False)", "03d35e0df85d6a04", "0.2468641", "-0.2107479"},
    {"LREGr(?.0,20,False)", "f3312a94ac0a01ee", "0.4818893", "0.8245322"},
    {"LREGr(?.0,20,True)", "0c3fec468886d2ba", "0.4818893", "0.8245322"},
    {"MACD(?.0,12,26,2,False)", "d89f4bf8d3a38325", "-0.3405056", "0.2519894"},
    {"MACD(?.0,12,26,1,True)", "4d5f4ed5d038f2f1", "-0.01380689", "0.0275465"},
    {"MACDh(?.0,12,26,9,2,False)", "f3cb04697d163ee7", "0.05832791", "0.02473454"},
    {"MACDh(?.0,12,26,9,1,True)", "093f215a9c5e9551", "-0.002167366", "0.00397845"},
    {"MOPR(EMA(?.0,10),SMA(?.0,20,0,0),2)", "eaf9d875421c68a3", "0.9916514", "1.024152"},
    {"OBV(?,20)", "909ad631dc3f3045", "-0.1956899", "0.3175368"},
    {"PCF(?,10,0)", "7f1fd807dece74cb", "14.01443", "-73.41862"},
    {"PRC(?.0,10)", "8c9bd85f5432cfd0", "-0.001535104", "0.003207185"},
    {"RNG(?,20,0)", "8f912939614e2002", "32.82407", "13.89675"},
    {"RNG(?,20,1)", "cc64505060115e43", "29.92763", "12.29611"},
    {"RNG(?,20,2)", "1255a81a3e990851", "31.37585", "13.09643"},
    {"ROC(?.0,10)", "382a9b2f86e46ad1", "-0.04829083", "0.04178047"},
    {"RSI(?,14,False)", "07e0a6c8077059b0", "43.33753", "58.845"},
    {"RSI(?,14,True)", "96110a32a8e487d4", "43.33753", "58.845"},
    {"RVI(?,10,14)", "953d6432580ff2c8", "53.93009", "63.87285"},
    {"SMA(?.0,20,0,0)", "7444e1f06a38aa67", "31.28168", "13.12839"},
    {"SMA(?.5,10,1,5)", "5f833229b498fda1", "32.51993", "14.15544"},
    {"SMA(?.0,20,2,2)", "d8540f821c9bc6c0", "32.27523", "13.85165"},
    {"SMA(?.0,20,2,-2)", "adbe8f31136f0cd8", "30.28814", "12.40514"},
    {"SMSD(?.0,20)", "40cfe3fdbf710da9", "0.4967717", "0.3616275"},
    {"STOC(?,14,3,3)", "2691af585f0d0256", "36.15292", "60.51902"},
    {"STOR(?,14,False)", "dedde26747450145", "2.896441", "1.14433"},
    {"STOR(?,14,True)", "109b6bc6cd9f7215", "0.09350966", "0.08511224"},
    {"TRIX(?,15)", "7b745e8864454ea6", "-0.1900419", "0.2593997"},
    {"EMA(SMA(?.0,20,0,0),10)", "ef0a9ae4f605aa36", "31.47053", "12.964"},
    {"SMA(RSI(?,14,False),9,2,2)", "146aa51877c13565", "49.54337", "71.37955"},
    {"LREGe(DSTOC(?.0,14),10,True)", "6eff0badce163e69", "-14.27077", "-11.42515"},
    {"SMSD(ROC(?.0,10),5)", "2c8e60d961830ca8", "0.02315622", "0.01535922"},
};

const std::vector<Fingerprint> PaddedHistory = {
    {"ADX(?,14)", "bed687a3121e9ac4", "29.7282", "22.10233"},
    {"DIpos(?,14)", "078301a42b5a4d9e", "8.886957", "16.69005"},
    {"DIneg(?,14)", "e138b56900fd2651", "17.79332", "17.36511"},
    {"ATR(?,14,1)", "24b14c4841048c91", "1.45961", "0.3930958"},
    {"ATR(?,14,2)", "7dbdf542f16675c3", "1.368511", "0.4142107"},
    {"CCI(?,20)", "0e6456c7e13c7a36", "-45.10785", "64.22848"},
    {"CMF(?,20,1)", "100c978f1ceb425e", "-0.3364123", "-0.3723027"},
    {"CMF(?,20,2)", "8c0813d033739ef5", "-0.3496581", "-0.4266793"},
    {"DSTOC(?.0,14)", "9f25b9ca8fc4d26f", "0", "75.06396"},
    {"EMA(?.0,20)", "2babddf5614c875d", "33.36235", "13.23454"},
    {"EMA(?.4,20)", "ec38cc7cba6d1302", "33.43375", "13.26229"},
    {"EMA(?.Volume,10)", "cbc3cfe28c7ace58", "124694", "129814.9"},
    {"KLB(?,20,10,2)", "1c45146025d58661", "36.08035", "14.06513"},
    {"KLB(?,20,10,-1.5)", "423c321d73dc8a84", "31.32385", "12.6116"},
    {"LREGm(?.0,20,False)", "7999f94cbb22b682", "0.04324558", "0.05550488"},
    {"LREGm(?.0,20,True)", "7d8c6aa41b1cd9c4", "0.04324558", "0.05550488"},
    {"LREGe(?.0,20,False)", "d60276c5a85dd784", "-0.7380244", "-0.2107479"},
    {"LREGr(?.0,20,False)", "b54f85a5566c066e", "0.2180687", "0.8245322"},
    {"LREGr(?.0,20,True)", "2cda43a34926e93a", "0.2180687", "0.8245322"},
    {"MACD(?.0,12,26,2,False)", "04fbc992d513d2a5", "0.2362442", "0.2519894"},
    {"MACD(?.0,12,26,1,True)", "1203efe469b1c271", "0.01557352", "0.0275465"},
    {"MACDh(?.0,12,26,9,2,False)", "969704c2a45e2467", "-0.1301367", "0.02473454"},
    {"MACDh(?.0,12,26,9,1,True)", "487b28bfee6068d1", "-0.00790656", "0.00397845"},
    {"MOPR(EMA(?.0,10),SMA(?.0,20,0,0),2)", "183b077e391a0723", "1.000668", "1.024152"},
    {"OBV(?,20)", "872ae22bff9a1ac5", "0.01118718", "0.3175368"},
    {"PCF(?,10,0)", "e5d657ebb74ce75a", "-88.50377", "-73.41862"},
    {"PRC(?.0,10)", "7eb41658f839d050", "-0.002084077", "0.003207185"},
    {"RNG(?,20,0)", "3060c4fd2f4188ef", "35.24868", "13.89675"},
    {"RNG(?,20,1)", "ad5dd0340453ff62", "32.01573", "12.29611"},
    {"RNG(?,20,2)", "94c35b8cb741e6b0", "33.6322", "13.09643"},
    {"ROC(?.0,10)", "b6473d1dae23f851", "-0.07048531", "0.04178047"},
    {"RSI(?,14,False)", "6138823817ed7830", "49.22195", "58.845"},
    {"RSI(?,14,True)", "7cda04c2eadd4a54", "49.22195", "58.845"},
    {"RVI(?,10,14)", "ae7228a52e1bbc48", "50.01982", "63.87285"},
    {"SMA(?.0,20,0,0)", "4b8d365e150842e7", "33.44323", "13.12839"},
    {"SMA(?.5,10,1,5)", "e600faebccf9fa21", "35.52715", "14.15544"},
    {"SMA(?.0,20,2,2)", "e18dd74b4ec6ee40", "34.53897", "13.85165"},
    {"SMA(?.0,20,2,-2)", "5c72363ab88d4a58", "32.34748", "12.40514"},
    {"SMSD(?.0,20)", "f9e152b8b2f31c8d", "0.5478721", "0.3616275"},
    {"STOC(?,14,3,3)", "1661bc7b6d78cdd6", "24.64111", "60.51902"},
    {"STOR(?,14,False)", "4ac62c4b94a739c5", "2.829994", "1.14433"},
    {"STOR(?,14,True)", "149fe2ca1ebc1e95", "0.08545694", "0.08511224"},
    {"TRIX(?,15)", "49fb3121c1cf7626", "0.1871709", "0.2593997"},
    {"EMA(SMA(?.0,20,0,0),10)", "731a6687fa79c0b6", "33.21352", "12.964"},
    {"SMA(RSI(?,14,False),9,2,2)", "32cfadc9e18bfae5", "66.33838", "71.37955"},
    {"LREGe(DSTOC(?.0,14),10,True)", "ffe5c241f456080b", "-12.14172", "-11.42515"},
    {"SMSD(ROC(?.0,10),5)", "c9c25fd115535b1c", "0.04866388", "0.01535922"},
};

// Volumes that no Single holds (fractions, and whole numbers past 2^24), for the calculators
// whose sums take a faster road when every volume is a Single value.
const std::vector<Fingerprint> OddVolumesHistory = {
    {"ADX(?,14)", "6a0054ff58d62b44", "31.29211", "22.10233"},
    {"DIpos(?,14)", "65b707e8f6e90e1e", "23.61453", "16.69005"},
    {"DIneg(?,14)", "63602324569c1bd1", "7.285745", "17.36511"},
    {"ATR(?,14,1)", "5b0131521c4c766f", "1.288938", "0.3930958"},
    {"ATR(?,14,2)", "f2c8c8f46da864e2", "1.313692", "0.4142107"},
    {"CCI(?,20)", "637e1b2a6a61a524", "-45.48238", "64.22848"},
    {"CMF(?,20,1)", "58435078c43193b2", "-0.3759899", "-0.3723026"},
    {"CMF(?,20,2)", "4178b6bf4b97a280", "-0.3515112", "-0.4266793"},
    {"DSTOC(?.0,14)", "e56e5822554b6bef", "40.54689", "75.06396"},
    {"EMA(?.0,20)", "9f91ebdf3e5467dd", "31.23682", "13.23454"},
    {"EMA(?.4,20)", "50e31bd9058e8582", "31.29999", "13.26229"},
    {"EMA(?.Volume,10)", "58f2c5146a5f2b1a", "2.224773E+07", "2.249692E+07"},
    {"KLB(?,20,10,2)", "fff39a8086bf952f", "33.90382", "14.06513"},
    {"KLB(?,20,10,-1.5)", "db76ac66707acbea", "29.23658", "12.6116"},
    {"LREGm(?.0,20,False)", "eab8e7d492d66f02", "-0.05829033", "0.05550488"},
    {"LREGm(?.0,20,True)", "530e2f48f0547a44", "-0.05829033", "0.05550488"},
    {"LREGe(?.0,20,False)", "03d35e0df85d6a04", "0.2468641", "-0.2107479"},
    {"LREGr(?.0,20,False)", "f3312a94ac0a01ee", "0.4818893", "0.8245322"},
    {"LREGr(?.0,20,True)", "0c3fec468886d2ba", "0.4818893", "0.8245322"},
    {"MACD(?.0,12,26,2,False)", "d89f4bf8d3a38325", "-0.3405056", "0.2519894"},
    {"MACD(?.0,12,26,1,True)", "4d5f4ed5d038f2f1", "-0.01380689", "0.0275465"},
    {"MACDh(?.0,12,26,9,2,False)", "f3cb04697d163ee7", "0.05832791", "0.02473454"},
    {"MACDh(?.0,12,26,9,1,True)", "093f215a9c5e9551", "-0.002167366", "0.00397845"},
    {"MOPR(EMA(?.0,10),SMA(?.0,20,0,0),2)", "eaf9d875421c68a3", "0.9916514", "1.024152"},
    {"OBV(?,20)", "1a330435ccfe0730", "-0.19569", "0.3175361"},
    {"PCF(?,10,0)", "7dabcfe9f439561b", "2428.701", "-12723.45"},
    {"PRC(?.0,10)", "8c9bd85f5432cfd0", "-0.001535104", "0.003207185"},
    {"RNG(?,20,0)", "8f912939614e2002", "32.82407", "13.89675"},
    {"RNG(?,20,1)", "cc64505060115e43", "29.92763", "12.29611"},
    {"RNG(?,20,2)", "1255a81a3e990851", "31.37585", "13.09643"},
    {"ROC(?.0,10)", "382a9b2f86e46ad1", "-0.04829083", "0.04178047"},
    {"RSI(?,14,False)", "07e0a6c8077059b0", "43.33753", "58.845"},
    {"RSI(?,14,True)", "96110a32a8e487d4", "43.33753", "58.845"},
    {"RVI(?,10,14)", "953d6432580ff2c8", "53.93009", "63.87285"},
    {"SMA(?.0,20,0,0)", "7444e1f06a38aa67", "31.28168", "13.12839"},
    {"SMA(?.5,10,1,5)", "5f833229b498fda1", "32.51993", "14.15544"},
    {"SMA(?.0,20,2,2)", "d8540f821c9bc6c0", "32.27523", "13.85165"},
    {"SMA(?.0,20,2,-2)", "adbe8f31136f0cd8", "30.28814", "12.40514"},
    {"SMSD(?.0,20)", "40cfe3fdbf710da9", "0.4967717", "0.3616275"},
    {"STOC(?,14,3,3)", "2691af585f0d0256", "36.15292", "60.51902"},
    {"STOR(?,14,False)", "dedde26747450145", "2.896441", "1.14433"},
    {"STOR(?,14,True)", "109b6bc6cd9f7215", "0.09350966", "0.08511224"},
    {"TRIX(?,15)", "7b745e8864454ea6", "-0.1900419", "0.2593997"},
    {"EMA(SMA(?.0,20,0,0),10)", "ef0a9ae4f605aa36", "31.47053", "12.964"},
    {"SMA(RSI(?,14,False),9,2,2)", "146aa51877c13565", "49.54337", "71.37955"},
    {"LREGe(DSTOC(?.0,14),10,True)", "6eff0badce163e69", "-14.27077", "-11.42515"},
    {"SMSD(ROC(?.0,10),5)", "2c8e60d961830ca8", "0.02315622", "0.01535922"},
};

INSTANTIATE_TEST_SUITE_P(Histories, CatalogueReference,
                         ::testing::Values(HistoryCase{"Plain", 0, 1, PlainHistory},
                                           HistoryCase{"Padded", PaddingBars, 1, PaddedHistory},
                                           HistoryCase{"OddVolumes", 0, 173.3, OddVolumesHistory}),
                         CaseName());

} // namespace

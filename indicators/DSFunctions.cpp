#include "indicators/DSFunctions.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/SavedProperties.h"
#include "indicators/ArgumentSets.h"
#include "market/DataSeries.h"
#include "market/SeriesStatistics.h"
#include "platform/DialogService.h"
#include "platform/VB.h"

namespace korvale {

namespace {

struct CatalogueEntry
{
    const char *code;
    const char *description;
};

// The catalogue in its order; Bollinger Bands has no calculator of its own (its command
// compiles SMA formulas), and PCF is computed but not listed.
constexpr CatalogueEntry Catalogue[] = {
    {"Scripted", "Scripted indicator"},
    {"Bollinger Bands", "Bollinger Bands"},
    {"ADX", "Directional Movement Index"},
    {"ATR", "Average True Range"},
    {"CCI", "Commodity Channel Index"},
    {"CMF", "Chaikin Money Flow"},
    {"DIneg", "Negative directional index"},
    {"DIpos", "Positive directional index"},
    {"DSTOC", "Data series stochastic"},
    {"EMA", "Exponential Moving Avg"},
    {"KLB", "Keltner Band"},
    {"LREGm", "Slope of linear regression line"},
    {"LREGe", "Error against regression line"},
    {"LREGr", "Correlation of linear regression line"},
    {"MACD", "Moving averages convergence and divergence."},
    {"MACDh", "Moving averages convergence and divergence histogram."},
    {"MOPR", "Math operation."},
    {"OBV", "Modified on-balance volume"},
    {"PRC", "Percent rate of change"},
    {"RNG", "High, low or high/low average in a range."},
    {"ROC", "Rate of change."},
    {"RSI", "Relative Strength Index"},
    {"RVI", "Relative volitility index."},
    {"SMA", "Simple Moving Avg"},
    {"SMSD", "Simple Moving Standard Deviation"},
    {"STOC", "Stochastic"},
    {"STOR", "Stochastic range."},
    {"TRIX", "Triple-smoothed Exponential Moving Average "},
};

const QString ClassName = QStringLiteral("DSFunction");

} // namespace

DSFunctions::DSFunctions()
{
    for (const CatalogueEntry &row : Catalogue) {
        auto entry = std::make_shared<DSFunction>();
        entry->SetName(QString::fromLatin1(row.code));
        entry->SetDescription(QString::fromLatin1(row.description));
        // The entry goes in first: its argument set copies the values from it.
        Add(entry);
        entry->Arguments = GetArguments(entry->Name());
    }
}

PropertyItemsPtr DSFunctions::GetArguments(const QString &code) const
{
    return BuildArgumentSet(*this, code);
}

void DSFunctions::Read()
{
    for (const auto &row : m_entries) {
        const DSFunction &entry = *row.value;
        if (!entry.Arguments)
            continue;
        const std::optional<PropertyItems> saved = LoadSavedProperties(ClassName, entry.Name());
        if (!saved)
            return;
        for (const auto &argument : *entry.Arguments) {
            PropertyItem &item = *argument.value;
            const auto stored = saved->Find(item.Name);
            const QString text = stored ? (*stored)->Value.toString() : QString();
            if (text.isEmpty())
                continue;
            if (item.DataType != PropertyType::YesNo) {
                item.Value = text;
            } else if (const auto flag = vb::ParseBoolean(text)) {
                // A hand-edited value that is no Boolean leaves the argument as it was.
                item.Value = *flag;
            }
        }
    }
}

bool DSFunctions::Save()
{
    Globals &g = G();
    if (!g.MainConnection)
        return false;
    std::vector<Entry> dirty;
    for (const auto &row : m_entries)
        if (row.value->Dirty())
            dirty.push_back(row.value);
    if (dirty.empty())
        return true;
    DBConnection &db = *g.MainConnection;
    DBConnection::Transaction transaction(db);
    bool saved = transaction.Active();
    for (const Entry &entry : dirty)
        saved = saved && (!entry->Arguments ||
                          SaveSavedProperties(ClassName, entry->Name(), *entry->Arguments));
    saved = saved && transaction.Commit();
    if (!saved) {
        MsgBoxShow(db.LastError());
        return false;
    }
    for (const Entry &entry : dirty)
        entry->SetDirty(false);
    return true;
}

double DSFunctions::DSAvg(QObject *series) const
{
    const auto *data = qobject_cast<const DataSeries *>(series);
    if (!data) {
        MsgBoxShow(QStringLiteral("No data series."), MsgBox::OKOnly,
                   QStringLiteral("DSFunctions.DSAvg"));
        return 0;
    }
    return korvale::DSAvg(*data);
}

double DSFunctions::DSStdDev(QObject *series) const
{
    const auto *data = qobject_cast<const DataSeries *>(series);
    return data ? korvale::DSStdDev(*data) : 0;
}

QString DSFunctions::TestText(QObject *series) const
{
    return series ? series->property("Formula").toString() : QString();
}

QObject *DSFunctions::DSNormalize(QObject *series) const
{
    const auto *source = qobject_cast<const DataSeries *>(series);
    if (!source)
        return nullptr;
    const double deviation = korvale::DSStdDev(*source);
    auto *normalized = new DataSeries;
    normalized->SetName(source->Name());
    normalized->Formula = source->Formula;
    normalized->DataPoints.reserve(source->DataPoints.size());
    for (const DataPoint &point : source->DataPoints) {
        DataPoint copy;
        copy.SetExcluded(point.Excluded());
        copy.Value = deviation == 0 ? 0.0f : float(double(point.Value) / deviation);
        normalized->Add(copy);
    }
    return normalized;
}

} // namespace korvale

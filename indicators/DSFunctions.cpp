#include "indicators/DSFunctions.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "core/SavedProperties.h"
#include "indicators/ArgumentSets.h"
#include "indicators/IndicatorTable.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/SeriesStatistics.h"
#include "market/SparePoints.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "platform/VB.h"

namespace korvale {

namespace {

const QString ClassName = QStringLiteral("DSFunction");

// FormulaConversions of a row of IndicatorTable(), worked out once for every row: each
// formula's calls ask for theirs on every compile.
const std::vector<Conversion> &conversionsOf(const IndicatorDescriptor &row)
{
    static const std::vector<std::vector<Conversion>> all = [] {
        std::vector<std::vector<Conversion>> rows;
        for (const IndicatorDescriptor &r : IndicatorTable())
            rows.push_back(FormulaConversions(r));
        return rows;
    }();
    return all[std::size_t(&row - IndicatorTable().data())];
}

} // namespace

DSFunctions::DSFunctions()
{
    for (const IndicatorDescriptor &row : IndicatorTable()) {
        if (!row.description)
            continue;
        auto entry = std::make_shared<DSFunction>();
        entry->SetName(QString::fromLatin1(row.code));
        entry->SetDescription(QString::fromLatin1(row.description));
        // The entry goes in first: its argument set copies the values from it.
        Add(entry);
        entry->Arguments = GetArguments(entry->Name());
    }
}

SeriesPtr DSFunctions::GetSeries(const QString &code, const QStringList &parm)
{
    const IndicatorDescriptor *row = FindIndicator(code);
    if (!row || !row->calculator) {
        MsgBoxShow(QStringLiteral("Can't find a calculation for ") + code, MsgBox::Exclamation);
        return nullptr;
    }
    SeriesPtr result = row->calculator(parm, conversionsOf(*row));
    const View *view = DerivingView();
    if (result && view && !view->DSCollection->SeriesExists(result->Formula))
        view->DSCollection->Add(result);
    return result;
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
    const QString notSaved = QStringLiteral("The settings of the indicators were not saved");
    DBConnection::Transaction transaction(db);
    if (!transaction.Begun(notSaved))
        return false;
    bool saved = true;
    for (const Entry &entry : dirty)
        saved = saved && (!entry->Arguments ||
                          SaveSavedProperties(ClassName, entry->Name(), *entry->Arguments));
    saved = saved && transaction.Commit();
    if (!saved) {
        TellNotDone(db, notSaved, MsgBox::Critical);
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
        MsgBoxShow(QStringLiteral("No data series."), MsgBox::Exclamation,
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
    normalized->DataPoints = TakeSparePoints(source->DataPoints.size());
    for (const DataPoint &point : source->DataPoints) {
        DataPoint copy;
        copy.SetExcluded(point.Excluded());
        copy.Value = deviation == 0 ? 0.0f : float(double(point.Value) / deviation);
        normalized->Add(copy);
    }
    return normalized;
}

} // namespace korvale

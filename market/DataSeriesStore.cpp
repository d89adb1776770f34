#include "market/DataSeries.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/SaveUndo.h"

// Reading and writing the stored settings of a data series (table DataSeries).
namespace korvale {

void DataSeries::Read()
{
    DBConnection *db = G().MainConnection.get();
    if (!db)
        return;
    auto row =
        db->GetRecordset(QStringLiteral("SELECT * FROM \"DataSeries\" WHERE \"Id\" = ?"), {RecId});
    if (!row || !row->next())
        return;
    SetName(row->value(QStringLiteral("Name")).toString());
    Formula = row->value(QStringLiteral("Formula")).toString();
    SubIndex = row->value(QStringLiteral("SubIndex")).toString();
    Visible = row->value(QStringLiteral("Visible")).toBool();
    m_color = row->value(QStringLiteral("Color")).toInt();
    SetChartName(row->value(QStringLiteral("ChartName")).toString());
    SetChartIndex(row->value(QStringLiteral("ChartIndex")).toInt());
    GraphStyle = row->value(QStringLiteral("GraphStyle")).toInt();
    ScaleType = row->value(QStringLiteral("ScaleType")).toInt();
    UpperLimit = row->value(QStringLiteral("UpperLimit")).toFloat();
    LowerLimit = row->value(QStringLiteral("LowerLimit")).toFloat();
    ZOrder = row->value(QStringLiteral("ZOrder")).toInt();
    SetOrigin(row->value(QStringLiteral("Origin")).toInt());
    Tag = row->value(QStringLiteral("Tag")).toString(); // a null Tag reads as empty
}

bool DataSeries::Save()
{
    if (Formula.startsWith(QLatin1String("Run(")))
        return false;
    DBConnection *db = G().MainConnection.get();
    if (!db)
        return false;
    const SqlParams values{
        m_viewId,   m_name,    Formula,     SubIndex,
        Visible,    m_color,   m_chartName, m_chartName == ChartNames::Indicator ? m_chartIndex : 0,
        GraphStyle, ScaleType, UpperLimit,  LowerLimit,
        m_origin,   ZOrder,    Tag};
    const qint32 oldId = RecId;
    if (RecId != 0) {
        SqlParams params = values;
        params << RecId;
        if (db->ExecuteUpdate(
                QStringLiteral(
                    "UPDATE \"DataSeries\" SET \"ViewId\" = ?, \"Name\" = ?, \"Formula\" = ?, "
                    "\"SubIndex\" = ?, \"Visible\" = ?, \"Color\" = ?, \"ChartName\" = ?, "
                    "\"ChartIndex\" = ?, \"GraphStyle\" = ?, \"ScaleType\" = ?, "
                    "\"UpperLimit\" = ?, \"LowerLimit\" = ?, \"Origin\" = ?, \"ZOrder\" = ?, "
                    "\"Tag\" = ? WHERE \"Id\" = ?"),
                params,
                QStringLiteral("The row of data series %1 no longer exists; the series was not "
                               "saved.")
                    .arg(m_name)) != 0)
            return false;
    } else {
        const auto id =
            db->InsertRow(QStringLiteral("INSERT INTO \"DataSeries\" (\"ViewId\", \"Name\", "
                                         "\"Formula\", \"SubIndex\", \"Visible\", "
                                         "\"Color\", \"ChartName\", \"ChartIndex\", "
                                         "\"GraphStyle\", \"ScaleType\", \"UpperLimit\", "
                                         "\"LowerLimit\", \"Origin\", \"ZOrder\", \"Tag\") "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          values);
        if (!id)
            return false;
        RecId = qint32(*id);
    }
    // Saved inside a view's transaction, the series keeps its id and stays clean only once
    // that commits: a rolled-back row must not be updated (or another's taken) next time.
    UndoSaveOnRollback(*db, *this, RecId, m_dirty, oldId);
    m_dirty = false;
    return true;
}

} // namespace korvale

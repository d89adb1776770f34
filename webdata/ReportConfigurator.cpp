#include "webdata/ReportConfigurator.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/StoredRow.h"
#include "platform/DialogService.h"

namespace korvale {

bool ReportConfigurator::ReadCatalogue()
{
    m_names.clear();
    m_codes.clear();
    const Globals &g = G();
    if (!g.MainConnection)
        return false;
    auto rows = g.MainConnection->GetRecordset(
        QStringLiteral("SELECT \"Name\", \"Code\" FROM \"ReportSource\" ORDER BY \"Name\""));
    if (!rows)
        return false;
    const StoredRow row(*rows);
    while (rows->next()) {
        m_names << row[QStringLiteral("Name")].toString().trimmed();
        m_codes << row[QStringLiteral("Code")].toString().trimmed();
    }
    return true;
}

void ReportConfigurator::SetReport(const std::shared_ptr<Report> &report)
{
    m_report = report;
    m_chosen = -1;
    if (m_report)
        m_report->Read();
}

QStringList ReportConfigurator::Columns() const
{
    QStringList names;
    if (m_report)
        for (const auto &entry : m_report->ReportItems)
            names << entry.value->Name;
    return names;
}

bool ReportConfigurator::Add(int index)
{
    if (!m_report || index < 0 || index >= m_names.size())
        return false;
    const QString name = m_names[index];
    if (m_report->ReportItems.Contains(name)) {
        MsgBoxShow(QStringLiteral("Item is already in collection."));
        return false;
    }
    auto item = std::make_shared<ReportItem>();
    item->Name = name;
    item->Code = m_codes[index];
    m_report->ReportItems.Add(item, name);
    changed();
    return true;
}

bool ReportConfigurator::Remove(int index)
{
    if (!m_report || index < 0 || index >= m_report->ReportItems.Count())
        return false;
    m_report->ReportItems.Remove(index + 1);
    m_chosen = -1;
    changed();
    return true;
}

int ReportConfigurator::MoveUp(int index)
{
    if (!m_report || index < 1 || index >= m_report->ReportItems.Count())
        return -1;
    ReportColumns &columns = m_report->ReportItems;
    const ReportItemPtr item = columns.Item(index + 1);
    columns.Remove(index + 1);
    columns.Add(item, item->Key(), index);
    m_chosen = index - 1;
    changed();
    return m_chosen;
}

int ReportConfigurator::MoveDown(int index)
{
    if (!m_report || index < 0 || index >= m_report->ReportItems.Count() - 1)
        return -1;
    ReportColumns &columns = m_report->ReportItems;
    const ReportItemPtr item = columns.Item(index + 1);
    columns.Remove(index + 1);
    columns.Add(item, item->Key(), {}, index + 1);
    m_chosen = index + 1;
    changed();
    return m_chosen;
}

ReportItemPtr ReportConfigurator::Chosen() const
{
    if (!m_report || m_chosen < 0 || m_chosen >= m_report->ReportItems.Count())
        return nullptr;
    return m_report->ReportItems.Item(m_chosen + 1);
}

void ReportConfigurator::SetAlignment(int alignment)
{
    if (const ReportItemPtr item = Chosen(); item && item->ColumnAlignment != alignment) {
        item->ColumnAlignment = alignment;
        changed();
    }
}

void ReportConfigurator::SetFormat(const QString &format)
{
    if (const ReportItemPtr item = Chosen(); item && item->Format != format) {
        item->Format = format;
        changed();
    }
}

void ReportConfigurator::Undo()
{
    m_chosen = -1;
    if (m_report)
        m_report->Read();
}

bool ReportConfigurator::Save()
{
    return m_report && m_report->SaveDef();
}

bool ReportConfigurator::Close()
{
    if (!Dirty())
        return true;
    if (MsgBoxShow(QStringLiteral("Do you want to save your changes?"), MsgBox::YesNo) ==
        MsgBox::Yes)
        return Save();
    Undo();
    return true;
}

void ReportConfigurator::changed()
{
    m_report->SetDirty(true);
}

} // namespace korvale

#include "core/Global.h"
#include "platform/VBConvert.h"
#include "workflow/control/Plexaran.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Workflow.h"

// The diagram's own property sheet and its display flags.
namespace plxr {

namespace {

using korvale::AddPropertyItem;
namespace Type = korvale::PropertyType;

void addYesNo(korvale::PropertyItems &sheet, const QString &name, bool value,
              const QString &description, const char *yes, const char *no)
{
    auto &item = AddPropertyItem(sheet, name, Type::YesNo, value, description);
    item.AddOption(QString::fromLatin1(yes), true);
    item.AddOption(QString::fromLatin1(no), false);
}

Workflow &attached(const std::shared_ptr<Workflow> &workflow)
{
    if (!workflow)
        throw ObjectNotSetError();
    return *workflow;
}

} // namespace

korvale::PropertyItemsPtr Plexaran::GetProperties()
{
    if (!m_workflow)
        return nullptr;
    const plxr::Workflow &workflow = *m_workflow;
    auto sheet = std::make_shared<korvale::PropertyItems>();
    auto &start = AddPropertyItem(*sheet, QStringLiteral("StartPlace"), Type::Text,
                                  workflow.StartPlace ? workflow.StartPlace->Name() : QString(),
                                  QStringLiteral("Name of the starting place"));
    for (const auto &entry : workflow.Places)
        if (entry.value->InArcs.IsEmpty())
            start.AddOption(entry.value->Name(), entry.value->Name());
    auto &end = AddPropertyItem(*sheet, QStringLiteral("EndPlace"), Type::Text,
                                workflow.EndPlace() ? workflow.EndPlace()->Name() : QString(),
                                QStringLiteral("Name of the ending place"));
    for (const auto &entry : workflow.Places)
        if (entry.value->OutArcs.IsEmpty())
            end.AddOption(entry.value->Name(), entry.value->Name());
    AddPropertyItem(*sheet, QStringLiteral("BackColor"), Type::Color,
                    QVariant::fromValue(m_backColor), QStringLiteral("Chart's background color."));
    if (CaseTestingEnabled) {
        addYesNo(*sheet, QStringLiteral("KeepHistory"), workflow.KeepHistory,
                 QStringLiteral("Determines whether a detailed case hisory is kept."), "True",
                 "False");
        addYesNo(*sheet, QStringLiteral("CaseTracking"), workflow.CaseTracking,
                 QStringLiteral("Turns token tracking on or off."), "On", "Off");
    }
    addYesNo(*sheet, QStringLiteral("ShowGuards"), workflow.ShowGuards,
             QStringLiteral("Determines if arc guards are displayed."), "True", "False");
    addYesNo(*sheet, QStringLiteral("ShowWeights"), workflow.ShowWeights,
             QStringLiteral("Determines if arc weights are displayed."), "True", "False");
    return sheet;
}

void Plexaran::SetProperties(const korvale::PropertyItems &pcolProperties)
{
    for (const auto &entry : pcolProperties)
        SetProperty(entry.value->Name, entry.value->Value);
}

QVariant Plexaran::SetProperty(const QString &pstrPropertyName, const QVariant &pvarNewValue)
{
    const QString &name = pstrPropertyName;
    const QVariant &value = pvarNewValue;
    try {
        if (name == QLatin1String("StartPlace")) {
            plxr::Workflow &workflow = attached(m_workflow);
            workflow.StartPlace =
                korvale::FindItemByName(workflow.Places, korvale::vb::CString(value));
            workflow.SetDirty(true);
        } else if (name == QLatin1String("EndPlace")) {
            plxr::Workflow &workflow = attached(m_workflow);
            workflow.SetEndPlace(
                korvale::FindItemByName(workflow.Places, korvale::vb::CString(value)));
            workflow.SetDirty(true);
        } else if (name == QLatin1String("KeepHistory")) {
            const bool keep = korvale::vb::CBool(value);
            attached(m_workflow).KeepHistory = keep;
            m_workflow->SetDirty(true);
        } else if (name == QLatin1String("CaseTracking")) {
            const bool tracking = korvale::vb::CBool(value);
            attached(m_workflow).CaseTracking = tracking;
            m_workflow->SetDirty(true);
        } else if (name == QLatin1String("ShowGuards")) {
            SetShowGuards(korvale::vb::CBool(value));
        } else if (name == QLatin1String("ShowWeights")) {
            SetShowWeights(korvale::vb::CBool(value));
        } else if (name == QLatin1String("RunStyle")) {
            const qint32 style = korvale::vb::CLng(value);
            attached(m_workflow).RunStyle = style;
            m_workflow->SetDirty(true);
        } else if (name == QLatin1String("BackColor")) {
            SetBackColor(korvale::vb::CLng(value));
            SetDirty(true);
        }
    } catch (const korvale::Error &e) {
        ShowMessage(e.Description);
    }
    return {};
}

bool Plexaran::ShowWeights() const
{
    return m_workflow && m_workflow->ShowWeights;
}

void Plexaran::SetShowWeights(bool show)
{
    showArcLabels(&plxr::Workflow::ShowWeights, show);
}

bool Plexaran::ShowGuards() const
{
    return m_workflow && m_workflow->ShowGuards;
}

void Plexaran::SetShowGuards(bool show)
{
    showArcLabels(&plxr::Workflow::ShowGuards, show);
}

void Plexaran::showArcLabels(bool plxr::Workflow::*flag, bool show)
{
    plxr::Workflow &workflow = attached(m_workflow);
    if (workflow.*flag == show)
        return;
    workflow.SetDirty(true);
    workflow.*flag = show;
    for (const auto &entry : workflow.Arcs)
        entry.value->Draw();
}

} // namespace plxr

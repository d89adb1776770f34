/*
 * Describes the diagram's editable properties as a table of rows and routes listing and setting
 * through it. Each row's functions receive the diagram as an argument, so the tables hold no
 * diagram state and can serve every instance. The getters use the workflow without a test and
 * depend on GetProperties returning early when there is none, while setters that need a workflow
 * obtain it through attached, which throws. ShowGuards and ShowWeights go through the control's
 * own accessors, so setting them also redraws the arcs.
 */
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

using SheetRow = korvale::PropertyRow<Plexaran>;
namespace Type = korvale::PropertyType;

// Used by the setters, which can be reached without a workflow; it turns a null pointer into
// ObjectNotSetError before anything is written.
Workflow &attached(const std::shared_ptr<Workflow> &workflow)
{
    if (!workflow)
        throw ObjectNotSetError();
    return *workflow;
}

// Each option is valued with the place's name, as in the workflow's own sheet.
std::function<void(Plexaran &, korvale::PropertyItem &)> placeOptions(ArcCollection Node::*arcs)
{
    // The member pointer names the arcs a place must not have. In a chain P1 to T to P2, InArcs
    // offers P1 as the start place and OutArcs offers P2 as the end place.
    return [arcs](Plexaran &diagram, korvale::PropertyItem &item) {
        for (const auto &entry : diagram.Workflow()->Places)
            if (((*entry.value).*arcs).IsEmpty())
                item.AddOption(entry.value->Name(), entry.value->Name());
    };
}

// The first text stands for true and the second for false, so the order of the arguments matters.
QList<korvale::PropertyChoice> choices(const char *yes, const char *no)
{
    return {{QString::fromLatin1(yes), true}, {QString::fromLatin1(no), false}};
}

// A flag of the attached workflow; shown only when asked for.
SheetRow workflowFlag(const QString &name, bool Workflow::*field, const QString &help, bool shown,
                      const char *yes, const char *no)
{
    SheetRow row{.Name = name,
                 .Type = Type::YesNo,
                 .Help = help,
                 .Set =
                     [field](Plexaran &diagram, const QVariant &value) {
                         // Converted before the workflow is touched, so if the conversion throws,
                         // neither the flag nor the dirty mark has changed.
                         const bool flag = korvale::vb::CBool(value);
                         attached(diagram.Workflow()).*field = flag;
                         diagram.Workflow()->SetDirty(true);
                     },
                 .Options = choices(yes, no)};
    // Without Get the row can still be set but is not listed, as with RunStyle below.
    if (shown)
        row.Get = [field](Plexaran &diagram) -> QVariant { return (*diagram.Workflow()).*field; };
    return row;
}

// A flag the control shows on its arcs.
SheetRow labelFlag(const QString &name, bool (Plexaran::*get)() const, void (Plexaran::*set)(bool),
                   const QString &help)
{
    // Reads and writes through the accessors and not through the workflow's field, because
    // showArcLabels behind the setter skips an unchanged value and redraws the arcs.
    return {.Name = name,
            .Type = Type::YesNo,
            .Help = help,
            .Get = [get](Plexaran &diagram) -> QVariant { return (diagram.*get)(); },
            .Set = [set](Plexaran &diagram,
                         const QVariant &value) { (diagram.*set)(korvale::vb::CBool(value)); },
            .Options = choices("True", "False")};
}

// The diagram's sheet, with or without the case-history settings among its items; both take
// every value.
korvale::PropertyTable<Plexaran> makeDiagramSheet(bool caseSettings)
{
    // Every setter here marks the workflow or the diagram dirty itself, directly or through
    // showArcLabels, and the table's own rule is set to Never.
    return {
        .Rows = {{.Name = QStringLiteral("StartPlace"),
                  .Help = QStringLiteral("Name of the starting place"),
                  .Get = [](Plexaran &diagram) -> QVariant {
                      const auto &start = diagram.Workflow()->StartPlace;
                      // With no start place set the row shows an empty text.
                      return start ? start->Name() : QString();
                  },
                  .Set =
                      [](Plexaran &diagram, const QVariant &value) {
                          // Obtained once up front, so a missing workflow throws before the name
                          // is looked up.
                          plxr::Workflow &workflow = attached(diagram.Workflow());
                          workflow.StartPlace =
                              korvale::FindItemByName(workflow.Places, korvale::vb::CString(value));
                          workflow.SetDirty(true);
                      },
                  .Shape = placeOptions(&Node::InArcs)},
                 {.Name = QStringLiteral("EndPlace"),
                  .Help = QStringLiteral("Name of the ending place"),
                  .Get = [](Plexaran &diagram) -> QVariant {
                      const auto &end = diagram.Workflow()->EndPlace();
                      return end ? end->Name() : QString();
                  },
                  .Set =
                      [](Plexaran &diagram, const QVariant &value) {
                          plxr::Workflow &workflow = attached(diagram.Workflow());
                          // The end place is written through a method, unlike the start place,
                          // which is a plain field.
                          workflow.SetEndPlace(korvale::FindItemByName(
                              workflow.Places, korvale::vb::CString(value)));
                          workflow.SetDirty(true);
                      },
                  .Shape = placeOptions(&Node::OutArcs)},
                 {.Name = QStringLiteral("BackColor"),
                  .Type = Type::Color,
                  .Help = QStringLiteral("Chart's background color."),
                  .Get = [](Plexaran &diagram) { return QVariant::fromValue(diagram.BackColor()); },
                  .Set =
                      [](Plexaran &diagram, const QVariant &value) {
                          // The colour belongs to the diagram, not to the workflow, so this row
                          // can be set with no workflow attached and marks the diagram dirty.
                          diagram.SetBackColor(korvale::vb::CLng(value));
                          diagram.SetDirty(true);
                      }},
                 workflowFlag(QStringLiteral("KeepHistory"), &Workflow::KeepHistory,
                              QStringLiteral("Determines whether a detailed case hisory is kept."),
                              caseSettings, "True", "False"),
                 workflowFlag(QStringLiteral("CaseTracking"), &Workflow::CaseTracking,
                              QStringLiteral("Turns token tracking on or off."), caseSettings, "On",
                              "Off"),
                 labelFlag(QStringLiteral("ShowGuards"), &Plexaran::ShowGuards,
                           &Plexaran::SetShowGuards,
                           QStringLiteral("Determines if arc guards are displayed.")),
                 labelFlag(QStringLiteral("ShowWeights"), &Plexaran::ShowWeights,
                           &Plexaran::SetShowWeights,
                           QStringLiteral("Determines if arc weights are displayed.")),
                 // Set by the host, not shown.
                 {.Name = QStringLiteral("RunStyle"),
                  .Set =
                      [](Plexaran &diagram, const QVariant &value) {
                          const qint32 style = korvale::vb::CLng(value);
                          attached(diagram.Workflow()).RunStyle = style;
                          diagram.Workflow()->SetDirty(true);
                      }}},
        .Dirty = korvale::DirtyRule::Never,
        .ShowErrors = korvale::MsgBox::OKOnly,
        .ErrorTitle = LibraryTitle()};
}

// Both tables are built on the first call and then kept. The choice is made anew at each call, so
// a change of CaseTestingEnabled takes effect with the next listing; KeepHistory and CaseTracking
// can be set through either table.
const korvale::PropertyTable<Plexaran> &diagramSheet(const Plexaran &diagram)
{
    static const korvale::PropertyTable<Plexaran> withCases = makeDiagramSheet(true);
    static const korvale::PropertyTable<Plexaran> withoutCases = makeDiagramSheet(false);
    return diagram.CaseTestingEnabled ? withCases : withoutCases;
}

} // namespace

// Null without a workflow, because the getters for the places and the workflow flags dereference
// it.
korvale::PropertyItemsPtr Plexaran::GetProperties()
{
    if (!m_workflow)
        return nullptr;
    return std::make_shared<korvale::PropertyItems>(diagramSheet(*this).Items(*this));
}

void Plexaran::SetProperties(const korvale::PropertyItems &pcolProperties)
{
    diagramSheet(*this).SetAll(*this, pcolProperties);
}

// The returned QVariant is always invalid and carries no result.
QVariant Plexaran::SetProperty(const QString &pstrPropertyName, const QVariant &pvarNewValue)
{
    diagramSheet(*this).Set(*this, pstrPropertyName, pvarNewValue);
    return {};
}

// Without a workflow this reads as false, whereas SetShowWeights throws in that case.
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

// The flag is passed as a member pointer so that guards and weights share one path. Setting the
// value it already has neither marks the workflow dirty nor redraws.
void Plexaran::showArcLabels(bool plxr::Workflow::*flag, bool show)
{
    plxr::Workflow &workflow = attached(m_workflow);
    if (workflow.*flag == show)
        return;
    workflow.SetDirty(true);
    // Stored before the loop, so that the arcs are drawn with the new value in place.
    workflow.*flag = show;
    for (const auto &entry : workflow.Arcs)
        entry.value->Draw();
}

} // namespace plxr

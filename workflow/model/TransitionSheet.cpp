/*
 * Lets a transition take its state in three ways: property by property, as a copy of another
 * transition, or from a record. The property rows sit in one table that is built once and applied
 * to whichever node is passed in, so they hold nothing of a particular transition. Edits and
 * copies of the output and trigger type go through the setters, while loading writes the fields
 * directly. Loading resolves the embedded sub-workflow last, by the id read from the same record.
 */
#include "workflow/model/Context.h"
#include "workflow/model/Conversions.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Row.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

// The transition's property sheet, its copy and its loader.
namespace plxr {

// Wraps the pointer under its own type, the exact type rolesFrom asks for, so a value made here
// can be handed to the Roles row.
QVariant RolesToVariant(RolesPtr roles)
{
    return QVariant::fromValue(std::move(roles));
}

namespace {

RolesPtr rolesFrom(const QVariant &value)
{
    // The type has to match exactly; an empty QVariant raises the error too. Without this test
    // value<RolesPtr>() would answer an unconvertible value with a default RolesPtr, and setting
    // Roles would quietly wipe them.
    if (value.metaType() != QMetaType::fromType<RolesPtr>())
        throw ObjectRequiredError();
    return value.value<RolesPtr>();
}

} // namespace

const korvale::PropertyTable<Node> &Transition::Properties() const
{
    // Built on the first call, then shared by every transition. The closures outlive the lambda
    // that builds the table, so they capture by value and get the node as an argument; a captured
    // reference would dangle.
    static const korvale::PropertyTable<Node> table = [] {
        namespace Type = korvale::PropertyType;
        const auto transition = [](Node &node) -> Transition & {
            // Unchecked cast: the table is typed for Node, but these rows hold only for a node
            // that is a Transition.
            return static_cast<Transition &>(node);
        };
        const auto unknown = [](Node &, const QString &name, const QVariant &) {
            ShowMessage(korvale::NoSuchPropertyMessage(name));
        };
        // Shown, but set only with the embedded object.
        const auto objectRow = [unknown](const QString &name, const QString &help,
                                         QString Transition::*field) -> SheetRow {
            return {.Name = name,
                    .Help = help,
                    .Get = [field](Node &node) -> QVariant {
                        return static_cast<Transition &>(node).*field;
                    },
                    .Set = [unknown, name](Node &node,
                                           const QVariant &value) { unknown(node, name, value); },
                    .ReadOnly = true};
        };
        std::vector<SheetRow> rows =
            leadingRows(QStringLiteral("User provided name (should be unique)."),
                        QStringLiteral("What the transition does, in your own words."));
        // How the transition fires: set through the setter, loaded into the field.
        const auto kind = [transition](const QString &name, const QString &help, auto field,
                                       auto set, QList<korvale::PropertyChoice> options) {
            using Kind = std::remove_reference_t<decltype(std::declval<Transition &>().*field)>;
            // Kind is the field's own enum, so one helper serves both OutputTypes and
            // TriggerTypes. Get gives the plain number, the form Options pairs with each name:
            // plxSelect comes out as qint32(plxSelect), which matches "Select".
            return SheetRow{.Name = name,
                            .Type = Type::Number,
                            .Help = help,
                            .Get = [transition, field](Node &node) -> QVariant {
                                return qint32(transition(node).*field);
                            },
                            .Set =
                                [transition, set](Node &node, const QVariant &value) {
                                    (transition(node).*set)(Kind(ToLong(value)));
                                },
                            .Options = std::move(options),
                            .Load =
                                [transition, field](Node &node, const QVariant &value) {
                                    // Skips the setter, so whatever it does beyond storing the
                                    // value does not happen during a load.
                                    transition(node).*field = Kind(ToLong(value));
                                }};
        };
        rows.push_back(kind(QStringLiteral("OutputType"),
                            QStringLiteral("Determines how tokens are distributed on out arcs."),
                            &Transition::m_outputType, &Transition::SetOutputType,
                            {{QStringLiteral("Broadcast"), qint32(plxBroadcast)},
                             {QStringLiteral("Select"), qint32(plxSelect)},
                             {QStringLiteral("Distribute"), qint32(plxDistribute)},
                             {QStringLiteral("Programmed"), qint32(plxProgrammed)}}));
        rows.push_back(kind(QStringLiteral("TriggerType"),
                            QStringLiteral("Determines how transition is triggered"),
                            &Transition::m_triggerType, &Transition::SetTriggerType,
                            {{QStringLiteral("User"), qint32(plxUser)},
                             {QStringLiteral("Automatic"), qint32(plxAutomatic)},
                             {QStringLiteral("Message"), qint32(plxMessage)},
                             {QStringLiteral("Timed"), qint32(plxTimed)}}));
        rows.push_back(objectRow(QStringLiteral("ObjectClassName"),
                                 QStringLiteral("Class of the object embedded in the transition."),
                                 &Transition::ObjectClassName));
        rows.push_back(objectRow(QStringLiteral("ObjectName"),
                                 QStringLiteral("Name of the object embedded in the transition."),
                                 &Transition::ObjectName));
        for (SheetRow &row : trailingRows())
            rows.push_back(std::move(row));
        // Set by scripts and the host, not shown.
        rows.push_back({.Name = QStringLiteral("Roles"),
                        .Set = [transition](Node &node, const QVariant &value) {
                            // rolesFrom throws before the assignment, so a value of the wrong type
                            // leaves the present roles in place.
                            transition(node).Roles = rolesFrom(value);
                        }});
        rows.push_back({.Name = QStringLiteral("Action"),
                        .Set = [transition](Node &node, const QVariant &value) {
                            transition(node).Action = ToText(value);
                        }});
        return nodeSheet(std::move(rows), unknown);
    }();
    return table;
}

// The copy gets the same context and is handed the same embedded object, not a duplicate. Name,
// RecId and workflow are not carried over, so the copy does not claim the source's record.
std::shared_ptr<Transition> Transition::Clone()
{
    auto copy = std::make_shared<Transition>(m_context);
    copy->SetCaption(m_caption);
    copy->CaptionHeight = CaptionHeight;
    copy->CaptionWidth = CaptionWidth;
    copy->SetCaptionOffsetLeft(m_captionOffsetLeft);
    copy->SetCaptionOffsetTop(m_captionOffsetTop);
    copy->SetObject(m_object);
    // Both names follow SetObject, so the copy ends with the source's texts whatever that setter
    // does to them.
    copy->ObjectClassName = ObjectClassName;
    copy->ObjectName = ObjectName;
    copy->DisabledImageKey = DisabledImageKey;
    copy->EnabledImageKey = EnabledImageKey;
    copy->SetLeft(m_left);
    copy->SetTop(m_top);
    copy->Tag = Tag;
    copy->Duration = Duration;
    copy->DurationStdDev = DurationStdDev;
    copy->SetInputPosition(m_inputPosition);
    copy->SetOutputPosition(m_outputPosition);
    copy->SetOutputType(m_outputType);
    copy->SetTriggerType(m_triggerType);
    copy->SubflowId = SubflowId;
    copy->Action = Action;
    copy->Roles = Roles;
    // Comes last so that the copy ends up marked as changed, whatever the setters above did to the
    // flag.
    copy->SetDirty(true);
    return copy;
}

void Transition::AssignValues(const Row &pRecordSet)
{
    const Row &row = pRecordSet;
    RecId = ToLong(row.Value(QStringLiteral("Id")));
    m_name = ToText(row.Value(QStringLiteral("Name")));
    const QVariant caption = row.Value(QStringLiteral("Caption"));
    // Only a null caption falls back to the name: Name "Approve" with a null Caption gives
    // "Approve", while an empty caption that is not null does not.
    m_caption = caption.isNull() ? ToText(row.Value(QStringLiteral("Name"))) : ToText(caption);
    Description = ToTextOrEmpty(row.Value(QStringLiteral("Description")));
    Action = ToTextOrEmpty(row.Value(QStringLiteral("Action")));
    SubflowId = ToLong(row.Value(QStringLiteral("SubflowId")));
    ObjectClassName = ToTextOrEmpty(row.Value(QStringLiteral("ObjectClassName")));
    ObjectName = ToTextOrEmpty(row.Value(QStringLiteral("ObjectName")));
    m_outputType = OutputTypes(ToLong(row.Value(QStringLiteral("OutputType"))));
    m_triggerType = TriggerTypes(ToLong(row.Value(QStringLiteral("TriggerType"))));
    Duration = ToDouble(row.Value(QStringLiteral("Duration")));
    DurationStdDev = ToDouble(row.Value(QStringLiteral("DurationStdDev")));
    m_top = ToSingle(row.Value(QStringLiteral("CtlTop")));
    m_left = ToSingle(row.Value(QStringLiteral("CtlLeft")));
    m_inputPosition = ToInteger(row.Value(QStringLiteral("InputPosition")));
    m_outputPosition = ToInteger(row.Value(QStringLiteral("OutputPosition")));
    m_captionOffsetTop = ToSingle(row.Value(QStringLiteral("CaptionOffsetTop")));
    m_captionOffsetLeft = ToSingle(row.Value(QStringLiteral("CaptionOffsetLeft")));
    const QVariant captionHeight = row.Value(QStringLiteral("CaptionHeight"));
    // The height decides for both measures: when it is null the width is not read, and both keep
    // their earlier values.
    if (!captionHeight.isNull()) {
        CaptionHeight = ToSingle(captionHeight);
        CaptionWidth = ToSingle(row.Value(QStringLiteral("CaptionWidth")));
    }
    EnabledImageKey = ToText(row.Value(QStringLiteral("EnabledImageKey")));
    DisabledImageKey = ToText(row.Value(QStringLiteral("DisabledImageKey")));
    // An id of 0 leaves m_object as it was. The pointer goes straight into the field, not through
    // SetObject, so the class and object names read above stand.
    if (SubflowId != 0)
        m_object = m_context->ReadSubflow(SubflowId);
}

} // namespace plxr

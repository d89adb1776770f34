#include "workflow/model/Context.h"
#include "workflow/model/Conversions.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Row.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

// The transition's property sheet, its copy and its loader.
namespace plxr {

QVariant RolesToVariant(RolesPtr roles)
{
    return QVariant::fromValue(std::move(roles));
}

namespace {

RolesPtr rolesFrom(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<RolesPtr>())
        throw ObjectRequiredError();
    return value.value<RolesPtr>();
}

} // namespace

korvale::PropertyItems Transition::GetProperties()
{
    using korvale::AddPropertyItem;
    namespace Type = korvale::PropertyType;
    korvale::PropertyItems sheet;
    AddPropertyItem(sheet, QStringLiteral("Name"), Type::Text, m_name,
                    QStringLiteral("User provided name (should be unique)."));
    AddPropertyItem(sheet, QStringLiteral("Caption"), Type::Text, m_caption,
                    QStringLiteral("Label used for charts and reports."));
    AddPropertyItem(sheet, QStringLiteral("Description"), Type::LongText, Description,
                    QStringLiteral("What the transition does, in your own words."));
    auto &output =
        AddPropertyItem(sheet, QStringLiteral("OutputType"), Type::Number, qint32(m_outputType),
                        QStringLiteral("Determines how tokens are distributed on out arcs."));
    output.AddOption(QStringLiteral("Broadcast"), qint32(plxBroadcast));
    output.AddOption(QStringLiteral("Select"), qint32(plxSelect));
    output.AddOption(QStringLiteral("Distribute"), qint32(plxDistribute));
    output.AddOption(QStringLiteral("Programmed"), qint32(plxProgrammed));
    auto &trigger =
        AddPropertyItem(sheet, QStringLiteral("TriggerType"), Type::Number, qint32(m_triggerType),
                        QStringLiteral("Determines how transition is triggered"));
    trigger.AddOption(QStringLiteral("User"), qint32(plxUser));
    trigger.AddOption(QStringLiteral("Automatic"), qint32(plxAutomatic));
    trigger.AddOption(QStringLiteral("Message"), qint32(plxMessage));
    trigger.AddOption(QStringLiteral("Timed"), qint32(plxTimed));
    AddPropertyItem(sheet, QStringLiteral("ObjectClassName"), Type::Text, ObjectClassName,
                    QStringLiteral("Class of the object embedded in the transition."), true);
    AddPropertyItem(sheet, QStringLiteral("ObjectName"), Type::Text, ObjectName,
                    QStringLiteral("Name of the object embedded in the transition."), true);
    addSideItems(sheet);
    AddPropertyItem(sheet, QStringLiteral("Tag"), Type::Text, Tag);
    return sheet;
}

bool Transition::storeDirectly(const QString &name, const QVariant &value)
{
    if (name == QLatin1String("OutputType"))
        m_outputType = OutputTypes(ToLong(value));
    else if (name == QLatin1String("TriggerType"))
        m_triggerType = TriggerTypes(ToLong(value));
    else
        return Node::storeDirectly(name, value);
    return true;
}

bool Transition::applyProperty(const QString &name, const QVariant &value)
{
    if (name == QLatin1String("Roles"))
        Roles = rolesFrom(value);
    else if (name == QLatin1String("OutputType"))
        SetOutputType(OutputTypes(ToLong(value)));
    else if (name == QLatin1String("TriggerType"))
        SetTriggerType(TriggerTypes(ToLong(value)));
    else if (name == QLatin1String("Action"))
        Action = ToText(value);
    else
        return Node::applyProperty(name, value);
    return true;
}

void Transition::unknownProperty(const QString &name)
{
    ShowMessage(korvale::NoSuchPropertyMessage(name));
}

std::shared_ptr<Transition> Transition::Clone()
{
    auto copy = std::make_shared<Transition>(m_context);
    copy->SetCaption(m_caption);
    copy->CaptionHeight = CaptionHeight;
    copy->CaptionWidth = CaptionWidth;
    copy->SetCaptionOffsetLeft(m_captionOffsetLeft);
    copy->SetCaptionOffsetTop(m_captionOffsetTop);
    copy->SetObject(m_object);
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
    copy->SetDirty(true);
    return copy;
}

void Transition::AssignValues(const Row &pRecordSet)
{
    const Row &row = pRecordSet;
    RecId = ToLong(row.Value(QStringLiteral("Id")));
    m_name = ToText(row.Value(QStringLiteral("Name")));
    const QVariant caption = row.Value(QStringLiteral("Caption"));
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
    if (!captionHeight.isNull()) {
        CaptionHeight = ToSingle(captionHeight);
        CaptionWidth = ToSingle(row.Value(QStringLiteral("CaptionWidth")));
    }
    EnabledImageKey = ToText(row.Value(QStringLiteral("EnabledImageKey")));
    DisabledImageKey = ToText(row.Value(QStringLiteral("DisabledImageKey")));
    if (SubflowId != 0)
        m_object = m_context->ReadSubflow(SubflowId);
}

} // namespace plxr

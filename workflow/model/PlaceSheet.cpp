#include "workflow/model/Conversions.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"

// The place's property sheet and its copy.
namespace plxr {

namespace {

// The Name of the object linked to a place: the empty text without one.
QString linkedName(const QObject *object)
{
    if (!object)
        return {};
    const QVariant name = object->property("Name");
    if (!name.isValid())
        throw korvale::Error(korvale::ErrorNumber::NoSuchMember);
    return ToText(name);
}

korvale::PropertyItemsPtr tokenPropertiesFrom(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<korvale::PropertyItemsPtr>())
        throw ObjectRequiredError();
    return korvale::ItemsFromVariant(value);
}

} // namespace

korvale::PropertyItems Place::GetProperties()
{
    using korvale::AddPropertyItem;
    namespace Type = korvale::PropertyType;
    korvale::PropertyItems sheet;
    AddPropertyItem(sheet, QStringLiteral("Name"), Type::Text, m_name,
                    QStringLiteral("Unique name identifying this place on the workflow."));
    AddPropertyItem(sheet, QStringLiteral("Caption"), Type::Text, m_caption,
                    QStringLiteral("Label used for charts and reports."));
    AddPropertyItem(sheet, QStringLiteral("Description"), Type::LongText, Description,
                    QStringLiteral("Place description."));
    auto &selection = AddPropertyItem(
        sheet, QStringLiteral("SelectionType"), Type::Number, qint32(SelectionType),
        QStringLiteral("Determines how tokens are selected when there is more than one option."));
    selection.AddOption(QStringLiteral("FIFO"), qint32(plxSelectionTypeFIFO));
    selection.AddOption(QStringLiteral("LIFO"), qint32(plxSelectionTypeLIFO));
    AddPropertyItem(sheet, QStringLiteral("Object"), Type::Text, linkedName(m_object.get()),
                    QStringLiteral("Object linked to this place."));
    addSideItems(sheet);
    AddPropertyItem(sheet, QStringLiteral("Tag"), Type::Text, Tag);
    AddPropertyItem(sheet, QStringLiteral("TokenProperties"), Type::Definitions,
                    korvale::ItemsToVariant(TokenProperties),
                    QStringLiteral("Properties assigned tokens that occupied this place."));
    return sheet;
}

bool Place::applyProperty(const QString &name, const QVariant &value)
{
    if (name == QLatin1String("SelectionType"))
        SelectionType = SelectionTypes(ToLong(value));
    else if (name == QLatin1String("TokenProperties"))
        TokenProperties = tokenPropertiesFrom(value);
    else
        return Node::applyProperty(name, value);
    return true;
}

std::shared_ptr<Place> Place::Clone()
{
    auto copy = std::make_shared<Place>(m_context);
    copy->SetCaption(m_caption);
    copy->SelectionType = SelectionType;
    copy->CaptionHeight = CaptionHeight;
    copy->SetCaptionOffsetLeft(m_captionOffsetLeft);
    copy->SetCaptionOffsetTop(m_captionOffsetTop);
    copy->CaptionWidth = CaptionWidth;
    copy->DisabledImageKey = DisabledImageKey;
    copy->EnabledImageKey = EnabledImageKey;
    copy->SetInputPosition(m_inputPosition);
    copy->SetOutputPosition(m_outputPosition);
    copy->SetTop(m_top);
    copy->SetLeft(m_left);
    copy->Description = Description;
    copy->SetDirty(true);
    copy->Tag = Tag;
    copy->TokenProperties = std::make_shared<korvale::PropertyItems>();
    if (TokenProperties)
        for (const auto &entry : *TokenProperties)
            copy->TokenProperties->Add(entry.value->Clone());
    return copy;
}

} // namespace plxr

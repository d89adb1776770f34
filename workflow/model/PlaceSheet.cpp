/*
 * Describes a place's properties to an editor that reaches them by name, and copies a place. The
 * table is built once and shared by the places, so its rows hold no place of their own: each
 * accessor is handed the node and casts it back, then acts on that place's fields. The sheet hands
 * out and takes the collection of token properties itself, whereas Clone gives the copy entries of
 * its own.
 */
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
    // QObject::property gives an invalid variant for a name the object has neither declared nor
    // been given dynamically, so a linked object without a Name is an error, not an empty text.
    if (!name.isValid())
        throw korvale::Error(korvale::ErrorNumber::NoSuchMember);
    return ToText(name);
}

korvale::PropertyItemsPtr tokenPropertiesFrom(const QVariant &value)
{
    // The type has to match exactly and no conversion is tried: a text, a number or an empty
    // variant raises the Error before the setter assigns, so the place keeps its old collection.
    if (value.metaType() != QMetaType::fromType<korvale::PropertyItemsPtr>())
        throw ObjectRequiredError();
    return korvale::ItemsFromVariant(value);
}

} // namespace

const korvale::PropertyTable<Node> &Place::Properties() const
{
    static const korvale::PropertyTable<Node> table = [] {
        namespace Type = korvale::PropertyType;
        // The cast is unchecked: these rows may be given only nodes that are places.
        const auto place = [](Node &node) -> Place & { return static_cast<Place &>(node); };
        std::vector<SheetRow> rows =
            leadingRows(QStringLiteral("Unique name identifying this place on the workflow."),
                        QStringLiteral("Place description."));
        rows.push_back(
            {.Name = QStringLiteral("SelectionType"),
             .Type = Type::Number,
             .Help = QStringLiteral(
                 "Determines how tokens are selected when there is more than one option."),
             .Get = [place](Node &node) -> QVariant { return qint32(place(node).SelectionType); },
             .Set =
                 [place](Node &node, const QVariant &value) {
                     place(node).SelectionType = SelectionTypes(ToLong(value));
                 },
             .Options = {{QStringLiteral("FIFO"), qint32(plxSelectionTypeFIFO)},
                         {QStringLiteral("LIFO"), qint32(plxSelectionTypeLIFO)}}});
        // The linked object is set by the host, not in the grid.
        rows.push_back({.Name = QStringLiteral("Object"),
                        .Help = QStringLiteral("Object linked to this place."),
                        .Get = [place](Node &node) -> QVariant {
                            return linkedName(place(node).m_object.get());
                        }});
        for (SheetRow &row : trailingRows())
            rows.push_back(std::move(row));
        rows.push_back(
            {.Name = QStringLiteral("TokenProperties"),
             .Type = Type::Definitions,
             .Help = QStringLiteral("Properties assigned tokens that occupied this place."),
             .Get =
                 [place](Node &node) {
                     return korvale::ItemsToVariant(place(node).TokenProperties);
                 },
             .Set =
                 [place](Node &node, const QVariant &value) {
                     place(node).TokenProperties = tokenPropertiesFrom(value);
                 }});
        return nodeSheet(std::move(rows));
    }();
    return table;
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
    // The items are cloned one by one into a new collection, so that the two places do not share
    // them; a place whose collection is null gives the copy an empty one.
    copy->TokenProperties = std::make_shared<korvale::PropertyItems>();
    if (TokenProperties)
        for (const auto &entry : *TokenProperties)
            copy->TokenProperties->Add(entry.value->Clone());
    return copy;
}

} // namespace plxr

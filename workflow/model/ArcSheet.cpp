/*
 * Lets a host read and edit an arc by property name, and fills an arc from a table row. An edit
 * passes through the wrapper below, which converts the value to text, hands it to a field or
 * setter and then marks the arc. Loading takes its own path and bypasses the setters whose side
 * effects on the diagram are not wanted.
 */
#include "workflow/model/Arc.h"
#include "workflow/model/Conversions.h"
#include "workflow/model/Row.h"

// The arc's property sheet and its loader.
namespace plxr {

namespace {

// An edit of the arc: a value that does not convert is passed over quietly, one that goes in
// marks the arc dirty.
std::function<void(Arc &, const QVariant &)> edit(std::function<void(Arc &, const QString &)> apply)
{
    return [apply = std::move(apply)](Arc &arc, const QVariant &value) {
        try {
            apply(arc, ToText(value));
        } catch (const korvale::Error &) {
            return;
        }
        // Marking comes after a successful apply because some targets, such as Description and
        // SetWeight, do not mark the arc themselves.
        arc.SetDirty(true);
    };
}

} // namespace

const korvale::PropertyTable<Arc> &Arc::Properties() const
{
    // Built on the first call and shared by all arcs, so its functions take the arc as an argument
    // and capture none. The Name row has no Set, as there is nothing to store.
    static const korvale::PropertyTable<Arc> table{
        .Rows =
            {// The name comes from the ends: the grid shows it in italics.
             {.Name = QStringLiteral("Name"),
              .Help = QStringLiteral("User provided name (should be unique)."),
              .Get = [](Arc &arc) -> QVariant { return arc.Name(); },
              .Marked2 = true},
             {.Name = QStringLiteral("Description"),
              .Type = korvale::PropertyType::LongText,
              .Help = QStringLiteral("Object description."),
              .Get = [](Arc &arc) -> QVariant { return arc.Description; },
              .Set = edit([](Arc &arc, const QString &text) { arc.Description = text; })},
             {.Name = QStringLiteral("Weight"),
              .Help = QStringLiteral("Value assigned as the weight of a token using this path."),
              .Get = [](Arc &arc) -> QVariant { return arc.m_weight; },
              .Set = edit([](Arc &arc, const QString &text) { arc.SetWeight(text); })},
             {.Name = QStringLiteral("Guard"),
              .Help = QStringLiteral("Expression that a token mmust satisfy to use this path."),
              .Get = [](Arc &arc) -> QVariant { return arc.m_guard; },
              .Set = edit([](Arc &arc, const QString &text) { arc.SetGuard(text); })},
             {.Name = QStringLiteral("Tag"),
              .Get = [](Arc &arc) -> QVariant { return arc.Tag; },
              .Set = edit([](Arc &arc, const QString &text) { arc.Tag = text; })}},
        .Other = [](Arc &arc, const QString &, const QVariant &) { arc.SetDirty(true); },
        .Dirty = korvale::DirtyRule::Never,
        .LoadClearsDirty = true};
    return table;
}

// Nothing here resets the dirty flag that SetGuard raises, so a caller that wants a loaded arc to
// count as unchanged clears it afterwards.
void Arc::AssignValues(const Row &pRecordSet)
{
    const Row &row = pRecordSet;
    RecId = ToLong(row.Value(QStringLiteral("Id")));
    // Read before the guard, because SetGuard draws a visible arc and Draw picks source and target
    // by direction.
    ArcDirection = ArcDirectionConstant(ToLong(row.Value(QStringLiteral("ArcDirection"))));
    SetGuard(ToText(row.Value(QStringLiteral("Guard"))));
    Description = ToTextOrEmpty(row.Value(QStringLiteral("Description")));
    // Stored without SetWeight, which would clear the diagram's current element; the weight
    // offsets below skip their setters too, as each would call Draw.
    m_weight = ToText(row.Value(QStringLiteral("Weight")));
    m_captionOffsetX = ToSingle(row.Value(QStringLiteral("CaptionOffsetX")));
    m_captionOffsetY = ToSingle(row.Value(QStringLiteral("CaptionOffsetY")));
    SetCaptionHeight(ToSingle(row.Value(QStringLiteral("CaptionHeight"))));
    SetCaptionWidth(ToSingle(row.Value(QStringLiteral("CaptionWidth"))));
    m_weightOffsetX = ToSingle(row.Value(QStringLiteral("WeightOffsetX")));
    m_weightOffsetY = ToSingle(row.Value(QStringLiteral("WeightOffsetY")));
    SetWeightHeight(ToSingle(row.Value(QStringLiteral("WeightHeight"))));
    SetWeightWidth(ToSingle(row.Value(QStringLiteral("WeightWidth"))));
}

} // namespace plxr

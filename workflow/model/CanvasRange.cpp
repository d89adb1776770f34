/*
 * Guards the canvas limits in two ways that share the test in WithinCanvas. CheckCanvasRange walks
 * a workflow's objects and throws at the first bad number, changing nothing. CanvasClamps instead
 * repairs row values in place and gathers a note for each change, so one instance can serve many
 * rows before Message is asked for the summary.
 */
#include "workflow/model/CanvasRange.h"

#include "platform/Error.h"
#include "platform/VBConvert.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Notation.h"
#include "workflow/model/Place.h"
#include "workflow/model/Row.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Vector.h"
#include "workflow/model/Workflow.h"

#include <cmath>

namespace plxr {

namespace {

constexpr int ListedNotes = 10;

void check(std::initializer_list<double> values)
{
    for (const double value : values)
        if (!WithinCanvas(value))
            throw korvale::Error(korvale::ErrorNumber::Overflow);
}

void checkNode(const Node &node)
{
    check({node.Left(), node.Top(), node.CaptionOffsetLeft(), node.CaptionOffsetTop(),
           node.CaptionHeight, node.CaptionWidth});
}

} // namespace

bool WithinCanvas(double value)
{
    // The limit itself is inside. A NaN compares false here and so counts as outside, as do both
    // infinities.
    return std::abs(value) <= CanvasLimit;
}

void CheckCanvasRange(const Workflow &workflow)
{
    for (const auto &entry : workflow.Places)
        checkNode(*entry.value);
    for (const auto &entry : workflow.Transitions)
        checkNode(*entry.value);
    for (const auto &entry : workflow.Arcs) {
        const Arc &arc = *entry.value;
        check({arc.CaptionOffsetX(), arc.CaptionOffsetY(), arc.CaptionHeight(), arc.CaptionWidth(),
               arc.WeightOffsetX(), arc.WeightOffsetY(), arc.WeightHeight(), arc.WeightWidth()});
    }
    for (const auto &entry : workflow.Vectors) {
        const Vector &segment = *entry.value;
        check({segment.X1(), segment.Y1(), segment.X2(), segment.Y2()});
    }
    for (const auto &entry : workflow.Notations) {
        const Notation &note = *entry.value;
        check(
            {double(note.Left()), double(note.Top()), double(note.Height()), double(note.Width())});
    }
}

void CanvasClamps::Clamp(RowValues &row, std::initializer_list<const char *> columns,
                         const QString &object)
{
    for (const char *name : columns) {
        const QString column = QLatin1String(name);
        QVariant value;
        try {
            value = row.Value(column);
        } catch (const korvale::Error &) {
            // A row without this column is no failure: the column is skipped and the rest are
            // still clamped.
            continue;
        }
        const std::optional<double> number = korvale::vb::ToDouble(value);
        if (!number || WithinCanvas(*number))
            continue;
        // The sign is kept, so -250000000 becomes -100000000 and an infinity goes to the edge on
        // its side. NaN needs its own case, since copysign would send it to an edge.
        const double clamped = std::isnan(*number) ? 0 : std::copysign(CanvasLimit, *number);
        row.SetValue(column, clamped);
        // The text comes from the value read before the row was changed, so the note shows the old
        // number.
        m_notes << QStringLiteral("%1 %2 %3").arg(object, column, value.toString());
    }
}

QString CanvasClamps::Message(qint32 workflowId) const
{
    // With 12 notes, ten are listed and "and 2 more" follows; with ten or fewer, mid returns them
    // all and nothing is added.
    QStringList listed = m_notes.mid(0, ListedNotes);
    if (m_notes.size() > ListedNotes)
        listed << QStringLiteral("and %1 more").arg(m_notes.size() - ListedNotes);
    return QStringLiteral("The workflow %1 holds positions or sizes outside the canvas, which "
                          "reaches %2 twips either way from its origin; they were moved to its "
                          "edge: %3.")
        .arg(workflowId)
        .arg(qint64(CanvasLimit))
        .arg(listed.join(QStringLiteral("; ")));
}

} // namespace plxr

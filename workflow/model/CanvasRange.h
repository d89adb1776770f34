#pragma once

#include "workflow/PlexaranExport.h"
#include "workflow/model/Forward.h"

#include <QStringList>
#include <initializer_list>

namespace plxr {

class RowValues;

// How far from the canvas' origin, either way, a position or size of a workflow's object may
// lie, in twips (about 6.9 million pixels): far beyond any diagram, and far enough inside the
// range of whole numbers that the canvas' sums of positions, offsets and sizes never leave it.
constexpr double CanvasLimit = 100000000;

// A finite value no farther from 0 than CanvasLimit.
PLEXARAN_EXPORT bool WithinCanvas(double value);

// Raises the Overflow Error when a position, offset or size of a node, arc, segment or note
// of the workflow lies outside the canvas.
PLEXARAN_EXPORT void CheckCanvasRange(const Workflow &workflow);

// While stored rows are read: moves each position or size that lies outside the canvas to its
// nearest edge (0 for a value that is no number), noting what it was.
class PLEXARAN_EXPORT CanvasClamps
{
public:
    // The columns of the row (those it has that hold numbers); `object` names the row in the
    // notes ("place 7 \"Start\"").
    void Clamp(RowValues &row, std::initializer_list<const char *> columns, const QString &object);
    bool IsEmpty() const { return m_notes.isEmpty(); }
    // What was moved, for the person: one sentence naming the workflow and the first ten values.
    QString Message(qint32 workflowId) const;

private:
    QStringList m_notes;
};

} // namespace plxr

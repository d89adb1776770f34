#pragma once

#include "workflow/PlexaranExport.h"

#include <QSizeF>
#include <QString>

class QFont;

// Where an arc meets a node, and the fitting of a canvas label to its text: shared by places,
// transitions, arcs and the diagram control. Canvas coordinates in twips.
namespace plxr {

class CanvasLabel;
class Context;
class Node;

// The connection points of a node, from its connector picture (InConnector, OutConnector) and
// its side (InputPosition, OutputPosition). On the top and bottom sides x is the picture's
// centre rounded down, less 16 twips; on the right and bottom sides the input point lies 16
// twips inside the picture's edge, the output point on it; on the left and right sides y is
// the exact centre. A side outside 1 to 4 gives 0. A node without the connector picture
// raises the object-not-set Error.
PLEXARAN_EXPORT float InConnectorX(const Node &node);
PLEXARAN_EXPORT float InConnectorY(const Node &node);
PLEXARAN_EXPORT float OutConnectorX(const Node &node);
PLEXARAN_EXPORT float OutConnectorY(const Node &node);

// The size in twips that a label's text takes in the font at 96 dpi, in whole pixels: the
// widest line across, every line down (lines end at line feeds).
PLEXARAN_EXPORT QSizeF LabelTextSize(const QFont &font, const QString &caption);

// Sizes the label to its caption (LabelTextSize), then, when the selection frame of the
// context's diagram shows, lets it fit itself again around what it frames.
PLEXARAN_EXPORT void AutoSizeLabel(CanvasLabel &label, const Context &context);

} // namespace plxr

#pragma once

class QTreeView;

namespace korvale {

// Widens a list's column to show its header and every row's text whole when its width falls
// short of that (a width set in twips does not grow with a larger font); a wider column keeps
// its width.
void WidenColumnToFit(QTreeView &list, int column);

} // namespace korvale

#pragma once

#include <initializer_list>

class QTreeWidget;

namespace korvale {

// Widens each of `columns` to show its header and every row's text whole when its width
// falls short of that (a width set in twips does not grow with a larger font); a wider column
// keeps its width.
void WidenColumnsToFit(QTreeWidget *list, std::initializer_list<int> columns);

} // namespace korvale

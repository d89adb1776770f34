/*
 * Sets a tree view's column to the largest of three widths, so a call can widen the column but
 * never narrow it.
 */
#include "platform/ListColumns.h"

#include <QHeaderView>
#include <QTreeView>
#include <algorithm>

namespace korvale {

void WidenColumnToFit(QTreeView &list, int column)
{
    // Public on the view's base class.
    const QAbstractItemView &view = list;
    // A width of 80 with hints of 60 and 95 becomes 95.
    list.setColumnWidth(column,
                        std::max({list.columnWidth(column), list.header()->sectionSizeHint(column),
                                  view.sizeHintForColumn(column)}));
}

} // namespace korvale

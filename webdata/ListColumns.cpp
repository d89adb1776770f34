/*
 * Sets each listed column to the largest of its present width, its header's hint and its contents'
 * hint, so a column can grow but not shrink.
 */
#include "webdata/ListColumns.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>

namespace korvale {

void WidenColumnsToFit(QTreeWidget *list, std::initializer_list<int> columns)
{
    // Public on the view's base class.
    const QAbstractItemView *view = list;
    for (const int column : columns)
        list->setColumnWidth(
            column, std::max({list->columnWidth(column), list->header()->sectionSizeHint(column),
                              view->sizeHintForColumn(column)}));
}

} // namespace korvale

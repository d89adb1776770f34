#pragma once

#include "core/PropertySheet.h"

#include <QObject>

namespace korvale {

class FollowItem;

// The follow-list filter of the run: the values the follow items' user-defined properties
// must have, and whether the follow list is filtered. Which items pass is marked on each
// follow item (FollowItem::Filtered) by the last screen (FilterScreen); while FilterOn is
// true the rest of the program takes only those: the explorer lists them (under the folder
// text FolderText), the commands over the follow list skip the others, the portfolio window
// and the quote report may keep to them. Nothing of it is stored: every run starts unfiltered.
class Filter : public QObject, public PropertySheet
{
    Q_OBJECT
    Q_PROPERTY(QString Class READ Class CONSTANT)
    Q_PROPERTY(QString Name READ Name CONSTANT)
    Q_PROPERTY(bool FilterOn MEMBER FilterOn)

public:
    // One item per user-defined follow-item property that has a stored value: its Name, its
    // DataType as defined, the Value wanted ("<All>": any) and the Options offered: "<All>",
    // the empty text (items without a value), then each stored value once. Null until read.
    PropertyItemsPtr PropertyFilter;
    // True while the follow list is filtered.
    bool FilterOn = false;
    // The filter window's condition "Has opened positions.", kept for the run.
    bool FilterOpenPositions = false;

    QString Class() const { return QStringLiteral("KRLA.Filter.1"); }
    QString Name() const { return QStringLiteral("Filter"); }

    // PropertyFilter itself (the items the screen reads, not copies), read first while it is
    // null; empty when no user-defined follow-item property has a stored value.
    PropertyItems GetProperties() override;
    // Builds PropertyFilter from the current user's follow-item properties and their stored
    // values; null when there is none. A failed query has been shown and gives null too.
    Q_INVOKABLE void Read();
    // Sets the Value of the item of that name (compared exactly); another name changes nothing.
    Q_INVOKABLE QVariant SetProperty(const QString &name, const QVariant &value) override;
    // The filter keeps nothing to save.
    bool Dirty() const override { return false; }
    void SetDirty(bool) override {}

    // The mark of the follow item with that key (letters without case) as the last screen
    // left it, whether or not the filter is on; false when the list has no such item.
    Q_INVOKABLE bool InFilteredList(const QString &symbol) const;
    // True when the explorer lists the item: the filter is off or the item passed it.
    bool Shows(const FollowItem &item) const;
    // The explorer's text of the follow-list folder: its caption, and " - Filtered" while the
    // filter is on ("FollowList - Filtered").
    QString FolderText(const QString &caption) const;

signals:
    // A screen has been applied (FilterOn is true): windows that keep to the filter reload.
    void Applied();
    // The filter has been reset (FilterOn is false).
    void Cleared();
};

// The filter of the current globals, made when there is none yet.
Filter &GlobalFilter();

} // namespace korvale

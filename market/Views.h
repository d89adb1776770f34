#pragma once

#include "core/ExplorerObject.h"
#include "market/View.h"
#include "platform/KeyedCollection.h"

#include <memory>

namespace korvale {

// The current user's views, filed by name.
class Views : public ExplorerObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    using Item_t = std::shared_ptr<View>;

    QString Key() const override { return Name(); }
    QString ImageKey() const override { return QStringLiteral("View"); }
    QString Name() const override { return QStringLiteral("Views"); }
    QString Caption() const override { return QStringLiteral("Views"); }
    QString Class() const override { return QStringLiteral("KRLA.Views.1"); }
    QString Description() const override
    {
        return QStringLiteral("Collection of all views available to the user.");
    }

    // Files the view under its name (a taken name gets a unique variant as its key); an
    // unnamed view is named from "View".
    void Add(const Item_t &view);
    // By position (a position outside the collection is reported, titled "Views") or by key
    // (a missing key gives nullptr silently).
    Item_t Item(int position) const;
    Item_t Item(const QString &key) const;
    bool Contains(const QString &key) const { return m_items.Contains(key); }
    int Count() const { return m_items.Count(); }
    void Remove(int position) { m_items.Remove(position); }
    void Remove(const QString &key) { m_items.Remove(key); }
    // Adds the current user's views, in name order; the last read becomes the current view.
    void Read();
    // Saves every dirty view.
    void Save();
    // A new, unsaved view named `name` or from "View", added to the collection.
    Item_t CreateNew(const QString &name = {});

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    KeyedCollection<Item_t> m_items;
};

} // namespace korvale

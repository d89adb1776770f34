#pragma once

#include "core/ExplorerObject.h"
#include "market/WebLink.h"
#include "platform/KeyedCollection.h"

#include <memory>

namespace korvale {

// The current user's web links, filed by name.
class WebLinks : public ExplorerObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    using Link = std::shared_ptr<WebLink>;

    bool Dirty = false;
    QString ImageKey() const override { return QStringLiteral("WebLink"); }
    QString Key() const override { return QStringLiteral("WebLinks"); }
    QString Name() const override { return QStringLiteral("WebLinks"); }
    QString Caption() const override { return QStringLiteral("WebLinks"); }
    QString Class() const override { return QStringLiteral("KRLA.WebLinks.1"); }
    QString Description() const override
    {
        return QStringLiteral(
            "Links created by the user to web sites and pages specific to the current symbol.");
    }

    // Files the link under its name; a taken name shows "<name> not added." and gives false.
    bool Add(const Link &link);
    Link Item(int position) const;
    Link Item(const QString &name) const;
    bool Contains(const QString &name) const { return m_items.Contains(name); }
    int Count() const { return m_items.Count(); }
    void Remove(int position);
    void Remove(const QString &name);
    // Adds the current user's links in name order.
    void Read();
    Link CreateNew(const QString &name = {});

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    KeyedCollection<Link> m_items;
};

} // namespace korvale

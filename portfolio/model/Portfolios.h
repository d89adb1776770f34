#pragma once

#include "core/ExplorerObject.h"
#include "core/PropertyTable.h"
#include "platform/KeyedCollection.h"
#include "portfolio/model/Portfolio.h"

#include <memory>

namespace korvale {

class Globals;

// The current user's portfolios, one collection for the run (Globals::Portfolios): the
// explorer's "Portfolios" folder, the named object "Portfolios" of scripts and the holder of
// the user's definitions of Portfolio properties. A portfolio is filed under its name, or
// under its name and a number when that name is taken already; keys compare without letter
// case. Scripts and the File and Edit commands reach Count, Item, CreateNew and Remove.
class Portfolios : public ExplorerObject, public TablePropertySheet<Portfolios>
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)
    Q_PROPERTY(QObject *CurrentPortfolio READ CurrentPortfolioObject)

public:
    Portfolios();
    ~Portfolios() override;

    // The user's definitions of Portfolio properties, keyed by name; empty until Read.
    PropertyItemsPtr UserProperties = std::make_shared<PropertyItems>();

    QString ImageKey() const override { return QStringLiteral("Portfolio"); }
    QString Key() const override { return QStringLiteral("Portfolios"); }
    QString Name() const override { return QStringLiteral("Portfolios"); }
    QString Caption() const override { return Name(); }
    QString Class() const override { return QStringLiteral("KRLA.Portfolios.1"); }
    QString Description() const override
    {
        return QStringLiteral("Portfolios that have been created to collection and summarized "
                              "real or hypothetical transactions.");
    }

    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }
    // The sheet (Portfolios.cpp) shows nothing: the collection has no properties of its own
    // in the grid. It takes "UserProperties", which stores the given definitions as the
    // user's and makes them the ones in use; other names are ignored. SetProperties clears
    // Dirty.

    // Files the portfolio: under its name, or, when that name files a portfolio already, under
    // the next unique name built from it (its Name stays); an unnamed portfolio is named and
    // filed by the next unique name of "Portfolio". False, with the reason shown, when it
    // could not be filed.
    bool Add(const std::shared_ptr<Portfolio> &portfolio);
    // Files the portfolio filed under `formerKey` under its name instead, in the same place
    // (a rename, and the rename undone).
    void Refile(const std::shared_ptr<Portfolio> &portfolio, const QString &formerKey);
    // By position from 1 or by key; nothing when there is none.
    Q_INVOKABLE korvale::Portfolio *Item(const QVariant &indexKey) const;
    int Count() const { return m_items.Count(); }
    // By position or key; one that files nothing changes nothing.
    Q_INVOKABLE void Remove(const QVariant &indexKey);
    // Applies the collection's saved properties, reads the user's definitions of Portfolio
    // properties, then the user's portfolios in the order the database gives them. False
    // when a query failed (reported).
    bool Read();
    // A new portfolio, named `name` (or by the next unique name of "Portfolio" for an empty
    // name or one in use), owned by the current user and filed here; not saved.
    Q_INVOKABLE korvale::Portfolio *CreateNew(const QString &name = {});
    // The application's current portfolio (Globals::CurrentPortfolio).
    std::shared_ptr<Portfolio> CurrentPortfolio() const;
    // Replaces the reference and nothing else: the chart window's Portfolio makes the tree,
    // status bar and markers follow.
    void SetCurrentPortfolio(const std::shared_ptr<Portfolio> &portfolio);
    // True when the name files a portfolio exactly, or files another portfolio in any
    // letter case.
    bool IsNameTaken(const QString &name, const Portfolio &renamed) const;
    // The portfolio whose row has this id, or null.
    std::shared_ptr<Portfolio> FindByRecId(qint32 recId) const;

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    const PropertyTable<Portfolios> &Properties() const override;
    QObject *CurrentPortfolioObject() const { return CurrentPortfolio().get(); }
    std::shared_ptr<Portfolio> find(const QVariant &indexKey) const;

    KeyedCollection<std::shared_ptr<Portfolio>> m_items;
    bool m_dirty = false;
};

// Makes the portfolios of the run (Globals::Portfolios, read from the database), files them
// with the collections after "FuzzySets" and makes their classes known to object paths, and
// registers what the portfolios keep of the market data's and follow list's rows.
void RegisterPortfolio(Globals &g);
// Lets go of the portfolios of the run and what RegisterPortfolio registered.
void ReleasePortfolio(Globals &g);

} // namespace korvale

#include "portfolio/model/Portfolios.h"

#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "core/SavedProperties.h"
#include "core/StoredRow.h"
#include "core/UserProperties.h"
#include "platform/Check.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "portfolio/FollowItemPortfolioRows.h"
#include "portfolio/PortfolioTables.h"
#include "portfolio/PositionSplits.h"

#include <QSqlQuery>

namespace korvale {

namespace {

const QString Base = QStringLiteral("Portfolio");

} // namespace

Portfolios::Portfolios() = default;

Portfolios::~Portfolios() = default;

bool Portfolios::Add(const std::shared_ptr<Portfolio> &portfolio)
{
    try {
        QString key;
        if (portfolio->Name().isEmpty()) {
            key = NewUniqueName(m_items, Base);
            portfolio->SetName(key);
        } else {
            key = portfolio->Name();
            if (KeyExists(m_items, key))
                key = NewUniqueName(m_items, key);
        }
        m_items.Add(portfolio, key);
        return true;
    } catch (const Error &error) {
        MsgBoxShow(error.Description);
        return false;
    }
}

void Portfolios::Refile(const std::shared_ptr<Portfolio> &portfolio, const QString &formerKey)
{
    const int place = m_items.IndexOf(formerKey);
    if (!KORVALE_CHECK(place > 0))
        return;
    m_items.Remove(place);
    m_items.Add(portfolio, portfolio->Name(),
                place <= m_items.Count() ? std::optional<int>(place) : std::nullopt);
}

std::shared_ptr<Portfolio> Portfolios::find(const QVariant &indexKey) const
{
    bool isNumber = false;
    const int position = indexKey.typeId() == QMetaType::QString ? 0 : indexKey.toInt(&isNumber);
    if (isNumber)
        return position >= 1 && position <= m_items.Count() ? m_items.Item(position) : nullptr;
    return m_items.Find(indexKey.toString()).value_or(nullptr);
}

Portfolio *Portfolios::Item(const QVariant &indexKey) const
{
    return find(indexKey).get();
}

void Portfolios::Remove(const QVariant &indexKey)
{
    const auto portfolio = find(indexKey);
    if (!portfolio)
        return;
    for (int i = 1; i <= m_items.Count(); ++i)
        if (m_items.Item(i) == portfolio) {
            m_items.Remove(i);
            return;
        }
}

const PropertyTable<Portfolios> &Portfolios::Properties() const
{
    static const PropertyTable<Portfolios> table{
        .Rows = {{.Name = QStringLiteral("UserProperties"),
                  .Set =
                      [](Portfolios &portfolios, const QVariant &value) {
                          const PropertyItemsPtr definitions = ItemsFromVariant(value);
                          if (definitions && SaveUserPropertyDefs(Base, *definitions))
                              portfolios.UserProperties = definitions;
                      }}},
        .Dirty = DirtyRule::Never,
        .LoadClearsDirty = true};
    return table;
}

bool Portfolios::Read()
{
    if (const auto saved = LoadSavedProperties(Name(), Name()))
        SetProperties(*saved);
    if (auto definitions = ReadUserPropertyDefs(Base))
        UserProperties = std::make_shared<PropertyItems>(std::move(*definitions));
    Globals &g = G();
    auto query = g.MainConnection->GetRecordset(
        QStringLiteral("SELECT ") + PortfolioTable().SelectList() +
            QStringLiteral(" FROM \"Portfolio\" WHERE \"UserId\" = ?"),
        {Current().UserId()});
    if (!query)
        return false;
    const StoredRow row(*query);
    while (query->next()) {
        auto portfolio = std::make_shared<Portfolio>();
        portfolio->RecId = row[QStringLiteral("Id")].toInt();
        portfolio->UserId = row[QStringLiteral("UserId")].toInt();
        portfolio->SetName(row[QStringLiteral("Name")].toString());
        portfolio->SetDescription(row[QStringLiteral("Description")].toString());
        portfolio->Protected = row[QStringLiteral("Protected")].toBool();
        portfolio->SummaryMethod = row[QStringLiteral("SummaryMethod")].toInt();
        portfolio->SummaryType = row[QStringLiteral("SummaryType")].toInt();
        portfolio->Tag = row[QStringLiteral("Tag")].toString();
        Add(portfolio);
    }
    return true;
}

Portfolio *Portfolios::CreateNew(const QString &name)
{
    auto portfolio = std::make_shared<Portfolio>();
    portfolio->SetName(name.isEmpty() ? NewUniqueName(m_items, Base) : name);
    portfolio->UserId = Current().UserId();
    return Add(portfolio) ? portfolio.get() : nullptr;
}

std::shared_ptr<Portfolio> Portfolios::CurrentPortfolio() const
{
    const Selection *current = CurrentOrNull();
    return current ? current->Portfolio() : nullptr;
}

void Portfolios::SetCurrentPortfolio(const std::shared_ptr<Portfolio> &portfolio)
{
    Current().SetPortfolio(portfolio);
}

bool Portfolios::IsNameTaken(const QString &name, const Portfolio &renamed) const
{
    for (const auto &entry : m_items) {
        if (entry.key == name)
            return true;
        if (entry.value.get() != &renamed && entry.key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::shared_ptr<Portfolio> Portfolios::FindByRecId(qint32 recId) const
{
    return FindItemByRecId(m_items, recId);
}

void RegisterPortfolio(Globals &g)
{
    ReleasePortfolio(g);
    g.PriceSplitDependants.push_back(std::make_shared<PositionSplits>());
    g.FollowItemDependants.push_back(std::make_shared<FollowItemPortfolioRows>());
    g.Portfolios = std::make_shared<Portfolios>();
    g.Portfolios->Read();
    if (g.ObjectCollections) {
        KeyedCollection<QObject *> &registry = *g.ObjectCollections;
        const int before = registry.IndexOf(QStringLiteral("PSCollection"));
        if (before > 0)
            registry.Add(g.Portfolios.get(), QStringLiteral("Portfolios"), before);
        else
            registry.Add(g.Portfolios.get(), QStringLiteral("Portfolios"));
    }
    const auto portfolios = [] {
        const Globals *current = GlobalsOrNull();
        return current ? current->Portfolios : nullptr;
    };
    g.ObjectClasses.Register(
        QStringLiteral("Portfolios"),
        {[portfolios](const QString &) -> QObject * { return portfolios().get(); },
         {},
         [portfolios]() -> SharedContents {
             const auto collection = portfolios();
             if (!collection)
                 return {};
             SharedContents contents{collection, {}};
             for (const auto &entry : *collection)
                 contents.Items.push_back(entry.value);
             return contents;
         }});
    g.ObjectClasses.Register(QStringLiteral("Portfolio"),
                             {[portfolios](const QString &key) -> QObject * {
                                  const auto collection = portfolios();
                                  return collection ? collection->Item(key) : nullptr;
                              },
                              [portfolios]() -> QObject * { return portfolios().get(); }});
}

void ReleasePortfolio(Globals &g)
{
    std::erase_if(g.PriceSplitDependants, [](const auto &dependant) {
        return std::dynamic_pointer_cast<PositionSplits>(dependant) != nullptr;
    });
    std::erase_if(g.FollowItemDependants, [](const auto &dependant) {
        return std::dynamic_pointer_cast<FollowItemPortfolioRows>(dependant) != nullptr;
    });
    Current().SetPortfolio(nullptr);
    if (!g.Portfolios)
        return;
    if (g.ObjectCollections && g.ObjectCollections->Find(QStringLiteral("Portfolios")) ==
                                   static_cast<QObject *>(g.Portfolios.get()))
        g.ObjectCollections->Remove(QStringLiteral("Portfolios"));
    g.Portfolios.reset();
}

} // namespace korvale

/*
 * Carries out one deletion from the request to the emptied explorer node. DeleteObject settles the
 * refusals and the general question, then sends notes, data series and trades to the host's own
 * deletions. Every other class goes through a transaction on the main connection: prepare() moves
 * the window off the object, deleteRows() removes its stored rows, and forget() drops it from
 * memory and the explorer after the commit. Data series and trades pass through prepare() as well,
 * but outside that transaction. The steps share no fields except the host; they read the current
 * view, symbol and collections from the program's globals each time.
 */
#include "workbench/ObjectDeletion.h"

#include "annotations/FollowItem.h"
#include "annotations/FollowList.h"
#include "annotations/TrendLine.h"
#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "fuzzy/FuzzyLogic.h"
#include "fuzzy/FuzzySets.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/MarketHost.h"
#include "market/PSCollection.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "market/Views.h"
#include "market/WebLink.h"
#include "market/WebLinks.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "portfolio/model/Portfolios.h"
#include "workbench/ObjectCommandHost.h"
#include "workbench/ObjectMembers.h"

namespace korvale {

namespace {

void refuse(const QString &message)
{
    MsgBoxShow(message, MsgBox::Exclamation);
}

// A follow item's ticker taken as an overlay by a view, while it is not the chart's symbol.
bool usedAsOverlay(const QString &symbol)
{
    const Globals &g = G();
    // The current view is listed apart from the saved ones, so it is searched even when the
    // collection is absent or does not hold it. A view found both ways is merely searched twice.
    std::vector<View *> views;
    if (Current().View())
        views.push_back(Current().View().get());
    if (g.Views)
        for (const auto &entry : *g.Views)
            views.push_back(entry.value.get());
    // The chart's own price series is skipped by identity, not by symbol, so another series of the
    // same symbol still counts as an overlay.
    for (const View *view : views)
        for (const auto &entry : *view->PSCollection)
            if (entry.value != Current().PriceSeries() && entry.value->Symbol() == symbol)
                return true;
    return false;
}

// What the person calls an object of the class, for a message.
QString kindWord(const QString &bareClass)
{
    static const QHash<QString, QString> words = {
        {QStringLiteral("FollowItem"), QStringLiteral("symbol")},
        {QStringLiteral("FuzzySet"), QStringLiteral("fuzzy set")},
        {QStringLiteral("PriceSeries"), QStringLiteral("price series")},
        {QStringLiteral("Trendline"), QStringLiteral("trend line")},
        {QStringLiteral("WebLink"), QStringLiteral("web link")},
    };
    // A class without an entry is named by its own word in lower case: "Strategy" gives
    // "strategy".
    return words.value(bareClass, bareClass.toLower());
}

} // namespace

// The refusals come before the question, so they hold with `noPrompt` too. Each early return up to
// the question leaves the object, the window and the database as they were, except in the note
// branch, which hands the whole deletion to the host.
void ObjectDeletion::DeleteObject(QObject *object, bool noPrompt)
{
    if (!object)
        return;
    const QString bare = BareClass(object);
    QString name = TextMember(object, "Name");
    // A symbol without a company name is named by its ticker.
    if (name.isEmpty() && bare == QLatin1String("FollowItem"))
        name = TextMember(object, "Symbol");
    if (bare.isEmpty()) {
        refuse(name + QStringLiteral(" can't be deleted."));
        return;
    }
    if (bare == QLatin1String("DSFunction"))
        return;
    // The comparison is by pointer: only the very series the chart is built on is refused here.
    // Other price series go on to the check against the indicators below.
    if (object == Current().PriceSeries().get()) {
        refuse(QStringLiteral("The chart's main price series can not be deleted."));
        return;
    }
    QString extra;
    if (bare == QLatin1String("PriceSeries")) {
        extra = QStringLiteral(" and dependent data series");
        const QString symbol = TextMember(object, "Symbol");
        // Only the current view's data series are searched for the symbol; without a current view
        // this check is passed over.
        const View *view = CurrentViewOrNull();
        if (view && view->DSCollection->SourceInUse(symbol)) {
            refuse(QStringLiteral("The price series for ") + symbol +
                   QStringLiteral(" can not be deleted because it is used by at least one of "
                                  "your indicators."));
            return;
        }
    }
    if (bare == QLatin1String("ReruZuvud"))
        return;
    // A note or a trade that stays (kept at its question, or its delete refused) stays the
    // grid's subject.
    if (bare == QLatin1String("Note")) {
        if (m_host.DeleteSelectedNote())
            m_host.MakeWindowCurrent();
        return;
    }
    // The question shows the class word itself, not kindWord()'s: a price series named ABC gives
    // "Are you sure you want to delete PriceSeries ABC and dependent data series?". Any answer but
    // OK stops the deletion.
    if (!noPrompt && MsgBoxShow(QStringLiteral("Are you sure you want to delete ") + bare +
                                    QLatin1Char(' ') + name + extra + QLatin1Char('?'),
                                MsgBox::OKCancel | MsgBox::Question) != MsgBox::OK)
        return;
    // A data series goes with its view, when the view is saved.
    if (bare == QLatin1String("DataSeries")) {
        if (!prepare(object, bare))
            return;
        if (auto *series = qobject_cast<DataSeries *>(object))
            m_host.DeleteDataSeries(*series);
        return;
    }
    // A trade leaves its portfolio with its row, and the symbol's positions are rebuilt from
    // the trades left: the trade's own deletion, which does all of it or nothing, and opens
    // its portfolio again only once the database can be written.
    if (bare == QLatin1String("Transaction")) {
        // The preparation is handed over as a callback, so the host decides when it runs. It
        // captures this function's locals by reference and must therefore be called before
        // DeleteTrade returns, never kept for later.
        if (!m_host.DeleteTrade(*object, [&] { return prepare(object, bare); }))
            return;
        m_host.SetCurrentObject(nullptr);
        m_host.ClearChartSelections();
        return;
    }
    // The rows go, and the program forgets the object, only once the database can be written:
    // while another program keeps it, nothing is done.
    const QString notDeleted =
        QStringLiteral("The %1 %2 was not deleted").arg(kindWord(bare), name);
    DBConnection::Transaction deleting(*G().MainConnection);
    // The order matters: prepare() can switch the view, symbol, strategy or portfolio, so it runs
    // only once the transaction has begun. When Begun fails, the window has not moved.
    if (!deleting.Begun(notDeleted) || !prepare(object, bare))
        return;
    const QVariant dirty = object->property("Dirty");
    object->setProperty("Dirty", false);
    // The commit is tried only when the rows were deleted. If either step fails, the Dirty value
    // read just above is put back and forget() is not reached, so the object stays in its
    // collection and in the explorer.
    if (!deleteRows(object, bare) || !deleting.Committed(notDeleted)) {
        object->setProperty("Dirty", dirty);
        return;
    }
    forget(object, bare);
}

// Runs before any of the object's own rows are deleted, and false makes the caller stop there. A
// class without a branch here, such as a trend line or a web link, has nothing to prepare and
// passes.
bool ObjectDeletion::prepare(QObject *object, const QString &bareClass)
{
    Globals &g = G();
    const QString name = TextMember(object, "Name");
    if (bareClass == QLatin1String("FollowItem")) {
        const QString symbol = TextMember(object, "Symbol");
        if (symbol != m_host.Symbol() && usedAsOverlay(symbol)) {
            refuse(symbol + QStringLiteral(" can not be removed because it is being used as an "
                                           "overlay in one of you views."));
            return false;
        }
        // The next symbol comes from the explorer's selected node, which has to be read now, while
        // the tree is still whole; forget() takes the node out later.
        if (symbol == m_host.Symbol())
            m_host.SetSymbol(GetPathKey(m_host.SelectedNodeNeighbour()));
    } else if (bareClass == QLatin1String("View")) {
        if (!g.Views || g.Views->Count() == 1) {
            refuse(QStringLiteral("Cannot delete.  At least one view is required."));
            return false;
        }
        // Items count from 1. With views A, B and C, deleting the current A switches to B, and
        // deleting the current C switches to A. The view is unmarked as changed before SwitchView
        // runs.
        if (object == Current().View().get()) {
            Current().View()->SetDirty(false);
            const auto first = g.Views->Item(1);
            m_host.SwitchView(first == Current().View() ? g.Views->Item(2) : first);
        }
        // Read again after the switch, so this is the view that stays. Its node is selected even
        // when the deleted view was not the current one.
        if (Current().View())
            m_host.SelectTreeViewNode(GetObjectPath(Current().View().get()));
    } else if (bareClass == QLatin1String("Strategy")) {
        if (CheckStrategyUsage(name))
            return false;
        if (m_host.StrategyName() == name) {
            object->setProperty("Dirty", false);
            const QStringList names = PublishedNames(RegisteredCollection(bareClass));
            // The position counts from 1, and 0 means the name was not found. With strategies A, B
            // and C, deleting A selects B, and deleting C selects A; the only strategy leaves an
            // empty name.
            const int position = int(names.indexOf(name)) + 1;
            if (names.size() == 1)
                m_host.SetStrategyByName({});
            else if (position == 1)
                m_host.SetStrategyByName(names.value(1));
            else
                m_host.SetStrategyByName(names.value(0));
        }
        const View *view = CurrentViewOrNull();
        // A strategy's signal is found by its name alone: for a strategy "Trend" the series is
        // "Signal(Trend)". It is removed along with the strategy, without a question of its own.
        const auto signal =
            view
                ? view->DSCollection->ItemNamed(QStringLiteral("Signal(") + name + QLatin1Char(')'))
                : nullptr;
        if (signal)
            m_host.DeleteDataSeries(*signal);
        if (m_host.ChartView() == 1)
            m_host.SetChartView(1);
    } else if (bareClass == QLatin1String("Portfolio")) {
        // An object without a Protected property yields an invalid value, which reads as false, so
        // it counts as unprotected.
        if (object->property("Protected").toBool()) {
            refuse(QStringLiteral("The portfolio that you are trying to delete is protected.  "
                                  "It's Protected property must be change to false before it "
                                  "can be deleted."));
            return false;
        }
        if (m_host.CurrentPortfolio().get() == object && g.Portfolios) {
            // Another portfolio takes its place on the chart: the second when it is the
            // first, else the first; none when it is the only one. It goes unsaved.
            object->setProperty("Dirty", false);
            const Portfolios &portfolios = *g.Portfolios;
            const int position = IndexOfKey(portfolios, TextMember(object, "Key"));
            Portfolio *next = portfolios.Count() == 1 ? nullptr
                              : position == 1         ? portfolios.Item(2)
                                                      : portfolios.Item(1);
            m_host.SetPortfolio(next ? next->shared_from_this() : nullptr);
        }
    } else if (bareClass == QLatin1String("Transaction")) {
        // The trade's portfolio is made the chart's again, which says it is loaded.
        if (const std::shared_ptr<Portfolio> portfolio = m_host.CurrentPortfolio())
            m_host.OpenObject(portfolio.get());
    } else if (bareClass == QLatin1String("FuzzySet")) {
        // This question is asked even with `noPrompt`, but only when the set is in use. No and
        // Cancel both stop the deletion.
        const auto *set = qobject_cast<FuzzySet *>(object);
        if (set && FuzzySetUsage(*set) &&
            MsgBoxShow(QStringLiteral("The fuzzy set ") + name +
                           QStringLiteral(" is being used in one or more strategy.  Are you sure "
                                          "you want to delete it?"),
                       MsgBox::YesNoCancel | MsgBox::Question) != MsgBox::Yes)
            return false;
    }
    return true;
}

bool ObjectDeletion::deleteRows(QObject *object, const QString &bareClass)
{
    if (auto *view = qobject_cast<View *>(object))
        return view->Delete();
    if (auto *link = qobject_cast<WebLink *>(object))
        return link->Delete();
    if (auto *set = qobject_cast<FuzzySet *>(object))
        return set->Delete();
    if (auto *item = qobject_cast<FollowItem *>(object))
        return item->Delete(FollowItem::PriceHistory::Remove);
    if (auto *series = qobject_cast<PriceSeries *>(object))
        return series->Delete();
    // A class of another subsystem deletes its rows with its published Delete; one without
    // rows of its own has nothing to delete.
    const auto result = CallMember(object, "Delete");
    // Only a returned boolean false counts as failure. No result at all, or a result of another
    // type, lets the commit go ahead.
    return !result || result->typeId() != QMetaType::Bool || result->toBool();
}

void ObjectDeletion::forget(QObject *object, const QString &bareClass)
{
    Globals &g = G();
    // The key, the path and the view are taken before anything is removed. The collection may hold
    // the last reference to the object, so nothing below may use `object` once Remove has run.
    const QString key = TextMember(object, "Key");
    const QString path = GetObjectPath(object);
    View *view = CurrentViewOrNull();
    QObject *collection = nullptr;
    try {
        if (bareClass == QLatin1String("Trendline")) {
            m_host.RemoveTrendline(key);
        } else if (bareClass == QLatin1String("View")) {
            collection = g.Views.get();
            // The collection is certain to exist here, because prepare() refuses to delete a view
            // without one.
            g.Views->Remove(key);
        } else if (bareClass == QLatin1String("WebLink") && g.WebLinks) {
            collection = g.WebLinks.get();
            g.WebLinks->Remove(key);
        } else if (bareClass == QLatin1String("FuzzySet") && CurrentFuzzySets()) {
            collection = CurrentFuzzySets();
            CurrentFuzzySets()->Remove(key);
        } else if (bareClass == QLatin1String("FollowItem") && g.FollowList) {
            collection = g.FollowList.get();
            g.FollowList->Remove(key);
        } else if (bareClass == QLatin1String("PriceSeries") && view) {
            collection = view->PSCollection.get();
            view->SetDirty(true);
            view->PSCollection->Remove(key);
        } else {
            // Classes not named above end here, as do those whose own collection is absent. A null
            // result skips both the removal and the collapsing of the folder below.
            collection = RegisteredCollection(bareClass);
            if (collection)
                CallMember(collection, "Remove", {key});
        }
    } catch (const Error &) {
        // An object its collection no longer holds leaves the explorer all the same.
    }
    m_host.RemoveTreeNode(path);
    m_host.SetCurrentObject(nullptr);
    m_host.ClearChartSelections();
    // A folder is collapsed once its last item has gone. Trend lines set no collection, so they
    // skip this.
    if (collection && collection->property("Count").toInt() == 0)
        m_host.CollapseTreeNode(GetObjectPath(collection));
    if (bareClass == QLatin1String("PriceSeries")) {
        m_host.SetRedrawOn(true);
        Host().RefreshChart(QStringLiteral("PriceChart"), 0);
    }
    // Comes after the current object was cleared above, so the window, and not nothing, ends up as
    // the current object.
    if (bareClass == QLatin1String("Trendline"))
        m_host.MakeWindowCurrent();
}

bool ObjectDeletion::FuzzySetUsage(const FuzzySet &set) const
{
    // Shows no message, unlike CheckStrategyUsage; prepare() asks its own question on the strength
    // of the answer.
    return !m_host.StrategyUsing(QStringLiteral("FuzzySet"), set.Name()).isEmpty();
}

bool ObjectDeletion::CheckStrategyUsage(const QString &strategyName) const
{
    const QString user = m_host.StrategyUsing(QStringLiteral("Strategy"), strategyName);
    if (user.isEmpty())
        return false;
    refuse(QStringLiteral("The strategy ") + strategyName +
           QStringLiteral(" can not be deleted because it is being used in the strategy ") + user +
           QLatin1Char('.'));
    return true;
}

} // namespace korvale

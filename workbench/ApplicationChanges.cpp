// What the run-long objects hold unsaved, kind by kind, for the save before the program ends
// (ApplicationChangeSavers).
#include "workbench/Application.h"

#include "annotations/FollowItem.h"
#include "annotations/FollowList.h"
#include "core/Globals.h"
#include "core/User.h"
#include "fuzzy/FuzzyLogic.h"
#include "fuzzy/FuzzySet.h"
#include "fuzzy/FuzzySets.h"
#include "indicators/DSFunction.h"
#include "indicators/DSFunctions.h"
#include "market/DSCollection.h"
#include "market/Symbol.h"
#include "market/Symbols.h"
#include "market/View.h"
#include "market/Views.h"
#include "market/WebLinks.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "portfolio/model/Portfolio.h"
#include "portfolio/model/Portfolios.h"
#include "scripting/MacroSchedules.h"
#include "scripting/Macros.h"
#include "scripting/Script.h"
#include "scripting/ScriptHost.h"
#include "scripting/Scripts.h"
#include "strategy/Strategies.h"
#include "strategy/Strategy.h"
#include "strategy/StrategyEngine.h"
#include "webdata/QuoteReports.h"

#include <vector>

namespace korvale {

namespace {

// Whether the object holds changes (its Dirty, a function or a field).
template <typename Object> bool changed(const Object &object)
{
    if constexpr (requires { bool(object.Dirty()); })
        return object.Dirty();
    else
        return object.Dirty;
}

// The objects of a collection (its entries' values); none without the collection.
template <typename Collection> auto valuesOf(const Collection *collection)
{
    std::vector<std::remove_cvref_t<decltype(collection->begin()->value)>> values;
    if (collection)
        for (const auto &entry : *collection)
            values.push_back(entry.value);
    return values;
}

// The changed ones among the objects `objects` gives (pointers).
template <typename Objects> auto changedAmong(const Objects &objects)
{
    auto all = objects();
    std::erase_if(all, [](const auto &object) { return !object || !changed(*object); });
    return all;
}

// Each changed object named "the <kind> <nameOf>".
template <typename Objects, typename NameOf>
std::function<QStringList()> changedNames(Objects objects, const QString &kind, NameOf nameOf)
{
    return [=] {
        QStringList names;
        for (const auto &object : changedAmong(objects))
            names << QStringLiteral("the %1 %2").arg(kind, nameOf(*object));
        return names;
    };
}

// Named as its row names it, before a rename is stored.
const auto byStoredName = [](const auto &object) { return object.StoredAs(); };
const auto bySave = [](auto &object) { return object.Save(); };

// The changed objects among those `objects` gives, each stored on its own by `save` (once, where
// it is given twice).
template <typename Objects, typename NameOf, typename Save>
ChangeSaver eachChanged(Objects objects, const QString &kind, NameOf nameOf, Save save)
{
    return {.Unsaved = changedNames(objects, kind, nameOf), .Save = [=] {
                for (const auto &object : changedAmong(objects))
                    if (changed(*object) && !save(*object))
                        return false;
                return true;
            }};
}

// The same for objects named by their stored name and stored by Save().
template <typename Objects> ChangeSaver eachChanged(Objects objects, const QString &kind)
{
    return eachChanged(objects, kind, byStoredName, bySave);
}

// The current view is saved without a question, with the series it does not keep left out;
// another changed view only when the person says so, else its changes are given up, unless the
// closing stores nothing: then it is still changed, and the next closing asks again.
ChangeSaver viewsSaver()
{
    struct Answers
    {
        std::vector<std::shared_ptr<View>> Kept;
        std::vector<std::shared_ptr<View>> GivenUp;
    };
    auto answers = std::make_shared<Answers>();
    return {.Unsaved =
                [answers] {
                    *answers = {};
                    const std::shared_ptr<View> current = Current().View();
                    if (current && current->Dirty())
                        answers->Kept.push_back(current);
                    for (const auto &view : valuesOf(G().Views.get())) {
                        if (view == current || !view->Dirty())
                            continue;
                        const bool kept =
                            MsgBoxShow(QStringLiteral("Do you want to save the changes to view ") +
                                           view->Name() + QStringLiteral("?"),
                                       MsgBox::YesNo) == MsgBox::Yes;
                        (kept ? answers->Kept : answers->GivenUp).push_back(view);
                        if (!kept)
                            view->SetDirty(false);
                    }
                    QStringList names;
                    for (const auto &view : answers->Kept)
                        names << QStringLiteral("the view ") + view->StoredAs();
                    return names;
                },
            .Save =
                [answers] {
                    for (const auto &view : answers->Kept) {
                        if (view == Current().View())
                            view->DSCollection->RemoveUnkeptSeries();
                        if (view->Dirty() && !view->Save())
                            return false;
                    }
                    return true;
                },
            .Refused =
                [answers] {
                    for (const auto &view : answers->GivenUp)
                        view->SetDirty(true);
                }};
}

// The current symbol and those of the symbols list; the reason a symbol raises is shown.
ChangeSaver symbolsSaver()
{
    return eachChanged(
        [] {
            std::vector<std::shared_ptr<korvale::Symbol>> symbols{Current().Symbol()};
            for (const auto &symbol : valuesOf(G().Symbols ? &G().Symbols->Items() : nullptr))
                symbols.push_back(symbol);
            return symbols;
        },
        QStringLiteral("symbol"), [](const korvale::Symbol &symbol) { return symbol.Ticker(); },
        [](korvale::Symbol &symbol) {
            try {
                return symbol.Save();
            } catch (const Error &e) {
                MsgBoxShow(e.Description);
                return false;
            }
        });
}

// The changed arguments of the indicators, stored together.
ChangeSaver indicatorArgumentsSaver()
{
    return {.Unsaved = changedNames([] { return valuesOf(G().DSFunctions.get()); },
                                    QStringLiteral("arguments of the indicator"),
                                    [](const DSFunction &function) { return function.Name(); }),
            .Save = [] { return !G().DSFunctions || G().DSFunctions->Save(); }};
}

} // namespace

std::vector<ChangeSaver> ApplicationChangeSavers()
{
    const auto scripting = [] { return ScriptHost::Current(); };
    return {
        viewsSaver(),
        symbolsSaver(),
        eachChanged(
            [scripting] {
                return valuesOf(scripting() ? scripting()->StoredSchedules().get() : nullptr);
            },
            QStringLiteral("schedule"),
            [](const MacroSchedule &schedule) { return schedule.Naming(); }, bySave),
        eachChanged(
            [scripting] {
                return valuesOf(scripting() ? scripting()->MacroList().get() : nullptr);
            },
            QStringLiteral("macro")),
        // A module the script editor shows is asked about before the closing starts.
        eachChanged(
            [scripting] { return valuesOf(scripting() ? scripting()->Modules().get() : nullptr); },
            QStringLiteral("script module"), [](const Script &module) { return module.Name(); },
            bySave),
        indicatorArgumentsSaver(),
        eachChanged([] { return valuesOf(G().FollowList.get()); }, QStringLiteral("follow item"),
                    [](const FollowItem &item) { return item.Symbol; }, bySave),
        eachChanged([] { return valuesOf(G().WebLinks.get()); }, QStringLiteral("web link")),
        eachChanged([] { return valuesOf(CurrentStrategies()); }, QStringLiteral("strategy")),
        eachChanged([] { return valuesOf(CurrentFuzzySets()); }, QStringLiteral("fuzzy set")),
        eachChanged([] { return valuesOf(G().Portfolios.get()); }, QStringLiteral("portfolio")),
        eachChanged([] { return valuesOf(CurrentReports().get()); }, QStringLiteral("report"),
                    byStoredName, [](Report &report) { return report.SaveDef(); }),
        eachChanged([] { return std::vector<std::shared_ptr<User>>{Current().User()}; },
                    QStringLiteral("user"), byStoredName, bySave),
    };
}

} // namespace korvale

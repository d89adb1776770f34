/*
 * Checks how an object is turned into a path of class and key, and how such a path is resolved
 * through the collection registered for the class. The fixture registers functions that fetch a
 * collection at the time of the lookup, backed by fakes that count lookups and can raise errors. A
 * failed search ends in one of three ways: null in silence, null with a message, or an error
 * passed to the caller, and the tests pin down which applies. The last two tests cover plain text
 * functions and need no fixture.
 */
#include "core/ObjectPaths.h"
#include "core/Globals.h"
#include "platform/Error.h"
#include "testing/TestHome.h"

#include <map>

using namespace korvale;

namespace {

// An object of the program as object paths see it: properties Class and Key.
std::unique_ptr<QObject> object(const QString &className, const QVariant &key)
{
    // setProperty adds dynamic properties to a plain QObject, so no class of its own is needed to
    // carry Class and Key.
    auto o = std::make_unique<QObject>();
    o->setProperty("Class", ClassIdentifier(className));
    o->setProperty("Key", key);
    return o;
}

// A keyed collection of objects; an absent key gives nothing, or an error when asked to.
class FakeCollection : public QObject
{
public:
    explicit FakeCollection(bool raiseOnAbsentKey = false) : m_raise(raiseOnAbsentKey) {}

    // The collection owns the object and the pointer is only lent. Adding a key again destroys the
    // object stored under it before.
    QObject *Add(const QString &className, const QString &key)
    {
        auto &slot = m_items[key];
        slot = object(className, key);
        return slot.get();
    }

    QObject *Item(const QString &key)
    {
        // Counted before the search, so a lookup that finds nothing or throws is counted too.
        ++Lookups;
        const auto it = m_items.find(key);
        if (it != m_items.end())
            return it->second.get();
        if (m_raise)
            throw Error(ErrorNumber::InvalidProcedureCall, "Invalid procedure call or argument");
        return nullptr;
    }

    int Lookups = 0;

private:
    bool m_raise;
    std::map<QString, std::unique_ptr<QObject>> m_items;
};

// The current view's data-series collection, which the view switch replaces.
struct FakeView
{
    std::shared_ptr<FakeCollection> DSCollection = std::make_shared<FakeCollection>();
};

} // namespace

class ObjectPaths : public korvale::testing::TestHome
{
protected:
    ObjectPaths()
    {
        Globals.ObjectClasses.RegisterCollection("Views", "View", [this] { return &views; });
        Globals.ObjectClasses.RegisterCollection("Macros", "Macro", [this] { return &macros; });
        // The view is asked on each call, so a switched view is followed, and having no view gives
        // a null collection rather than a failure.
        Globals.ObjectClasses.RegisterCollection("DSCollection", "DataSeries", [this] {
            return currentView ? currentView->DSCollection : nullptr;
        });
    }

    korvale::Globals Globals;
    FakeCollection views;
    // This one throws on an absent key while views returns null, so both kinds of collection are
    // covered.
    FakeCollection macros{true};
    std::shared_ptr<FakeView> currentView = std::make_shared<FakeView>();
};

TEST_F(ObjectPaths, ThePathIsTheBareClassAndTheKey)
{
    EXPECT_EQ(GetObjectPath(nullptr), QString());
    // The class comes from "KRLA.View.1" with prefix and number dropped, and the numeric key is
    // written as text.
    EXPECT_EQ(GetObjectPath(object("View", 12).get()), QStringLiteral("View.12"));
    // The key goes in unchanged, even though it holds a point itself.
    EXPECT_EQ(GetObjectPath(object("DataSeries", "SMA(?.0,20)").get()),
              QStringLiteral("DataSeries.SMA(?.0,20)"));

    auto place = std::make_unique<QObject>();
    place->setProperty("Class", "PLXR.Place.1");
    place->setProperty("Key", "P3");
    EXPECT_EQ(GetObjectPath(place.get()), QStringLiteral("Place.P3"));

    auto control = std::make_unique<QObject>();
    control->setProperty("Class", "KRLA.ctlHScroll");
    control->setProperty("Key", "H");
    // The class is the second part of the identifier, whether or not a number follows it.
    EXPECT_EQ(GetObjectPath(control.get()), QStringLiteral("ctlHScroll.H"));
}

TEST_F(ObjectPaths, ThePathKeyIsEverythingAfterTheFirstPoint)
{
    // Only the first point separates, so "DataSeries.?.Volume" keeps "?.Volume". Without a point
    // the whole path is the key, and with nothing after the point the key is empty.
    const std::pair<QString, QString> cases[] = {
        {"DataSeries.SMA(?.0,20)", "SMA(?.0,20)"},
        {"View.12", "12"},
        {"Macros", "Macros"},
        {"Macros.Macros", "Macros"},
        {"DataSeries.?.Volume", "?.Volume"},
        {"View.", ""},
        {"", ""},
    };
    for (const auto &[path, key] : cases)
        EXPECT_EQ(GetPathKey(path), key) << path.toStdString();
}

TEST_F(ObjectPaths, PathsFindItemsAndCollections)
{
    QObject *view = views.Add("View", "12");
    QObject *series = currentView->DSCollection->Add("DataSeries", "SMA(?.0,20)");
    EXPECT_EQ(GetObjectFromPath("View.12"), view);
    // The name of a collection used as class and key gives the collection itself, not an item in
    // it.
    EXPECT_EQ(GetObjectFromPath("Views.Views"), &views);
    EXPECT_EQ(GetObjectFromPath("DataSeries.SMA(?.0,20)"), series);
    // The path made from an object leads back to that object, even with points in its key.
    EXPECT_EQ(GetObjectFromPath(GetObjectPath(series)), series);
    EXPECT_EQ(GetObjectFromPath("DSCollection.DSCollection"), currentView->DSCollection.get());
    EXPECT_EQ(GetObjectFromPath("View.13"), nullptr); // the collection's Item gives nothing
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(ObjectPaths, APathWithoutAPointIsLookedUpOnce)
{
    EXPECT_EQ(GetObjectFromPath("Macros"), &macros);
    EXPECT_EQ(macros.Lookups, 0); // a collection class never asks for an item
    // Without a point the whole path serves as both class and key, so this object is found in
    // macros under the key "Macro".
    QObject *macro = macros.Add("Macro", "Macro");
    EXPECT_EQ(GetObjectFromPath("Macro"), macro);
    EXPECT_EQ(macros.Lookups, 1);
}

TEST_F(ObjectPaths, AnUnknownClassSaysSoOnce)
{
    EXPECT_EQ(GetObjectFromPath("Chart.X"), nullptr);
    EXPECT_EQ(GetObjectByClassAndKey("view", "12"), nullptr); // letter case matters
    EXPECT_EQ(GetObjectFromPath("Foo.SMA(?.0,20)"), nullptr);
    // One message for each failed search, naming class and key in full, whether it came in as a
    // path or as two arguments.
    EXPECT_EQ(Dialogs.Messages(),
              (QStringList{"Can't find object Chart.X.", "Can't find object view.12.",
                           "Can't find object Foo.SMA(?.0,20)."}));
    EXPECT_EQ(Dialogs.Prompts.first().style, MsgBox::Exclamation);
}

TEST_F(ObjectPaths, TheEmptyClassAndTrendlinesGiveNothingSilently)
{
    EXPECT_EQ(GetObjectByClassAndKey("", "X"), nullptr);
    EXPECT_EQ(GetObjectFromPath(".X"), nullptr);
    // Trendline has no collection registered in this fixture, yet it is not reported as an unknown
    // class.
    EXPECT_EQ(GetObjectByClassAndKey("Trendline", "T1"), nullptr);
    EXPECT_EQ(GetObjectFromPath("Trendline.T1"), nullptr);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(ObjectPaths, AnErrorOfTheCollectionReachesTheCaller)
{
    try {
        GetObjectFromPath("Macro.Missing");
        // Reached only when nothing was thrown. FAIL returns from the test rather than throwing,
        // so the catch below does not swallow it.
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.Number, ErrorNumber::InvalidProcedureCall);
    }
    // An error from Item passes through without a message, unlike one raised while the collection
    // itself is being fetched.
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(ObjectPaths, TheCollectionOfAClassFollowsTheCurrentView)
{
    EXPECT_EQ(GetCollectionForClass("View"), &views);
    EXPECT_EQ(GetCollectionForClass("Macro"), &macros);
    EXPECT_EQ(GetCollectionForClass("DataSeries"), currentView->DSCollection.get());
    // Nothing is registered again after the switch; the function registered by the fixture finds
    // the new view's collection.
    currentView = std::make_shared<FakeView>();
    EXPECT_EQ(GetCollectionForClass("DataSeries"), currentView->DSCollection.get());
    currentView.reset();
    EXPECT_EQ(GetCollectionForClass("DataSeries"), nullptr);
    // A known class without a collection at the moment gives null in silence, as the last check
    // confirms.
    EXPECT_EQ(GetObjectByClassAndKey("DataSeries", "X"), nullptr);

    // Collection classes and unknown classes have no collection, and say nothing.
    EXPECT_EQ(GetCollectionForClass("Views"), nullptr);
    EXPECT_EQ(GetCollectionForClass("Chart"), nullptr);
    EXPECT_EQ(GetCollectionForClass("Trendline"), nullptr);
    EXPECT_TRUE(Dialogs.Prompts.isEmpty());
}

TEST_F(ObjectPaths, TrendlinesHaveTheCollectionTheMainWindowRegisters)
{
    FakeCollection trendlines;
    trendlines.Add("Trendline", "T1");
    Globals.ObjectClasses.Register("Trendline", {{}, [&trendlines] { return &trendlines; }});
    EXPECT_EQ(GetCollectionForClass("Trendline"), &trendlines);
    // Registering a collection makes it available by class, but searching by class and key still
    // gives null without asking it for an item.
    EXPECT_EQ(GetObjectByClassAndKey("Trendline", "T1"), nullptr);
    EXPECT_EQ(trendlines.Lookups, 0);
}

TEST_F(ObjectPaths, AnErrorWhileFindingACollectionIsShown)
{
    // The registered function throws while fetching the collection. The error stops there: its
    // text is shown and the caller gets null.
    Globals.ObjectClasses.Register(
        "Strategy", {{}, []() -> QObject * {
                         throw Error(91, "Object variable or With block variable not set");
                     }});
    EXPECT_EQ(GetCollectionForClass("Strategy"), nullptr);
    EXPECT_EQ(Dialogs.Messages(), QStringList{"Object variable or With block variable not set"});
}

TEST(FormulaSourceName, IsTheFirstArgumentOfTheInnermostCall)
{
    // In "EMA(SMA(AB.0,20),10)" the innermost call is SMA, its first argument is "AB.0", and the
    // part before the point is "AB". With two inner calls side by side the first one counts, and
    // without a call the text before the point is taken.
    const std::pair<QString, QString> cases[] = {
        {"SMA(?.0,20)", "?"},
        {"EMA(SMA(AB.0,20),10)", "AB"},
        {"?.Volume", "?"},
        {"?", "?"},
        {"RSI(?.3)", "?"},
        {"MACD(IBM.0,12,26,9)", "IBM"},
        {"ADD(SMA(?.0,5),SMA(XY.0,20))", "?"},
        {"AVG(?)", "?"},
    };
    for (const auto &[formula, source] : cases)
        EXPECT_EQ(GetFormulaSourceName(formula), source) << formula.toStdString();
}

TEST(ClassIdentifiers, AreTheProgramPrefixTheClassAndOne)
{
    // The bare class sits between the prefix and the number, which is the part GetObjectPath takes
    // out again.
    EXPECT_EQ(ClassIdentifier("View"), QStringLiteral("KRLA.View.1"));
    EXPECT_EQ(ClassIdentifier("FollowItem"), QStringLiteral("KRLA.FollowItem.1"));
}

#include "workbench/Application.h"

#include "annotations/FollowList.h"
#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/UndoStack.h"
#include "core/User.h"
#include "fuzzy/FuzzyLogic.h"
#include "indicators/DSCompiler.h"
#include "indicators/DSFunctions.h"
#include "market/DSCollection.h"
#include "market/PSCollection.h"
#include "market/PriceSeries.h"
#include "market/Symbol.h"
#include "market/Symbols.h"
#include "market/View.h"
#include "market/Views.h"
#include "market/WebLinks.h"
#include "platform/FormRegistry.h"
#include "platform/SystemState.h"
#include "portfolio/model/Portfolios.h"
#include "strategy/StrategyEngine.h"
#include "webdata/QuoteReports.h"
#include "webdata/WebServices.h"
#include "workbench/ScriptObjects.h"

namespace korvale {

namespace {

// Each subsystem's run-long objects: made, read from the database, added to the registry of
// collections and their classes made known to object paths.

void createFollowList(Globals &g)
{
    g.FollowList = std::make_shared<FollowList>();
    g.FollowList->Read();
    g.FollowedSymbols = g.FollowList;
    g.ObjectCollections->Add(g.FollowList.get(), QStringLiteral("FollowList"));
    g.ObjectClasses.RegisterCollection(QStringLiteral("FollowList"), QStringLiteral("FollowItem"),
                                       [] { return G().FollowList; });
}

// The series collections of the current view.
void registerViewCollections(Globals &g)
{
    g.ObjectCollections->Add(Current().View()->DSCollection.get(), QStringLiteral("DSCollection"));
    g.ObjectCollections->Add(Current().View()->PSCollection.get(), QStringLiteral("PSCollection"));
    g.ObjectClasses.RegisterCollection(
        QStringLiteral("DSCollection"), QStringLiteral("DataSeries"),
        [] { return Current().View() ? Current().View()->DSCollection : nullptr; });
    g.ObjectClasses.RegisterCollection(
        QStringLiteral("PSCollection"), QStringLiteral("PriceSeries"),
        [] { return Current().View() ? Current().View()->PSCollection : nullptr; });
}

// The formula compiler and the indicator catalogue, listed right after the view's data
// series.
void createIndicatorEngine(Globals &g)
{
    g.DSCompiler = std::make_shared<DSCompiler>();
    g.DSFunctions = std::make_shared<DSFunctions>();
    g.DSFunctions->Read();
    g.ObjectCollections->Add(g.DSFunctions.get(), QStringLiteral("DSFunctions"), {},
                             g.ObjectCollections->IndexOf(QStringLiteral("DSCollection")));
    g.ObjectClasses.RegisterCollection(QStringLiteral("DSFunctions"), QStringLiteral("DSFunction"),
                                       [] { return G().DSFunctions; });
}

void createViews(Globals &g)
{
    g.Views = std::make_shared<Views>();
    g.Views->Read();
    g.ObjectCollections->Add(g.Views.get(), QStringLiteral("Views"));
    g.ObjectClasses.RegisterCollection(QStringLiteral("Views"), QStringLiteral("View"),
                                       [] { return G().Views; });
}

void createWebLinks(Globals &g)
{
    g.WebLinks = std::make_shared<WebLinks>();
    g.WebLinks->Read();
    g.ObjectCollections->Add(g.WebLinks.get(), QStringLiteral("Weblinks"));
    g.ObjectClasses.RegisterCollection(QStringLiteral("WebLinks"), QStringLiteral("WebLink"),
                                       [] { return G().WebLinks; });
}

} // namespace

bool IsThemeClassic(const QVariant &themeActive)
{
    if (!themeActive.isValid() || themeActive.isNull())
        return false;
    if (themeActive.typeId() == QMetaType::QString)
        return themeActive.toString() == QLatin1String("0");
    bool ok = false;
    const int number = themeActive.toInt(&ok);
    return ok && number == 0;
}

bool InitializeApplication()
{
    Globals &g = G();
    if (IsInternetConnected())
        g.InternetConnected = true;
    g.ThemeClassic = IsThemeClassic(GetRegistryValue(
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager"),
        QStringLiteral("ThemeActive")));
    Current().SetUserId(1);
    g.UndoStack = std::make_shared<UndoStack>();
    if (!g.MainConnection && !OpenDatabase())
        return false;
    Current().SetView(std::make_shared<View>());
    g.ObjectCollections = std::make_unique<KeyedCollection<QObject *>>();
    createFollowList(g);
    registerViewCollections(g);
    createIndicatorEngine(g);
    RegisterFuzzy(g);
    RegisterMacros(g);
    RegisterPortfolio(g);
    RegisterStrategies(g, g.Selected().View());
    createViews(g);
    createWebLinks(g);
    RegisterQuoteReports(g);
    // The web services' keys, for the person to fill in.
    WriteServiceKeys();
    // Last: the script engine is set up with the objects made above.
    RegisterScripting(g);
    return true;
}

void ShutdownApplication(QObject *keep)
{
    Globals &g = G();
    // Everything changed is stored first, in one transaction, while all it is saved with still
    // lives; then the objects go in this order.
    SaveChanges(ApplicationChangeSavers(), {});
    Current().SetView(nullptr);
    Current().SetSymbol(QString(), nullptr);
    Current().SetPriceSeries(nullptr);
    // Scripting before the formula compiler.
    ReleaseScripting(g);
    g.DSCompiler.reset();
    g.DSFunctions.reset();
    g.Symbols.reset();
    g.FollowedSymbols.reset();
    g.FollowList.reset();
    g.WebLinks.reset();
    g.Views.reset();
    ReleaseStrategies(g);
    ReleaseFuzzy(g);
    ReleasePortfolio(g);
    ReleaseQuoteReports(g);
    g.PriceSplitDependants.clear();
    g.FollowItemDependants.clear();
    g.ObjectCollections.reset();
    UnloadFormsExcept(keep);
    Current().SetUser(nullptr);
    if (g.PriceConnection)
        g.PriceConnection->Close();
    g.PriceConnection.reset();
    if (g.MainConnection)
        g.MainConnection->Close();
    g.MainConnection.reset();
}

} // namespace korvale

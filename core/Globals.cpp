#include "core/Globals.h"

#include "annotations/FollowList.h"
#include "core/ConnectionString.h"
#include "core/DBConnection.h"
#include "core/ProgramTables.h"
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
#include "platform/DialogService.h"
#include "platform/FormRegistry.h"
#include "platform/ProgramFolder.h"
#include "platform/PropertyBag.h"
#include "platform/SystemState.h"
#include "scripting/ScriptEngine.h"
#include "scripting/ScriptSeriesSource.h"

#include <QFileInfo>
#include <QSettings>

namespace korvale {

namespace {
Globals *g_current = nullptr;

// The program folder's own configuration (not the database): what must be known before the
// database is open.
QSettings programConfig()
{
    return QSettings(ProgramFile(QStringLiteral("Korvale.ini")), QSettings::IniFormat);
}

QString connectionFailureMessage(const QString &connectionString)
{
    const ConnectionString cs(connectionString);
    if (cs.kind() == ConnectionString::Kind::SQLite) {
        const QFileInfo file(cs.sqliteFile());
        return QStringLiteral(
                   "Can not establish a connection to %1.  This file should be located in "
                   "the program folder (%2).  Check that it exists and try again.")
            .arg(file.fileName(), file.absolutePath());
    }
    QString name = cs.value(QStringLiteral("Database"));
    if (name.isEmpty())
        name = cs.value(QStringLiteral("DSN"));
    return QStringLiteral(
               "Can not establish a connection to %1.  Check that it exists and try again.")
        .arg(name);
}
} // namespace

Globals::Globals()
{
    Q_ASSERT_X(!g_current, "Globals", "only one set of globals at a time");
    g_current = this;
}

Globals::~Globals()
{
    if (g_current == this)
        g_current = nullptr;
}

Globals &G()
{
    Q_ASSERT_X(g_current, "G()", "no globals: make a korvale::Globals first");
    return *g_current;
}

View *CurrentViewOrNull()
{
    return g_current ? g_current->CurrentView.get() : nullptr;
}

Globals *GlobalsOrNull()
{
    return g_current;
}

QString DefaultConnectionString()
{
    // The built-in database password is a setting of the program folder's configuration with
    // the original value as its default; SQLite itself ignores it.
    const QString password =
        programConfig()
            .value(QStringLiteral("Database/Password"), QStringLiteral("tulmir"))
            .toString();
    return QStringLiteral("Driver=SQLite;Database=KorvaleDB.sqlite;DefaultDir=%1;Uid=;Pwd=%2;")
        .arg(ProgramFolder(), password);
}

bool OpenDatabase()
{
    Globals &g = G();
    const bool useDefault = g.ActiveConnectionString.isEmpty();
    const QString connectionString =
        useDefault ? DefaultConnectionString() : g.ActiveConnectionString;
    g.ActiveConnectionString = connectionString;

    g.MainConnection = std::make_shared<DBConnection>();
    g.MainConnection->DBConnectionString = connectionString;
    g.MainConnection->AllowCreate = useDefault;
    g.MainConnection->OpenConnection();
    if (!g.MainConnection->IsOpen()) {
        MsgBoxShow(connectionFailureMessage(connectionString));
        return false;
    }
    if (!EnsureTables(*g.MainConnection, ProgramTables())) {
        MsgBoxShow(g.MainConnection->LastError());
        g.MainConnection->Close();
        MsgBoxShow(connectionFailureMessage(connectionString));
        return false;
    }
    g.PriceConnection = g.MainConnection;
    return true;
}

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
    g.CurrentUserId = 1;
    g.UndoStack = std::make_shared<UndoStack>();
    if (!g.MainConnection && !OpenDatabase())
        return false;
    g.CurrentView = std::make_shared<View>();
    g.ObjectCollections = std::make_unique<KeyedCollection<QObject *>>();
    KeyedCollection<QObject *> &registry = *g.ObjectCollections;
    g.FollowList = std::make_shared<FollowList>();
    g.FollowList->Read();
    registry.Add(g.FollowList.get(), QStringLiteral("FollowList"));
    registry.Add(g.CurrentView->DSCollection.get(), QStringLiteral("DSCollection"));
    registry.Add(g.CurrentView->PSCollection.get(), QStringLiteral("PSCollection"));
    g.DSCompiler = std::make_shared<DSCompiler>();
    g.ScriptEngine = CreateScriptEngine(QStringLiteral("JScript"));
    g.ScriptedSeries = std::make_shared<ScriptSeriesSource>(g.ScriptEngine);
    g.DSFunctions = std::make_shared<DSFunctions>();
    g.DSFunctions->Read();
    registry.Add(g.DSFunctions.get(), QStringLiteral("DSFunctions"), {},
                 registry.IndexOf(QStringLiteral("DSCollection")));
    RegisterFuzzy(g);
    g.Views = std::make_shared<Views>();
    g.Views->Read();
    registry.Add(g.Views.get(), QStringLiteral("Views"));
    g.WebLinks = std::make_shared<WebLinks>();
    g.WebLinks->Read();
    registry.Add(g.WebLinks.get(), QStringLiteral("Weblinks"));

    g.ObjectClasses.RegisterCollection(QStringLiteral("FollowList"), QStringLiteral("FollowItem"),
                                       [] { return G().FollowList; });
    g.ObjectClasses.RegisterCollection(
        QStringLiteral("DSCollection"), QStringLiteral("DataSeries"),
        [] { return G().CurrentView ? G().CurrentView->DSCollection : nullptr; });
    g.ObjectClasses.RegisterCollection(
        QStringLiteral("PSCollection"), QStringLiteral("PriceSeries"),
        [] { return G().CurrentView ? G().CurrentView->PSCollection : nullptr; });
    g.ObjectClasses.RegisterCollection(QStringLiteral("DSFunctions"), QStringLiteral("DSFunction"),
                                       [] { return G().DSFunctions; });
    g.ObjectClasses.RegisterCollection(QStringLiteral("Views"), QStringLiteral("View"),
                                       [] { return G().Views; });
    g.ObjectClasses.RegisterCollection(QStringLiteral("WebLinks"), QStringLiteral("WebLink"),
                                       [] { return G().WebLinks; });
    return true;
}

void ShutdownApplication(QObject *keep)
{
    Globals &g = G();
    ReleaseFuzzy(g);
    // Released in this order. A dirty view asks once whether to save; a dirty symbol, changed
    // follow items and dirty web links save themselves.
    std::vector<std::shared_ptr<View>> views;
    if (g.CurrentView)
        views.push_back(g.CurrentView);
    if (g.Views)
        for (const auto &entry : *g.Views)
            if (entry.value != g.CurrentView)
                views.push_back(entry.value);
    g.CurrentView.reset();
    if (g.CurrentSymbol)
        g.CurrentSymbol->Release();
    g.CurrentSymbol.reset();
    g.CurrentPriceSeries.reset();
    g.DSCompiler.reset();
    // Argument values changed since the main window saved them are written when the
    // catalogue is released.
    if (g.DSFunctions)
        g.DSFunctions->Save();
    g.DSFunctions.reset();
    g.ScriptedSeries.reset();
    g.ScriptEngine.reset();
    if (g.Symbols)
        g.Symbols->Release();
    g.Symbols.reset();
    if (g.FollowList)
        g.FollowList->Release();
    g.FollowList.reset();
    if (g.WebLinks)
        g.WebLinks->Release();
    g.WebLinks.reset();
    g.Views.reset();
    for (const auto &view : views)
        view->Release();
    g.ObjectCollections.reset();
    UnloadFormsExcept(keep);
    if (g.CurrentUser)
        g.CurrentUser->Release();
    g.CurrentUser.reset();
    if (g.PriceConnection)
        g.PriceConnection->Close();
    g.PriceConnection.reset();
    if (g.MainConnection)
        g.MainConnection->Close();
    g.MainConnection.reset();
}

void ReadStartupBag()
{
    const PropertyBag bag = PropertyBag::ReadFromProgramFolder(QStringLiteral("Startup"));
    const QVariant value = bag.ReadProperty(QStringLiteral("LastHistoryUpdate"));
    G().LastHistoryUpdate = value.canConvert<QDate>() ? value.toDate() : QDate();
}

} // namespace korvale

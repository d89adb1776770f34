#include "workbench/ScriptObjects.h"

#include "annotations/FollowList.h"
#include "core/Globals.h"
#include "indicators/DSFunctions.h"
#include "indicators/ScriptCompiler.h"
#include "market/Views.h"
#include "platform/Check.h"
#include "platform/Error.h"
#include "portfolio/model/Portfolios.h"
#include "scripting/Macros.h"
#include "scripting/ScriptEngine.h"
#include "scripting/ScriptHost.h"
#include "scripting/ScriptSeriesSource.h"
#include "scripting/Scripts.h"

namespace korvale {

namespace {

// The objects of the run that scripts reach by name; the windows add their own.
void publishObjects(ScriptHost &host)
{
    host.SetNamedObject(QStringLiteral("Views"), [] { return G().Views.get(); });
    host.SetNamedObject(QStringLiteral("FollowList"), [] { return G().FollowList.get(); });
    host.SetNamedObject(QStringLiteral("Portfolios"), [] { return G().Portfolios.get(); });
    host.SetNamedObject(QStringLiteral("DSFunctions"), [] { return G().DSFunctions.get(); });
    auto compiler = std::make_shared<ScriptCompiler>();
    host.SetNamedObject(QStringLiteral("DSCompiler"), [compiler] { return compiler.get(); });
}

std::shared_ptr<Macro> macroNamed(const QString &name)
{
    const ScriptHost *host = ScriptHost::Current();
    return host ? host->MacroList()->Item(name) : nullptr;
}

} // namespace

void RegisterMacros(Globals &g)
{
    auto host = std::make_shared<ScriptHost>();
    ScriptHost::Register(g, host);
    host->MacroList()->Read();
    // The macros stand before the portfolios and the price series in the registry.
    KeyedCollection<QObject *> &registry = *g.ObjectCollections;
    const int before = registry.IndexOf(QStringLiteral("PSCollection"));
    if (before > 0)
        registry.Add(host->MacroList().get(), QStringLiteral("Macros"), before);
    else
        registry.Add(host->MacroList().get(), QStringLiteral("Macros"));
    g.RunMacro = [](const QString &name) {
        const auto macro = macroNamed(name);
        if (macro)
            macro->Execute();
        return macro != nullptr;
    };
    g.ExecuteMacro = [](const QString &name, QObject *argument) {
        const auto macro = macroNamed(name);
        if (!macro)
            throw Error(ErrorNumber::InvalidProcedureCall,
                        QStringLiteral("The macro \"%1\" does not exist.").arg(name));
        return macro->Execute(QVariant::fromValue(argument));
    };
}

void RegisterScripting(Globals &g)
{
    ScriptHost *host = ScriptHost::Current();
    if (!KORVALE_CHECK(host))
        return;
    publishObjects(*host);
    // Scripts run in VBScript until the person chooses a language in the settings.
    if (g.Settings.ScriptLanguage.isEmpty())
        g.Settings.ScriptLanguage = QStringLiteral("VBScript");
    host->Modules()->Read();
    // A scripted series sets the engine up and loads the modules for every evaluation.
    g.ScriptedSeries = std::make_shared<ScriptSeriesSource>([]() -> ScriptEngine * {
        ScriptHost *host = ScriptHost::Current();
        if (!host || !host->SetupScriptControl() || !host->Modules()->LoadScripts())
            return nullptr;
        return host->Engine().get();
    });
    host->SetupScriptControl();
}

void ReleaseScripting(Globals &g)
{
    g.RunMacro = {};
    g.ExecuteMacro = {};
    g.ScriptedSeries.reset();
    ScriptHost::Release(g);
}

} // namespace korvale

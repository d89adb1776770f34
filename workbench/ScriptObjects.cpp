#include "workbench/ScriptObjects.h"

#include "annotations/FollowList.h"
#include "core/Globals.h"
#include "indicators/DSCompiler.h"
#include "indicators/DSFunctions.h"
#include "market/DataSeries.h"
#include "market/Views.h"
#include "platform/Error.h"
#include "portfolio/model/Portfolios.h"
#include "scripting/HostObject.h"
#include "scripting/MacroSchedules.h"
#include "scripting/Macros.h"
#include "scripting/ScriptEngine.h"
#include "scripting/ScriptHost.h"
#include "scripting/ScriptSeriesSource.h"
#include "scripting/Scripts.h"

namespace korvale {

namespace {

// The objects of the run that scripts reach by name; the windows add their own.
void publishObjects(Globals &g)
{
    ScriptHost &host = *g.ScriptHost;
    host.SetNamedObject(QStringLiteral("Views"), [] { return G().Views.get(); });
    host.SetNamedObject(QStringLiteral("FollowList"), [] { return G().FollowList.get(); });
    host.SetNamedObject(QStringLiteral("Portfolios"), [] { return G().Portfolios.get(); });
    host.SetNamedObject(QStringLiteral("DSFunctions"), [] { return G().DSFunctions.get(); });
    auto compiler = std::make_shared<ScriptCompiler>();
    host.SetNamedObject(QStringLiteral("DSCompiler"), [compiler] { return compiler.get(); });
}

void createMacros(Globals &g)
{
    g.Macros = std::make_shared<Macros>();
    g.Macros->Read();
    g.ObjectCollections->Add(g.Macros.get(), QStringLiteral("Macros"));
    g.ObjectClasses.RegisterCollection(QStringLiteral("Macros"), QStringLiteral("Macro"),
                                       [] { return G().Macros; });
    g.RunMacro = [](const QString &name) {
        const auto macro = G().Macros ? G().Macros->Item(name) : nullptr;
        if (macro)
            macro->Execute();
        return macro != nullptr;
    };
    g.ExecuteMacro = [](const QString &name, QObject *argument) {
        const auto macro = G().Macros ? G().Macros->Item(name) : nullptr;
        if (!macro)
            throw Error(ErrorNumber::InvalidProcedureCall,
                        QStringLiteral("The macro \"%1\" does not exist.").arg(name));
        return macro->Execute(QVariant::fromValue(argument));
    };
}

void createScripts(Globals &g)
{
    g.Scripts = std::make_shared<Scripts>();
    g.Scripts->Read();
    g.ObjectClasses.RegisterCollection(QStringLiteral("Scripts"), QStringLiteral("Script"),
                                       [] { return G().Scripts; });
}

} // namespace

QObject *ScriptCompiler::Compile(const QString &formula)
{
    FormulaCompiler *compiler = G().DSCompiler.get();
    return compiler ? ProgramOwned(compiler->Compile(formula).get()) : nullptr;
}

void RegisterScripting(Globals &g)
{
    g.ScriptHost = std::make_shared<ScriptHost>();
    publishObjects(g);
    createMacros(g);
    createScripts(g);
    // A scripted series sets the engine up and loads the modules for every evaluation.
    g.ScriptedSeries = std::make_shared<ScriptSeriesSource>([]() -> ScriptEngine * {
        Globals &g = G();
        if (!g.ScriptHost || !g.Scripts || !g.ScriptHost->SetupScriptControl() ||
            !g.Scripts->LoadScripts())
            return nullptr;
        return g.ScriptEngine.get();
    });
    g.ScriptHost->SetupScriptControl();
}

void ReleaseScripting(Globals &g)
{
    if (g.MacroSchedules)
        g.MacroSchedules->Release();
    g.MacroSchedules.reset();
    if (g.Macros)
        g.Macros->Release();
    g.RunMacro = {};
    g.ExecuteMacro = {};
    g.Macros.reset();
    g.Scripts.reset();
    g.ScriptedSeries.reset();
    g.ScriptHost.reset();
    g.ScriptEngine.reset();
}

} // namespace korvale

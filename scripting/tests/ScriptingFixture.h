#pragma once

#include "core/Globals.h"
#include "scripting/MacroSchedules.h"
#include "scripting/Macros.h"
#include "scripting/ScriptEngine.h"
#include "scripting/ScriptHost.h"
#include "scripting/Scripts.h"
#include "testing/TestApp.h"

#include <QObject>
#include <QStringList>

namespace korvale::testing {

// A program object that scripts tell what they did.
class Recorder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    QStringList Calls;
    std::function<void()> OnCall;
    int Count() const { return int(Calls.size()); }
    Q_INVOKABLE void Record(const QString &what)
    {
        Calls << what;
        if (OnCall)
            OnCall();
    }
};

// A database with the scripting tables, the script host with a Recorder published as
// "Views", the global script modules and macros, and a script language.
class ScriptingApp : public TestApp
{
protected:
    explicit ScriptingApp(const QString &language = QStringLiteral("VBScript"))
    {
        Globals.Settings.ScriptLanguage = language;
        ScriptHost::Register(Globals, host);
        host->SetNamedObject(QStringLiteral("Views"), [this] { return &recorder; });
    }
    ~ScriptingApp() override { ScriptHost::Release(Globals); }

    ScriptHost &Host() { return *host; }
    Scripts &Modules() { return *host->Modules(); }
    Macros &MacroList() { return *host->MacroList(); }
    ScriptEngine &Engine() { return *Globals.ScriptEngine; }

    // Adds a module with its code to the global modules (not saved).
    void AddModule(const QString &name, const QString &code)
    {
        auto module = std::make_shared<Script>();
        module->SetNameUnfiled(name);
        module->SetScriptText(code);
        Modules().Add(module);
    }
    std::shared_ptr<Macro> AddMacro(const QString &name, const QString &command)
    {
        auto macro = std::make_shared<Macro>();
        macro->SetNameUnfiled(name);
        macro->Command = command;
        MacroList().Add(macro);
        return macro;
    }

    Recorder recorder;
    std::shared_ptr<ScriptHost> host = std::make_shared<ScriptHost>();
};

// Stores one scheduled macro, "Daily" every 15 minutes, for the scheduler window to read.
inline void StoreDailySchedule()
{
    MacroSchedules stored;
    const auto schedule = stored.Add();
    schedule->MacroName = "Daily";
    schedule->Interval = 15;
    schedule->Scheduled = true;
    schedule->Save();
}

} // namespace korvale::testing

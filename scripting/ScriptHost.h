#pragma once

#include "scripting/ScriptApplication.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace korvale {

class Globals;
class Macros;
class MacroSchedules;
class ScriptEngine;
class Scripts;

// The program's side of the one script engine: it makes the engine of the language the
// ScriptLanguage setting names, gives it the program's named objects and loads the user's
// script modules into it. The engine it holds is also the globals' ScriptEngine. The objects
// come from sources the composition and the windows set by name; scripts reach those and
// nothing else. It keeps the user's script modules, macros and macro schedules for the run;
// the globals' registry of object classes finds them (Register).
class ScriptHost : public QObject
{
    Q_OBJECT

public:
    ScriptHost();
    ~ScriptHost() override;

    // Files the host's collections with the globals' object classes ("Scripts" and "Script",
    // "Macros" and "Macro", "MacroSchedules" and "MacroSchedule"), which keep the host.
    static void Register(Globals &g, std::shared_ptr<ScriptHost> host);
    // A part of the window layer's share of every host, by the name of the part (the script
    // windows, the news window): its windows as named objects and its hooks. It runs for the
    // current host, if any, and for each host registered from then on, since the main window
    // is made before the start-up makes the host; set again, a part replaces its former self.
    static void SetWindowLayer(const QString &part, std::function<void(ScriptHost &)> attach);
    // Lets the host go: the classes find nothing, the engine is released.
    static void Release(Globals &g);
    // The host registered with the current globals, or nullptr.
    static ScriptHost *Current();

    const std::shared_ptr<korvale::Scripts> &Modules() const { return m_modules; }
    const std::shared_ptr<korvale::Macros> &MacroList() const { return m_macros; }
    // The macro schedules: none until the scheduler window first asks for them (Schedules
    // then makes and reads them).
    const std::shared_ptr<MacroSchedules> &StoredSchedules() const { return m_schedules; }
    const std::shared_ptr<MacroSchedules> &Schedules();

    // The names the engine gets its objects under, in the order it gets them.
    static const QStringList &NamedObjectNames();
    // Where the object of a name comes from, asked at every set-up. A name without a source,
    // or whose source gives nothing, is passed over.
    void SetNamedObject(const QString &name, std::function<QObject *()> source);
    // The same for an object of that class which the source makes (a window's single instance,
    // loaded and not shown): asked only when a script first uses the name or one of its members.
    void SetNamedObject(const QString &name, const QMetaObject &objectClass,
                        std::function<QObject *()> source);

    // "Application": one for the whole run, so that its Contents outlive every reset.
    ScriptApplication &Application() { return m_application; }
    const std::shared_ptr<ScriptEngine> &Engine() const { return m_engine; }

    // Runs last in every set-up, whether it succeeded or not: the window layer closes the
    // settings dialog there without applying it.
    std::function<void()> SetupFinished;
    // Edits a text in the memo editor: OK hands the new text to `take`, which stores it; while
    // take refuses (it has said why), the editor stays up with what was typed, for OK again or
    // Cancel. Set by the window layer; a macro's Edit does nothing without it.
    std::function<void(const QString &text, const std::function<bool(const QString &)> &take)>
        EditText;

    // Resets the engine (making a new one when the language changed), allows the scripts'
    // own dialogs and adds the named objects with their members global. A failure (an
    // unknown language, a script still running) is shown with its description and gives
    // false; the engine then holds no named object.
    bool SetupScriptControl();
    // Resets the engine and loads every module of `scripts` in order: "Global" into the
    // global module, each other into a module of its name. A module that does not compile is
    // shown, titled "Module; " and its name, with the line it failed on; the modules before
    // it stay loaded, the rest are not loaded, and the result is false.
    bool LoadScripts(const Scripts &scripts);

private:
    void addNamedObjects();
    void adoptEngine(std::shared_ptr<ScriptEngine> engine);
    // The engine's Error event, once the failed operation has returned to its caller (which
    // reports the error from the engine's record): while the global module holds a
    // procedure, the record is read and cleared, so that no later failure is taken for it.
    // Nothing is shown.
    void ScriptControl_Error(ScriptEngine &engine);
    // Called by a running script now and then: lets window messages through, refusing the
    // person's input but Esc, which stops the script.
    void pulse();

    ScriptApplication m_application;
    std::shared_ptr<korvale::Scripts> m_modules;
    std::shared_ptr<korvale::Macros> m_macros;
    std::shared_ptr<MacroSchedules> m_schedules;
    std::shared_ptr<ScriptEngine> m_engine;
    struct Source
    {
        std::function<QObject *()> Make;
        const QMetaObject *MadeOnFirstUse = nullptr; // the class of an object made then
    };
    QList<Source> m_sources; // by the position of the name
    bool m_inPulse = false;
};

// The text of a script failure for a message: the engine's description, then the line it
// happened on and that line's text when the engine knows them.
QString ScriptFailureText(const QString &description, int line, const QString &text);

} // namespace korvale

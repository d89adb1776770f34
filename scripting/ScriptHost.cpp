/*
 * Connects the program to its script engine: it sets the engine up from the settings, hands it the
 * named objects, loads the user's modules and keeps the window alive while a script runs. The host
 * is reached through the globals' object classes, whose lookups hold it, and Current finds it by
 * asking the "Scripts" class. Sources for named objects are stored by name first;
 * SetupScriptControl and LoadScripts each reset the engine and then give it those objects again.
 * SetupScriptControl has to succeed once before LoadScripts, which otherwise finds no engine.
 */
#include "scripting/ScriptHost.h"

#include "core/Globals.h"
#include "platform/Check.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "scripting/MacroSchedules.h"
#include "scripting/Macros.h"
#include "scripting/ScriptEngine.h"
#include "scripting/Scripts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <map>

namespace korvale {

namespace {

// While a running script lets window messages through: the person's input is refused (it
// could start another command in the middle of the script), except Esc, which stops it.
class InputWhileRunning : public QObject
{
public:
    explicit InputWhileRunning(ScriptEngine &engine) : m_engine(engine) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            // Esc is swallowed like the other keys; it only sets the stop request, which the
            // engine acts on later.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                m_engine.RequestStop();
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }

private:
    ScriptEngine &m_engine;
};

// How the parts of the window layer attach themselves to a host, by part (see SetWindowLayer).
std::map<QString, std::function<void(ScriptHost &)>> &windowLayer()
{
    // Made on the first call and kept for the whole run, so a part can be set before any host
    // exists.
    static std::map<QString, std::function<void(ScriptHost &)>> parts;
    return parts;
}

} // namespace

QString ScriptFailureText(const QString &description, int line, const QString &text)
{
    if (line <= 0)
        return description;
    return description + QStringLiteral("\n\nLine ") + QString::number(line) +
           QStringLiteral(": ") + text.trimmed();
}

ScriptHost::ScriptHost()
    : m_modules(std::make_shared<korvale::Scripts>(*this)),
      m_macros(std::make_shared<korvale::Macros>())
{
    // Gives every name its slot; SetNamedObject writes by index and never grows the list, so this
    // must come first.
    m_sources.resize(NamedObjectNames().size());
    SetNamedObject(QStringLiteral("Application"), [this] { return &m_application; });
}

ScriptHost::~ScriptHost() = default;

void ScriptHost::Register(Globals &g, std::shared_ptr<ScriptHost> host)
{
    // Each lambda holds the shared pointer, so the host lives as long as these entries do.
    g.ObjectClasses.RegisterCollection(QStringLiteral("Scripts"), QStringLiteral("Script"),
                                       [host] { return host->m_modules; });
    g.ObjectClasses.RegisterCollection(QStringLiteral("Macros"), QStringLiteral("Macro"),
                                       [host] { return host->m_macros; });
    // Reads the member at each lookup: the result is null until Schedules has made the collection,
    // and the lookup itself doesn't make it.
    g.ObjectClasses.RegisterCollection(QStringLiteral("MacroSchedules"),
                                       QStringLiteral("MacroSchedule"),
                                       [host] { return host->m_schedules; });
    for (const auto &[part, attach] : windowLayer())
        if (attach)
            attach(*host);
}

void ScriptHost::SetWindowLayer(const QString &part, std::function<void(ScriptHost &)> attach)
{
    // Stored even when there is no host, for Register to run later. An empty function replaces the
    // part's former one and is then skipped.
    std::function<void(ScriptHost &)> &entry = windowLayer()[part];
    entry = std::move(attach);
    if (ScriptHost *host = Current(); host && entry)
        entry(*host);
}

void ScriptHost::Release(Globals &g)
{
    // Must come before the classes are emptied, since Current finds the host through "Scripts".
    // The globals' engine is dropped only if it is this host's own.
    if (ScriptHost *host = Current(); host && g.ScriptEngine == host->m_engine)
        g.ScriptEngine.reset();
    for (const char *name :
         {"Scripts", "Script", "Macros", "Macro", "MacroSchedules", "MacroSchedule"})
        g.ObjectClasses.Register(QString::fromLatin1(name), {});
}

ScriptHost *ScriptHost::Current()
{
    const Globals *g = GlobalsOrNull();
    const ObjectClass *modules = g ? g->ObjectClasses.Find(QStringLiteral("Scripts")) : nullptr;
    // An empty key asks for the collection itself, which knows its host. Without globals, the
    // class or its lookup, the result is nullptr.
    const auto *scripts = modules && modules->Lookup
                              ? qobject_cast<korvale::Scripts *>(modules->Lookup({}))
                              : nullptr;
    return scripts ? &scripts->Host() : nullptr;
}

const std::shared_ptr<MacroSchedules> &ScriptHost::Schedules()
{
    if (!m_schedules) {
        // Assigned before Read, so a call to Schedules during the reading gets this same object
        // instead of starting a second one.
        m_schedules = std::make_shared<MacroSchedules>();
        m_schedules->Read();
    }
    return m_schedules;
}

const QStringList &ScriptHost::NamedObjectNames()
{
    // The position of a name here is also its index in m_sources, so both change together.
    static const QStringList names = {
        QStringLiteral("Application"), QStringLiteral("ScriptForm"), QStringLiteral("ReruZuvud"),
        QStringLiteral("Views"),       QStringLiteral("FollowList"), QStringLiteral("GridForm"),
        QStringLiteral("MemoForm"),    QStringLiteral("Portfolios"), QStringLiteral("DSFunctions"),
        QStringLiteral("DSCompiler"),  QStringLiteral("NewsFeed")};
    return names;
}

void ScriptHost::SetNamedObject(const QString &name, std::function<QObject *()> source)
{
    const qsizetype at = NamedObjectNames().indexOf(name);
    if (KORVALE_CHECK(at >= 0))
        m_sources[at] = {std::move(source), nullptr};
}

void ScriptHost::SetNamedObject(const QString &name, const QMetaObject &objectClass,
                                std::function<QObject *()> source)
{
    const qsizetype at = NamedObjectNames().indexOf(name);
    // Only the address of the class is kept, so the meta-object must outlive the host's use of it,
    // as a class's staticMetaObject does.
    if (KORVALE_CHECK(at >= 0))
        m_sources[at] = {std::move(source), &objectClass};
}

void ScriptHost::adoptEngine(std::shared_ptr<ScriptEngine> engine)
{
    m_engine = std::move(engine);
    ScriptEngine *raw = m_engine.get();
    raw->SetPulse([this] { pulse(); });
    // Queued because the signal comes before the error is thrown: a direct call could clear the
    // record before LoadScripts reads the failing line from it.
    connect(
        raw, &ScriptEngine::ErrorRaised, this, [this, raw] { ScriptControl_Error(*raw); },
        Qt::QueuedConnection);
    if (GlobalsOrNull())
        G().ScriptEngine = m_engine;
}

void ScriptHost::addNamedObjects()
{
    const QStringList &names = NamedObjectNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const Source &source = m_sources[i];
        if (!source.Make)
            continue;
        // A source with a known class is passed on uncalled. The others are called now, so each
        // set-up or load asks them afresh.
        if (source.MadeOnFirstUse)
            m_engine->AddObject(names[i], *source.MadeOnFirstUse, source.Make, true);
        else if (QObject *object = source.Make())
            m_engine->AddObject(names[i], object, true);
    }
}

bool ScriptHost::SetupScriptControl()
{
    bool done = false;
    try {
        // Reset comes before the language is compared, so a running script also prevents its
        // engine from being replaced under it.
        if (m_engine)
            m_engine->Reset();
        const QString language = GlobalsOrNull() ? G().Settings.ScriptLanguage : QString();
        // An engine of the same language is kept, ignoring case: "vbscript" in the settings
        // matches "VBScript".
        if (!m_engine || language.compare(m_engine->Language(), Qt::CaseInsensitive) != 0) {
            std::unique_ptr<ScriptEngine> engine = CreateScriptEngine(language);
            if (!engine)
                throw Error(ErrorNumber::InvalidProcedureCall,
                            QStringLiteral("The script language \"%1\" is not known: choose "
                                           "VBScript or JScript in the settings.")
                                .arg(language));
            adoptEngine(std::move(engine));
        }
        m_engine->SetAllowUI(true);
        addNamedObjects();
        done = true;
    } catch (const Error &e) {
        // An error numbered Unspecified is not shown, but the result is still false.
        if (e.Number != ErrorNumber::Unspecified)
            MsgBoxShow(e.Description);
    }
    if (SetupFinished)
        SetupFinished();
    return done;
}

bool ScriptHost::LoadScripts(const Scripts &scripts)
{
    if (!m_engine) {
        MsgBoxShow(QStringLiteral("A script interface is not detected."));
        return false;
    }
    // Names the module for the message title. A failure before the first script, such as a refused
    // reset, is titled with "Global".
    QString loading = ScriptEngine::GlobalModule;
    try {
        // The reset drops the named objects with the modules: they are given again.
        m_engine->Reset();
        addNamedObjects();
        for (const auto &entry : scripts) {
            const Script &script = *entry.value;
            loading = script.Name();
            // After a reset, module 1 is the "Global" that start made. Adding it again would raise
            // the name-taken error, so its code goes into the existing one.
            if (loading.compare(ScriptEngine::GlobalModule, Qt::CaseInsensitive) == 0)
                m_engine->Module(1).AddCode(script.ScriptText());
            else
                m_engine->AddModule(loading).AddCode(script.ScriptText());
        }
        return true;
    } catch (const Error &e) {
        if (e.Number != ErrorNumber::Unspecified) {
            const ScriptError &failure = m_engine->Error();
            // Tells a failure in the script's code from one raised outside it. Two scripts with
            // the same name fail in AddModule, which records nothing; the record still has number
            // 0 from the reset, so no line is shown.
            const bool compiled = failure.Number == e.Number;
            MsgBoxShow(ScriptFailureText(e.Description, compiled ? failure.Line : 0,
                                         compiled ? failure.Text : QString()),
                       MsgBox::OKOnly, QStringLiteral("Module; ") + loading);
        }
        return false;
    }
}

void ScriptHost::ScriptControl_Error(ScriptEngine &engine)
{
    if (!engine.Procedures().isEmpty())
        engine.ClearError();
}

void ScriptHost::pulse()
{
    // Events handled below can run another script whose pulse arrives here; the flag makes that
    // inner call return at once.
    if (m_inPulse || !m_engine || !QCoreApplication::instance())
        return;
    m_inPulse = true;
    // Filters the whole application, but only during this call, so input is handled normally again
    // once the events are processed.
    InputWhileRunning filter(*m_engine);
    QCoreApplication::instance()->installEventFilter(&filter);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&filter);
    m_inPulse = false;
}

} // namespace korvale

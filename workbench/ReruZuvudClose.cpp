// Closing the main window, which ends the program: the window-state file "ReruZuvud.bag", every
// change still unsaved with the settings, the workspace file "Startup.bag", and the unload that
// lets go of everything.
#include "workbench/ReruZuvud.h"

#include "annotations/Note.h"
#include "annotations/TrendLine.h"
#include "core/ChangeSaver.h"
#include "core/ConnectionString.h"
#include "core/Globals.h"
#include "core/SavedProperties.h"
#include "core/Settings.h"
#include "core/SettingsCommands.h"
#include "core/TakeTypedValue.h"
#include "platform/DialogService.h"
#include "platform/FormRegistry.h"
#include "platform/PropertyBag.h"
#include "platform/VB.h"
#include "platform/WindowState.h"
#include "scripting/frmScripting.h"
#include "workbench/Application.h"
#include "workbench/MainClientArea.h"
#include "workbench/WindowSettings.h"

#include <QCloseEvent>
#include <algorithm>

namespace korvale {

namespace {

const QString WindowName = QStringLiteral("ReruZuvud");

// `what` as unsaved, when it is.
QStringList unsavedIf(bool changed, const QString &what)
{
    return changed ? QStringList{what} : QStringList();
}

} // namespace

// Every key only while the window is neither minimised nor maximised (nor full screen);
// otherwise the file holds none, and the next start keeps the design geometry. A maximised
// window says so, and starts maximised again.
void ReruZuvud::writeWindowStateFile() const
{
    PropertyBag bag;
    if (windowState() & Qt::WindowMaximized)
        bag.WriteProperty(WindowStateKey, MaximizedState);
    if (windowState() == Qt::WindowNoState) {
        const QRect written = WriteWindowGeometry(this, bag);
        const MainGeometry &geometry = m_client->Geometry;
        // The splitter keeps its distance from the right edge of the width written.
        bag.WriteProperty(QStringLiteral("VDividerLeft"),
                          float(geometry.VDivider.left()) +
                              vb::PixelsToTwips(float(written.width() - width())));
        bag.WriteProperty(QStringLiteral("HRDividerTop"), float(geometry.HRDivider.top()));
        bag.WriteProperty(QStringLiteral("ScaleZoom"), m_chart.State.ScaleZoom);
    }
    bag.WriteToProgramFolder(WindowName);
}

void ReruZuvud::writeWorkspaceFile(const QString &openForms) const
{
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("OpenForms"), openForms);
    // The connection string is kept for the record only, never with its password.
    bag.WriteProperty(QStringLiteral("LastDBConnection"),
                      ConnectionString(G().ActiveConnectionString).withoutPassword());
    bag.WriteProperty(QStringLiteral("LastHistoryUpdate"), G().LastHistoryUpdate);
    bag.WriteToProgramFolder(QStringLiteral("Startup"));
}

std::vector<std::shared_ptr<Note>> ReruZuvud::unstoredNotes() const
{
    std::vector<std::shared_ptr<Note>> notes = m_keptNotes;
    if (m_notes)
        for (const auto &entry : *m_notes)
            notes.push_back(entry.value);
    std::erase_if(notes,
                  [](const std::shared_ptr<Note> &note) { return !note->DiffersFromStored(); });
    return notes;
}

std::vector<ChangeSaver> ReruZuvud::changeSavers()
{
    std::vector<ChangeSaver> savers{
        {.Unsaved =
             [this] {
                 const auto dirty = [](const auto &entry) { return entry.value->Dirty(); };
                 return unsavedIf(
                     m_trendlines && std::any_of(m_trendlines->begin(), m_trendlines->end(), dirty),
                     QStringLiteral("the trend lines of ") + m_symbolText);
             },
         .Save = [this] { return SaveTrendlines(); }},
        // A note whose edit in the grid was refused stays changed, to be stored here.
        {.Unsaved =
             [this] {
                 QStringList names;
                 for (const std::shared_ptr<Note> &note : unstoredNotes())
                     names << QStringLiteral("the ") + note->Named(note->Symbol);
                 return names;
             },
         .Save =
             [this] {
                 for (const std::shared_ptr<Note> &note : unstoredNotes())
                     if (!note->Save())
                         return false;
                 return true;
             }}};
    // The open windows' first: a window may hold changes of the objects saved below (the
    // portfolio window's portfolio).
    for (ChangeSaver &saver : LoadedWindowsChanges())
        savers.push_back(std::move(saver));
    for (ChangeSaver &saver : ApplicationChangeSavers())
        savers.push_back(std::move(saver));
    savers.push_back({.Unsaved =
                          [] {
                              return unsavedIf(SettingsDifferFromStored(G().Settings),
                                               QStringLiteral("the settings"));
                          },
                      .Save = [] { return SaveSettings(); }});
    // What the window shows (the symbol, the view, the portfolio, the View menu's marks) and
    // its chart settings, as the next start applies them.
    savers.push_back({.Unsaved =
                          [this] {
                              return unsavedIf(SavedPropertiesDiffer(WindowName, WindowName,
                                                                     m_settings->GetProperties()),
                                               QStringLiteral("the settings of the main window"));
                          },
                      .Save =
                          [this] {
                              return SaveSavedProperties(WindowName, WindowName,
                                                         m_settings->GetProperties());
                          }});
    return savers;
}

bool ReruZuvud::QueryUnload()
{
    m_closingNotStored = false;
    // What is still being typed, here or in another window, is a change like the others.
    if (!TakeTypedValue())
        return false;
    // The script editor closes with the program, and is no part of its workspace. It asks
    // about its module first; Cancel keeps everything open.
    auto *editor = qobject_cast<frmScripting *>(FindForm(QStringLiteral("frmScripting")));
    if (editor && !editor->AskBeforeTheClosing())
        return false;
    writeWindowStateFile();

    QList<QObject *> forms = LoadedForms();
    forms.removeOne(editor);
    bool otherVisible = false;
    for (QObject *form : forms)
        if (form != this && form->property("visible").toBool())
            otherVisible = true;
    QString openForms;
    if (otherVisible) {
        const int answer = MsgBoxShow(QStringLiteral("Save workspace?"), MsgBox::YesNoCancel);
        if (answer == MsgBox::Cancel) {
            if (editor)
                editor->GiveBackDeclined();
            return false;
        }
        if (answer == MsgBox::Yes)
            for (QObject *form : forms)
                if (form->property("visible").toBool())
                    openForms += form->objectName() + QLatin1Char(',');
    }
    if (!SaveChanges(changeSavers(), m_switchingDatabase
                                         ? QStringLiteral(" and the database was not switched")
                                         : QStringLiteral(" and the program stays open"))) {
        m_closingNotStored = true;
        return false;
    }
    writeWorkspaceFile(openForms);
    if (m_chosenDatabases)
        RememberForTheNextStart(*m_chosenDatabases);
    return true;
}

bool ReruZuvud::CloseForAnotherDatabase()
{
    m_switchingDatabase = true;
    const bool closed = close();
    m_switchingDatabase = false;
    return closed;
}

bool ReruZuvud::CloseForOtherDatabases(const PendingConnections &confirmed,
                                       const ProgramSettings &former)
{
    m_chosenDatabases = confirmed;
    if (CloseForAnotherDatabase())
        return true;
    if (m_closingNotStored) {
        m_chosenDatabases.reset();
        KeepConnectionsInUse(confirmed, former);
    }
    return false;
}

// Each step goes on whatever the one before it did, so that the program always ends.
void ReruZuvud::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_trendlines.reset();
    m_chart.MakeCurrentChart(nullptr);
    m_chart.SetDragObject(nullptr);
    ShutdownApplication(this);
    Dialogs().DoEvents();
}

void ReruZuvud::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded && !QueryUnload()) {
        event->ignore();
        return;
    }
    Unload();
    event->accept();
}

} // namespace korvale

#include "workbench/ReruZuvud.h"

#include "core/ConnectionString.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/SavedProperties.h"
#include "indicators/DSFunctions.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/FormRegistry.h"
#include "platform/PropertyBag.h"
#include "platform/WindowState.h"
#include "workbench/Application.h"

#include <QCloseEvent>
#include <QFile>
#include <QMenuBar>
#include <QWidget>

namespace korvale {

namespace {
const QString WindowName = QStringLiteral("ReruZuvud");
}

ReruZuvud::ReruZuvud(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(WindowName);
    setWindowTitle(ProgramTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1024, 720);
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuStdFileExit = file->addAction(QStringLiteral("E&xit"));
    mnuStdFileExit->setObjectName(QStringLiteral("mnuStdFileExit"));
    connect(mnuStdFileExit, &QAction::triggered, this, &QWidget::close);
    RegisterForm(this);
}

void ReruZuvud::Initialize()
{
    ReadWindowGeometry(this, PropertyBag::ReadFromProgramFolder(WindowName), false);
    InitializeApplication();
    const Globals &g = G();
    if (!g.MainConnection || !g.MainConnection->IsOpen())
        throw Error(ErrorNumber::ObjectRequired,
                    QStringLiteral("Unable to make a database connection."));
    LoadSavedProperties(WindowName, WindowName);
}

void ReruZuvud::writeWindowStateFile() const
{
    PropertyBag bag;
    if (!isMinimized() && !isMaximized())
        WriteWindowGeometry(this, bag);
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

bool ReruZuvud::QueryUnload()
{
    if (G().DSFunctions)
        G().DSFunctions->Save();
    writeWindowStateFile();
    SaveSettings();

    const QList<QObject *> forms = LoadedForms();
    bool otherVisible = false;
    for (QObject *form : forms)
        if (form != this && form->property("visible").toBool())
            otherVisible = true;
    QString openForms;
    if (otherVisible) {
        const int answer = MsgBoxShow(QStringLiteral("Save workspace?"), MsgBox::YesNoCancel);
        if (answer == MsgBox::Cancel)
            return false;
        if (answer == MsgBox::Yes)
            for (QObject *form : forms)
                if (form->property("visible").toBool())
                    openForms += form->objectName() + QLatin1Char(',');
    }
    writeWorkspaceFile(openForms);
    return true;
}

void ReruZuvud::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    ShutdownApplication(this);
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

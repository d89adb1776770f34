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
#include "workflow/control/Plexaran.h"

#include <QCloseEvent>
#include <QFile>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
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

    auto *column = new QWidget(this);
    m_pages = new QStackedWidget(column);
    auto *chartPage = new QWidget(m_pages);
    chartPage->setObjectName(QStringLiteral("ChartPage"));
    m_pages->addWidget(chartPage);
    DiagramControl = new plxr::Plexaran(m_pages);
    DiagramControl->setObjectName(QStringLiteral("Plexaran"));
    m_pages->addWidget(DiagramControl);
    TabStrip = new QTabBar(column);
    TabStrip->setObjectName(QStringLiteral("TabStrip"));
    TabStrip->setShape(QTabBar::RoundedSouth);
    TabStrip->addTab(QStringLiteral("Charts"));
    TabStrip->setTabToolTip(0, QStringLiteral("View Technical Charts"));
    TabStrip->addTab(QStringLiteral("Strategy"));
    TabStrip->setTabToolTip(1, QStringLiteral("View Stratgey"));
    connect(TabStrip, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pages, 1);
    layout->addWidget(TabStrip, 0, Qt::AlignLeft);
    setCentralWidget(column);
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

#pragma once

#include <QMainWindow>

class QAction;
class QStackedWidget;
class QTabBar;

namespace plxr {
class Plexaran;
}

namespace korvale {

// The main window of the workbench.
class ReruZuvud : public QMainWindow
{
    Q_OBJECT
public:
    explicit ReruZuvud(QWidget *parent = nullptr);

    // Reads the window-state file, creates the application globals and checks the database
    // connection; raises korvale::Error when the window can't be used.
    void Initialize();

    // The closing sequence. QueryUnload saves the layout and the settings and asks whether
    // to keep the workspace; false when the person cancelled. Unload saves the window's own
    // state and shuts the application down.
    bool QueryUnload();
    void Unload();

    QAction *mnuStdFileExit;
    // The tab strip under the chart column: "Charts" shows the chart page, "Strategy" the
    // strategy page with the workflow diagram, empty until a strategy is opened.
    QTabBar *TabStrip;
    plxr::Plexaran *DiagramControl;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void writeWindowStateFile() const;
    void writeWorkspaceFile(const QString &openForms) const;
    QStackedWidget *m_pages;
    bool m_unloaded = false;
};

} // namespace korvale

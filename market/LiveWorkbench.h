#pragma once

#include "market/WorkbenchHost.h"

#include <QPointer>
#include <QWidget>

namespace korvale {

// The main window while it lives: what a tool window or a script object that may outlive the
// window keeps of it instead of a reference.
class LiveWorkbench
{
public:
    explicit LiveWorkbench(WorkbenchHost &host) : m_widget(&host.MainWidget()), m_host(&host) {}

    // Null once the window is gone.
    WorkbenchHost *get() const { return m_widget ? m_host : nullptr; }
    QWidget *widget() const { return m_widget.data(); }

private:
    QPointer<QWidget> m_widget;
    WorkbenchHost *m_host;
};

} // namespace korvale

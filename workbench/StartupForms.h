#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace korvale {

// The names of the windows a workspace file lists under OpenForms, in order: each name ends
// at its comma, and the last one at the end of the text when no comma follows it.
QStringList SplitOpenForms(const QString &openForms);

// How the main window reopens the tool windows of the last workspace: one opener per window
// name, registered by the subsystem that owns the window.
class StartupForms
{
public:
    void Register(const QString &name, std::function<void()> open);
    // Runs the opener of each listed name in list order. A name without an opener (the main
    // window's own, or a window this build does not have) is passed over, and so is an
    // opener that fails.
    void Open(const QString &openForms) const;

private:
    QHash<QString, std::function<void()>> m_openers;
};

} // namespace korvale

// Shows a new workflow in Plexaran's diagram control, with one more place, and says what it
// holds. With --quit it ends once the window is shown, without waiting for the person.
#include "workflow/control/Plexaran.h"
#include "workflow/model/Workflow.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    plxr::Plexaran diagram;                      // the control, in a library context of its own
    const auto workflow = diagram.NewWorkflow(); // start place -> "Begin", end place
    diagram.SetCurrentX(2000);
    diagram.SetCurrentY(2500);
    diagram.InsertPlace(QStringLiteral("Waiting"));
    diagram.resize(900, 600);
    diagram.show();
    std::printf("Shown: %d places, %d transitions, %d arcs\n", workflow->Places.Count(),
                workflow->Transitions.Count(), workflow->Arcs.Count());
    if (app.arguments().contains(QStringLiteral("--quit")))
        QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}

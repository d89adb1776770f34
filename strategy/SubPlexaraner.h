#pragma once

#include <QDialog>
#include <memory>

namespace plxr {
class Plexaran;
class Workflow;
} // namespace plxr

namespace korvale {

// The "Workflow Viewer": the net of a sub-strategy in a diagram of its own, shown modally over
// the strategy page, which keeps showing the parent strategy. Its diagram shares the main
// diagram's library context and pictures, runs in the main diagram's use mode and takes the
// main net's case tracking and history keeping; when the viewer closes, the main diagram is
// its context's diagram again. Esc ends what the diagram has under way (an arc being drawn, a
// selection); with nothing under way it closes the viewer, which has no button of its own.
class SubPlexaraner final : public QDialog
{
    Q_OBJECT
public:
    SubPlexaraner(plxr::Plexaran &main, QWidget *parent = nullptr);
    ~SubPlexaraner() override;

    plxr::Plexaran &Plexaran() const { return *m_diagram; }
    // Shows the net (the object itself, not a copy) as the main diagram would run it.
    void ShowWorkflow(const std::shared_ptr<plxr::Workflow> &workflow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    plxr::Plexaran &m_main;
    // The main diagram's use mode: the viewer's diagram resets its context's when it starts.
    const qint32 m_useMode;
    plxr::Plexaran *m_diagram;
};

} // namespace korvale

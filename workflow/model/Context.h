#pragma once

#include "workflow/PlexaranExport.h"
#include "workflow/model/ClassFactory.h"
#include "workflow/model/Enumerations.h"
#include "workflow/model/FiringDialogs.h"
#include "workflow/model/FiringQueue.h"
#include "workflow/model/Forward.h"

#include <QPointer>

namespace plxr {

class Diagram;
class Object;
class PictureList;
class PLXRDB;

// The state that the objects of the library share: one context per host (or per diagram
// control that a host gives a context of its own). Every workflow, place, transition and arc
// belongs to the context it was created with and reads this state from it; controls that
// share a context share its use mode and the last one started is its CurrentDiagram, as
// controls on one thread always did. Created with std::make_shared.
class PLEXARAN_EXPORT Context : public std::enable_shared_from_this<Context>
{
public:
    Context();
    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;

    // The diagram control started last; it sets itself when it starts and clears itself when
    // it goes. New places and transitions take their workflow and position from it.
    Diagram *CurrentDiagram = nullptr;
    // The pictures of places and connectors: the picture list of that control.
    const PictureList *CurrentImageList = nullptr;
    // A UseModeConstant: how the controls of the context treat the net.
    qint32 CurrentUseMode = plxDesign;
    // The connector sides of the next new place or transition.
    qint16 DefaultInputPosition = plxLeft;
    qint16 DefaultOutputPosition = plxRight;
    // The work cases of the controls' tests, keyed by case name.
    WorkCaseCollection TestCases;
    // Class identifiers of the library.
    ClassFactory Classes;

    // The workflow last attached to a control or read from the database; not owned.
    QPointer<Workflow> CurrentWorkflow;

    // The case-tracking switch of enabling and firing: CaseTracking of CurrentWorkflow; off
    // while no workflow is current.
    bool CaseTracking() const;

    // The questions firing asks the person; StandardFiringDialogs until others are set.
    FiringDialogs &Dialogs() const { return *m_dialogs; }
    // Uses the dialogs given, which outlive their use here; null goes back to the standard ones.
    void SetDialogs(FiringDialogs *dialogs);

    FiringQueue &Firings() { return m_firings; }

    // A new object of the class identifier ("PLXR.Place.1") in this context; null when the
    // identifier is unknown.
    std::shared_ptr<Object> CreateObject(const QString &classId);

    // The context's own persistence object, made when first asked for: the one its host
    // hands the database connection to, and through which the host's windows and its
    // headless code load, save and delete workflows alike.
    const std::shared_ptr<PLXRDB> &Persistence();

    // The persistence object whose ReadWorkflow runs now; it sets itself for the time of the
    // read.
    PLXRDB *Reader = nullptr;
    // The sub-workflow of a transition whose row is being read: read through Reader while a
    // load runs (with or without a diagram control), else through the current diagram's
    // ReadWorkflow; without either the object-not-set Error.
    std::shared_ptr<Workflow> ReadSubflow(qint32 recId);

private:
    StandardFiringDialogs m_standardDialogs;
    FiringDialogs *m_dialogs = &m_standardDialogs;
    FiringQueue m_firings;
    std::shared_ptr<PLXRDB> m_persistence;
};

} // namespace plxr

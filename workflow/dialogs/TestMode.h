#pragma once

#include "workflow/PlexaranExport.h"
#include "workflow/model/Forward.h"

#include <QObject>
#include <QString>

namespace plxr {

// What a test run needs of the diagram control that runs it: the workflow it shows, its use
// mode and its Reset (which takes the tokens and test cases off the net and shows the nodes
// as they were; ClearTestRun is the part of it that lies in the net).
class PLEXARAN_EXPORT TestHost
{
public:
    virtual ~TestHost() = default;

    virtual std::shared_ptr<plxr::Workflow> Workflow() const = 0;
    virtual void SetUseMode(qint32 useMode) = 0;
    virtual void Reset() = 0;
};

// Running a workflow by hand: checking that it can run, starting and stopping a test, the
// work cases of a test and handing a programmed transition's action to the host. The diagram
// control owns one, forwards its members to it and passes RunCommand on as its own event.
class PLEXARAN_EXPORT TestMode : public QObject
{
    Q_OBJECT
public:
    // The failure number a RunCommand handler reports with ReportCommandError.
    static constexpr qint32 ActionFailed = -2147220991;

    TestMode(std::shared_ptr<Context> context, TestHost &host);

    // Why the workflow cannot be tested, or the empty text when it can.
    static QString CheckWorkflow(const plxr::Workflow *pobjWorkflow);

    // Checks the host's workflow. When it cannot be tested, shows the reason and returns it;
    // else switches to test mode, starts a first case and returns the empty text.
    QString StartTest();
    // Back to design mode, then the host's Reset.
    void StopTest();
    // A new case, and a token of it in the start place of the host's workflow (the
    // object-not-set Error, and no case, without a workflow or start place).
    void StartTestCase();
    // "Start case": a new case as StartTestCase; when the workflow cannot be tested (its start
    // or end place was deleted during the test) shows the reason instead, as StartTest does.
    void StartCheckedCase();
    // A new case "WorkCase" and one more than the highest number among the test cases,
    // created now and kept in the context's TestCases.
    std::shared_ptr<WorkCase> CreateCase();

    // Raises RunCommand with the transition's Action: after a leading "=" the rest without
    // surrounding blanks, otherwise the whole text, after which a handler that reported
    // ActionFailed makes it show "Action failed at <name>.". Nothing for an empty Action.
    void RunAction(Transition *pobjTransition);
    // Called by a RunCommand handler: the number of its failure.
    void ReportCommandError(qint32 errorNumber) { m_commandError = errorNumber; }

signals:
    // The command a programmed transition hands to the host; the host decides what it means.
    void RunCommand(const QString &pstrCommandString, plxr::Transition *pobjTransition);

private:
    // Shows why the host's workflow cannot be tested and returns it; the empty text when it can.
    QString refusal() const;

    std::shared_ptr<Context> m_context;
    TestHost &m_host;
    qint32 m_commandError = 0;
};

// The part of a control's Reset that lies in the net: every place gives up its tokens, every
// transition is disabled, and the workflow's Tokens and the context's TestCases are emptied.
PLEXARAN_EXPORT void ClearTestRun(plxr::Workflow &workflow, Context &context);

} // namespace plxr

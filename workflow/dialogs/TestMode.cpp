/*
 * Starts and stops test runs of the host's workflow and hands the actions of transitions to
 * whoever listens to RunCommand. StartTest checks the workflow, switches the mode and starts a
 * first case; StartCheckedCase adds further cases with the same check but leaves the mode alone.
 * Each case begins as an entry in the context's TestCases and one token in the start place.
 */
#include "workflow/dialogs/TestMode.h"

#include "workflow/model/Context.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Token.h"
#include "workflow/model/Transition.h"
#include "workflow/model/WorkCase.h"
#include "workflow/model/Workflow.h"

namespace plxr {

namespace {

const QString CasePrefix = QStringLiteral("WorkCase");

// The runtime's Trim: leading and trailing spaces.
QString trimSpaces(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace

TestMode::TestMode(std::shared_ptr<Context> context, TestHost &host)
    : m_context(std::move(context)), m_host(host)
{
}

QString TestMode::CheckWorkflow(const plxr::Workflow *pobjWorkflow)
{
    if (!pobjWorkflow)
        return QStringLiteral("There is no workflow load.");
    if (!pobjWorkflow->StartPlace)
        return QStringLiteral("The workflow does not have as start place assigned.");
    if (!pobjWorkflow->EndPlace())
        return QStringLiteral("The workflow does not have an end place assigned.");
    return {};
}

QString TestMode::refusal() const
{
    const QString reason = CheckWorkflow(m_host.Workflow().get());
    if (!reason.isEmpty())
        ShowMessage(reason);
    return reason;
}

QString TestMode::StartTest()
{
    const QString reason = refusal();
    if (!reason.isEmpty())
        return reason;
    // The mode changes before the first token is placed, because its arrival may already set off a
    // firing.
    m_host.SetUseMode(plxTest);
    StartTestCase();
    return {};
}

void TestMode::StartCheckedCase()
{
    if (refusal().isEmpty())
        StartTestCase();
}

void TestMode::StopTest()
{
    m_host.SetUseMode(plxDesign);
    m_host.Reset();
}

void TestMode::StartTestCase()
{
    // Checked first, so that a refused start leaves no case without a token behind.
    const auto workflow = m_host.Workflow();
    if (!workflow || !workflow->StartPlace)
        throw ObjectNotSetError();
    const auto workCase = CreateCase();
    Place *start = workflow->StartPlace.get();
    // The null transition marks a token that no transition made.
    start->AddToken(workflow->CreateToken(start, nullptr, workCase));
}

std::shared_ptr<WorkCase> TestMode::CreateCase()
{
    qint16 highest = 0;
    // The text after the prefix counts as the number, and text that is no number counts as 0. With
    // WorkCase1 and WorkCase4 present the next case is WorkCase5; the gap is not filled.
    for (const auto &entry : m_context->TestCases)
        highest = std::max(highest, entry.value->Key.mid(CasePrefix.size()).toShort());
    auto workCase = std::make_shared<WorkCase>();
    workCase->Key = CasePrefix + QString::number(highest + 1);
    workCase->Name = workCase->Key;
    workCase->DateCreated = QDateTime::currentDateTime();
    m_context->TestCases.Add(workCase, workCase->Key);
    return workCase;
}

void TestMode::RunAction(Transition *pobjTransition)
{
    const QString action = pobjTransition->Action;
    if (action.isEmpty())
        return;
    // An action "= Print " raises RunCommand with "Print". This path returns before the error
    // check, so a failure reported here shows no message.
    if (action.startsWith(QLatin1Char('='))) {
        emit RunCommand(trimSpaces(action.mid(1)), pobjTransition);
        return;
    }
    // Reset first, so that an older failure is not taken for this one. A handler has to report
    // while the signal is being emitted; from a queued connection its number would come too late
    // for the check below.
    m_commandError = 0;
    emit RunCommand(action, pobjTransition);
    if (m_commandError == ActionFailed)
        ShowMessage(QStringLiteral("Action failed at ") + pobjTransition->Name() +
                    QLatin1Char('.'));
    m_commandError = 0;
}

void ClearTestRun(plxr::Workflow &workflow, Context &context)
{
    // Taking the first token until none is left avoids stepping through a collection that
    // RemoveToken is changing.
    for (const auto &place : workflow.Places)
        while (!place.value->Tokens().IsEmpty())
            place.value->RemoveToken(place.value->Tokens().Item(1));
    for (const auto &transition : workflow.Transitions)
        transition.value->SetEnabled(false);
    workflow.Tokens.Clear();
    context.TestCases.Clear();
}

} // namespace plxr

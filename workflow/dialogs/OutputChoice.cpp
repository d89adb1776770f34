/*
 * Keeps one new token for each output place until the person accepts or gives up. SetTransition
 * makes the tokens with the workflow and case set by then, so both must be set before it.
 * ChooseEntry and SetPlace pick the token that Tag and SetTag work on. Okay and Cancel both empty
 * the token list, so a second call finds nothing left to place or drop.
 */
#include "workflow/dialogs/OutputChoice.h"

#include "core/Global.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Place.h"
#include "workflow/model/Token.h"
#include "workflow/model/Transition.h"
#include "workflow/model/WorkCase.h"
#include "workflow/model/Workflow.h"

namespace plxr {

OutputChoice::OutputChoice() : Action(QStringLiteral("Okay")) {}

void OutputChoice::SetTransition(plxr::Transition *transition)
{
    m_transition = transition;
    m_placeNames.clear();
    m_newTokens.clear();
    if (!m_workflow)
        return;
    const auto prepare = [&](plxr::Place *place) {
        m_newTokens << m_workflow->CreateToken(place, transition, m_workCase);
        m_placeNames << place->Name();
    };
    if (!transition) {
        if (m_workflow->StartPlace)
            prepare(m_workflow->StartPlace.get());
    } else {
        for (const auto &out : transition->OutArcs)
            if (out.value->Place)
                prepare(out.value->Place);
    }
    if (!m_placeNames.isEmpty())
        ChooseEntry(m_placeNames.first());
}

QString OutputChoice::TransitionText() const
{
    return m_transition ? m_transition->Name() : QStringLiteral("[Start]");
}

QString OutputChoice::CaseText() const
{
    return m_workCase ? m_workCase->Name : QString();
}

void OutputChoice::ChooseEntry(const QString &placeName)
{
    if (m_workflow)
        SetPlace(korvale::FindItemByName(m_workflow->Places, placeName).get());
}

void OutputChoice::SetPlace(plxr::Place *place)
{
    m_place = place;
    // Two arcs into one place make two tokens for it; the search stops at the first.
    for (const auto &token : m_newTokens)
        if (token->Place == place) {
            m_token = token;
            return;
        }
}

QString OutputChoice::Tag() const
{
    return m_token ? m_token->Tag() : QString();
}

void OutputChoice::SetTag(const QString &tag)
{
    if (m_token)
        m_token->SetTag(tag);
}

bool OutputChoice::Okay()
{
    // With three output places and the second chosen, a select-type transition places one token
    // and drops two; other output types place all three.
    const bool selecting = m_transition && m_transition->OutputType() == plxSelect;
    bool placed = false;
    // A token that arrives may fire what opens this dialog again: the list is let go first.
    const auto tokens = std::exchange(m_newTokens, {});
    for (const auto &token : tokens) {
        if (selecting && token->Place != m_place) {
            dropNewToken(token);
        } else if (token->Place) {
            token->Place->AddToken(token);
            placed = true;
        }
    }
    // Written after the tokens are placed, so that a use of the dialog which an arriving token set
    // off, and which ended in Cancel, does not leave its Action behind.
    Action = QStringLiteral("Okay");
    return placed;
}

void OutputChoice::Cancel()
{
    for (const auto &token : std::exchange(m_newTokens, {}))
        dropNewToken(token);
    Action = QStringLiteral("Cancel");
}

void OutputChoice::dropNewToken(const plxr::TokenRef &token)
{
    const QString key = token->Key();
    if (m_workflow && m_workflow->Tokens.Contains(key))
        m_workflow->Tokens.Remove(key);
}

} // namespace plxr

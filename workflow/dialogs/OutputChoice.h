#pragma once

#include "workflow/model/Place.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

#include <QPointer>
#include <QString>
#include <QStringList>

namespace plxr {

// What the output dialog does, without its window: the output places of the transition being
// completed, one new token for each made in advance, the place chosen in the list and its
// token, whose tag the person edits. Okay puts the tokens into their places (for a
// select-type transition only the chosen place's), Cancel takes them out of the workflow.
class OutputChoice
{
public:
    OutputChoice();

    // "Okay" at first and after Okay, "Cancel" after Cancel.
    QString Action;

    plxr::Workflow *Workflow() const { return m_workflow; }
    void SetWorkflow(plxr::Workflow *workflow) { m_workflow = workflow; }
    const std::shared_ptr<plxr::WorkCase> &WorkCase() const { return m_workCase; }
    void SetWorkCase(std::shared_ptr<plxr::WorkCase> workCase) { m_workCase = std::move(workCase); }
    // Null completes the start of a case. Setting it makes the output places' list and their
    // new tokens (a new list each time) and chooses the first entry.
    plxr::Transition *Transition() const { return m_transition; }
    void SetTransition(plxr::Transition *transition);
    // What the header shows: the transition's name, "[Start]" for none; the case's name.
    QString TransitionText() const;
    QString CaseText() const;

    // The names of the output places, in the order of the transition's out-arcs.
    const QStringList &PlaceNames() const { return m_placeNames; }
    // Chooses the first place of the workflow with that name (none when there is none).
    void ChooseEntry(const QString &placeName);
    plxr::Place *Place() const { return m_place; }
    // The first new token of the place becomes the current token; without one the current
    // token stays.
    void SetPlace(plxr::Place *place);
    const plxr::TokenRef &Token() const { return m_token; }
    // The new tokens, in the order of their places.
    const QList<plxr::TokenRef> &NewTokens() const { return m_newTokens; }

    // The current token's tag.
    QString Tag() const;
    void SetTag(const QString &tag);

    // Puts the new tokens into their places, drops those of unchosen places of a select-type
    // transition from the workflow; true when any token was placed.
    bool Okay();
    // Takes every new token out of the workflow (a token that is not there is passed over).
    void Cancel();

private:
    void dropNewToken(const plxr::TokenRef &token);

    QPointer<plxr::Workflow> m_workflow;
    std::shared_ptr<plxr::WorkCase> m_workCase;
    QPointer<plxr::Transition> m_transition;
    QPointer<plxr::Place> m_place;
    plxr::TokenRef m_token;
    QStringList m_placeNames;
    QList<plxr::TokenRef> m_newTokens;
};

} // namespace plxr

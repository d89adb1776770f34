/*
 * Turns a workflow's tokens into rows of text, filtered and sorted for display. Refresh takes the
 * candidates, passes over those that fail the view or a filter, makes a row of each remaining one
 * and sorts. The filter setters call Refresh themselves; SetWorkflow only rebuilds the entries to
 * choose from and drops filters that do not belong, so the old rows stay until Refresh runs.
 * ClickRow leads from a row's key back to its token.
 */
#include "workflow/dialogs/TokenList.h"

#include "core/Global.h"
#include "platform/VB.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Place.h"
#include "workflow/model/Token.h"
#include "workflow/model/Transition.h"
#include "workflow/model/WorkCase.h"
#include "workflow/model/Workflow.h"

#include <algorithm>

namespace plxr {

const QStringList TokenList::ColumnCaptions = {
    QStringLiteral("Token"),       QStringLiteral("Case"),       QStringLiteral("Place"),
    QStringLiteral("Created"),     QStringLiteral("Created By"), QStringLiteral("Consumed"),
    QStringLiteral("Consumed By"), QStringLiteral("Tag")};
// Captions, keys and the cells built in rowOf belong together by position: index 3 is "Created",
// "DateCreated" and the creation date. A new column needs the same place in all three, since
// sorting picks the cell by that index.
const QStringList TokenList::ColumnKeys = {QStringLiteral("TokenName"),
                                           QStringLiteral("WorkcaseName"),
                                           QStringLiteral("PlaceName"),
                                           QStringLiteral("DateCreated"),
                                           QStringLiteral("CreateTransitionName"),
                                           QStringLiteral("DateConsumed"),
                                           QStringLiteral("ConsumeTransitionName"),
                                           QStringLiteral("Tag")};
const QString TokenList::All = QStringLiteral("All");

namespace {

QString dateText(const QDateTime &date)
{
    return date.isValid() ? korvale::vb::CStr(date.toLocalTime()) : QString();
}

template <typename Node> QString nameOf(const Node *node)
{
    return node ? node->Name() : QString();
}

template <typename Collection> QStringList namesWithAll(const Collection &collection)
{
    QStringList names{TokenList::All};
    for (const auto &entry : collection)
        names << entry.value->Name();
    return names;
}

TokenRow rowOf(const Token &token)
{
    // The date is shown only together with a consuming transition, while Refresh goes by the date
    // alone. A token with a date but no such transition therefore stands in the History view with
    // both cells empty.
    const bool consumed = token.ConsumeTransition != nullptr;
    return {token.Key(),
            {token.Name(), token.WorkCase ? token.WorkCase->Name : QString(),
             nameOf(token.Place.data()), dateText(token.DateCreated()),
             nameOf(token.CreateTransition.data()),
             consumed ? dateText(token.DateConsumed()) : QString(),
             nameOf(token.ConsumeTransition.data()), token.Tag()}};
}

} // namespace

TokenList::TokenList(std::shared_ptr<Context> context)
    : Action(QStringLiteral("Okay")), View(QStringLiteral("Queued")), m_context(std::move(context))
{
}

void TokenList::SetWorkflow(plxr::Workflow *workflow)
{
    m_workflow = workflow;
    PopulateComboLists();
}

void TokenList::PopulateComboLists()
{
    // Without a workflow the lists stay empty, without even the "All" entry, and the filters are
    // left as they were.
    m_caseEntries.clear();
    m_placeEntries.clear();
    m_transitionEntries.clear();
    if (!m_workflow)
        return;
    // A filter kept from an earlier use stays while it belongs to this workflow and its test;
    // one that does not would let no token by without the person seeing why.
    bool caseListed = false;
    m_caseEntries << All;
    if (m_context)
        for (const auto &entry : m_context->TestCases) {
            m_caseEntries << entry.value->Name;
            // Compared by object and not by name: a case from an earlier test is dropped as a
            // filter even if a new one has the same name.
            caseListed = caseListed || entry.value == m_workCase;
        }
    if (!caseListed)
        m_workCase = nullptr;
    m_placeEntries = namesWithAll(m_workflow->Places);
    m_transitionEntries = namesWithAll(m_workflow->Transitions);
    if (m_transition && m_transition->Workflow != m_workflow)
        m_transition = nullptr;
    if (m_place && m_place->Workflow != m_workflow)
        m_place = nullptr;
}

void TokenList::SetTransition(plxr::Transition *transition)
{
    m_transition = transition;
    Refresh();
}

void TokenList::SetPlace(plxr::Place *place)
{
    m_place = place;
    Refresh();
}

void TokenList::SetWorkCase(std::shared_ptr<plxr::WorkCase> workCase)
{
    m_workCase = std::move(workCase);
    Refresh();
}

QString TokenList::TransitionText() const
{
    return m_transition ? m_transition->Name() : All;
}

QString TokenList::PlaceText() const
{
    return m_place ? m_place->Name() : All;
}

QString TokenList::CaseText() const
{
    return m_workCase ? m_workCase->Name : All;
}

plxr::Transition *TokenList::FindTransition(const QString &name) const
{
    // A name that is not found gives null, which the filter setters take as no filter; so "All"
    // works like any other entry as long as nothing bears that name.
    return m_workflow ? korvale::FindItemByName(m_workflow->Transitions, name).get() : nullptr;
}

plxr::Place *TokenList::FindPlace(const QString &name) const
{
    return m_workflow ? korvale::FindItemByName(m_workflow->Places, name).get() : nullptr;
}

std::shared_ptr<plxr::WorkCase> TokenList::FindCase(const QString &name) const
{
    return m_context ? korvale::FindItemByName(m_context->TestCases, name) : nullptr;
}

// With a transition filter, the tokens its input places hold now; otherwise every token the
// workflow made.
QList<TokenRef> TokenList::candidates() const
{
    QList<plxr::TokenRef> tokens;
    if (m_transition) {
        for (const auto &in : m_transition->InArcs)
            if (const plxr::Place *place = in.value->Place)
                for (const auto &held : place->Tokens())
                    tokens << held.value;
    } else if (m_workflow) {
        for (const auto &entry : m_workflow->Tokens)
            tokens << entry.value;
    }
    return tokens;
}

void TokenList::Refresh()
{
    m_rows.clear();
    // Any other text in View, such as the initial "Queued", lists the tokens not yet consumed.
    const bool history = View == QLatin1String("History");
    for (const auto &token : candidates()) {
        // A token with a valid consumption date passes only in the History view, one without it
        // only outside that view.
        const bool consumed = token->DateConsumed().isValid();
        if (consumed != history)
            continue;
        // The filters add up: a token must match each one that is set, and a null filter lets
        // every token by.
        if (m_place && token->Place != m_place)
            continue;
        if (m_workCase && token->WorkCase != m_workCase)
            continue;
        m_rows << rowOf(*token);
    }
    // The rows were built anew in candidate order, so the column chosen earlier is applied again.
    sortRows();
}

void TokenList::SortBy(int column)
{
    // Sorting by column 3 twice gives ascending, then descending; going on to column 1 starts
    // ascending again.
    m_ascending = column == m_sortColumn ? !m_ascending : true;
    m_sortColumn = column;
    sortRows();
}

void TokenList::sortRows()
{
    // A negative column means that none is chosen, and the rows keep the order of the candidates.
    if (m_sortColumn < 0)
        return;
    // The stable sort keeps rows with equal cells in their previous order: sorting by place and
    // then by case leaves each case's rows ordered by place, until Refresh builds the rows anew.
    std::stable_sort(m_rows.begin(), m_rows.end(), [this](const TokenRow &a, const TokenRow &b) {
        const int order = a.Cells[m_sortColumn].compare(b.Cells[m_sortColumn], Qt::CaseInsensitive);
        // Both directions answer false for equal cells, as the sort requires; negating the
        // ascending test for the descending order would break that.
        return m_ascending ? order < 0 : order > 0;
    });
}

// Searches the candidates again, because a row holds only a key and texts. When no candidate has
// the key, the current token stays.
void TokenList::ClickRow(const QString &key)
{
    if (!m_workflow)
        return;
    // A row is keyed by its token's key; a token's name may be anything, another's key too.
    for (const auto &token : candidates())
        if (token->HasKey(key)) {
            m_token = token;
            return;
        }
}

} // namespace plxr

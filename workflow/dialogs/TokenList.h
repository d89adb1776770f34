#pragma once

#include "workflow/model/Place.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Workflow.h"

#include <QPointer>
#include <QString>
#include <QStringList>

namespace plxr {

// One row of the token selector: the token's key and the texts of the columns in order.
struct TokenRow
{
    QString Key;
    QStringList Cells;
};

// What the token selector does, without its window: the tokens of a workflow filtered by view
// (queued or history), transition, place and work case, sorted by a column, and the case and
// transition a Complete hands to the output dialog.
class TokenList
{
public:
    static const QStringList ColumnCaptions;
    static const QStringList ColumnKeys;
    static const QString All;

    // The context whose test cases the case filter offers.
    explicit TokenList(std::shared_ptr<Context> context);

    // "Okay" at first and after Okay, "Cancel" after Cancel.
    QString Action;
    // "Queued" or "History"; read at the next refresh.
    QString View;

    plxr::Workflow *Workflow() const { return m_workflow; }
    // Stores the workflow and fills the filter lists (PopulateComboLists).
    void SetWorkflow(plxr::Workflow *workflow);
    void SetContext(std::shared_ptr<Context> context) { m_context = std::move(context); }

    // The entries of the filter lists: "All", then the names.
    const QStringList &CaseEntries() const { return m_caseEntries; }
    const QStringList &PlaceEntries() const { return m_placeEntries; }
    const QStringList &TransitionEntries() const { return m_transitionEntries; }
    // Fills the filter lists; a filter stays when its list names it, otherwise it is cleared.
    void PopulateComboLists();

    // The filters; each setter refreshes the rows. A filter that is null lets every token by.
    plxr::Transition *Transition() const { return m_transition; }
    void SetTransition(plxr::Transition *transition);
    plxr::Place *Place() const { return m_place; }
    void SetPlace(plxr::Place *place);
    const std::shared_ptr<plxr::WorkCase> &WorkCase() const { return m_workCase; }
    void SetWorkCase(std::shared_ptr<plxr::WorkCase> workCase);
    // The text a filter list shows for its filter: the name, or "All".
    QString TransitionText() const;
    QString PlaceText() const;
    QString CaseText() const;
    // The first transition, place or test case of that name; null for "All" or no match.
    plxr::Transition *FindTransition(const QString &name) const;
    plxr::Place *FindPlace(const QString &name) const;
    std::shared_ptr<plxr::WorkCase> FindCase(const QString &name) const;

    // Builds the rows anew from the filters and the view, in the current sort order.
    void Refresh();
    const QList<TokenRow> &Rows() const { return m_rows; }
    // Sorts by the column (0-based): the column sorted last reverses its order, another one
    // sorts ascending.
    void SortBy(int column);
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_ascending; }

    // The token last clicked: the token of the row key among those the list draws on; a key
    // of none leaves it as it was.
    const plxr::TokenRef &Token() const { return m_token; }
    void ClickRow(const QString &key);

private:
    QList<plxr::TokenRef> candidates() const;
    void sortRows();

    std::shared_ptr<Context> m_context;
    QPointer<plxr::Workflow> m_workflow;
    QPointer<plxr::Transition> m_transition;
    QPointer<plxr::Place> m_place;
    std::shared_ptr<plxr::WorkCase> m_workCase;
    plxr::TokenRef m_token;
    QStringList m_caseEntries;
    QStringList m_placeEntries;
    QStringList m_transitionEntries;
    QList<TokenRow> m_rows;
    int m_sortColumn = -1;
    bool m_ascending = true;
};

} // namespace plxr

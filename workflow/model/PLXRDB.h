#pragma once

#include "core/DBConnection.h"
#include "core/PropertyItem.h"
#include "workflow/PlexaranExport.h"
#include "workflow/model/Forward.h"
#include "workflow/model/Object.h"

#include <QList>
#include <optional>

namespace plxr {

class WriteSession;

// The library's persistence: it keeps whole workflows (tables Workflow, Transition, Place,
// Arc, Vector, Notation) and the records of the token game (TokenProperty, PropertyOption,
// Workcase, Token, PropertyValue; see WorkflowTables.h) in the host's database, over the
// connection the host hands it. Rows get their ids from the database when they are added.
//
// Every save and delete runs in one transaction. The writers answer 0 when the rows are
// stored, NoConnection when no connection is set (after the message "A database connection
// can not be detected.  The save operation has been aborted."), and any other value for a
// failure, which has been shown with the database's reason: then nothing was written and the
// objects keep their ids and changed flags.
//
// A context has a persistence object of its own (Context::Persistence); a host may make more
// (PLXR.PLXRDB.1). Used from the thread of its context.
class PLEXARAN_EXPORT PLXRDB final : public Object
{
public:
    static constexpr long NoConnection = 999;
    // How many workflows deep sub-workflows are read, the one asked for counted.
    static constexpr int MaxNesting = 100;

    explicit PLXRDB(const std::shared_ptr<Context> &context);
    ~PLXRDB() override;

    QString Class() const override { return QStringLiteral("PLXR.PLXRDB.1"); }

    // The connection of every statement; none until the host sets one. Setting it neither
    // tests nor opens it.
    const std::shared_ptr<korvale::DBConnection> &Connection() const { return m_connection; }
    void SetConnection(std::shared_ptr<korvale::DBConnection> pConnection);

    // A new workflow rebuilt from its rows, made the context's CurrentWorkflow before
    // anything is read: notations, transitions (each with its sub-workflow), places with
    // their token properties, arcs with their segments, start and end place by name. Members
    // are keyed by kind and position ("Place1", "Place2", ...); notations, transitions, arcs
    // and their segments are clean, the workflow is Loaded. Null when there is no connection
    // or no Workflow row of the id. A failed query (shown) of the notations, transitions or
    // places, or a Null where the tables allow none, raises its Error and no workflow is
    // returned; from the arcs on a failing step is left out and loading goes on. A workflow
    // that contains itself through a transition's SubflowId is read once: the inner
    // reference shows a message and stays empty; so does a sub-workflow that lies deeper than
    // MaxNesting workflows, with a message naming it and the workflow that holds it.
    std::shared_ptr<Workflow> ReadWorkflow(qint32 pRecId);

    // Makes the tables mirror the workflow: its Workflow row (added with a new GUID when the
    // workflow has no row, rewritten only when the workflow is Dirty), then its transitions,
    // places, arcs, segments and notations: rows of parts no longer there go, with what
    // hangs on them (the segments of an arc; the token properties, options, tokens and
    // values of a place), the others are rewritten or added. An arc missing an end is not
    // written and its row stays. Segments are stored only for arcs of more than one, from
    // source to target. Once stored, every part has the id of its row and is clean, and so
    // is the workflow.
    long SaveWorkFlow(Workflow &pWorkflow);
    // Removes every row of the workflow from every table: its parts, the records of its
    // places' token game and the work cases no other token refers to, and its Workflow row.
    // Changes no object.
    long DeleteWorkflow(qint32 pRecId);

    // The token properties of a place, in their stored Index order and numbered 1, 2, 3
    // there, each with its options; keyed by name. Null when the query failed (shown) or
    // there is no connection; a Null name, caption, type or attributes raises its Error.
    korvale::PropertyItemsPtr ReadTokenProperties(qint32 plngPlaceRecId);
    // The options of a token property, in the order they were stored, keyed by prompt;
    // nullopt when the query failed (shown) or there is no connection.
    std::optional<korvale::PropertyOptions> ReadPropertyOptions(qint64 plngPropertyRecId);
    // Stores the place's TokenProperties as its complete set: each property keeps its row
    // (by its id) or gets a new one, its options are written again, and the properties no
    // longer there go with their options and values. The place must have its row.
    long SaveTokenProperties(Place &pobjPlace);
    // Adds the work case's row (it keeps the new id) or, when it is Dirty, rewrites it; then
    // it is clean.
    long SaveWorkcase(WorkCase &pobjWorkcase);
    // Stores the token and every other token of its workflow (Workflow::Tokens) that belongs
    // to the same work case: new ones get rows and keep their ids, Dirty ones are rewritten,
    // and each one's custom properties are stored (SaveTokenPropertyValues). The tokens
    // written are clean.
    long SaveToken(Token &pobjToken);
    // Stores the custom properties of a stored token that differ from their definition's
    // value (the place's token property of the same name): one PropertyValue row per token
    // and property, whose id the custom property then holds. A value back at its default
    // loses its row; a property without a stored definition is left out.
    long SaveTokenPropertyValues(Token &pobjToken);

private:
    // A connection is set; without one a writer tells the person so.
    bool writable() const;
    // A connection is set and open: readers without one read nothing, silently.
    bool readable() const;

    static void saveTokenValues(WriteSession &session, Token &token, qint64 tokenRow);
    // Delete what hangs on the places that the SQL yields (a sub-query, or marks of bound
    // ids): their token properties with options and values, their tokens with values, and
    // the work cases no other token refers to; or on the token properties it yields: their
    // options and stored values.
    static void deletePlaceRecords(WriteSession &session, const QString &places,
                                   const korvale::SqlParams &params);
    static void deletePropertyRecords(WriteSession &session, const QString &properties,
                                      const korvale::SqlParams &params);

    std::weak_ptr<Context> m_context;
    std::shared_ptr<korvale::DBConnection> m_connection;
    // The workflows whose reading has begun and not ended, outermost first: a sub-workflow
    // among them would contain itself.
    QList<qint32> m_reading;
};

} // namespace plxr

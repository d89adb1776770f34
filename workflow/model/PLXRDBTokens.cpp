/*
 * Writes token properties, work cases, tokens and token values to the database, and deletes what
 * hangs on a place or a property. The public methods check for a writable connection, open a
 * WriteSession and end in its Commit, while the helpers work in the session of their caller. Rows
 * refer to each other by row id, so a place should be stored before its tokens and properties, and
 * a work case before its tokens. Values in turn need the stored definitions of the token's place.
 * Row ids and dirty flags in memory are set through the sessions' commit callbacks.
 */
#include "core/Global.h"
#include "core/StoredRow.h"
#include "platform/VB.h"
#include "workflow/model/PLXRDB.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Token.h"
#include "workflow/model/Transition.h"
#include "workflow/model/WorkCase.h"
#include "workflow/model/Workflow.h"
#include "workflow/model/WriteSession.h"

#include <QDateTime>

// The records of the token game: token properties with their options, work cases, tokens and
// the property values of tokens.
namespace plxr {

namespace {

// Values of whatever type are turned into text first, so the Value columns hold text; for a token
// property the data type is kept beside it in Type.
QVariant valueText(const QVariant &value)
{
    return StoredText(korvale::vb::CStr(value));
}

// Date-times are stored as local time, "YYYY-MM-DD HH:MM:SS"; a date not set as Null.
QVariant storedDateTime(const QDateTime &date)
{
    // The Null is typed as a string, the same type that a set date has below.
    if (!date.isValid())
        return QVariant(QMetaType::fromType<QString>());
    // A time held in UTC is converted first: 12:00 UTC is written as 14:00:00 on a machine two
    // hours ahead.
    return date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Gives 0 for a token without a creating or consuming transition, so the column holds 0 and not
// Null.
qint32 recIdOf(const Transition *transition)
{
    return transition ? transition->RecId : 0;
}

// Place and work case follow the same rule as the transitions: a missing one, or one that has no
// row yet, is written as 0.
Columns tokenColumns(const Token &token)
{
    return {{"PlaceId", token.Place ? token.Place->RecId : 0},
            {"WorkcaseId", token.WorkCase ? token.WorkCase->RecId : 0},
            {"DateCreated", storedDateTime(token.DateCreated())},
            {"CreateTransitionId", recIdOf(token.CreateTransition)},
            {"DateConsumed", storedDateTime(token.DateConsumed())},
            {"ConsumeTransitionId", recIdOf(token.ConsumeTransition)},
            {"CreateUserId", qint32(token.CreateUserId)},
            {"ConsumeUserId", qint32(token.ConsumeUserId)},
            {"Tag", StoredText(token.Tag())}};
}

// Records of an object that has no row yet can't refer to it.
long notStored(const QString &what)
{
    // Callers return this code before they open a session, so nothing has been written when the
    // message shows.
    ShowMessage(what + QStringLiteral(" is not stored yet; save it first."));
    return korvale::ErrorNumber::Unspecified;
}

} // namespace

// The properties text goes inside IN (...) and may be a list of marks or a subquery. The
// parameters must fill it once, as they are passed anew for each table. The TokenProperty rows
// themselves are left to the caller.
void PLXRDB::deletePropertyRecords(WriteSession &session, const QString &properties,
                                   const korvale::SqlParams &params)
{
    for (const char *table : {"PropertyOption", "PropertyValue"})
        session.Run(QStringLiteral(R"(DELETE FROM "%1" WHERE "PropertyId" IN (%2))")
                        .arg(QLatin1String(table), properties),
                    params);
}

// Takes the places as marks or as a subquery, like deletePropertyRecords. The order matters,
// because each step finds its rows through TokenProperty or Token rows, which therefore go last.
// The work case statement contains the places text twice and so gets the parameters twice. A work
// case with tokens in places 1 and 2 stays when only place 1 is deleted and goes when both are.
void PLXRDB::deletePlaceRecords(WriteSession &session, const QString &places,
                                const korvale::SqlParams &params)
{
    deletePropertyRecords(
        session,
        QStringLiteral(R"(SELECT "Id" FROM "TokenProperty" WHERE "PlaceId" IN (%1))").arg(places),
        params);
    // Values are also sought through the tokens, which catches those whose property is not one of
    // these places' own.
    session.Run(QStringLiteral(R"(DELETE FROM "PropertyValue" WHERE "TokenId" IN )"
                               R"((SELECT "Id" FROM "Token" WHERE "PlaceId" IN (%1)))")
                    .arg(places),
                params);
    // A work case goes with the last of its tokens.
    session.Run(QStringLiteral(R"(DELETE FROM "Workcase" WHERE "Id" IN )"
                               R"((SELECT "WorkcaseId" FROM "Token" WHERE "PlaceId" IN (%1)) )"
                               R"(AND "Id" NOT IN (SELECT "WorkcaseId" FROM "Token" )"
                               R"(WHERE "WorkcaseId" IS NOT NULL AND "PlaceId" NOT IN (%1)))")
                    .arg(places),
                params + params);
    for (const char *table : {"Token", "TokenProperty"})
        session.Run(QStringLiteral(R"(DELETE FROM "%1" WHERE "PlaceId" IN (%2))")
                        .arg(QLatin1String(table), places),
                    params);
}

long PLXRDB::SaveTokenProperties(Place &pobjPlace)
{
    if (!writable())
        return NoConnection;
    // The property rows carry the place's row id, so the place must have been saved before.
    if (pobjPlace.RecId == 0)
        return notStored(QStringLiteral("Place ") + pobjPlace.Name());
    const qint64 placeRow = pobjPlace.RecId;
    // Stands in for a missing collection, which is thus saved as an empty one: the place's stored
    // properties then count as removed. It must outlive the reference below.
    const korvale::PropertyItems none;
    const korvale::PropertyItems &properties =
        pobjPlace.TokenProperties ? *pobjPlace.TokenProperties : none;

    WriteSession session(
        *m_connection,
        QStringLiteral("The token properties of place %1 were not saved").arg(pobjPlace.Name()));
    const OwnedRows owned{QStringLiteral("TokenProperty"), QStringLiteral("PlaceId"), placeRow,
                          [&session](const QList<qint64> &removed) {
                              // A dropped property takes its options with it, and also the values
                              // that tokens hold for it.
                              deletePropertyRecords(session, Marks(removed.size()),
                                                    IdParams(removed));
                          }};
    const RowIds rows = MirrorRows(
        session, owned, properties, [](const korvale::PropertyItem &item) { return item.Id; },
        [placeRow](const korvale::PropertyItem &item) {
            return std::optional<Columns>({{"PlaceId", placeRow},
                                           {"Name", StoredText(item.Name)},
                                           {"Index", item.Index},
                                           {"Caption", StoredText(item.Caption)},
                                           {"Description", StoredText(item.Description)},
                                           {"Type", item.DataType},
                                           {"Value", valueText(item.Value)},
                                           {"Attributes", qint64(item.Attributes)}});
        },
        [](korvale::PropertyItem &item, qint64 id) {
            // This Id is what saveTokenValues looks for: a definition whose Id is still 0 has its
            // values passed over.
            item.Id = id;
            item.Dirty = false;
        });
    // Each property's options are written again, in their order.
    for (const auto &entry : properties) {
        // Taken from the map and not from the item, whose Id may still be 0 for a property
        // inserted in this session.
        const qint64 row = rows.value(entry.value.get());
        session.Run(QStringLiteral(R"(DELETE FROM "PropertyOption" WHERE "PropertyId" = ?)"),
                    {row});
        for (const auto &option : entry.value->Options)
            session.InsertRow(QStringLiteral("PropertyOption"),
                              {{"PropertyId", row},
                               {"Prompt", StoredText(option.value->Prompt)},
                               {"Value", valueText(option.value->Value)}});
    }
    return session.Commit();
}

// A work case that has a row and is not dirty returns 0 without opening a session. One without a
// row is inserted whether dirty or not. The name serves only the error message and is not stored.
long PLXRDB::SaveWorkcase(WorkCase &pobjWorkcase)
{
    if (!writable())
        return NoConnection;
    WorkCase &workCase = pobjWorkcase;
    if (workCase.RecId != 0 && !workCase.Dirty)
        return 0;
    WriteSession session(*m_connection,
                         workCase.Name.isEmpty()
                             ? QStringLiteral("The work case was not saved")
                             : QStringLiteral("The work case %1 was not saved").arg(workCase.Name));
    const Columns columns{{"OrderItemId", workCase.OrderItemId}};
    if (workCase.RecId == 0) {
        const qint64 id = session.InsertRow(QStringLiteral("Workcase"), columns);
        // Until the commit RecId stays 0, so after a failed save the next call inserts again and
        // does not update a row that never came to be.
        session.AfterCommit([&workCase, id] { workCase.RecId = qint32(id); });
    } else {
        session.UpdateRow(QStringLiteral("Workcase"), columns, workCase.RecId);
    }
    session.AfterCommit([&workCase] { workCase.Dirty = false; });
    return session.Commit();
}

// Saves a group, not just the one token: if three of a workflow's five tokens share the token's
// work case, those three are gone through in one session and stand or fall together.
long PLXRDB::SaveToken(Token &pobjToken)
{
    if (!writable())
        return NoConnection;
    // The tokens of the token's own workflow that belong to its work case (or, like it, to
    // none), the token itself among them.
    std::vector<Token *> tokens;
    // Without a place, or with a place outside any workflow, there is no collection to search and
    // the list stays empty.
    if (const Place *place = pobjToken.Place; place && place->Workflow)
        for (const auto &entry : place->Workflow->Tokens)
            if (entry.value->WorkCase == pobjToken.WorkCase)
                tokens.push_back(entry.value.get());
    // Adds the token when the search did not reach it. The check matters because a new token
    // listed twice would be inserted twice, its RecId being 0 until the commit.
    if (std::find(tokens.begin(), tokens.end(), &pobjToken) == tokens.end())
        tokens.push_back(&pobjToken);

    WriteSession session(*m_connection,
                         QStringLiteral("The token %1 was not saved").arg(pobjToken.Key()));
    for (Token *token : tokens) {
        // Carries the row id through this pass, since a token inserted just below still shows
        // RecId 0 when its values are written.
        qint64 row = token->RecId;
        if (row == 0) {
            row = session.InsertRow(QStringLiteral("Token"), tokenColumns(*token));
            session.AfterCommit([token, row] { token->RecId = qint32(row); });
        } else if (token->Dirty) {
            session.UpdateRow(QStringLiteral("Token"), tokenColumns(*token), row);
        }
        // Runs for clean tokens too, whose own row is not rewritten, so changed values are stored
        // even when the token's Dirty flag is not set.
        saveTokenValues(session, *token, row);
        session.AfterCommit([token] { token->Dirty = false; });
    }
    return session.Commit();
}

long PLXRDB::SaveTokenPropertyValues(Token &pobjToken)
{
    if (!writable())
        return NoConnection;
    // Value rows need the token's row id. The token's own row is not written here, nor is its
    // Dirty flag cleared.
    if (pobjToken.RecId == 0)
        return notStored(QStringLiteral("Token ") + pobjToken.Key());
    WriteSession session(
        *m_connection,
        QStringLiteral("The values of token %1 were not saved").arg(pobjToken.Key()));
    saveTokenValues(session, pobjToken, pobjToken.RecId);
    return session.Commit();
}

// A token's values are found by token and property, so a token whose custom properties are
// another token's (a sub-workflow's output) still writes rows of its own.
void PLXRDB::saveTokenValues(WriteSession &session, Token &token, qint64 tokenRow)
{
    const korvale::PropertyItemsPtr properties = token.CustomProperties();
    const korvale::PropertyItemsPtr definitions =
        token.Place ? token.Place->TokenProperties : nullptr;
    // Leaves before anything is read, so values already stored for the token stay as they are.
    if (!properties || properties->IsEmpty() || !definitions)
        return;
    QHash<qint64, qint64> stored; // value row by property
    // Tests RecId and not tokenRow: a token inserted in this session already has a tokenRow but
    // can't have stored values yet, so the query is spared.
    if (token.RecId != 0)
        if (auto rows = session.Query(
                QStringLiteral(
                    R"(SELECT "Id", "PropertyId" FROM "PropertyValue" WHERE "TokenId" = ?)"),
                {tokenRow})) {
            const korvale::StoredRow row(*rows);
            while (rows->next())
                stored.insert(row[QStringLiteral("PropertyId")].toLongLong(),
                              row[QStringLiteral("Id")].toLongLong());
        }
    for (const auto &entry : *properties) {
        const auto property = entry.value;
        // Matched by name, because the Id of a token's property is the row of its value, while the
        // Id of the place's definition is the row of the property.
        const auto definition = korvale::FindItemByName(*definitions, property->Name);
        if (!definition || definition->Id == 0)
            continue;
        // Gives 0 when no value is stored for this property, which leads to an insert further
        // down.
        qint64 row = stored.take(definition->Id);
        // A value equal to the place's default has no row. With a default of 10, setting 12 writes
        // a row; going back to 10 deletes that row and sets the property's Id to 0 at commit.
        if (korvale::SamePropertyValue(definition->Value, property->Value)) {
            if (row != 0)
                session.Run(QStringLiteral(R"(DELETE FROM "PropertyValue" WHERE "Id" = ?)"), {row});
            session.AfterCommit([property] { property->Id = 0; });
            continue;
        }
        const Columns columns{{"PropertyId", definition->Id},
                              {"TokenId", tokenRow},
                              {"Value", valueText(property->Value)}};
        if (row != 0)
            session.UpdateRow(QStringLiteral("PropertyValue"), columns, row);
        else
            row = session.InsertRow(QStringLiteral("PropertyValue"), columns);
        // For a new value, row now holds the id from the insert. Both captures are copies, since
        // the loop's variables are gone by the time of the commit.
        session.AfterCommit([property, row] { property->Id = row; });
    }
}

} // namespace plxr

/*
 * Stores the notes of a chart in table Note and keeps the collection the chart draws its markers
 * from. A note's row belongs to a follow item, whose id is looked up in the follow list in memory,
 * so a note can be saved only while its symbol is followed. RecId 0 stands for a note without a
 * row: Save then inserts, otherwise it updates, and Delete has nothing to do. The ChartNotes
 * functions load the notes of one follow item, refuse a second note for a date and work out where
 * the markers go.
 */
#include "annotations/Note.h"

#include "annotations/FollowItem.h"
#include "annotations/FollowList.h"
#include "annotations/TrendLineHost.h"
#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "core/SaveUndo.h"
#include "core/StoredRow.h"
#include "market/MarketHost.h"
#include "market/PriceSeries.h"
#include "platform/DialogService.h"
#include "platform/VB.h"
#include "platform/VBConvert.h"

#include <QSqlQuery>

namespace korvale {

namespace {

const QString NoteDateName = QStringLiteral("NoteDate");
const QString TextName = QStringLiteral("Text");

// The follow item's id of a symbol; 0 when it is not followed.
qint32 followItemIdOf(const QString &symbol)
{
    const FollowList *list = G().FollowList.get();
    // GetItem compares letter case too, so a symbol written in another case counts as not
    // followed.
    const FollowList::ItemPtr item = list ? list->GetItem(symbol) : nullptr;
    return item ? item->RecId : 0;
}

} // namespace

const PropertyTable<Note> &Note::Properties() const
{
    static const PropertyTable<Note> table{
        .Rows = {{.Name = NoteDateName,
                  .Type = PropertyType::Date,
                  .Get = [](Note &note) -> QVariant { return note.NoteDate; },
                  .Set =
                      [](Note &note, const QVariant &value) {
                          const QDate date = vb::CDate(value);
                          // Has to come before the assignment below, because it is handed the old
                          // date. Named later asks m_storedDate which date to put in a message.
                          note.m_storedDate.Renaming(note.RecId != 0, vb::CStr(note.NoteDate));
                          note.NoteDate = date;
                      }},
                 {.Name = TextName,
                  .Type = PropertyType::LongText,
                  .Get = [](Note &note) -> QVariant { return note.Text; },
                  .Set = [](Note &note, const QVariant &value) { note.Text = vb::CStr(value); }}},
        .LoadClearsDirty = true};
    return table;
}

std::optional<QSqlQuery> Note::readRow() const
{
    return G().MainConnection->GetRecordset(
        QStringLiteral("SELECT \"NoteDate\", \"Note\", \"Link\" FROM \"Note\" WHERE \"Id\" = ?"),
        {RecId});
}

bool Note::Read()
{
    std::optional<QSqlQuery> row = readRow();
    if (!row || !row->next())
        return false;
    const StoredRow stored(*row);
    NoteDate = stored[QStringLiteral("NoteDate")].toDate();
    // A NULL text or link leaves the member as it was instead of emptying it.
    if (const QVariant text = stored[QStringLiteral("Note")]; !text.isNull())
        Text = text.toString();
    if (const QVariant storedLink = stored[QStringLiteral("Link")]; !storedLink.isNull())
        link = storedLink.toString();
    m_dirty = false;
    return true;
}

QString Note::followedSymbol() const
{
    // A note without a symbol of its own counts as one of the symbol on the chart. Without a
    // market host the result is empty.
    return Symbol.isEmpty() && G().MarketHost ? G().MarketHost->ChartSymbol() : Symbol;
}

bool Note::DiffersFromStored() const
{
    // Save refuses a note whose symbol is not followed, so such a note never counts as having
    // something to store.
    if (!m_dirty || followItemIdOf(followedSymbol()) == 0)
        return false;
    if (RecId == 0)
        return true;
    std::optional<QSqlQuery> row = readRow();
    // When the row can't be read, the note counts as different only if the database is busy.
    if (!row)
        return G().MainConnection->Busy();
    if (!row->next())
        return false;
    const StoredRow stored(*row);
    // Compares the contents, not the flag: a date changed and then changed back is no difference,
    // although m_dirty is still set. A NULL text or link reads as empty and equals an empty
    // member.
    return stored[QStringLiteral("NoteDate")].toDate() != NoteDate ||
           stored[QStringLiteral("Note")].toString() != Text ||
           stored[QStringLiteral("Link")].toString() != link;
}

bool Note::Save()
{
    const QString symbol = followedSymbol();
    const qint32 followItemId = followItemIdOf(symbol);
    if (followItemId == 0) {
        MsgBoxShow(QStringLiteral("The note was not saved: ") + symbol +
                       QStringLiteral(" is not in the follow list."),
                   MsgBox::Exclamation);
        return false;
    }
    DBConnection &db = *G().MainConnection;
    const QString notSaved = notDone(symbol, QStringLiteral("saved"));
    // A transaction that could not begin refuses the statements: the failure says why.
    DBConnection::Transaction transaction(db);
    // Has to be registered here, while RecId and m_dirty still hold their values from before the
    // save. If a rolled back insert left its new id in RecId, the next save would try to update a
    // row that doesn't exist.
    UndoSaveOnRollback(db, *this, RecId, m_dirty, RecId);
    bool saved = false;
    if (RecId == 0) {
        const auto id = db.InsertRow(
            QStringLiteral("INSERT INTO \"Note\" (\"FollowItemId\", \"NoteDate\", \"Note\", "
                           "\"Link\") VALUES (?, ?, ?, ?)"),
            {followItemId, NoteDate, Text, link});
        if (id)
            RecId = qint32(*id);
        saved = id.has_value();
    } else {
        saved = db.ExecuteUpdate(QStringLiteral("UPDATE \"Note\" SET \"NoteDate\" = ?, \"Note\" "
                                                "= ?, \"Link\" = ? WHERE \"Id\" = ?"),
                                 {NoteDate, Text, link, RecId},
                                 QStringLiteral("The note's row no longer exists.")) == 0;
    }
    // Commit is tried only when the statement succeeded.
    if (!saved || !transaction.Commit()) {
        TellNotDone(db, notSaved, QStringLiteral("The note was not saved: ") + db.LastError(),
                    MsgBox::Critical);
        return false;
    }
    // Cleared only after the commit, so a note that could not be saved stays changed and can be
    // saved again.
    m_dirty = false;
    m_storedDate.Written(db, *this);
    return true;
}

bool Note::Delete()
{
    // A note that was never stored counts as deleted. After a real delete RecId keeps its value,
    // so the object must not be saved again: Save would look for the row that is gone.
    if (RecId == 0)
        return true;
    return G().MainConnection->ExecuteOrTell(
        QStringLiteral("DELETE FROM \"Note\" WHERE \"Id\" = ?"), {RecId},
        notDone(Symbol, QStringLiteral("deleted")), MsgBox::Critical);
}

QString Note::Named(const QString &symbol) const
{
    const QString of = symbol.isEmpty() ? QString() : QStringLiteral(" of ") + symbol;
    // For ABC this reads "note of ABC for" and the date; without a symbol the "of ABC" drops out.
    // Both texts are filled in by one arg call, so a %2 inside the symbol would not be replaced.
    return QStringLiteral("note%1 for %2").arg(of, m_storedDate.Of(vb::CStr(NoteDate)));
}

QString Note::notDone(const QString &symbol, const QString &what) const
{
    return QStringLiteral("The %1 was not %2").arg(Named(symbol), what);
}

namespace ChartNotes {

std::unique_ptr<Notes> Read(qint32 followItemId, const QString &symbol)
{
    std::optional<QSqlQuery> rows = G().MainConnection->GetRecordset(
        QStringLiteral("SELECT \"Id\", \"NoteDate\", \"Note\", \"Link\" FROM \"Note\" WHERE "
                       "\"FollowItemId\" = ? ORDER BY \"NoteDate\", \"Id\""),
        {followItemId});
    // Null stands for a failed query; a follow item without notes gives an empty collection.
    if (!rows)
        return nullptr;
    auto notes = std::make_unique<Notes>();
    const StoredRow row(*rows);
    while (rows->next()) {
        auto note = std::make_shared<Note>();
        note->RecId = row[QStringLiteral("Id")].toInt();
        note->NoteDate = row[QStringLiteral("NoteDate")].toDate();
        note->Text = row[QStringLiteral("Note")].toString();
        note->link = row[QStringLiteral("Link")].toString();
        // The number is taken before the note is added, so the keys run from Note1 in date order.
        note->SetKey(QStringLiteral("Note%1").arg(notes->Count() + 1));
        note->Symbol = symbol;
        notes->Add(note, note->Key());
    }
    return notes;
}

bool HasNoteOn(const Notes &notes, const QDate &date)
{
    for (const auto &entry : notes)
        if (entry.value->NoteDate == date)
            return true;
    return false;
}

// Asks the table, while HasNoteOn looks at the notes in memory, which may include some not stored
// yet.
bool StoredOn(qint32 followItemId, const QDate &date)
{
    return G()
        .MainConnection
        ->Scalar(QStringLiteral("SELECT \"Id\" FROM \"Note\" WHERE \"FollowItemId\" = ? AND "
                                "\"NoteDate\" = ?"),
                 {followItemId, date})
        .isValid();
}

QString ExistsMessage(const QDate &date)
{
    return QStringLiteral("A note already exists for ") + vb::CStr(date);
}

bool Add(Notes &notes, const std::shared_ptr<Note> &note, const QString &symbol)
{
    // Checked before the note is touched, so a refused note keeps its key and symbol.
    if (HasNoteOn(notes, note->NoteDate)) {
        MsgBoxShow(ExistsMessage(note->NoteDate));
        return false;
    }
    // A plain count would not do here: with Note1 and Note3 left after a removal, Count() + 1
    // would give Note3 a second time.
    note->SetKey(NextKey(notes, QStringLiteral("Note")));
    note->Symbol = symbol;
    notes.Add(note, note->Key());
    return true;
}

QString ShortTip(const QString &text)
{
    // The dots are added to short texts too: Hi becomes Hi...
    return text.left(60) + QStringLiteral("...");
}

std::vector<MarkerPlace> Places(const Notes &notes, const PriceSeries &series,
                                const PriceScaling &scaling, float width, float height)
{
    std::vector<MarkerPlace> places;
    // Without prices there is no period to look up, so no note gets a place.
    if (!series.Prices || series.Prices->Count() == 0)
        return places;
    for (const auto &entry : notes) {
        const int period = series.ClosestPeriod(entry.value->NoteDate, false).toInt();
        const float high = series.Prices->Item(period).HighPrice;
        if (high == 0)
            break;
        // A high that the scaling has no value for gets no marker. Half the width is taken off to
        // centre the marker on its period: period 50 and width 2 give 49. A high at 100 with
        // height 5 gives 105.5.
        if (const std::optional<float> value = scaling.PaneValue(high))
            places.push_back({entry.key, float(period) - width / 2, *value + height * 1.1F});
    }
    return places;
}

} // namespace ChartNotes

} // namespace korvale

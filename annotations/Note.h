#pragma once

#include "core/ExplorerObject.h"
#include "core/PropertyTable.h"
#include "core/StoredName.h"
#include "platform/KeyedCollection.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

class QSqlQuery;

namespace korvale {

class PriceSeries;
struct PriceScaling;

// A dated text with an optional link that the person pins to a followed symbol: a remark on
// the bar of one day. A row of table Note under the follow item's id; shown on the price pane
// as a marker over the bar of its date. Its class word is the bare "Note".
class Note : public ExplorerObject, public TablePropertySheet<Note>
{
    Q_OBJECT
    Q_PROPERTY(qint32 RecId MEMBER RecId)
    Q_PROPERTY(QString Key READ Key WRITE SetKey)
    Q_PROPERTY(QString Symbol MEMBER Symbol)
    Q_PROPERTY(QDate NoteDate MEMBER NoteDate)
    Q_PROPERTY(QString Text MEMBER Text)
    Q_PROPERTY(QString link MEMBER link)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)

public:
    qint32 RecId = 0; // Id of the row; 0 until first saved
    // The followed symbol; empty means the symbol the chart shows.
    QString Symbol;
    QDate NoteDate;
    QString Text;
    // An address kept with the note; the memo window opens only web and mail links.
    QString link;

    QString Class() const override { return QStringLiteral("Note"); }
    QString Key() const override { return m_key; }
    void SetKey(const QString &key) { m_key = key; }
    QString Name() const override { return m_key; }
    QString Caption() const override { return m_key; }
    QString Description() const override { return Text; }
    // Notes are not shown in the explorer.
    QString ImageKey() const override { return {}; }

    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }

    // The sheet shows "NoteDate" and "Text"; SetProperty takes them and marks the note
    // changed, also for a name it does not have. SetProperties leaves the note clean.
    Q_INVOKABLE QVariant SetProperty(const QString &name, const QVariant &value) override
    {
        return TablePropertySheet::SetProperty(name, value);
    }

    // Refills the note from its row; false, with the note unchanged, when there is none. A
    // NULL text or link leaves that field as it was.
    Q_INVOKABLE bool Read();
    // Writes the row under the follow item of Symbol (of the chart's symbol when empty); a
    // new note's row is inserted and RecId is the id the insert gave. False, with the reason
    // shown and the note as it was (still dirty, without an id when new), when it could not be
    // written.
    Q_INVOKABLE bool Save();
    // Whether Save would store something its row does not hold: the note is changed, and new or
    // unlike its row. A note whose follow item or row is gone has nowhere to be stored. A row
    // that can't be read counts as unlike only when another program's write kept it.
    bool DiffersFromStored() const;
    // Deletes the row of a saved note; false, with the reason shown, when it could not.
    Q_INVOKABLE bool Delete();
    // "note of IBM for 3/15/2024": how messages name the note of `symbol` (none: "note for
    // 3/15/2024"). The date is the stored one, which names the note until a new date is saved.
    QString Named(const QString &symbol) const;

private:
    const PropertyTable<Note> &Properties() const override;
    // Symbol, or the chart's symbol when that is empty.
    QString followedSymbol() const;
    // The note's row (date, text and link), for reading; nullopt when the query failed (the
    // reason has been shown).
    std::optional<QSqlQuery> readRow() const;
    // "The note of IBM for 3/15/2024 was not <what>": what a busy database left undone.
    QString notDone(const QString &symbol, const QString &what) const;

    QString m_key;
    StoredName m_storedDate;
    bool m_dirty = false;
};

// Notes keyed by their Key: the notes of the symbol the chart shows, in date order as read.
using Notes = KeyedCollection<std::shared_ptr<Note>>;

namespace ChartNotes {

// Where a marker goes on the price pane, in the pane's units: its left edge and top.
struct MarkerPlace
{
    QString key;
    float left = 0;
    float top = 0;
};

// The notes stored for a follow item, oldest first, keyed "Note1", "Note2", ... in that
// order; a NULL text or link reads as empty. Null when they could not be read.
std::unique_ptr<Notes> Read(qint32 followItemId, const QString &symbol);
// True when the notes hold one on that date.
bool HasNoteOn(const Notes &notes, const QDate &date);
// True when the follow item has a stored note on that date.
bool StoredOn(qint32 followItemId, const QDate &date);
// "A note already exists for " and the date.
QString ExistsMessage(const QDate &date);
// Adds a note to the chart's notes under the next free key, for the symbol shown. False,
// after telling the person, when the notes already have one on its date.
bool Add(Notes &notes, const std::shared_ptr<Note> &note, const QString &symbol);
// The marker's tooltip after a read: the first 60 characters of the text and "...".
QString ShortTip(const QString &text);
// The places of the markers, `width` x `height` pane units, over the bar of each note's
// date (the first bar on or after it, else the last), centred on it and above its high by
// 1.1 heights on the pane's scale. The list stops at the first bar whose high is 0; a scale
// it can't place on gives no place for that note.
std::vector<MarkerPlace> Places(const Notes &notes, const PriceSeries &series,
                                const PriceScaling &scaling, float width, float height);

} // namespace ChartNotes

} // namespace korvale

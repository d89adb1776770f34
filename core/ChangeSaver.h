#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace korvale {

// One kind of what the program keeps in the database as it ends or leaves its database (the
// changed web links, the settings, ...).
struct ChangeSaver
{
    // What the person changed that it would store, each as "the web link WL4": whatever would
    // write something the database does not hold yet; empty when nothing of theirs differs from
    // the stored rows. Names an object by the name its row holds. May ask first ("Do you want to
    // save the changes to view Trend?"): what the person declines is not listed.
    std::function<QStringList()> Unsaved;
    // Stores it, inside the caller's transaction; false when it could not (it has said why).
    // It writes through the main connection alone: a write through another connection to the
    // same file (the price connection may be one) would wait for that transaction to end. What
    // becomes unchanged by its statements returns to its former state when the transaction
    // rolls back (DBConnection::UndoOnRollback), so that the next closing stores it again.
    std::function<bool()> Save;
    // When set, called when nothing could be stored and the changes stay in memory: what
    // Unsaved gave up on the person's word ("No" to a view's question) is changed again, so that
    // the next closing asks again.
    std::function<void()> Refused = {};
};

// A window that holds what the person changed until it closes (the users of the Administration
// window, the portfolio window's filters): the program's closing stores that with everything
// else, before any window closes, so that the window's own close finds nothing left to write.
class ChangeHolder
{
public:
    virtual ~ChangeHolder() = default;
    virtual ChangeSaver HeldChanges() = 0;
};

// How a message names changes that were not stored, listed as Unsaved lists them: "The
// changes to the web link WL4, the view Trend and the settings were not saved".
QString ChangesNotSavedText(const QStringList &unsaved);

// The savers of the loaded windows that hold changes, newest window first.
std::vector<ChangeSaver> LoadedWindowsChanges();

// Stores what the savers hold, in order, in one transaction of the main connection, so that
// the database is waited for once and nothing is stored in part; a saver is run only when it
// lists something unsaved. With nothing unsaved nothing is written and nobody waits. What could
// not be stored is told in one message, "The changes to the web link WL4 and the settings were
// not saved" and `outcome` (" and the program stays open"): after another program's write, as
// "Another program is writing to the database and did not finish within 5 seconds.  The changes
// ...; try again when it has finished." (NotDoneMessage); after a failure of the database, after
// its reason; after a saver's failure, on its own (the saver has said why). The changes then
// stay, unsaved, in memory. True when everything the person changed is stored. A database the
// program can't write to (ReadOnlyWarning) keeps nothing of the run, as the person heard at the
// start: nothing is tried and the result is true.
bool SaveChanges(const std::vector<ChangeSaver> &savers, const QString &outcome);

} // namespace korvale

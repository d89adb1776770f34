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
    // What the person changed that it would store, each as "the web link WL4"; empty when
    // nothing of theirs would be lost without it. May ask first ("Do you want to save the
    // changes to view Trend?"): what the person declines is not listed.
    std::function<QStringList()> Unsaved;
    // Stores it, inside the caller's transaction; false when it could not (it has said why).
    // It writes through the main connection alone: a write through another connection to the
    // same file (the price connection may be one) would wait for that transaction to end.
    std::function<bool()> Save;
    // It writes the program's state even when nothing was changed (the main window's settings):
    // nobody misses that write when the database is busy.
    bool Always = false;
};

// Stores what the savers hold, in order, in one transaction of the main connection, so that
// the database is waited for once and nothing is stored in part. When something the person
// changed is unsaved, the transaction waits for another program's write as long as any; when
// not, it does not wait, and a busy database stores nothing and holds nobody up. What could not
// be stored is told in one message, "The changes to the web link WL4 and the settings were not
// saved" and `outcome` (" and the program stays open"): after another program's write, as
// "Another program is writing to the database and did not finish within 5 seconds. The changes
// ...; try again when it has finished." (NotDoneMessage); after a failure of the database, after
// its reason; after a saver's failure, on its own (the saver has said why). The changes then
// stay, unsaved, in memory. True when everything the person changed is stored. A database the
// program can't write to (ReadOnlyWarning) keeps nothing of the run, as the person heard at the
// start: nothing is tried and the result is true.
bool SaveChanges(const std::vector<ChangeSaver> &savers, const QString &outcome);

} // namespace korvale

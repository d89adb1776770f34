#pragma once

#include "platform/DialogService.h"

#include <QString>

namespace korvale {

class DBConnection;

// Telling the person what a failed write left undone (DBConnection::NotDoneMessage). A busy
// database is told with the warning icon, whatever icon the caller gives its other failures:
// waiting for another program is no error of the person's.

// Shows db.NotDoneMessage(notDone) in a message box of that style (MsgBox).
void TellNotDone(const DBConnection &db, const QString &notDone, int style = MsgBox::OKOnly);
// The same, but after any failure other than a busy database `otherwise`.
void TellNotDone(const DBConnection &db, const QString &notDone, const QString &otherwise,
                 int style);
// The style of a message box that tells db's last failure: `style`, with the warning icon when
// the database was busy.
int NotDoneStyle(const DBConnection &db, int style);

} // namespace korvale

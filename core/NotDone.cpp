/*
 * Shows what a failed write left undone, with LastError() as the default text.
 */
#include "core/NotDone.h"

#include "core/DBConnection.h"

namespace korvale {

void TellNotDone(const DBConnection &db, const QString &notDone, int style)
{
    TellNotDone(db, notDone, db.LastError(), style);
}

void TellNotDone(const DBConnection &db, const QString &notDone, const QString &otherwise,
                 int style)
{
    MsgBoxShow(db.NotDoneMessage(notDone, otherwise), NotDoneStyle(db, style));
}

int NotDoneStyle(const DBConnection &db, int style)
{
    // The caller's icon bits go first, or they would mix with Exclamation; bits outside the mask
    // stay.
    return db.Busy() ? (style & ~MsgBox::IconMask) | MsgBox::Exclamation : style;
}

} // namespace korvale

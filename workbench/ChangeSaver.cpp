#include "workbench/ChangeSaver.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "platform/DialogService.h"
#include "workbench/WithoutWaiting.h"

namespace korvale {

namespace {

// "The changes to the web link WL4, the view Trend and the settings were not saved".
QString notSavedText(const QStringList &unsaved)
{
    QString listed = unsaved.constLast();
    if (unsaved.size() > 1)
        listed = unsaved.first(unsaved.size() - 1).join(QStringLiteral(", ")) +
                 QStringLiteral(" and ") + listed;
    return QStringLiteral("The changes to ") + listed + QStringLiteral(" were not saved");
}

// Runs the savers in one transaction. Empty when everything is stored, else what to tell
// (`notDone` names what was not stored); the transaction has ended when this returns.
QString store(DBConnection &db, const std::vector<ChangeSaver> &savers, const QString &notDone)
{
    DBConnection::Transaction saving(db);
    if (saving.Active())
        for (const ChangeSaver &saver : savers)
            if (!saver.Save())
                return notDone + QLatin1Char('.'); // the saver has said why
    if (saving.Commit())
        return {};
    return db.NotDoneMessage(notDone,
                             db.LastError() + QStringLiteral("  ") + notDone + QLatin1Char('.'));
}

} // namespace

bool SaveChanges(const std::vector<ChangeSaver> &savers, const QString &outcome)
{
    DBConnection *db = G().MainConnection.get();
    if (!db || !db->IsOpen() || !db->ReadOnlyWarning().isEmpty())
        return true;
    QStringList unsaved;
    bool always = false;
    for (const ChangeSaver &saver : savers) {
        unsaved << saver.Unsaved();
        always = always || saver.Always;
    }
    unsaved.removeDuplicates();
    if (unsaved.isEmpty()) {
        if (always) {
            const WithoutWaiting atOnce(db);
            store(*db, savers, {});
        }
        return true;
    }
    const QString failure = store(*db, savers, notSavedText(unsaved) + outcome);
    if (failure.isEmpty())
        return true;
    MsgBoxShow(failure, MsgBox::Exclamation);
    return false;
}

} // namespace korvale

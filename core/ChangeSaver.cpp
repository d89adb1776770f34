#include "core/ChangeSaver.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "platform/DialogService.h"
#include "platform/FormRegistry.h"

namespace korvale {

QString ChangesNotSavedText(const QStringList &unsaved)
{
    QString listed = unsaved.constLast();
    if (unsaved.size() > 1)
        listed = unsaved.first(unsaved.size() - 1).join(QStringLiteral(", ")) +
                 QStringLiteral(" and ") + listed;
    return QStringLiteral("The changes to ") + listed + QStringLiteral(" were not saved");
}

namespace {

enum class Stored
{
    All,
    NotBySaver,   // a saver failed, and has said why
    NotByDatabase // the transaction could not begin or commit
};

// Runs the savers in one transaction, which has ended when this returns.
Stored store(DBConnection &db, const std::vector<const ChangeSaver *> &savers)
{
    DBConnection::Transaction saving(db);
    if (saving.Active())
        for (const ChangeSaver *saver : savers)
            if (!saver->Save())
                return Stored::NotBySaver;
    return saving.Commit() ? Stored::All : Stored::NotByDatabase;
}

} // namespace

std::vector<ChangeSaver> LoadedWindowsChanges()
{
    std::vector<ChangeSaver> savers;
    const QList<QObject *> forms = LoadedForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if (auto *holder = dynamic_cast<ChangeHolder *>(*it))
            savers.push_back(holder->HeldChanges());
    return savers;
}

bool SaveChanges(const std::vector<ChangeSaver> &savers, const QString &outcome)
{
    DBConnection *db = G().MainConnection.get();
    if (!db || !db->IsOpen() || !db->ReadOnlyWarning().isEmpty())
        return true;
    QStringList unsaved;
    std::vector<const ChangeSaver *> saving; // those that have something to store
    for (const ChangeSaver &saver : savers) {
        const QStringList changes = saver.Unsaved();
        if (changes.isEmpty())
            continue;
        unsaved << changes;
        saving.push_back(&saver);
    }
    unsaved.removeDuplicates();
    if (unsaved.isEmpty())
        return true;
    const Stored stored = store(*db, saving);
    if (stored == Stored::All)
        return true;
    for (const ChangeSaver &saver : savers)
        if (saver.Refused)
            saver.Refused();
    const QString notDone = ChangesNotSavedText(unsaved) + outcome;
    if (stored == Stored::NotBySaver)
        MsgBoxShow(notDone + QLatin1Char('.'), MsgBox::Exclamation);
    else
        TellNotDone(*db, notDone,
                    db->LastError() + QStringLiteral("  ") + notDone + QLatin1Char('.'),
                    MsgBox::Critical);
    return false;
}

} // namespace korvale

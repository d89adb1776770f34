#include "core/Settings.h"

#include "core/ConnectionParts.h"
#include "core/CoreTables.h"
#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "core/StoredRow.h"
#include "platform/DialogService.h"
#include "platform/VB.h"

#include <QSqlQuery>
#include <variant>

namespace korvale {

namespace {

// How a setting's text reads and writes its field.
enum class SettingKind
{
    Text,
    Connection,        // a connection string, written without its password
    WrittenConnection, // the same, written and never read back
    Date,              // day 0 written as the zero date
    Single,
    Long,
    UserId, // a Long; an empty text is the default user 1
    YesNo,
};

struct SettingDef
{
    QString name;
    std::variant<QString ProgramSettings::*, QDate ProgramSettings::*, float ProgramSettings::*,
                 qint32 ProgramSettings::*, bool ProgramSettings::*>
        member;
    SettingKind kind;
};

using K = SettingKind;
using S = ProgramSettings;

// Every row of table Setting, in the order they are written.
const SettingDef settingDefs[] = {
    {QStringLiteral("DBConnectionString"), &S::DBConnectionString, K::Connection},
    {QStringLiteral("WFConnectionString"), &S::WFConnectionString, K::Connection},
    {QStringLiteral("PriceConnectionString"), &S::PriceConnectionString, K::WrittenConnection},
    {QStringLiteral("EarliestDate"), &S::EarliestDate, K::Date},
    {QStringLiteral("DefaultTransactionAmount"), &S::DefaultTransactionAmount, K::Single},
    {QStringLiteral("DefaultTransactionCost"), &S::DefaultTransactionCost, K::Single},
    {QStringLiteral("DefaultStudyPeriods"), &S::DefaultStudyPeriods, K::Long},
    {QStringLiteral("ScriptsRootDirectory"), &S::ScriptsRootDirectory, K::Text},
    {QStringLiteral("ProfileUser"), &S::ProfileUser, K::UserId},
    {QStringLiteral("AutoAdjust"), &S::AutoAdjust, K::YesNo},
    {QStringLiteral("PriceSource"), &S::PriceSource, K::Text},
    {QStringLiteral("RestrictMembership"), &S::RestrictMembership, K::YesNo},
    {QStringLiteral("MultiUser"), &S::MultiUser, K::YesNo},
    {QStringLiteral("ScriptLanguage"), &S::ScriptLanguage, K::Text},
    {QStringLiteral("CheckPricesOnStart"), &S::CheckPricesOnStart, K::YesNo},
    {QStringLiteral("IntradayAutoUpdate"), &S::IntradayAutoUpdate, K::YesNo},
    {QStringLiteral("HelpSiteAddress"), &S::HelpSiteAddress, K::Text},
};

template <typename T> T &field(ProgramSettings &s, const SettingDef &def)
{
    return s.*std::get<T ProgramSettings::*>(def.member);
}

template <typename T> const T &field(const ProgramSettings &s, const SettingDef &def)
{
    return s.*std::get<T ProgramSettings::*>(def.member);
}

QString settingText(const ProgramSettings &s, const SettingDef &def)
{
    switch (def.kind) {
    case K::Text:
        return field<QString>(s, def);
    case K::Connection:
    case K::WrittenConnection:
        return PasswordFree(field<QString>(s, def));
    case K::Date: {
        const QDate &date = field<QDate>(s, def);
        return vb::CStr(date.isValid() ? date : vb::ZeroDate());
    }
    case K::Single:
        return vb::CStr(field<float>(s, def));
    case K::Long:
    case K::UserId:
        return QString::number(field<qint32>(s, def));
    case K::YesNo:
        return vb::CStr(field<bool>(s, def));
    }
    return {};
}

// A value that does not convert leaves the field as it was.
void readSetting(ProgramSettings &s, const SettingDef &def, const QString &value)
{
    switch (def.kind) {
    case K::Text:
    case K::Connection:
        field<QString>(s, def) = value;
        break;
    case K::WrittenConnection:
        break;
    case K::Date:
        if (value.trimmed().isEmpty())
            field<QDate>(s, def) = QDate();
        else if (auto d = vb::ParseDate(value))
            field<QDate>(s, def) = d->date() == vb::ZeroDate() ? QDate() : d->date();
        break;
    case K::Single:
        if (auto n = vb::ParseNumber(value))
            field<float>(s, def) = float(*n);
        break;
    case K::UserId:
        if (value.isEmpty()) {
            field<qint32>(s, def) = 1;
            break;
        }
        [[fallthrough]];
    case K::Long:
        if (auto n = vb::ParseNumber(value))
            field<qint32>(s, def) = vb::CLng(*n);
        break;
    case K::YesNo:
        if (auto b = vb::ParseBoolean(value))
            field<bool>(s, def) = *b;
        break;
    }
}

} // namespace

QList<std::pair<QString, QString>> SettingRows(const ProgramSettings &s)
{
    QList<std::pair<QString, QString>> rows;
    for (const SettingDef &def : settingDefs)
        rows.append({def.name, settingText(s, def)});
    return rows;
}

// Keys compare exactly.
void ApplySettingRow(ProgramSettings &s, const QString &name, const QString &value)
{
    for (const SettingDef &def : settingDefs)
        if (def.name == name)
            readSetting(s, def, value);
}

bool ReadSettings(DBConnection &connection, ProgramSettings &settings)
{
    auto rows = connection.GetRecordset(QStringLiteral("SELECT ") + SettingTable().SelectList() +
                                        QStringLiteral(" FROM \"Setting\""));
    if (!rows)
        return false;
    const StoredRow row(*rows);
    // Of two rows of one key, the later one read wins.
    while (rows->next())
        ApplySettingRow(settings, row[QStringLiteral("Name")].toString(),
                        row[QStringLiteral("Value")].toString());
    return true;
}

bool SettingsDifferFromStored(const ProgramSettings &settings)
{
    Globals &g = G();
    if (!g.MainConnection)
        return false;
    ProgramSettings stored;
    if (!ReadSettings(*g.MainConnection, stored))
        return g.MainConnection->Busy();
    stored.PriceConnectionString = settings.PriceConnectionString;
    return SettingRows(settings) != SettingRows(stored);
}

void LoadSettings()
{
    // A database that can't be opened has said why; there is nothing to read.
    if (OpenDatabase())
        ReadSettings(*G().MainConnection, G().Settings);
}

bool SaveSettings(const ProgramSettings &settings)
{
    Globals &g = G();
    if (!g.MainConnection)
        return false;
    DBConnection &db = *g.MainConnection;
    const QString notSaved = QStringLiteral("The settings were not saved");
    DBConnection::Transaction transaction(db);
    bool ok = transaction.Active() && db.ExecuteSQL(QStringLiteral("DELETE FROM \"Setting\"")) == 0;
    for (const auto &[name, value] : SettingRows(settings)) {
        if (!ok)
            break;
        ok = db.ExecuteSQL(
                 SettingTable().InsertStatement({QStringLiteral("Name"), QStringLiteral("Value")}),
                 {name, value}) == 0;
    }
    if (ok)
        ok = transaction.Commit();
    if (!ok)
        TellNotDone(db, notSaved,
                    QStringLiteral("The settings could not be saved.  ") + db.LastError(),
                    MsgBox::Critical);
    return ok;
}

bool SaveSettings()
{
    return SaveSettings(G().Settings);
}

bool HasSettingRow(DBConnection &connection, const QString &name)
{
    return connection
        .Scalar(QStringLiteral("SELECT \"Value\" FROM \"Setting\" WHERE \"Name\" = ?"), {name})
        .isValid();
}

QString GetSettingValue(const QString &name)
{
    Globals &g = G();
    if (!g.MainConnection)
        return {};
    auto rows = g.MainConnection->GetRecordset(
        QStringLiteral("SELECT \"Value\" FROM \"Setting\" WHERE \"Name\" = ?"), {name});
    if (!rows || !rows->next())
        return {};
    return StoredRow(*rows)[QStringLiteral("Value")].toString();
}

} // namespace korvale

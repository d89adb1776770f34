#include "core/Settings.h"

#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "platform/DialogService.h"
#include "platform/VB.h"

#include <QSqlQuery>

namespace korvale {

namespace {

QString boolText(bool value)
{
    return vb::CStr(value);
}

QString dateText(const QDate &date)
{
    return vb::CStr(date.isValid() ? date : vb::ZeroDate());
}

void readBool(bool &field, const QString &value)
{
    if (auto b = vb::ParseBoolean(value))
        field = *b;
}

void readSingle(float &field, const QString &value)
{
    if (auto n = vb::ParseNumber(value))
        field = float(*n);
}

void readLong(qint32 &field, const QString &value)
{
    if (auto n = vb::ParseNumber(value))
        field = vb::CLng(*n);
}

} // namespace

QList<std::pair<QString, QString>> SettingRows(const ProgramSettings &s)
{
    return {
        {QStringLiteral("DBConnectionString"), s.DBConnectionString},
        {QStringLiteral("WFConnectionString"), s.WFConnectionString},
        {QStringLiteral("PriceConnectionString"), s.PriceConnectionString},
        {QStringLiteral("EarliestDate"), dateText(s.EarliestDate)},
        {QStringLiteral("DefaultTransactionAmount"), vb::CStr(s.DefaultTransactionAmount)},
        {QStringLiteral("DefaultTransactionCost"), vb::CStr(s.DefaultTransactionCost)},
        {QStringLiteral("DefaultStudyPeriods"), QString::number(s.DefaultStudyPeriods)},
        {QStringLiteral("ScriptsRootDirectory"), s.ScriptsRootDirectory},
        {QStringLiteral("ProfileUser"), QString::number(s.ProfileUser)},
        {QStringLiteral("AutoAdjust"), boolText(s.AutoAdjust)},
        {QStringLiteral("PriceSource"), s.PriceSource},
        {QStringLiteral("RestrictMembership"), boolText(s.RestrictMembership)},
        {QStringLiteral("MultiUser"), boolText(s.MultiUser)},
        {QStringLiteral("ScriptLanguage"), s.ScriptLanguage},
        {QStringLiteral("CheckPricesOnStart"), boolText(s.CheckPricesOnStart)},
        {QStringLiteral("IntradayAutoUpdate"), boolText(s.IntradayAutoUpdate)},
    };
}

// Keys compare exactly; a value that does not convert leaves the setting as it was.
// PriceConnectionString is written but never read back.
void ApplySettingRow(ProgramSettings &s, const QString &name, const QString &value)
{
    if (name == QLatin1String("DBConnectionString"))
        s.DBConnectionString = value;
    else if (name == QLatin1String("WFConnectionString"))
        s.WFConnectionString = value;
    else if (name == QLatin1String("EarliestDate")) {
        if (auto d = vb::ParseDate(value))
            s.EarliestDate = d->date() == vb::ZeroDate() ? QDate() : d->date();
    } else if (name == QLatin1String("DefaultTransactionAmount"))
        readSingle(s.DefaultTransactionAmount, value);
    else if (name == QLatin1String("DefaultTransactionCost"))
        readSingle(s.DefaultTransactionCost, value);
    else if (name == QLatin1String("DefaultStudyPeriods"))
        readLong(s.DefaultStudyPeriods, value);
    else if (name == QLatin1String("ScriptsRootDirectory"))
        s.ScriptsRootDirectory = value;
    else if (name == QLatin1String("ProfileUser")) {
        if (value.isEmpty())
            s.ProfileUser = 1;
        else
            readLong(s.ProfileUser, value);
    } else if (name == QLatin1String("AutoAdjust"))
        readBool(s.AutoAdjust, value);
    else if (name == QLatin1String("PriceSource"))
        s.PriceSource = value;
    else if (name == QLatin1String("RestrictMembership"))
        readBool(s.RestrictMembership, value);
    else if (name == QLatin1String("MultiUser"))
        readBool(s.MultiUser, value);
    else if (name == QLatin1String("ScriptLanguage"))
        s.ScriptLanguage = value;
    else if (name == QLatin1String("CheckPricesOnStart"))
        readBool(s.CheckPricesOnStart, value);
    else if (name == QLatin1String("IntradayAutoUpdate"))
        readBool(s.IntradayAutoUpdate, value);
}

void LoadSettings()
{
    OpenDatabase();
    Globals &g = G();
    if (!g.MainConnection)
        return;
    // Of two rows of one key, the later one read wins.
    auto rows = g.MainConnection->GetRecordset(
        QStringLiteral("SELECT \"Name\", \"Value\" FROM \"Setting\""));
    if (!rows)
        return;
    while (rows->next())
        ApplySettingRow(g.Settings, rows->value(0).toString(), rows->value(1).toString());
}

bool SaveSettings()
{
    Globals &g = G();
    if (!g.MainConnection)
        return false;
    DBConnection &db = *g.MainConnection;
    DBConnection::Transaction transaction(db);
    bool ok = transaction.Active() && db.ExecuteSQL(QStringLiteral("DELETE FROM \"Setting\"")) == 0;
    for (const auto &[name, value] : SettingRows(g.Settings)) {
        if (!ok)
            break;
        ok = db.ExecuteSQL(
                 QStringLiteral("INSERT INTO \"Setting\" (\"Name\", \"Value\") VALUES (?, ?)"),
                 {name, value}) == 0;
    }
    if (ok)
        ok = transaction.Commit();
    if (!ok)
        MsgBoxShow(QStringLiteral("The settings could not be saved.  ") + db.LastError());
    return ok;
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
    return rows->value(0).toString();
}

} // namespace korvale

#pragma once

#include <QDate>
#include <QString>

namespace korvale {

// The program settings of table Setting, one field per key, named after it. A key without a
// row keeps the field's initial value.
struct ProgramSettings
{
    QString DBConnectionString;
    QString WFConnectionString;
    QString PriceConnectionString; // written, never read back
    QDate EarliestDate;            // null: day 0
    float DefaultTransactionAmount = 0;
    float DefaultTransactionCost = 0;
    qint32 DefaultStudyPeriods = 0;
    QString ScriptsRootDirectory;
    qint32 ProfileUser = 0;
    bool AutoAdjust = false;
    QString PriceSource;
    bool RestrictMembership = false;
    bool MultiUser = false;
    QString ScriptLanguage;
    bool CheckPricesOnStart = false;
    bool IntradayAutoUpdate = false;
    // The base address of the online help; Help > Online Help opens its page "/KorvaleHelp".
    QString HelpSiteAddress;
};

class DBConnection;

// Reads every row of table Setting into the settings (after opening the main connection); a
// database that can't be opened leaves the settings as they are.
void LoadSettings();
// Applies every row of the connection's table Setting to `settings` (of two rows of one key,
// the later one read); false, the reason shown, when the rows could not be read.
bool ReadSettings(DBConnection &connection, ProgramSettings &settings);
// Whether the next start would read other settings than these from the main connection's table
// Setting (a key without a row reads as its initial value). The price connection string is
// written for the record and never read back: it is not compared. When the rows could not be
// read (the reason has been shown), true only when another program's write kept them.
bool SettingsDifferFromStored(const ProgramSettings &settings);
// Replaces the rows of table Setting by these settings (the current ones) in one transaction;
// false, the reason shown and the old rows kept, when any statement failed.
bool SaveSettings(const ProgramSettings &settings);
bool SaveSettings();
// The Value of the row with that name (compared without case); empty when there is none.
QString GetSettingValue(const QString &name);
// True when the connection's database has a row of that name in table Setting; false too
// when it has no such table. Shows nothing.
bool HasSettingRow(DBConnection &connection, const QString &name);

// The two directions of the conversion, for tests and the settings dialog.
QList<std::pair<QString, QString>> SettingRows(const ProgramSettings &settings);
void ApplySettingRow(ProgramSettings &settings, const QString &name, const QString &value);

} // namespace korvale

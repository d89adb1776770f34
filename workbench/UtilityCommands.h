#pragma once

namespace korvale {

class MainWindowHost;

// Tools > Utilities: Change a Symbol, Change User Property, Compact Database, Backup Database,
// Purge Symbol and Switch Database (the work itself is in DatabaseUtilities).
void RegisterUtilityCommands(MainWindowHost &window);
void ChangeSymbolCommand(MainWindowHost &window);
void ChangeUserPropertyCommand(MainWindowHost &window);
void CompactDatabaseCommand(MainWindowHost &window);
void CopyDatabaseCommand();
void PurgeSymbolCommand(MainWindowHost &window);
void SwitchDatabaseCommand(MainWindowHost &window);
// Deletes every workflow that no strategy refers to.
void DeleteOrphanWorkflows(MainWindowHost &window);

} // namespace korvale

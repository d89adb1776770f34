#pragma once

namespace korvale {

class ReruZuvud;

// Tools > Utilities: Change a Symbol, Change User Property, Compact Database, Backup Database,
// Purge Symbol and Switch Database (the work itself is in DatabaseUtilities).
void RegisterUtilityCommands(ReruZuvud &window);
void ChangeSymbolCommand(ReruZuvud &window);
void ChangeUserPropertyCommand(ReruZuvud &window);
void CompactDatabaseCommand(ReruZuvud &window);
void CopyDatabaseCommand();
void PurgeSymbolCommand(ReruZuvud &window);
void SwitchDatabaseCommand(ReruZuvud &window);
// Deletes every workflow that no strategy refers to.
void DeleteOrphanWorkflows(ReruZuvud &window);

} // namespace korvale

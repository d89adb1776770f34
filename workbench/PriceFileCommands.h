#pragma once

#include <QString>

namespace korvale {

class MainWindowHost;
struct PriceImportResult;

// File > Export Data (the chart's current series to a comma-separated file) and File > Import
// Prices (a file of price records into table Price).
void RegisterPriceFileCommands(MainWindowHost &window);
void Export(MainWindowHost &window);
void ImportPriceCSV(MainWindowHost &window);
// What the status bar says after a file was imported: the rows and symbols stored, e.g.
// "Stored 2000 rows of 1 symbol (TTRC) from ttrc.csv, none skipped".
QString ImportSummary(const PriceImportResult &result, const QString &fileName);

} // namespace korvale

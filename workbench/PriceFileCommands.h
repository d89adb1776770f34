#pragma once

#include <QString>

namespace korvale {

class ReruZuvud;
struct PriceImportResult;

// File > Export Data (the chart's current series to a comma-separated file) and File > Import
// Prices (a file of price records into table Price).
void RegisterPriceFileCommands(ReruZuvud &window);
void Export(ReruZuvud &window);
void ImportPriceCSV(ReruZuvud &window);
// What the status bar says after a file was imported: the rows and symbols stored, e.g.
// "Stored 2000 rows of 1 symbol (TTRC) from ttrc.csv, none skipped".
QString ImportSummary(const PriceImportResult &result, const QString &fileName);

} // namespace korvale

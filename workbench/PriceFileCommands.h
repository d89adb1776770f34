#pragma once

namespace korvale {

class ReruZuvud;

// File > Export Data (the chart's current series to a comma-separated file) and File > Import
// Prices (a file of price records into table Price).
void RegisterPriceFileCommands(ReruZuvud &window);
void Export(ReruZuvud &window);
void ImportPriceCSV(ReruZuvud &window);

} // namespace korvale

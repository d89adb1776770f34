#pragma once

namespace korvale {

class ReruZuvud;

// What the main window does with the person's portfolios: opening one from the explorer
// makes it the chart's portfolio.
void RegisterPortfolioCommands(ReruZuvud &window);

} // namespace korvale

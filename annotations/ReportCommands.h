#pragma once

class QWidget;

namespace korvale {

class frmReport;

// The trend and signal report (Tools > Reports > "Trends and Signals"): saves the chart's
// lines, builds the report into the list report window, titled "Trends and Signals", with the
// main window's progress bar, and shows the window (not owned, not modal). Esc stops it; the
// window then shows the rows made so far.
void TrendlinesReport();

// The start-up's reopening of the list report window of the last run: shows it owned by
// `owner`, not modal, and rebuilds the report it showed when that is a report this program
// makes ("TrendlinesReport").
frmReport *ReopenReportWindow(QWidget *owner);

} // namespace korvale

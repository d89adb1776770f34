#pragma once

#include <QDate>

namespace korvale {

class Chart;
class MainClientArea;

// The lines that mark a position of the portfolio window on the chart: one on its entry bar,
// one on its exit bar, from the top of the price pane down to the scroll bar. They are frames
// of the client area, made when first needed.
class PositionMarks
{
public:
    PositionMarks(Chart &chart, MainClientArea &client);

    // Marks the entry bar and, when the position is closed, the exit bar of the current price
    // series; with `autoSeek` the chart first scrolls so that the entry bar is in view. Bars
    // the price pane doesn't show are not marked.
    void Mark(const QDate &enter, const QDate &exit, bool autoSeek);
    void Hide();

private:
    Chart &m_chart;
    MainClientArea &m_client;
};

} // namespace korvale

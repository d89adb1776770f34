#pragma once

namespace korvale {

// Holds one of the chart's drawing switches (ChartState::RedrawOn, TimeRedraw) at a value for
// as long as it lives and gives it back its former value however the scope ends: a command
// that changes several things with drawing off can't leave the chart without drawing, also
// when it fails or the person cancels it.
//
//     DrawingSwitch quiet(chart.State.RedrawOn, false);
class DrawingSwitch
{
public:
    DrawingSwitch(bool &flag, bool value) : m_flag(flag), m_former(flag) { m_flag = value; }
    ~DrawingSwitch() { m_flag = m_former; }
    DrawingSwitch(const DrawingSwitch &) = delete;
    DrawingSwitch &operator=(const DrawingSwitch &) = delete;

    // The value the switch had and gets back.
    bool Former() const { return m_former; }

private:
    bool &m_flag;
    bool m_former;
};

} // namespace korvale

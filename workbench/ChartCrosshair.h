#pragma once

#include "chart/Crosshair.h"

#include <QObject>
#include <QPointer>

class QLineEdit;
class QMouseEvent;

namespace korvale {

class Canvas;
class MainWindowHost;

// The crosshair over the chart page in crosshair mode: the panes leave the mouse to the
// page, where a left press places the two hair lines, a left drag moves them, reads the
// value under the horizontal one into YBox ("0.000E-00") and makes the period under the
// vertical one current, and a right press opens the crosshair menu. YBox keeps the focus
// after a drag; its arrow keys move the lines by five periods (one with a modifier key) and
// a hundredth of the window's height (a five-hundredth), and its menu key opens the
// crosshair menu at the crossing. Positions are in pixels of the window's client area.
class ChartCrosshair : public QObject
{
    Q_OBJECT
public:
    explicit ChartCrosshair(MainWindowHost &window);

    // The window's crosshair, made on first use.
    static ChartCrosshair &Of(MainWindowHost &window);

    // Puts the hair lines back on the stored period and value with the panes' current
    // scales (after a redraw).
    void DrawCrossHairs();
    // Puts the vertical line on the current period.
    void PositionVCrossHair();
    QLineEdit *YBox() const { return m_yBox; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<PanePlace> places() const;
    void toolChanged();
    void press(QMouseEvent *event);
    void move(QMouseEvent *event);
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void popup(const QPoint &globalPosition);
    void placeYBox(int y);

    MainWindowHost &m_window;
    QLineEdit *m_yBox;
    bool m_on = false;
    float m_x = 0;
    float m_y = 0;
    QPointer<const Canvas> m_pane;
};

// Sets Tools > Crosshairs and the crosshair menu's commands.
void RegisterCrosshairCommands(MainWindowHost &window);

} // namespace korvale

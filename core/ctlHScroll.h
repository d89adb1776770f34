#pragma once

#include "core/HScrollGeometry.h"

#include <QWidget>

class QLabel;
class QTimer;

namespace korvale {

// A horizontal scroll bar made of an arrow button at each end and a thumb between them, with
// auto-repeat while a button is held and keyboard stepping. Positions are kept in twips.
// Every write of Value raises Change, also when the value stays the same; Scroll is never
// raised.
class ctlHScroll : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Class READ Class CONSTANT)
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int SmallChange READ SmallChange WRITE SetSmallChange)
    Q_PROPERTY(int LargeChange READ LargeChange WRITE SetLargeChange)
public:
    // The control's height in twips, whatever the host asks for.
    static constexpr float ControlHeight = 271;
    // Ticks of the auto-repeat timer (10 ms each) before a held button starts repeating.
    static constexpr int RepeatDelay = 10;

    explicit ctlHScroll(QWidget *parent = nullptr);

    QString Class() const { return QStringLiteral("KRLA.ctlHScroll"); }

    int Value() const { return m_value; }
    // Clamps to Min ... Max, stores, places the thumb and raises Change.
    Q_INVOKABLE void SetValue(qint64 value);
    int Min() const { return m_min; }
    // A minimum above Max is lowered to Max; a Value below the new minimum is raised to it.
    void SetMin(int min);
    int Max() const { return m_max; }
    // A maximum below Min is raised to Min; a Value above the new maximum is lowered to it.
    void SetMax(int max);
    int SmallChange() const { return m_smallChange; }
    void SetSmallChange(int smallChange);
    int LargeChange() const { return m_largeChange; }
    void SetLargeChange(int largeChange);
    // How many values one view of the host shows (0: not told). Once told, the thumb is that
    // share of the whole (Max - Min + span) instead of the page's share, so a host whose page
    // step is only part of what it shows still gets a thumb as long as its view.
    int ShownSpan() const { return m_shownSpan; }
    void SetShownSpan(int span);

    // Places the thumb for a value.
    Q_INVOKABLE void PositionThumb(qint64 value);
    // Redraws the thumb's edges.
    Q_INVOKABLE void Refresh();

    // The handlers of the parts of the control, public so that hosts and tests can drive
    // them; x is in twips in the coordinates of the part.
    void LeftButton_MouseDown();
    void LeftButton_MouseUp();
    void LeftButton_Click();
    void RightButton_MouseDown();
    void RightButton_MouseUp();
    void RightButton_Click();
    void Timer_Timer();
    void Thumb_MouseDown(float x);
    void Thumb_MouseMove(float x);
    void Thumb_MouseUp(float x);
    void UserControl_MouseDown(float x);
    // Runtime key codes: 33 Page Up, 34 Page Down, 37 Left, 38 Up, 39 Right, 40 Down.
    void UserControl_KeyDown(int keyCode, int shift);

    // The geometry in twips: the control's parts as they are now.
    HScrollGeometry Geometry() const;
    float ThumbLeft() const { return m_thumbLeft; }
    float ThumbWidth() const { return m_thumbWidth; }
    int RepeatCount() const { return m_repeatCount; }

    QLabel *LeftButton;
    QLabel *RightButton;
    QWidget *Thumb;
    QTimer *Timer;

signals:
    void Change();
    void Scroll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void arrange();
    void sizeThumb();
    void placeThumb();
    void pressButton(QLabel *button, bool &pressed);
    void releaseButton(QLabel *button, bool &pressed);

    int m_value = 100;
    int m_min = 1;
    int m_max = 100;
    int m_smallChange = 1;
    int m_largeChange = 10;
    int m_shownSpan = 0;
    float m_thumbLeft = 0;
    float m_thumbWidth = 0;
    float m_dragStart = 0;
    int m_repeatCount = 0;
    bool m_leftPressed = false;
    bool m_rightPressed = false;
    HScrollWheel m_wheel;
};

} // namespace korvale

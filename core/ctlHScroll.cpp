/*
 * Turns mouse, key, wheel and timer input into values of a scroll bar and keeps its thumb where
 * the value belongs. Input ends in SetValue, which clamps, stores, moves the thumb and raises
 * Change; a drag moves the thumb alone until it is dropped. Positions are worked out in twips by
 * HScrollGeometry, so pixels are converted where events come in and again where placeThumb sets
 * the widget. A change of range, step or size goes through sizeThumb, because the thumb's place
 * depends on its width.
 */
#include "core/ctlHScroll.h"

#include "core/TwipRect.h"
#include "platform/FocusFrame.h"
#include "platform/RuntimeKeys.h"
#include "platform/VB.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTimer>
#include <QWheelEvent>

namespace korvale {

namespace {

constexpr int ButtonPixels = 17;

// The 17 x 17 arrow of a button, drawn rather than shipped.
QPixmap arrowPicture(bool pointsLeft, const QPalette &palette)
{
    QPixmap picture(ButtonPixels, ButtonPixels);
    picture.fill(palette.color(QPalette::Button));
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.color(QPalette::ButtonText));
    const QPolygon arrow = pointsLeft ? QPolygon({QPoint(6, 8), QPoint(10, 4), QPoint(10, 12)})
                                      : QPolygon({QPoint(10, 8), QPoint(6, 4), QPoint(6, 12)});
    painter.drawPolygon(arrow);
    return picture;
}

// The slider: a raised surface whose edges are drawn in twips, as the control measures.
class ThumbSurface final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        // From here on coordinates are twips; the fill above uses rect(), which is in pixels, and
        // so comes before the scale.
        painter.scale(1 / vb::TwipsPerPixel, 1 / vb::TwipsPerPixel);
        const qreal w = vb::PixelsToTwips(float(width()));
        const qreal h = vb::PixelsToTwips(float(height()));
        auto line = [&painter](QPalette::ColorRole role, const QPalette &palette, QLineF a,
                               QLineF b) {
            QPen pen(palette.color(role));
            // A cosmetic pen keeps its width in pixels; under the scale an ordinary one would
            // shrink to a fraction of a pixel.
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.drawLine(a);
            painter.drawLine(b);
        };
        line(QPalette::Light, palette(), QLineF(0, 0, w, 0), QLineF(0, 0, 0, h));
        line(QPalette::Shadow, palette(), QLineF(0, h - 16, w, h - 16),
             QLineF(w - 16, 0, w - 16, h));
        line(QPalette::Dark, palette(), QLineF(16, h - 32, w - 16, h - 32),
             QLineF(w - 24, 16, w - 24, h - 16));
        // The bar's focus shows on its thumb, inside the raised edges.
        if (parentWidget() && parentWidget()->hasFocus()) {
            painter.resetTransform();
            DrawFocusFrame(painter, rect().adjusted(2, 2, -2, -2), palette());
        }
    }
};

} // namespace

ctlHScroll::ctlHScroll(QWidget *parent)
    : QWidget(parent), LeftButton(new QLabel(this)), RightButton(new QLabel(this)),
      Thumb(new ThumbSurface(this)), Timer(new QTimer(this))
{
    setObjectName(QStringLiteral("ctlHScroll"));
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Midlight);
    setAutoFillBackground(true);
    setFixedHeight(qRound(vb::TwipsToPixels(ControlHeight)));
    LeftButton->setPixmap(arrowPicture(true, palette()));
    RightButton->setPixmap(arrowPicture(false, palette()));
    for (QWidget *part :
         {static_cast<QWidget *>(LeftButton), static_cast<QWidget *>(RightButton), Thumb})
        part->installEventFilter(this);
    Timer->setInterval(10);
    connect(Timer, &QTimer::timeout, this, &ctlHScroll::Timer_Timer);
    // A hidden widget gets its resize event only when it is shown, so arrange is called directly
    // to give the parts their places before that.
    resize(240, height());
    arrange();
}

// Takes 64 bits so that callers can add a step to an int value without overflow; after clamping
// the result fits an int again. With Max 100, a value of 100 plus a step of 10 arrives as 110 and
// is stored as 100.
void ctlHScroll::SetValue(qint64 value)
{
    if (value < m_min)
        value = m_min;
    else if (value > m_max)
        value = m_max;
    m_value = int(value);
    PositionThumb(m_value);
    emit Change();
}

// The new minimum is stored before SetValue, which clamps against it. To move a range upwards, set
// Max first: with the initial 1 to 100, SetMin(200) would store only 100.
void ctlHScroll::SetMin(int min)
{
    if (min > m_max)
        min = m_max;
    m_min = min;
    if (m_value < m_min)
        SetValue(m_min);
    sizeThumb();
}

// The mirror of SetMin: to move a range downwards, set Min first. With the initial value 100,
// SetMax(50) lowers the value to 50 and so raises Change.
void ctlHScroll::SetMax(int max)
{
    if (max < m_min)
        max = m_min;
    m_max = max;
    if (m_value > m_max)
        SetValue(m_max);
    sizeThumb();
}

void ctlHScroll::SetSmallChange(int smallChange)
{
    m_smallChange = smallChange;
    sizeThumb();
}

void ctlHScroll::SetLargeChange(int largeChange)
{
    m_largeChange = largeChange;
    sizeThumb();
}

void ctlHScroll::SetShownSpan(int span)
{
    m_shownSpan = span;
    sizeThumb();
}

// Moves only the thumb; the value stays and Change is not raised. When the geometry gives no
// place, the last one is kept, but the thumb is still set because its width may be new.
void ctlHScroll::PositionThumb(qint64 value)
{
    if (const auto left = Geometry().ThumbLeft(m_thumbWidth, m_min, m_max, value))
        m_thumbLeft = *left;
    placeThumb();
}

void ctlHScroll::Refresh()
{
    Thumb->update();
}

HScrollGeometry ctlHScroll::Geometry() const
{
    HScrollGeometry geometry;
    geometry.ControlWidth = vb::PixelsToTwips(float(width()));
    geometry.LeftButtonLeft = vb::PixelsToTwips(float(LeftButton->x()));
    geometry.LeftButtonWidth = vb::PixelsToTwips(float(LeftButton->width()));
    geometry.RightButtonWidth = vb::PixelsToTwips(float(RightButton->width()));
    return geometry;
}

// ---- arrow buttons and auto-repeat ----

void ctlHScroll::LeftButton_MouseDown()
{
    pressButton(LeftButton, m_leftPressed);
}

void ctlHScroll::LeftButton_MouseUp()
{
    releaseButton(LeftButton, m_leftPressed);
}

void ctlHScroll::LeftButton_Click()
{
    SetValue(qint64(m_value) - m_smallChange);
    PositionThumb(m_value);
}

void ctlHScroll::RightButton_MouseDown()
{
    pressButton(RightButton, m_rightPressed);
}

void ctlHScroll::RightButton_MouseUp()
{
    releaseButton(RightButton, m_rightPressed);
}

void ctlHScroll::RightButton_Click()
{
    SetValue(qint64(m_value) + m_smallChange);
    PositionThumb(m_value);
}

void ctlHScroll::Timer_Timer()
{
    // The count is tested before it is raised, so the first eleven ticks see 0 to 10 and only
    // wait. The twelfth, about 120 ms after the press, takes the first step, and each later tick
    // takes another.
    if (m_repeatCount > RepeatDelay) {
        if (m_leftPressed)
            SetValue(qint64(m_value) - m_smallChange);
        if (m_rightPressed)
            SetValue(qint64(m_value) + m_smallChange);
    }
    ++m_repeatCount;
    PositionThumb(m_value);
}

// Both buttons share the timer and the count; `pressed` is the flag by which Timer_Timer knows the
// direction. Starting the count at 0 gives each hold the full delay.
void ctlHScroll::pressButton(QLabel *button, bool &pressed)
{
    button->setFrameShape(QFrame::Box);
    pressed = true;
    m_repeatCount = 0;
    Timer->start();
}

void ctlHScroll::releaseButton(QLabel *button, bool &pressed)
{
    button->setFrameShape(QFrame::NoFrame);
    pressed = false;
    Timer->stop();
    m_repeatCount = 0;
}

// ---- thumb, track and keys ----

void ctlHScroll::Thumb_MouseDown(float x)
{
    m_dragStart = float(vb::Round(x));
}

void ctlHScroll::Thumb_MouseMove(float x)
{
    // x is measured from the thumb's own left edge, which moves along with the drag, so the
    // current left goes into the calculation.
    m_thumbLeft = Geometry().DragLeft(m_thumbWidth, m_thumbLeft, x, m_dragStart);
    placeThumb();
}

void ctlHScroll::Thumb_MouseUp(float x)
{
    // SetValue also places the thumb anew, at the exact position of the value it was dropped on.
    SetValue(Geometry().DropValue(m_thumbWidth, m_min, m_max, m_thumbLeft, x, m_dragStart));
}

void ctlHScroll::UserControl_MouseDown(float x)
{
    if (const auto step = HScrollTrackStep(m_thumbLeft, m_thumbWidth, x, m_largeChange))
        SetValue(qint64(m_value) + *step);
}

void ctlHScroll::UserControl_KeyDown(int keyCode, int)
{
    if (const auto step = HScrollKeyStep(keyCode, m_smallChange, m_largeChange))
        SetValue(qint64(m_value) + *step);
}

// ---- Qt events ----

bool ctlHScroll::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return QWidget::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // Qt sends a double click in place of the second press, so without it every other press of a
    // fast series would be lost.
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool release = type == QEvent::MouseButtonRelease;
    const bool leftButton = mouse->button() == Qt::LeftButton;
    const float x = vb::PixelsToTwips(float(mouse->position().x()));
    if (watched == Thumb) {
        // A move event reports no button of its own, hence the test of the buttons held.
        if (press && leftButton)
            Thumb_MouseDown(x);
        else if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
            Thumb_MouseMove(x);
        else if (release && leftButton)
            Thumb_MouseUp(x);
        // Consumed here, or a press could pass on to the bar behind and count as a click on its
        // track.
        return true;
    }
    if (!leftButton)
        return true;
    const bool isLeft = watched == LeftButton;
    if (press) {
        isLeft ? LeftButton_MouseDown() : RightButton_MouseDown();
    } else if (release) {
        isLeft ? LeftButton_MouseUp() : RightButton_MouseUp();
        // The click follows the release, so a short press steps once, and a hold that ends inside
        // the button takes one more step after its repeats. Letting go outside takes none.
        if (static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint()))
            isLeft ? LeftButton_Click() : RightButton_Click();
    }
    return true;
}

void ctlHScroll::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    Thumb->update();
}

void ctlHScroll::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    Thumb->update();
}

void ctlHScroll::keyPressEvent(QKeyEvent *event)
{
    // The paging and arrow keys: Page Up (33) to Down (40).
    const int code = RuntimeKeyCode(event->key());
    // Other keys go to QWidget, which leaves them to the parent. A code inside the range counts as
    // handled even when HScrollKeyStep gives no step.
    if (code < 33 || code > 40) {
        QWidget::keyPressEvent(event);
        return;
    }
    UserControl_KeyDown(code, RuntimeShift(event->modifiers()));
}

void ctlHScroll::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    const int turn = delta.y() != 0 ? delta.y() : delta.x();
    const qint64 step =
        m_wheel.Step(turn, m_smallChange, m_largeChange, QApplication::wheelScrollLines());
    event->accept();
    // SetValue would raise Change even for a step of 0.
    if (step != 0)
        SetValue(qint64(m_value) + step);
}

void ctlHScroll::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        UserControl_MouseDown(vb::PixelsToTwips(float(event->position().x())));
}

void ctlHScroll::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// The buttons at both ends, then the thumb sized for the range.
void ctlHScroll::arrange()
{
    // The buttons come first, since Geometry reads their places when the thumb is sized.
    LeftButton->setGeometry(0, 0, ButtonPixels, height());
    RightButton->setGeometry(width() - ButtonPixels, 0, ButtonPixels, height());
    sizeThumb();
}

void ctlHScroll::sizeThumb()
{
    // A span of 0, the initial state, falls back to the page step of 10; a span of 25 would
    // replace it.
    m_thumbWidth =
        Geometry().ThumbWidth(m_min, m_max, m_shownSpan > 0 ? m_shownSpan : m_largeChange);
    PositionThumb(m_value);
    Refresh();
}

void ctlHScroll::placeThumb()
{
    Thumb->setGeometry(
        TwipsToPixelRect(QRectF(m_thumbLeft, 0, m_thumbWidth, vb::PixelsToTwips(float(height())))));
}

} // namespace korvale

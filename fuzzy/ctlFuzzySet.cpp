/*
 * Puts the fuzzy-set control on screen as a Qt widget and leaves the editing to m_control. Mouse,
 * key and menu events are passed on to m_control, whose signals bring back the predicate text, the
 * displayed value and requests for the popup menu. Layout goes the same way: the widget's pixel
 * size is converted to twips, m_control works out the parts, and their pixel rectangles are
 * applied to the child widgets. Text typed in the predicate box stays in the box until Enter, a
 * loss of focus or TakeTyped hands it over for validation.
 */
#include "fuzzy/ctlFuzzySet.h"

#include "platform/CanvasWidget.h"
#include "platform/Colors.h"
#include "platform/MenuBuilder.h"

#include <QCursor>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

namespace korvale {

namespace {

// The colour button's picture: three black dots in a row near its bottom.
QIcon ellipsisIcon()
{
    // Each dot is 2 by 2 pixels and starts one pixel left of x, so the three cover columns 1-2,
    // 5-6 and 9-10.
    QPixmap picture(13, 13);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (const int x : {2, 6, 10})
        painter.fillRect(x - 1, 9, 2, 2, Qt::black);
    return QIcon(picture);
}

} // namespace

// Members are initialised in the order of their declaration, so grpControls must be declared
// before the three widgets that take it as their parent.
ctlFuzzySet::ctlFuzzySet(QWidget *parent)
    : QWidget(parent), pbxFunctions(new CanvasWidget(&m_control.pbxFunctions, this)),
      VScale(new CanvasWidget(&m_control.VScale, this)),
      HSliderBar(new CanvasWidget(&m_control.HSliderBar, this)), grpControls(new QFrame(this)),
      tbxPredicate(new QLineEdit(grpControls)), EclipseButton(new QPushButton(grpControls)),
      lblDisplayValue(new QLabel(grpControls))
{
    setObjectName(QStringLiteral("ctlFuzzySet"));
    tbxPredicate->setObjectName(QStringLiteral("tbxPredicate"));
    tbxPredicate->setPlaceholderText(QStringLiteral("Predicate"));
    EclipseButton->setObjectName(QStringLiteral("EclipseButton"));
    EclipseButton->setIcon(ellipsisIcon());
    lblDisplayValue->setObjectName(QStringLiteral("lblDisplayValue"));
    VScale->setFocusPolicy(Qt::NoFocus);
    // The bar takes the focus when a handle is pressed, so that Escape reaches the drag;
    // the keyboard goes from the box to the predicate box and the colour button.
    HSliderBar->setFocusPolicy(Qt::ClickFocus);
    setTabOrder(pbxFunctions, tbxPredicate);
    setTabOrder(tbxPredicate, EclipseButton);
    // Focus given to the whole control lands in the function box, where the keys are handled.
    setFocusProxy(pbxFunctions);
    // The filter sees why the focus was lost, which the box's own signals don't tell.
    tbxPredicate->installEventFilter(this);
    buildPopup();

    connect(
        pbxFunctions, &CanvasWidget::MouseDown, this,
        [this](int button, int, float x, float y) { m_control.FunctionsMouseDown(button, x, y); });
    connect(pbxFunctions, &CanvasWidget::MouseUp, this, [this](int button, int, float x, float y) {
        m_control.FunctionsMouseUp(button, x, y);
    });
    for (CanvasWidget *canvas : {pbxFunctions, HSliderBar})
        connect(canvas, &CanvasWidget::KeyDown, this,
                [this](int keyCode, int) { m_control.KeyDown(keyCode); });
    connect(HSliderBar, &CanvasWidget::MouseDown, this,
            [this](int, int, float x, float y) { sliderBarMouseDown(x, y); });
    // The held buttons are passed along, so m_control can judge from them whether a drag is still
    // under way.
    connect(HSliderBar, &CanvasWidget::MouseMove, this,
            [this](int buttons, int, float x, float) { m_control.DragSlider(buttons, x); });
    connect(HSliderBar, &CanvasWidget::MouseUp, this, [this] { m_control.ReleaseSlider(); });
    connect(EclipseButton, &QPushButton::clicked, this, [this] { m_control.ChooseColor(); });
    connect(tbxPredicate, &QLineEdit::returnPressed, this,
            [this] { m_control.ValidatePredicate(tbxPredicate->text()); });
    connect(&m_control, &FuzzySetControl::PredicateBoxChanged, this,
            &ctlFuzzySet::showPredicateBox);
    connect(&m_control, &FuzzySetControl::DisplayValueChanged, lblDisplayValue, &QLabel::setText);
    // The menu opens at the mouse pointer, and exec returns once it has closed.
    connect(&m_control, &FuzzySetControl::PopupRequested, this,
            [this] { mnuPopup->exec(QCursor::pos()); });
}

void ctlFuzzySet::buildPopup()
{
    using namespace menus;
    // The style is captured by value because the action runs long after this function has
    // returned.
    const auto insert = [this](const char *name, const char *caption, qint32 style) {
        return item(name, "mnuPopupNew", caption,
                    [this, style] { m_control.InsertFunction(style); });
    };
    const BuiltMenus built = BuildMenus(
        {popup("mnuPopup", ""), menu("mnuPopupNew", "mnuPopup", "New"),
         insert("mnuPopupNewLeftShoulder", "Left Shoulder", FuncStyle::LeftShoulder),
         insert("mnuPopupNewTriangle", "Triangle", FuncStyle::Triangle),
         insert("mnuPopupNewTrapezoid", "Trapezoid", FuncStyle::Trapezoid),
         insert("mnuPopupNewRightShoulder", "Right Shoulder", FuncStyle::RightShoulder),
         separator("mnuPopupSep1", "mnuPopup"),
         item("mnuPopupDelete", "mnuPopup", "Delete",
              [this] { m_control.DeleteSelectedFunction(); }),
         separator("mnuPopupSep2", "mnuPopup"),
         item("mnuPopupClear", "mnuPopup", "Clear", [this] { m_control.ClearVectors(); })},
        nullptr, this);
    // Looked up by the names given above, so a name changed in one place must be changed in the
    // other.
    mnuPopup = built.Menu(QStringLiteral("mnuPopup"));
    mnuPopupNewLeftShoulder = built.Action(QStringLiteral("mnuPopupNewLeftShoulder"));
    mnuPopupNewTriangle = built.Action(QStringLiteral("mnuPopupNewTriangle"));
    mnuPopupNewTrapezoid = built.Action(QStringLiteral("mnuPopupNewTrapezoid"));
    mnuPopupNewRightShoulder = built.Action(QStringLiteral("mnuPopupNewRightShoulder"));
    mnuPopupDelete = built.Action(QStringLiteral("mnuPopupDelete"));
    mnuPopupClear = built.Action(QStringLiteral("mnuPopupClear"));
}

float ctlFuzzySet::TwipsPerPixel() const
{
    // An inch has 1440 twips: at 96 dots per inch a pixel is 15 twips, at 120 it is 12.
    return 1440.0f / float(logicalDpiX());
}

float ctlFuzzySet::RowHeight() const
{
    namespace S = FuzzySetControlSizes;
    // The predicate box keeps its margins in the row: 90 twips above, 45 below.
    const float needed = float(tbxPredicate->sizeHint().height()) * TwipsPerPixel() +
                         float(S::ControlsHeight - S::Predicate.height());
    // With a box 24 pixels high at 96 dots per inch, 24 * 15 + 135 = 495 twips are needed. The row
    // grows to that if ControlsHeight is less, and is not made lower than ControlsHeight.
    return std::max(S::ControlsHeight, needed);
}

void ctlFuzzySet::LayOut()
{
    const float row = RowHeight();
    // The row height is compared as well as the size, since a new font or screen resolution can
    // change it while the widget keeps its size.
    if (size() == m_laidOutSize && row == m_laidOutRow)
        return;
    m_laidOutSize = size();
    m_laidOutRow = row;
    const float twips = TwipsPerPixel();
    m_control.Resize(float(width()) * twips, float(height()) * twips, row, twips);
    const FuzzySetControlLayout &layout = m_control.Layout();
    grpControls->setGeometry(m_control.PixelRect(layout.Controls));
    HSliderBar->setGeometry(m_control.PixelRect(layout.SliderBar));
    // In too small an area the remaining parts keep the places they had.
    if (!layout.Complete)
        return;
    pbxFunctions->setGeometry(m_control.PixelRect(layout.Functions));
    VScale->setGeometry(m_control.PixelRect(layout.ScaleStrip));
    tbxPredicate->setGeometry(m_control.PixelRect(layout.Predicate));
    EclipseButton->setGeometry(m_control.PixelRect(layout.ColorButton));
    lblDisplayValue->setGeometry(m_control.PixelRect(layout.DisplayValue));
}

void ctlFuzzySet::showPredicateBox()
{
    // Setting the text from code does not emit returnPressed, so showing the predicate can't start
    // another validation.
    tbxPredicate->setText(m_control.PredicateText());
    QPalette palette = tbxPredicate->palette();
    palette.setColor(QPalette::Text, OleToColor(m_control.PredicateColor()));
    tbxPredicate->setPalette(palette);
}

void ctlFuzzySet::sliderBarMouseDown(float x, float y)
{
    // Handles are hit-tested in pixels, so the canvas position is converted first. A result of 0
    // means no handle was hit, and the press is ignored.
    if (const int handle = m_control.SliderAt(m_control.HSliderBar.ToPixel(x, y)))
        m_control.PressSlider(handle);
}

bool ctlFuzzySet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tbxPredicate) {
        if (event->type() == QEvent::FocusOut) {
            // Leaving the box for another part of the program; a menu or another window
            // taking the focus for a moment is no leaving: a close takes the box (TakeTyped).
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_control.ValidatePredicate(tbxPredicate->text());
        } else if (event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // Escape takes back what was typed.
            showPredicateBox();
            // Consumed here, so that Escape doesn't travel on to a surrounding dialog, which would
            // take it as a request to close.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Takes over text still waiting in the predicate box, for instance before a close. False means
// that the text was refused; with nothing waiting it is true.
bool ctlFuzzySet::TakeTyped()
{
    // The window's focus widget is asked for instead of hasFocus, because it still names the box
    // while another window is active. That is the case in which the event filter left the text
    // alone.
    if (window()->focusWidget() != tbxPredicate ||
        tbxPredicate->text() == m_control.PredicateText())
        return true;
    return m_control.ValidatePredicate(tbxPredicate->text());
}

void ctlFuzzySet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void ctlFuzzySet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_control.Visible = true;
    // An empty QSize is -1 by -1 and matches no real size, so the next call can't take its early
    // return and lays everything out afresh.
    m_laidOutSize = {};
    LayOut();
}

void ctlFuzzySet::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_control.Visible = false;
}

void ctlFuzzySet::paintEvent(QPaintEvent *)
{
    // Nothing is painted on this widget itself; the drawing is left to m_control.
    m_control.Paint();
}

} // namespace korvale

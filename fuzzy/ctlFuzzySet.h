#pragma once

#include "core/TypedInput.h"
#include "fuzzy/FuzzySetControl.h"

#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace korvale {

class CanvasWidget;

// The fuzzy-set editing control on screen: shows the canvases of its FuzzySetControl with
// the bottom row's predicate box, colour button and read-out, places them as the control's
// layout says and hands the person's mouse and keys to it. Everything it does is the
// control's; see FuzzySetControl.
class ctlFuzzySet : public QWidget, public TypedInput
{
    Q_OBJECT
    Q_INTERFACES(korvale::TypedInput)
    Q_PROPERTY(QString Class READ Class CONSTANT)

    // Made first: the widgets below show its canvases.
    FuzzySetControl m_control;

public:
    explicit ctlFuzzySet(QWidget *parent = nullptr);

    QString Class() const { return QStringLiteral("KRLA.ctlFuzzySet"); }
    FuzzySetControl &Control() { return m_control; }
    // The bottom row's height in twips: the design height, or more when the font needs it.
    float RowHeight() const;
    // The screen's twips per pixel.
    float TwipsPerPixel() const;
    // Lays the parts out for the control's size now, unless that was done for this size.
    void LayOut();
    // A predicate typed into the box that last had the focus is taken as leaving the box takes
    // it (ValidatePredicate); false when it was refused.
    bool TakeTyped() override;

    CanvasWidget *pbxFunctions;
    CanvasWidget *VScale;
    CanvasWidget *HSliderBar;
    QFrame *grpControls;
    QLineEdit *tbxPredicate;
    QPushButton *EclipseButton;
    QLabel *lblDisplayValue;
    QMenu *mnuPopup;
    QAction *mnuPopupNewLeftShoulder;
    QAction *mnuPopupNewTriangle;
    QAction *mnuPopupNewTrapezoid;
    QAction *mnuPopupNewRightShoulder;
    QAction *mnuPopupDelete;
    QAction *mnuPopupClear;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildPopup();
    void showPredicateBox();
    void sliderBarMouseDown(float x, float y);

    // The sizes of the last layout, so that an unchanged size lays out nothing again.
    QSize m_laidOutSize;
    float m_laidOutRow = 0;
};

} // namespace korvale

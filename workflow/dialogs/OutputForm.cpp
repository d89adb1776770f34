/*
 * Shows an OutputChoice in a window of two panes and hands the person's picks and edits on to it.
 * Selecting a place changes the choice first, then showToken copies the current token into the tag
 * box and the grid. Positions are worked out in twips from where the controls stand now: layOut
 * converts their pixels, asks ArrangeOutputForm for a layout and converts the result back, after
 * each resize and each drop of the divider. Okay and Cancel end by hiding the window, which also
 * ends a running exec, so the same window can serve again.
 */
#include "workflow/dialogs/OutputForm.h"

#include "core/FormSupport.h"
#include "core/PropertyGrid.h"
#include "core/TwipRect.h"
#include "workflow/dialogs/PaneDivider.h"
#include "workflow/dialogs/TokenSheet.h"
#include "workflow/model/Workflow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace plxr {

namespace {

QRect pixels(double left, double top, double width, double height)
{
    return korvale::TwipsToPixelRect(QRectF(left, top, width, height));
}

QLineEdit *readOnlyBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setReadOnly(true);
    return box;
}

} // namespace

OutputForm::OutputForm(QWidget *parent)
    : QDialog(parent), Header(new QFrame(this)), txtTransition(readOnlyBox(Header)),
      txtCase(readOnlyBox(Header)), LeftFrame(new QGroupBox(QStringLiteral("Output Places"), this)),
      lstPlaces(new QListWidget(LeftFrame)), VDivider(new QFrame(this)),
      RightFrame(new QGroupBox(this)), txtTag(new QLineEdit(RightFrame)),
      ctlProperties(new korvale::PropertyGrid(RightFrame)), Footer(new QFrame(this)),
      btnOkay(new QPushButton(QStringLiteral("Okay"))),
      btnCancel(new QPushButton(QStringLiteral("Cancel")))
{
    setObjectName(QStringLiteral("OutputForm"));
    setWindowTitle(QStringLiteral("Transiton Output"));

    auto *headerRow = new QHBoxLayout(Header);
    headerRow->addWidget(new QLabel(QStringLiteral("Transition: "), Header));
    headerRow->addWidget(txtTransition);
    headerRow->addWidget(new QLabel(QStringLiteral("Case: "), Header));
    headerRow->addWidget(txtCase);
    (new QVBoxLayout(LeftFrame))->addWidget(lstPlaces);
    // The label and its box stand where designed, larger where the person's font needs it;
    // the box starts after the label.
    auto *tagLabel = new QLabel(QStringLiteral("Tag Data: "), RightFrame);
    const QRect label = pixels(90, 300, 900, 285);
    tagLabel->setGeometry(QRect(label.topLeft(), label.size().expandedTo(tagLabel->sizeHint())));
    // QRect::right() is the last pixel inside, hence the + 1. At 15 twips to a pixel the designed
    // label covers pixels 6 to 65 and the box starts at 66; a label that needs 80 pixels ends at
    // 85, the box then starts at 86, and the right frame below grows by the same 20 pixels.
    const QRect box = pixels(990, 270, 2025, 315);
    txtTag->setGeometry(std::max(box.left(), tagLabel->geometry().right() + 1), box.top(),
                        box.width(), std::max(box.height(), txtTag->sizeHint().height()));
    ctlProperties->SetDialogStyle(true);
    korvale::ArrangeButtonRow(Footer, 0, {btnOkay, btnCancel});
    btnOkay->setDefault(true);

    // The bars are as tall as designed, or as their controls need at the person's font.
    korvale::SetDesignedOrContentGeometry(*Header, pixels(0, 0, 6000, 495));
    korvale::SetDesignedOrContentGeometry(*Footer, pixels(0, 0, 6000, 525));
    VDivider->setGeometry(pixels(0, 0, 45, 1000));
    // What a larger label takes goes onto the frame: the tag box keeps its designed width.
    RightFrame->setGeometry(pixels(0, 0, 3015, 1000).adjusted(0, 0, txtTag->x() - box.left(), 0));
    m_divider = new PaneDivider(
        VDivider, [this] { return float(outerSize().width()); },
        [this] {
            // The right frame must take its new place from the divider before layOut runs, because
            // layOut uses the present geometry of the controls as its input.
            const QRectF right =
                RightPaneAfterDrag(float(outerSize().width()), OutputFormMargin,
                                   korvale::PixelsToTwipRect(VDivider->geometry()),
                                   korvale::PixelsToTwipRect(RightFrame->geometry()));
            RightFrame->setGeometry(korvale::TwipsToPixelRect(right));
            layOut();
        });

    connect(lstPlaces, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        m_choice.ChooseEntry(text);
        showToken();
    });
    // textEdited comes only from the person's typing. With textChanged, the setText in showToken
    // would write the tag back to the token each time one is shown.
    connect(txtTag, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_choice.SetTag(text); });
    connect(btnOkay, &QPushButton::clicked, this, &OutputForm::btnOkay_Click);
    connect(btnCancel, &QPushButton::clicked, this, &OutputForm::btnCancel_Click);
    // Never smaller than the header's captions and boxes and the grid under the tag box need
    // at the person's font; opened as large as designed, or wide enough for the header's
    // boxes to show a name whole.
    const int gridTop = txtTag->geometry().bottom() + 1 + pixels(0, 0, 0, 30).height();
    const QSize least(Header->layout()->minimumSize().width(),
                      Header->height() + gridTop + ctlProperties->minimumSizeHint().height() +
                          RightFrame->contentsMargins().bottom() + Footer->height());
    setMinimumSize(least);
    // resize takes the size without caption and borders, so the layout's allowance for them comes
    // off first: 4800 - 625 leaves 4175 twips of height.
    resize(korvale::TwipsToPixelRect(QRectF(0, 0, 6600 - FrameWidth, 4800 - FrameHeight))
               .size()
               .expandedTo(QSize(Header->layout()->sizeHint().width(), least.height())));
    korvale::RegisterForm(this);
}

OutputForm *OutputForm::Instance()
{
    return korvale::LoadedOrNewForm<OutputForm>(QStringLiteral("OutputForm"));
}

void OutputForm::SetWorkflow(plxr::Workflow *workflow)
{
    m_choice.SetWorkflow(workflow);
}

void OutputForm::SetWorkCase(std::shared_ptr<plxr::WorkCase> workCase)
{
    // New tokens get their case when SetTransition makes them. A case set later changes the
    // header's text but not the tokens already made.
    m_choice.SetWorkCase(std::move(workCase));
    txtCase->setText(m_choice.CaseText());
}

void OutputForm::SetTransition(plxr::Transition *transition)
{
    // Clearing and filling the list changes its current text, and each change would run
    // ChooseEntry, for the cleared list with an empty name. The choice has already taken the first
    // entry by itself, so selecting row 0 only brings the list into line with it, and one
    // showToken at the end is enough.
    const QSignalBlocker quiet(lstPlaces);
    lstPlaces->clear();
    m_choice.SetTransition(transition);
    txtTransition->setText(m_choice.TransitionText());
    lstPlaces->addItems(m_choice.PlaceNames());
    if (lstPlaces->count() > 0)
        lstPlaces->setCurrentRow(0);
    showToken();
}

void OutputForm::SetPlace(plxr::Place *place)
{
    m_choice.SetPlace(place);
    showToken();
}

void OutputForm::showToken()
{
    txtTag->setText(m_choice.Tag());
    ctlProperties->SetSubject(SheetOf(m_choice.Token()));
}

QSizeF OutputForm::outerSize() const
{
    // Adds the same allowance that is taken off before each resize, so that ArrangeOutputForm
    // reckons with outer sizes throughout.
    return korvale::PixelsToTwipSize(size()) + QSizeF(FrameWidth, FrameHeight);
}

void OutputForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void OutputForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The person starts in the list of places, not in the read-only boxes of the header.
    lstPlaces->setFocus();
}

void OutputForm::layOut()
{
    OutputFormLayout current;
    // The rectangles go in by position: header, footer, divider, left, right. They share one type,
    // so the compiler would not notice two of them swapped.
    current.Panes = {korvale::PixelsToTwipRect(Header->geometry()),
                     korvale::PixelsToTwipRect(Footer->geometry()),
                     korvale::PixelsToTwipRect(VDivider->geometry()),
                     korvale::PixelsToTwipRect(LeftFrame->geometry()),
                     korvale::PixelsToTwipRect(RightFrame->geometry())};
    current.TagBox = korvale::PixelsToTwipRect(txtTag->geometry());
    current.Grid = korvale::PixelsToTwipRect(ctlProperties->geometry());
    const OutputFormLayout layout = ArrangeOutputForm(outerSize(), current);
    // A layout that asks for another window size places nothing yet: the resizeEvent that follows
    // the new size runs layOut again.
    if (layout.Resize) {
        resize(korvale::TwipsToPixelRect(
                   QRectF(QPointF(), *layout.Resize - QSizeF(FrameWidth, FrameHeight)))
                   .size());
        return;
    }
    Header->setGeometry(korvale::TwipsToPixelRect(layout.Panes.Header));
    Footer->setGeometry(korvale::TwipsToPixelRect(layout.Panes.Footer));
    VDivider->setGeometry(korvale::TwipsToPixelRect(layout.Panes.Divider));
    LeftFrame->setGeometry(korvale::TwipsToPixelRect(layout.Panes.LeftPane));
    RightFrame->setGeometry(korvale::TwipsToPixelRect(layout.Panes.RightPane));
    // The tag box and the grid keep inside the frame's border.
    const QRect inside = RightFrame->contentsRect();
    // The intersection needs the frame's new contents rectangle, so the frame is placed before its
    // children. A grid that would reach 10 pixels past the border loses those 10.
    txtTag->setGeometry(korvale::TwipsToPixelRect(layout.TagBox) & inside);
    ctlProperties->setGeometry(korvale::TwipsToPixelRect(layout.Grid) & inside);
}

void OutputForm::btnOkay_Click()
{
    // Assigned once Okay has returned, so it holds this call's result even if an arriving token
    // opened the dialog again in between.
    m_placed = m_choice.Okay();
    ctlProperties->Clear();
    hide();
}

void OutputForm::btnCancel_Click()
{
    // The window is reused, so a true left by an earlier Okay has to be reset here.
    m_placed = false;
    m_choice.Cancel();
    ctlProperties->Clear();
    hide();
}

// Escape and closing the window arrive here in a QDialog. They take the Cancel path so that the
// new tokens are dropped; the base method is not called, so a caller goes by Action and not by the
// rejected signal.
void OutputForm::reject()
{
    btnCancel_Click();
}

} // namespace plxr

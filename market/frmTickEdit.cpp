#include "market/frmTickEdit.h"

#include "core/FormSupport.h"
#include "core/Globals.h"
#include "core/TakeTypedValue.h"
#include "core/TwipRect.h"
#include "market/PriceSeries.h"
#include "platform/DialogService.h"
#include "platform/FormRegistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace korvale {

namespace {

QPushButton *button(const char *caption, const char *toolTip)
{
    auto *result = new QPushButton(QString::fromLatin1(caption));
    if (toolTip)
        result->setToolTip(QString::fromLatin1(toolTip));
    return result;
}

// A box that is only read shows on the window's own background, so that it reads as a value
// shown and not as a box to type into.
void lookReadOnly(QLineEdit *box)
{
    box->setReadOnly(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    box->setPalette(palette);
}

// Whether the person keeps the changes of the bar on show.
bool changesKept()
{
    return MsgBoxShow(QStringLiteral("Do you want to save the changes?"), MsgBox::YesNo) ==
           MsgBox::Yes;
}

QLineEdit *valueBox(bool readOnly)
{
    auto *box = new QLineEdit;
    box->setAlignment(Qt::AlignRight);
    if (readOnly) {
        lookReadOnly(box);
        box->setFocusPolicy(Qt::ClickFocus);
    }
    return box;
}

} // namespace

frmTickEdit::frmTickEdit(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Frame1(new QFrame), btnMoveFirst(new QPushButton), btnMovePrevious(new QPushButton),
      btnMoveNext(new QPushButton), btnMoveLast(new QPushButton), txtPeriod(new QLineEdit),
      lblAdjustedClose(new QLabel(QStringLiteral("Adjusted Close"))), txtMessage(new QLineEdit),
      chkExcluded(new QCheckBox(QStringLiteral("Exclude"))),
      btnAdd(button("&Add", "Add a price quote.")),
      btnEdit(button("&Edit", "Edit current record.")), btnSave(button("&Save", "Save changes.")),
      btnCancel(button("&Cancel", nullptr)), btnDelete(button("&Delete", "Delete a price quote.")),
      btnAdjust(button("Ad&just", "Update prior adjusted close prices.")),
      btnClose(button("Close", nullptr))
{
    setObjectName(QStringLiteral("frmTickEdit"));
    setWindowTitle(QStringLiteral("Tick Editor"));
    setAttribute(Qt::WA_DeleteOnClose);
    for (QLineEdit *&box : Adjusted)
        box = valueBox(true);
    for (QLineEdit *&box : Actual)
        box = valueBox(false);
    buildControls();

    connect(btnMoveFirst, &QPushButton::clicked, this, [this] { navigate(1); });
    connect(btnMovePrevious, &QPushButton::clicked, this, &frmTickEdit::stepPrevious);
    // A press steps at once (see eventFilter) and the click that completes it steps again.
    connect(btnMoveNext, &QPushButton::clicked, this, &frmTickEdit::stepNext);
    connect(btnMoveLast, &QPushButton::clicked, this, [this] { navigate(m_editor.Count()); });
    connect(txtPeriod, &QLineEdit::editingFinished, this, &frmTickEdit::applyTypedPeriod);
    connect(btnAdd, &QPushButton::clicked, this, &frmTickEdit::btnAdd_Click);
    connect(btnEdit, &QPushButton::clicked, this, &frmTickEdit::startEditing);
    connect(btnSave, &QPushButton::clicked, this, &frmTickEdit::btnSave_Click);
    connect(btnCancel, &QPushButton::clicked, this, &frmTickEdit::btnCancel_Click);
    connect(btnDelete, &QPushButton::clicked, this, &frmTickEdit::btnDelete_Click);
    connect(btnAdjust, &QPushButton::clicked, this, &frmTickEdit::btnAdjust_Click);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // Esc closes the window, as Close does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // The window sees keys before its controls: Enter moves on like Tab, and the arrow keys
    // step through the bars from the period box and the Next button.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    // As designed, or as large as the content needs at the person's font; never smaller
    // than what shows every control.
    setMinimumSize(minimumSizeHint());
    const QSize design = TwipsToPixelRect(QRectF(0, 0, 4200, 3150)).size();
    resize(design.expandedTo(sizeHint()));
    showBar();
    LockPriceFields(false);
    RegisterForm(this);
}

frmTickEdit *frmTickEdit::Instance(QWidget *owner)
{
    if (auto *form = qobject_cast<frmTickEdit *>(FindForm(QStringLiteral("frmTickEdit"))))
        return form;
    return new frmTickEdit(owner);
}

void frmTickEdit::buildControls()
{
    QStyle *s = style();
    btnMoveFirst->setIcon(s->standardIcon(QStyle::SP_MediaSkipBackward));
    btnMovePrevious->setIcon(s->standardIcon(QStyle::SP_MediaSeekBackward));
    btnMoveNext->setIcon(s->standardIcon(QStyle::SP_MediaSeekForward));
    btnMoveLast->setIcon(s->standardIcon(QStyle::SP_MediaSkipForward));
    txtPeriod->setAlignment(Qt::AlignCenter);
    auto *navigation = new QHBoxLayout(Frame1);
    navigation->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : {static_cast<QWidget *>(btnMoveFirst),
                       static_cast<QWidget *>(btnMovePrevious), static_cast<QWidget *>(txtPeriod),
                       static_cast<QWidget *>(btnMoveNext), static_cast<QWidget *>(btnMoveLast)})
        navigation->addWidget(w);

    auto *values = new QGridLayout;
    values->setVerticalSpacing(2);
    values->addWidget(new QLabel(QStringLiteral("Adjusted")), 0, 1, Qt::AlignHCenter);
    values->addWidget(new QLabel(QStringLiteral("Actual")), 0, 2, Qt::AlignHCenter);
    const char *const captions[] = {"Date", "Open", "High", "Low", "Close", "Volume"};
    for (int row = 0; row < 6; ++row) {
        values->addWidget(new QLabel(QString::fromLatin1(captions[row])), row + 1, 0);
        values->addWidget(Adjusted[std::size_t(row)], row + 1, 1);
        values->addWidget(Actual[std::size_t(row)], row + 1, 2);
    }
    values->addWidget(lblAdjustedClose, 7, 0, 1, 2, Qt::AlignRight);
    values->addWidget(Actual[std::size_t(TickBox::AdjustedClose)], 7, 2);
    // The rows keep their places whether the boxes that only editing shows are up or not.
    for (QWidget *editingOnly :
         {static_cast<QWidget *>(lblAdjustedClose),
          static_cast<QWidget *>(Actual[std::size_t(TickBox::Date)]),
          static_cast<QWidget *>(Actual[std::size_t(TickBox::AdjustedClose)])}) {
        QSizePolicy policy = editingOnly->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        editingOnly->setSizePolicy(policy);
    }
    lookReadOnly(txtMessage);
    txtMessage->setFocusPolicy(Qt::NoFocus);
    values->addWidget(txtMessage, 8, 0, 1, 3);
    chkExcluded->hide();
    values->addWidget(chkExcluded, 9, 0);
    // Room to spare goes below the values, not between their rows.
    values->setRowStretch(10, 1);

    auto *commands = new QVBoxLayout;
    for (QPushButton *b : {btnAdd, btnEdit, btnSave, btnCancel, btnDelete, btnAdjust, btnClose})
        commands->addWidget(b);
    commands->addStretch();

    auto *body = new QHBoxLayout;
    body->addLayout(values, 1);
    body->addLayout(commands);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addWidget(Frame1);
    column->addLayout(body, 1);
}

bool frmTickEdit::SetPriceSeries(std::shared_ptr<PriceSeries> series)
{
    // The bar on show is left while the series it belongs to is still the editor's: a change
    // saved now goes to its own symbol's row.
    if (!TakeTyped() || !leaveBar())
        return false;
    m_editor.Series = std::move(series);
    showPeriod(1);
    return true;
}

void frmTickEdit::SetCurrentPeriod(int n)
{
    // What is still typed in a box belongs to the bar being left, also when the chart moves on.
    if (TakeTyped())
        showPeriod(n);
}

void frmTickEdit::showPeriod(int n)
{
    if (!leaveBar() || !m_editor.ShowPeriod(n))
        return;
    txtPeriod->setText(QString::number(m_editor.Period));
    showBar();
    LockPriceFields(false);
}

bool frmTickEdit::SetCurrentPrice(const Price &bar)
{
    if (!leaveBar())
        return false;
    m_editor.Bar = bar;
    showBar();
    return true;
}

bool frmTickEdit::leaveBar()
{
    if (!m_editor.Bar.Dirty)
        return true;
    if (changesKept()) {
        if (!m_editor.Save(actualTexts()))
            return false;
        // The bar to be shown next is taken from the prices the chart shows now.
        reloadChart();
    } else {
        m_editor.Bar.Dirty = false;
    }
    LockPriceFields(false);
    return true;
}

ChangeSaver frmTickEdit::HeldChanges()
{
    // The texts of the changes the person gave up at this closing.
    auto givenUp = std::make_shared<std::optional<TickTexts>>();
    return {.Unsaved =
                [this, givenUp] {
                    givenUp->reset();
                    if (m_editor.Bar.Dirty && !changesKept()) {
                        *givenUp = actualTexts();
                        m_editor.Bar.Dirty = false;
                        // The boxes show the bar as it is, so that nothing typed is taken
                        // again when the window closes.
                        showBar();
                    }
                    if (!m_editor.Bar.Dirty)
                        return QStringList();
                    return QStringList{QStringLiteral("the ") + m_editor.Named(actualTexts())};
                },
            .Save =
                [this] {
                    m_editor.UndoOnRollback(*G().MainConnection, *this);
                    return m_editor.Save(actualTexts());
                },
            .Refused =
                [this, givenUp] {
                    if (!*givenUp)
                        return;
                    for (std::size_t i = 0; i < Actual.size(); ++i)
                        Actual[i]->setText((**givenUp)[i]);
                    m_editor.Bar.Dirty = true;
                }};
}

bool frmTickEdit::TakeTyped()
{
    auto *box = qobject_cast<QLineEdit *>(focusWidget());
    if (!isActualBox(box) || !box->isEnabled() || box->isHidden())
        return true;
    return leaveBox(box);
}

void frmTickEdit::closeEvent(QCloseEvent *event)
{
    if (!TakeTypedValue(this) || !leaveBar()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmTickEdit::showBar()
{
    const Price &bar = m_editor.Bar;
    const TickTexts adjusted = TickEditor::AdjustedTexts(bar);
    for (std::size_t i = 0; i < Adjusted.size(); ++i)
        Adjusted[i]->setText(adjusted[i]);
    const TickTexts actual = TickEditor::ActualTexts(bar);
    for (std::size_t i = 0; i < Actual.size(); ++i)
        Actual[i]->setText(actual[i]);
    chkExcluded->setChecked(bar.Excluded());
    txtMessage->setText(TickEditor::MessageText(bar));
}

TickTexts frmTickEdit::actualTexts() const
{
    TickTexts texts;
    for (std::size_t i = 0; i < Actual.size(); ++i)
        texts[i] = Actual[i]->text();
    return texts;
}

void frmTickEdit::SetEditingAllowed(bool allowed)
{
    m_editingAllowed = allowed;
    for (QPushButton *b : {btnEdit, btnDelete, btnAdd, btnAdjust})
        b->setEnabled(allowed);
}

// A bar built from today's quote has no price row of its own: it is not edited or deleted.
void frmTickEdit::LockPriceFields(bool editing)
{
    const bool allowed = m_editingAllowed;
    for (TickBox box : {TickBox::Date, TickBox::AdjustedClose})
        Actual[std::size_t(box)]->setVisible(allowed && editing);
    lblAdjustedClose->setVisible(allowed && editing);
    for (TickBox box :
         {TickBox::Open, TickBox::High, TickBox::Low, TickBox::Close, TickBox::Volume})
        Actual[std::size_t(box)]->setEnabled(allowed && editing);
    const bool ownRow = !m_editor.Bar.Intraday();
    btnAdd->setEnabled(allowed && !editing);
    btnEdit->setEnabled(allowed && !editing && ownRow);
    btnDelete->setEnabled(allowed && !editing && ownRow);
    btnSave->setEnabled(allowed && editing);
    btnCancel->setEnabled(allowed && editing);
    btnAdjust->setEnabled(allowed);
}

void frmTickEdit::navigate(int period)
{
    SetCurrentPeriod(period);
    if (Chart) {
        Chart->SetCurrentPeriod(CurrentPeriod());
        Chart->PositionVCrossHair();
    }
}

void frmTickEdit::stepPrevious()
{
    if (CurrentPeriod() > 1)
        navigate(CurrentPeriod() - 1);
}

void frmTickEdit::stepNext()
{
    if (CurrentPeriod() < m_editor.Count())
        navigate(CurrentPeriod() + 1);
}

// A number, kept within the bars; any other text (such as "New") is passed over.
void frmTickEdit::applyTypedPeriod()
{
    bool ok = false;
    const int period = txtPeriod->text().trimmed().toInt(&ok);
    if (ok && m_editor.Count() > 0)
        SetCurrentPeriod(std::clamp(period, 1, m_editor.Count()));
}

void frmTickEdit::btnAdd_Click()
{
    if (!leaveBar())
        return;
    m_editor.StartNewBar();
    showBar();
    txtPeriod->setText(QStringLiteral("New"));
    startEditing();
}

// The fields open for editing and the date box takes the focus, so that typing goes on
// from the keyboard without stepping over the navigation buttons.
void frmTickEdit::startEditing()
{
    LockPriceFields(true);
    if (m_editingAllowed)
        Actual[std::size_t(TickBox::Date)]->setFocus(Qt::OtherFocusReason);
}

void frmTickEdit::btnSave_Click()
{
    if (!m_editor.Save(actualTexts()))
        return;
    followStoredPrices(m_editor.Bar.PeriodDate);
}

void frmTickEdit::btnCancel_Click()
{
    m_editor.Bar.Dirty = false;
    showPeriod(m_editor.Period);
}

void frmTickEdit::btnDelete_Click()
{
    const QDate deleted = m_editor.Bar.PeriodDate;
    if (!m_editor.Delete())
        return;
    // The last bar stays on show with the values it had.
    if (CurrentPeriod() < m_editor.Count())
        followStoredPrices(deleted, true);
}

void frmTickEdit::btnAdjust_Click()
{
    if (m_editor.Adjust())
        followStoredPrices(m_editor.Bar.PeriodDate);
}

void frmTickEdit::reloadChart()
{
    if (Chart)
        m_editor.Series = Chart->ReloadPrices();
}

void frmTickEdit::followStoredPrices(const QDate &from, bool after)
{
    reloadChart();
    if (m_editor.Count() == 0)
        return;
    const PriceBars &bars = *m_editor.Series->Prices;
    SetCurrentPeriod(std::min(bars.FirstOnOrAfter(after ? from.addDays(1) : from), bars.Count()));
}

bool frmTickEdit::isActualBox(const QObject *widget) const
{
    return widget && std::find(Actual.begin(), Actual.end(), widget) != Actual.end();
}

bool frmTickEdit::leaveBox(QLineEdit *box)
{
    const auto which = TickBox(std::find(Actual.begin(), Actual.end(), box) - Actual.begin());
    const bool taken = m_editor.CheckBox(which, box->text());
    if (which == TickBox::Close)
        Actual[std::size_t(TickBox::AdjustedClose)]->setText(box->text());
    return taken;
}

QPushButton *frmTickEdit::ownMnemonic(const QKeyEvent &event) const
{
    if (event.modifiers() != Qt::AltModifier)
        return nullptr;
    const QKeySequence pressed(event.keyCombination());
    for (QPushButton *b : {btnAdd, btnEdit, btnSave, btnCancel, btnDelete, btnAdjust})
        if (QKeySequence::mnemonic(b->text()) == pressed)
            return b;
    return nullptr;
}

bool frmTickEdit::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    const bool actualBox = isActualBox(box);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (actualBox || box == Adjusted[std::size_t(TickBox::Close)])
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
        break;
    case QEvent::FocusOut: {
        // A message box or a menu taking the focus away is not leaving the box: a close takes
        // what it holds (TakeTyped).
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (actualBox && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            leaveBox(box);
        break;
    }
    case QEvent::MouseButtonPress:
        if (watched == btnMoveNext)
            stepNext();
        break;
    case QEvent::ShortcutOverride:
        // The owner's menus would take these letters: a tool window shares its owner's
        // shortcuts. Taking the override keeps them for the window's own buttons.
        if (ownMnemonic(*static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        if (QPushButton *button = ownMnemonic(*static_cast<QKeyEvent *>(event))) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((watched == btnMoveNext || watched == txtPeriod) &&
            (key == Qt::Key_Up || key == Qt::Key_Down)) {
            if (key == Qt::Key_Up)
                stepPrevious();
            else
                stepNext();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmTickEdit::showEvent(QShowEvent *event)
{
    SetSeriesDirty(false);
    // The window opens centred on the window that owns it, and takes the keyboard: a tool
    // window is not made active by being shown.
    if (!event->spontaneous()) {
        CentreOnOwner(*this);
        activateWindow();
    }
    QWidget::showEvent(event);
}

} // namespace korvale

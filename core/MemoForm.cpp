#include "core/MemoForm.h"

#include "core/FormSupport.h"
#include "core/TwipRect.h"
#include "platform/DialogService.h"
#include "platform/VB.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace korvale {

namespace {
// Design sizes in pixels: the header holds the link box over its two buttons.
constexpr int HeaderMargin = 4;
constexpr int LinkHeight = 21;
constexpr QSize LinkButtonSize(80, 25);
constexpr int FooterHeight = 40;

// Places the link box over its two buttons at their designed sizes, or larger where the
// person's font needs more room; returns the header's height.
int placeLinkControls(QLineEdit &link, QPushButton &edit, QPushButton &open)
{
    const int linkHeight = std::max(LinkHeight, link.minimumSizeHint().height());
    const QSize button = LinkButtonSize.expandedTo(edit.sizeHint()).expandedTo(open.sizeHint());
    const int buttonTop = HeaderMargin + linkHeight + HeaderMargin;
    link.setGeometry(8, HeaderMargin, 464, linkHeight);
    edit.setGeometry(8, buttonTop, button.width(), button.height());
    open.setGeometry(8 + button.width() + 8, buttonTop, button.width(), button.height());
    return buttonTop + button.height() + HeaderMargin;
}
} // namespace

MemoForm::Layout MemoForm::ComputeLayout(const QSizeF &window, float headerHeight,
                                         float footerHeight, const QRectF &textBox,
                                         const QRectF &link)
{
    Layout layout;
    const double width = window.width();
    layout.Header = QRectF(0, 0, width, headerHeight);
    const double memoWidth = width - 75;
    const double memoHeight = window.height() - headerHeight - footerHeight - 450;
    if (memoWidth >= 0 && memoHeight >= 0)
        layout.TextBox = QRectF(0, headerHeight, memoWidth, memoHeight);
    const QRectF memo = layout.TextBox.value_or(textBox);
    if (memo.width() - 240 >= 0)
        layout.Link = QRectF(120, link.top(), memo.width() - 240, link.height());
    layout.Footer = QRectF(0, memo.top() + memo.height(), width, footerHeight);
    return layout;
}

MemoForm::MemoForm(QWidget *parent)
    : QDialog(parent), Header(new QFrame(this)), txtLink(new QLineEdit(Header)),
      btnEditLink(new QPushButton(QStringLiteral("Edit Link"), Header)),
      btnOpenLink(new QPushButton(QStringLiteral("Open Link"), Header)),
      TextBox(new QPlainTextEdit(this)), Footer(new QFrame(this)),
      btnOk(new QPushButton(QStringLiteral("OK"), Footer)),
      btnCancel(new QPushButton(QStringLiteral("Close"), Footer))
{
    setObjectName(QStringLiteral("MemoForm"));
    setWindowTitle(QStringLiteral("Memo"));
    const int headerHeight = placeLinkControls(*txtLink, *btnEditLink, *btnOpenLink);
    Header->setGeometry(0, 0, 480, headerHeight);
    TextBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the buttons, as in every other text box, instead of typing a tab.
    TextBox->setTabChangesFocus(true);
    TextBox->setGeometry(0, headerHeight, 480, 240);
    Footer->setGeometry(0, headerHeight + 240, 480, FooterHeight);
    ArrangeButtonRow(Footer, FrameWidth, {btnOk, btnCancel});
    btnOk->setEnabled(false);

    connect(TextBox, &QPlainTextEdit::textChanged, this, &MemoForm::TextBox_Change);
    connect(btnOk, &QPushButton::clicked, this, &MemoForm::btnOk_Click);
    connect(btnCancel, &QPushButton::clicked, this, &MemoForm::btnCancel_Click);
    connect(btnEditLink, &QPushButton::clicked, this, &MemoForm::btnEditLink_Click);
    connect(btnOpenLink, &QPushButton::clicked, this, &MemoForm::btnOpenLink_Click);
    resize(480, 340);
    RegisterForm(this);
}

MemoForm *MemoForm::Instance()
{
    return LoadedOrNewForm<MemoForm>(QStringLiteral("MemoForm"));
}

QString MemoForm::ShowModal(std::function<bool()> store)
{
    m_store = std::move(store);
    exec();
    m_store = nullptr;
    return m_action;
}

void MemoForm::SetText(const QString &text)
{
    m_text = text;
    // Like the runtime's text box, the memo reports a change only when its text differs.
    if (TextBox->toPlainText() != text)
        TextBox->setPlainText(text);
    Dirty = false;
}

void MemoForm::SetMemoEnabled(bool enabled)
{
    m_memoEnabled = enabled;
    TextBox->setReadOnly(!enabled);
    TextBox->setEnabled(enabled);
}

void MemoForm::SetAction(const QVariant &action)
{
    m_action = vb::CStr(action);
}

void MemoForm::TextBox_Change()
{
    btnOk->setEnabled(true);
    btnCancel->setText(QStringLiteral("Cancel"));
    Dirty = true;
}

void MemoForm::btnOk_Click()
{
    m_text = TextBox->toPlainText();
    if (m_store && !m_store())
        return;
    m_action = QStringLiteral("OK");
    hide();
}

void MemoForm::btnCancel_Click()
{
    m_action = QStringLiteral("Cancel");
    Dirty = false;
    close();
}

void MemoForm::btnEditLink_Click()
{
    if (const auto link = Dialogs().InputBox(QStringLiteral("Link URL"),
                                             QStringLiteral("Edit Link"), txtLink->text()))
        txtLink->setText(*link);
}

// Only web and mail links are opened: anything else (a file, a program) is refused with a
// message rather than handed to the desktop.
void MemoForm::btnOpenLink_Click()
{
    const QString link = txtLink->text();
    if (link.isEmpty())
        return;
    if (!IsOpenableLink(link)) {
        MsgBoxShow(QStringLiteral("Only http, https and mailto links can be opened."),
                   MsgBox::Exclamation);
        return;
    }
    Dialogs().OpenLink(link);
}

bool MemoForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        TextBox->setFocus();
    return QDialog::event(event);
}

void MemoForm::closeEvent(QCloseEvent *event)
{
    unload();
    QDialog::closeEvent(event);
}

// Esc is the key of the cancel button (whatever its caption): it leaves the window as that
// button does, where the dialog's own Esc would only hide it.
void MemoForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MemoForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutControls();
}

void MemoForm::showEvent(QShowEvent *event)
{
    layoutControls();
    QDialog::showEvent(event);
}

void MemoForm::layoutControls()
{
    const QSizeF window = PixelsToTwipSize(size()) + QSizeF(FrameWidth, FrameHeight);
    const Layout layout =
        ComputeLayout(window, vb::PixelsToTwips(float(Header->height())),
                      vb::PixelsToTwips(float(Footer->height())),
                      PixelsToTwipRect(TextBox->geometry()), PixelsToTwipRect(txtLink->geometry()));
    Header->setGeometry(TwipsToPixelRect(layout.Header));
    if (layout.TextBox)
        TextBox->setGeometry(TwipsToPixelRect(*layout.TextBox));
    if (layout.Link)
        txtLink->setGeometry(TwipsToPixelRect(*layout.Link));
    txtLink->setVisible(LinkEnabled);
    btnEditLink->setVisible(LinkEnabled);
    btnOpenLink->setVisible(LinkEnabled);
    Footer->setGeometry(TwipsToPixelRect(layout.Footer));
}

// The controls as designed; the change of the memo box is not the person's.
void MemoForm::unload()
{
    const QSignalBlocker blocker(TextBox);
    TextBox->clear();
    TextBox->setReadOnly(false);
    TextBox->setEnabled(true);
    txtLink->clear();
    btnOk->setEnabled(false);
    btnCancel->setText(QStringLiteral("Close"));
}

} // namespace korvale

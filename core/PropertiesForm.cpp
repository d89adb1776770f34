#include "core/PropertiesForm.h"

#include "core/FormSupport.h"
#include "core/PropertyEditors.h"
#include "core/PropertyGrid.h"
#include "core/TwipRect.h"

namespace korvale {

PropertiesForm::Layout PropertiesForm::ComputeLayout(const QSizeF &window, const QRectF &buttonBar)
{
    Layout layout;
    const double width = window.width();
    const double height = window.height();
    if (width >= 0)
        layout.ButtonBar = QRectF(0, height - 400 - buttonBar.height(), width, buttonBar.height());
    const double barTop = layout.ButtonBar ? layout.ButtonBar->top() : buttonBar.top();
    if (width - 125 >= 0 && barTop >= 0)
        layout.Grid = QRectF(0, 0, width - 125, barTop);
    return layout;
}

PropertiesForm::PropertiesForm(QWidget *parent)
    : QDialog(parent), ctlProperties(new PropertyGrid(this)), ButtonBar(new QFrame(this)),
      btnOkay(new QPushButton(QStringLiteral("Okay"), ButtonBar)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), ButtonBar))
{
    setObjectName(QStringLiteral("PropertiesForm"));
    setWindowTitle(QStringLiteral("Properties"));
    ctlProperties->SetDialogStyle(true);
    btnOkay->setDefault(true);
    ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
    ButtonBar->setGeometry(0, 0, 320, 40);
    ArrangeButtonRow(ButtonBar, FrameWidth, {btnOkay, btnCancel});
    connect(btnOkay, &QPushButton::clicked, this, &PropertiesForm::btnOkay_Click);
    connect(btnCancel, &QPushButton::clicked, this, &PropertiesForm::btnCancel_Click);
    connect(ctlProperties, &PropertyGrid::PropertyChanged, this,
            [this](const QString &name, const QVariant &oldValue) {
                m_replaced.append({name, oldValue});
            });
    resize(320, 360);
    RegisterForm(this);
}

PropertiesForm *PropertiesForm::Instance()
{
    return LoadedOrNewForm<PropertiesForm>(QStringLiteral("PropertiesForm"));
}

PropertySheetPtr PropertiesForm::Subject() const
{
    return ctlProperties->Subject();
}

void PropertiesForm::SetSubject(PropertySheetPtr subject)
{
    m_replaced.clear();
    m_dirtyBefore = subject && subject->Dirty();
    if (subject) {
        // Wide enough for the names and their values side by side, in the font shown.
        ensurePolished();
        // The grid leaves 125 twips of the window beside it (ComputeLayout).
        const int wanted = ctlProperties->WidthFor(subject->GetProperties()) +
                           TwipsToPixelRect(QRectF(0, 0, 125, 0)).width();
        if (width() < wanted)
            resize(wanted, height());
    }
    ctlProperties->SetSubject(std::move(subject));
}

void PropertiesForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const QSizeF window = PixelsToTwipSize(size()) + QSizeF(FrameWidth, FrameHeight);
    const Layout layout = ComputeLayout(window, PixelsToTwipRect(ButtonBar->geometry()));
    if (layout.ButtonBar)
        ButtonBar->setGeometry(TwipsToPixelRect(*layout.ButtonBar));
    if (layout.Grid)
        ctlProperties->setGeometry(TwipsToPixelRect(*layout.Grid));
}

void PropertiesForm::btnOkay_Click()
{
    // A value typed but not taken (refused, with its message) keeps the window open, the
    // text as typed: it is tried once more, and the person stays in its row to put it right.
    if (PropertyEditor *editor = ctlProperties->UntakenEditor()) {
        editor->Commit();
        if (editor->Untaken()) {
            ctlProperties->FocusItem(editor->Item()->Name);
            return;
        }
    }
    Action = QStringLiteral("Okay");
    m_replaced.clear();
    hide();
}

void PropertiesForm::btnCancel_Click()
{
    Action = QStringLiteral("Cancel");
    revertEdits();
    hide();
}

void PropertiesForm::reject()
{
    revertEdits();
    QDialog::reject();
}

void PropertiesForm::revertEdits()
{
    // A value still typed in its editor is given up with the rest, before the window hides and
    // the editor would hand it over.
    if (PropertyEditor *editor = ctlProperties->UntakenEditor())
        editor->Revert();
    const PropertySheetPtr subject = Subject();
    if (subject) {
        for (auto it = m_replaced.crbegin(); it != m_replaced.crend(); ++it)
            ApplyProperty(*subject, it->first, it->second);
        // Typing alone marks the subject changed, also when nothing was taken.
        subject->SetDirty(m_dirtyBefore);
        if (!m_replaced.isEmpty())
            ctlProperties->SetSubject(subject);
    }
    m_replaced.clear();
}

} // namespace korvale

#include "core/PropertyEditors.h"

#include "core/PropertyDefinitionsForm.h"
#include "platform/Colors.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/VB.h"
#include "platform/ValueForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextDocument>
#include <QWheelEvent>

#include <cmath>

namespace korvale {

namespace {

// The runtime's conversion failure, shown when a typed text is not of the item's kind, with
// the row's name and the form its value takes.
void ShowTypeMismatch(const PropertyItem &item, ValueForm form)
{
    const QString field = item.Caption.isEmpty() ? item.Name : item.Caption;
    MsgBoxShow(RefusedValueMessage(ErrorText(ErrorNumber::TypeMismatch), field, form),
               MsgBox::Exclamation);
}

bool ToBoolean(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<bool>())
        return value.toBool();
    return vb::ParseBoolean(vb::CStr(value).trimmed()).value_or(false);
}

quint32 ToOleColor(const QVariant &value)
{
    return quint32(value.toLongLong() & 0xFFFFFFFF);
}

} // namespace

// ---- PropertyEditor ----

PropertyEditor::PropertyEditor(std::shared_ptr<PropertyItem> item, QWidget *parent)
    : QWidget(parent), m_item(std::move(item))
{
    setObjectName(m_item->Name);
}

void PropertyEditor::Adopt(QWidget *inner)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inner);
    inner->installEventFilter(this);
    inner->setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(inner);
    if (!m_item->ReadOnly)
        return;
    auto *line = qobject_cast<QLineEdit *>(inner);
    auto *text = qobject_cast<QPlainTextEdit *>(inner);
    if (!line && !text) {
        inner->setEnabled(false);
        return;
    }
    // A value that can be read and copied but not typed over: shown without the white
    // field of a box that takes typing, so that nobody types into it in vain.
    if (line) {
        line->setReadOnly(true);
        line->setFrame(false);
    } else {
        text->setReadOnly(true);
        text->setFrameShape(QFrame::NoFrame);
    }
    QPalette palette = inner->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    inner->setPalette(palette);
}

bool PropertyEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        emit Entered();
    if (event->type() == QEvent::Wheel && !static_cast<QWidget *>(watched)->hasFocus()) {
        passWheelOn(static_cast<QWidget *>(watched), static_cast<QWheelEvent *>(event));
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
        Commit();
        const bool back = key->key() == Qt::Key_Backtab || key->modifiers() & Qt::ShiftModifier;
        emit Stepped(back ? -1 : 1);
        return true;
    }
    // In a one-line box, a check box or a button the arrows have no use of their own: Up and
    // Down go to the row above or below, as in a list.
    const bool arrow = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
    if (arrow && !(key->modifiers() & ~Qt::KeypadModifier) && !qobject_cast<QComboBox *>(watched) &&
        !qobject_cast<QPlainTextEdit *>(watched)) {
        Commit();
        emit Moved(key->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    // An Esc with nothing to put back is left to the window (a dialog closes).
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && Revert())
        return true;
    return QWidget::eventFilter(watched, event);
}

// A wheel turn over an editor the person has not entered goes to what holds the editor (the
// grid scrolls): a drop-down would otherwise step its value while the person scrolls past it.
void PropertyEditor::passWheelOn(QWidget *inner, QWheelEvent *wheel)
{
    QWidget *outer = parentWidget();
    if (!outer) {
        wheel->ignore();
        return;
    }
    QWheelEvent passed(inner->mapTo(outer, wheel->position()), wheel->globalPosition(),
                       wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                       wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(),
                       wheel->pointingDevice());
    QCoreApplication::sendEvent(outer, &passed);
    wheel->setAccepted(passed.isAccepted());
}

void PropertyEditor::Report(const QVariant &value)
{
    if (!SamePropertyValue(value, m_shown))
        emit Edited(value);
}

bool PropertyEditor::ReportTaken(const QVariant &value)
{
    Report(value);
    return SamePropertyValue(value, m_shown);
}

// ---- text, number, date ----

TextPropertyEditor::TextPropertyEditor(std::shared_ptr<PropertyItem> item, QWidget *parent)
    : PropertyEditor(std::move(item), parent), Edit(new QLineEdit(this))
{
    Adopt(Edit);
    connect(Edit, &QLineEdit::editingFinished, this, &TextPropertyEditor::Commit);
    connect(Edit, &QLineEdit::textEdited, this, &PropertyEditor::Changing);
}

void TextPropertyEditor::ShowValue(const QVariant &value)
{
    m_shown = value;
    m_refused.reset();
    // The next object mostly has the same text: a line left as a new text would leave it is
    // not laid out again.
    if (const QString text = Display(value); text != Edit->text() || Edit->isModified() ||
                                             Edit->isUndoAvailable() || Edit->isRedoAvailable() ||
                                             Edit->hasSelectedText())
        Edit->setText(text);
    Edit->setCursorPosition(0);
}

void TextPropertyEditor::Commit()
{
    take();
}

bool TextPropertyEditor::TakeTyped()
{
    m_refused.reset();
    return PropertyEditor::TakeTyped();
}

bool TextPropertyEditor::take()
{
    if (m_committing || Item()->ReadOnly || Edit->text() == Display(m_shown))
        return true;
    const QString typed = Edit->text();
    // A text refused a moment ago (its message shown as the focus left) is not tried again.
    if (typed == m_refused)
        return false;
    const QScopedValueRollback committing(m_committing, true);
    const auto value = Convert(typed);
    if (value)
        Report(*value);
    // The grid shows what it took (the text of a value that meant the same as the one shown
    // becomes that value's).
    const bool taken = value && SamePropertyValue(*value, m_shown);
    if (taken) {
        ShowValue(m_shown);
        return true;
    }
    // A text that is no value, or a value refused, stays as typed for the person to put
    // right; Esc brings the value back.
    Edit->setText(typed);
    Edit->selectAll();
    m_refused = typed;
    return false;
}

bool TextPropertyEditor::Untaken() const
{
    return !Item()->ReadOnly && Edit->text() != Display(m_shown);
}

bool TextPropertyEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !take())
            return true;
    }
    return PropertyEditor::eventFilter(watched, event);
}

bool TextPropertyEditor::Revert()
{
    if (Edit->text() == Display(m_shown))
        return false;
    ShowValue(m_shown);
    return true;
}

std::optional<QVariant> TextPropertyEditor::Convert(const QString &text) const
{
    return QVariant(text);
}

QString TextPropertyEditor::Display(const QVariant &value) const
{
    return vb::CStr(value);
}

std::optional<QVariant> NumberPropertyEditor::Convert(const QString &text) const
{
    if (text.trimmed().isEmpty())
        return QVariant(QString());
    const auto number = vb::ParseNumber(text);
    if (!number) {
        ShowTypeMismatch(*Item(), ValueForm::Number);
        return std::nullopt;
    }
    if (*number == std::floor(*number) && std::abs(*number) <= 2147483647.0)
        return QVariant(int(*number));
    return QVariant(*number);
}

std::optional<QVariant> DatePropertyEditor::Convert(const QString &text) const
{
    if (text.trimmed().isEmpty())
        return QVariant();
    const auto date = vb::ParseDate(text.trimmed());
    if (!date) {
        ShowTypeMismatch(*Item(), ValueForm::Date);
        return std::nullopt;
    }
    if (date->time() == QTime(0, 0))
        return QVariant(date->date());
    return QVariant(*date);
}

QString DatePropertyEditor::Display(const QVariant &value) const
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return vb::CStr(value.toDate());
    case QMetaType::QDateTime:
        return vb::CStr(value.toDateTime());
    case QMetaType::Double:
        return vb::CStr(vb::DayNumberToDateTime(value.toDouble()));
    default:
        return vb::CStr(value);
    }
}

// ---- long text ----

LongTextPropertyEditor::LongTextPropertyEditor(std::shared_ptr<PropertyItem> item, QWidget *parent)
    : PropertyEditor(std::move(item), parent), Edit(new QPlainTextEdit(this))
{
    Edit->setTabChangesFocus(true);
    Adopt(Edit);
    connect(Edit, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            emit Changing();
    });
}

void LongTextPropertyEditor::ShowValue(const QVariant &value)
{
    m_shown = value;
    m_showing = true;
    // Laying a text out again costs more than comparing it: the next object mostly has the
    // same text (none), and then the editor is only put back as a new text would leave it.
    if (const QString text = vb::CStr(value); text != Edit->toPlainText()) {
        Edit->setPlainText(text);
    } else {
        Edit->document()->clearUndoRedoStacks();
        const QTextCursor cursor = Edit->textCursor();
        if (cursor.position() != 0 || cursor.hasSelection() ||
            Edit->verticalScrollBar()->value() != 0 || Edit->horizontalScrollBar()->value() != 0)
            Edit->moveCursor(QTextCursor::Start);
    }
    m_showing = false;
}

void LongTextPropertyEditor::Commit()
{
    if (m_committing || Item()->ReadOnly || Edit->toPlainText() == vb::CStr(m_shown))
        return;
    const QScopedValueRollback committing(m_committing, true);
    Report(Edit->toPlainText());
}

bool LongTextPropertyEditor::Revert()
{
    if (Edit->toPlainText() == vb::CStr(m_shown))
        return false;
    ShowValue(m_shown);
    return true;
}

bool LongTextPropertyEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut)
        Commit();
    return PropertyEditor::eventFilter(watched, event);
}

// ---- choices ----

ChoicePropertyEditor::ChoicePropertyEditor(std::shared_ptr<PropertyItem> item, QWidget *parent)
    : PropertyEditor(std::move(item), parent), Combo(new QComboBox(this))
{
    for (const auto &entry : Item()->Options)
        Combo->addItem(entry.value->Prompt);
    Adopt(Combo);
    connect(Combo, &QComboBox::activated, this,
            [this](int index) { Report(Item()->Options.Item(index + 1)->Value); });
}

void ChoicePropertyEditor::ShowValue(const QVariant &value)
{
    m_shown = value;
    int current = -1;
    for (int i = 1; i <= Item()->Options.Count(); ++i)
        if (SamePropertyValue(Item()->Options.Item(i)->Value, value)) {
            current = i - 1;
            break;
        }
    Combo->setCurrentIndex(current);
}

BooleanPropertyEditor::BooleanPropertyEditor(std::shared_ptr<PropertyItem> item, QWidget *parent)
    : PropertyEditor(std::move(item), parent), Check(new QCheckBox(this))
{
    Adopt(Check);
    connect(Check, &QCheckBox::clicked, this, [this](bool checked) {
        const auto option = optionFor(checked);
        Report(option ? option->Value : QVariant(checked));
    });
}

void BooleanPropertyEditor::ShowValue(const QVariant &value)
{
    m_shown = value;
    const bool state = ToBoolean(value);
    Check->setChecked(state);
    const auto option = optionFor(state);
    Check->setText(option ? option->Prompt : vb::CStr(state));
}

std::shared_ptr<PropertyOption> BooleanPropertyEditor::optionFor(bool state) const
{
    for (const auto &entry : Item()->Options)
        if (ToBoolean(entry.value->Value) == state)
            return entry.value;
    return nullptr;
}

// ---- buttons: colour and definitions ----

ButtonPropertyEditor::ButtonPropertyEditor(std::shared_ptr<PropertyItem> item, QWidget *parent)
    : PropertyEditor(std::move(item), parent), Button(new QPushButton(this))
{
    Button->setStyleSheet(QStringLiteral("text-align: left;"));
    Adopt(Button);
    connect(Button, &QPushButton::clicked, this, [this] { Press(); });
}

void ColorPropertyEditor::ShowValue(const QVariant &value)
{
    m_shown = value;
    const quint32 ole = ToOleColor(value);
    QPixmap swatch(16, 12);
    swatch.fill(OleToColor(ole));
    QPainter(&swatch).drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    Button->setIcon(swatch);
    // The runtime's way of writing a colour: &H00BBGGRR&.
    Button->setText(QStringLiteral("&&H%1&&").arg(ole, 8, 16, QLatin1Char('0')).toUpper());
}

void ColorPropertyEditor::Press()
{
    if (const auto chosen = Dialogs().ChooseColor(ToOleColor(m_shown)))
        Report(QVariant(qint32(*chosen)));
}

void DefinitionsPropertyEditor::ShowValue(const QVariant &value)
{
    m_shown = value;
    const PropertyItemsPtr items = ItemsFromVariant(value);
    Button->setText(QStringLiteral("(Definitions: %1)...").arg(items ? items->Count() : 0));
}

void DefinitionsPropertyEditor::Press()
{
    const PropertyItemsPtr items = ItemsFromVariant(m_shown);
    auto *form = new PropertyDefinitionsForm(window());
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->SetDefinitions(items ? *items : PropertyItems());
    form->Take = [editor = QPointer(this)](const PropertyItemsPtr &definitions) {
        return !editor || editor->ReportTaken(ItemsToVariant(definitions));
    };
    form->open();
}

// ---- choosing the editor ----

bool ServesAlike(const PropertyItem &a, const PropertyItem &b)
{
    if (a.Name != b.Name || a.DataType != b.DataType || a.ReadOnly != b.ReadOnly ||
        a.Options.Count() != b.Options.Count())
        return false;
    for (int i = 1; i <= a.Options.Count(); ++i) {
        const PropertyOption &x = *a.Options.Item(i);
        const PropertyOption &y = *b.Options.Item(i);
        if (x.Prompt != y.Prompt || x.Value != y.Value)
            return false;
    }
    return true;
}

PropertyEditor *CreatePropertyEditor(std::shared_ptr<PropertyItem> item, QWidget *parent)
{
    const int type = item->DataType;
    const bool hasOptions = !item->Options.IsEmpty();
    switch (type) {
    case PropertyType::YesNo:
        // A yes/no item that offers more than its two answers (a filter's "<All>") is a choice.
        if (item->Options.Count() <= 2)
            return new BooleanPropertyEditor(std::move(item), parent);
        break;
    case PropertyType::Color:
        return new ColorPropertyEditor(std::move(item), parent);
    case PropertyType::Definitions:
        return new DefinitionsPropertyEditor(std::move(item), parent);
    default:
        break;
    }
    if (hasOptions)
        return new ChoicePropertyEditor(std::move(item), parent);
    switch (type) {
    case PropertyType::Number:
    case PropertyType::Number2:
    case PropertyType::Choice:
    case PropertyType::ChoiceWithEmpty:
        return new NumberPropertyEditor(std::move(item), parent);
    case PropertyType::LongText:
        return new LongTextPropertyEditor(std::move(item), parent);
    case PropertyType::Date:
        return new DatePropertyEditor(std::move(item), parent);
    default:
        return new TextPropertyEditor(std::move(item), parent);
    }
}

} // namespace korvale

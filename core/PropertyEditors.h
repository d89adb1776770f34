#pragma once

#include "core/PropertyItem.h"
#include "core/TypedInput.h"

#include <QWidget>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWheelEvent;

namespace korvale {

// The editor of one property item in the grid. It shows a value and reports the person's
// new value with Edited; the grid decides what happens with it. Tab and Shift+Tab take what
// was typed and ask the grid for the next or previous row (Stepped); Esc puts back the value
// shown before the person started typing. The editor is not in the window's Tab chain of its
// own: the grid moves the focus from row to row. The mouse wheel reaches the editor only once
// the person has put the focus in it; before that it scrolls the grid.
class PropertyEditor : public QWidget, public TypedInput
{
    Q_OBJECT
    Q_INTERFACES(korvale::TypedInput)
public:
    explicit PropertyEditor(std::shared_ptr<PropertyItem> item, QWidget *parent = nullptr);

    const std::shared_ptr<PropertyItem> &Item() const { return m_item; }
    // Serves another item that the same editor shows as it is (see ServesAlike) and shows
    // its value: the grid keeps its editors for the next object of the same kind.
    void Rebind(std::shared_ptr<PropertyItem> item)
    {
        m_item = std::move(item);
        ShowValue(m_item->Value);
    }
    // Shows a value without reporting it.
    virtual void ShowValue(const QVariant &value) = 0;
    // Takes what the person typed so far as the new value (text editors; others report at
    // once).
    virtual void Commit() {}
    // Takes what the person typed, as leaving the editor does, and says again why a text is
    // refused, even one refused before; false when a typed text stays untaken.
    bool TakeTyped() override
    {
        Commit();
        return !Untaken();
    }
    // Shows the value again in place of what the person typed; false when nothing was typed.
    virtual bool Revert() { return false; }
    // Holds a text that was not taken (refused, or not yet taken): what the person typed
    // differs from the value shown.
    virtual bool Untaken() const { return false; }
    // Shows the stored value in place of what was typed, also while the typed value is being
    // reported: the value was right but could not be stored, and the object kept its own.
    void ShowStored(const QVariant &value)
    {
        m_storedShown = true;
        ShowValue(value);
    }

signals:
    void Edited(const QVariant &newValue);
    // The editor got the input focus: the grid shows the item's description.
    void Entered();
    // The person typed into the editor: a new value is on its way.
    void Changing();
    // Tab (1) or Shift+Tab (-1) was pressed, after what was typed was taken.
    void Stepped(int direction);
    // Down (1) or Up (-1) was pressed in an editor that has no use for the arrows, after
    // what was typed was taken.
    void Moved(int direction);

protected:
    // Makes `inner` fill the editor and report its focus.
    void Adopt(QWidget *inner);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Reports a value unless it is what is shown.
    void Report(const QVariant &value);
    // Reports a value; true when the editor shows it afterwards, false when it was refused or
    // could not be stored (a message has said why).
    bool ReportTaken(const QVariant &value);

    QVariant m_shown;
    // ShowStored was called: what was typed is dropped, not kept to be put right.
    bool m_storedShown = false;
    // What was typed is being taken. A message shown meanwhile takes the focus from the
    // editor, and the focus leaving must not take the same text a second time.
    bool m_committing = false;

private:
    void passWheelOn(QWidget *inner, QWheelEvent *wheel);

    std::shared_ptr<PropertyItem> m_item;
};

// One line of text (type 0). Enter takes the line and goes on to the window (a dialog's
// default button) only when the line was taken: after a refusal the person stays in the row,
// with the text as typed.
class TextPropertyEditor : public PropertyEditor
{
    Q_OBJECT
public:
    explicit TextPropertyEditor(std::shared_ptr<PropertyItem> item, QWidget *parent = nullptr);
    void ShowValue(const QVariant &value) override;
    void Commit() override;
    bool TakeTyped() override;
    bool Revert() override;
    bool Untaken() const override;

    QLineEdit *Edit;

protected:
    // The value a text stands for; nullopt when it is not one (a message has been shown).
    virtual std::optional<QVariant> Convert(const QString &text) const;
    virtual QString Display(const QVariant &value) const;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Takes what was typed; false when the text or its value was refused.
    bool take();

    // The text last refused, until another value is shown.
    std::optional<QString> m_refused;
};

// A number (types 1 and 2, and choices without options): whole numbers stay whole.
class NumberPropertyEditor : public TextPropertyEditor
{
    Q_OBJECT
public:
    using TextPropertyEditor::TextPropertyEditor;

protected:
    std::optional<QVariant> Convert(const QString &text) const override;
};

// A date (type 4), written M/d/yyyy; an empty text clears it.
class DatePropertyEditor : public TextPropertyEditor
{
    Q_OBJECT
public:
    using TextPropertyEditor::TextPropertyEditor;

protected:
    std::optional<QVariant> Convert(const QString &text) const override;
    QString Display(const QVariant &value) const override;
};

// Several lines of text (type 3); taken when the editor loses the focus.
class LongTextPropertyEditor : public PropertyEditor
{
    Q_OBJECT
public:
    explicit LongTextPropertyEditor(std::shared_ptr<PropertyItem> item, QWidget *parent = nullptr);
    void ShowValue(const QVariant &value) override;
    void Commit() override;
    bool Revert() override;

    QPlainTextEdit *Edit;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_showing = false;
};

// A drop-down of the item's options (types 5 and 6, and any item with options); an empty
// prompt, such as the first option of a type 6 item, shows as an empty entry.
class ChoicePropertyEditor : public PropertyEditor
{
    Q_OBJECT
public:
    explicit ChoicePropertyEditor(std::shared_ptr<PropertyItem> item, QWidget *parent = nullptr);
    void ShowValue(const QVariant &value) override;

    QComboBox *Combo;
};

// Yes or no (type 7): a check box captioned with the prompt of the option that matches.
class BooleanPropertyEditor : public PropertyEditor
{
    Q_OBJECT
public:
    explicit BooleanPropertyEditor(std::shared_ptr<PropertyItem> item, QWidget *parent = nullptr);
    void ShowValue(const QVariant &value) override;

    QCheckBox *Check;

private:
    // The option standing for a state (its value converts to it), or null.
    std::shared_ptr<PropertyOption> optionFor(bool state) const;
};

// An editor that is a button showing the value: a press asks for a new value.
class ButtonPropertyEditor : public PropertyEditor
{
    Q_OBJECT
public:
    explicit ButtonPropertyEditor(std::shared_ptr<PropertyItem> item, QWidget *parent = nullptr);

    QPushButton *Button;

protected:
    virtual void Press() = 0;
};

// A colour (type 17): a swatch that opens the colour chooser of the dialog service and
// reports the colour chosen unless the person cancels.
class ColorPropertyEditor : public ButtonPropertyEditor
{
    Q_OBJECT
public:
    using ButtonPropertyEditor::ButtonPropertyEditor;
    void ShowValue(const QVariant &value) override;

protected:
    void Press() override;
};

// A collection of property definitions (type 13): opens the definitions window
// (window-modal, not blocking) on a copy of the collection and reports the edited
// collection when the person confirms; the window stays up with them while the object
// refuses them or can't store them.
class DefinitionsPropertyEditor : public ButtonPropertyEditor
{
    Q_OBJECT
public:
    using ButtonPropertyEditor::ButtonPropertyEditor;
    void ShowValue(const QVariant &value) override;

protected:
    void Press() override;
};

// True when an editor made for one item serves the other as it is: the same name, kind,
// choices and read-only state.
bool ServesAlike(const PropertyItem &a, const PropertyItem &b);

// The editor for an item: by its options first, then by its data type.
PropertyEditor *CreatePropertyEditor(std::shared_ptr<PropertyItem> item, QWidget *parent);

} // namespace korvale

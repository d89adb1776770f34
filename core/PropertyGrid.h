#pragma once

#include "core/PropertySheet.h"

#include <QFont>
#include <QHash>
#include <QWidget>

class QAction;
class QLabel;
class QTableWidget;

namespace korvale {

class PropertyEditor;
class SpareEditors;

// The property grid: lists the property items of one object (its subject), one row an item
// with the editor of the item's kind, and writes every edit into the subject at once through
// its SetProperty. Under the rows a footer shows the host's text or the description of the
// item being edited.
//
// A host may assign a new subject (or the same one again) from its PropertyChanged or
// ApplyObject handler: the grid then rebuilds its rows at the next turn of the event loop,
// after the editor that raised the edit has finished.
//
// An object of the kind shown (the same items, as far as their editors go) is shown in the
// rows there are; the editors of rows that go are kept until the event loop turns, so that
// emptying the grid and showing the next object of that kind makes no new editors either.
//
// Keyboard: the focus sits in the editor of the highlighted row. Tab and Shift+Tab take what
// was typed and move the focus and the highlight to the next or previous row that can be
// edited, and out of the grid past the last or first one; Up and Down do the same within the
// grid, except in a drop-down or a long text; Enter takes a typed line, Esc puts
// the shown value back. Typing marks the subject changed at once (PropertyEditing); the value
// itself is taken on Tab, Enter, or when the focus leaves the row.
class PropertyGrid : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString FooterText READ FooterText WRITE SetFooterText)
    Q_PROPERTY(bool DialogStyle READ DialogStyle WRITE SetDialogStyle)
    Q_PROPERTY(bool DisplayFlag READ DisplayFlag WRITE SetDisplayFlag)
    Q_PROPERTY(int DisplayMode READ DisplayMode WRITE SetDisplayMode)
public:
    explicit PropertyGrid(QWidget *parent = nullptr);

    // The object last assigned. Assigning lists the items of its GetProperties in
    // collection order; assigning again shows its current values. Another object (or none)
    // empties the footer text, which the host wrote for the object before.
    PropertySheetPtr Subject() const { return m_subject; }
    void SetSubject(PropertySheetPtr subject);
    // Empties the grid and its footer; it then has no subject.
    void Clear();

    QString FooterText() const { return m_footerText; }
    void SetFooterText(const QString &text);
    // True in a dialog that has its own buttons: the grid then offers no Apply command.
    bool DialogStyle() const { return m_dialogStyle; }
    void SetDialogStyle(bool dialogStyle);
    // Whether the footer is shown (True at first).
    bool DisplayFlag() const { return m_displayFlag; }
    void SetDisplayFlag(bool displayFlag);
    // What a row is labelled with: 0 the item's caption (its name when it has none), 1 its
    // name.
    int DisplayMode() const { return m_displayMode; }
    void SetDisplayMode(int displayMode);

    // Room for the footer and every row, so that a window can show them all.
    QSize sizeHint() const override;
    // The width at which the names of `items` and their values fit side by side, each
    // column as wide as the longest name.
    int WidthFor(const PropertyItems &items) const;

    // The items shown, and the editor of the item with a name (null when there is none).
    const PropertyItems &Items() const { return m_items; }
    PropertyEditor *Editor(const QString &name) const;
    // The first editor that holds a text its object has not taken (a refused value the person
    // is to put right); null when every editor shows its value.
    PropertyEditor *UntakenEditor() const;
    // The text of the footer as shown.
    QString FooterShown() const;

    // Highlights the row of the item with that name and puts the focus in its editor (once
    // the window is shown, when it is not yet); the first row that takes the focus when no
    // shown item has that name.
    void FocusItem(const QString &name);

    // Hands the subject to the host (the Apply command).
    void Apply();

    QTableWidget *Table;

signals:
    // After an edit has been written into the subject: the property's name and its value
    // before the edit.
    void PropertyChanged(const QString &name, const QVariant &oldValue);
    // The host is asked to store the edited object.
    void ApplyObject(korvale::PropertySheetPtr object);
    // The person is typing a new value of the property; the subject is already marked
    // changed.
    void PropertyEditing(const QString &name);

protected:
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void rebuildLater();
    // Whether the rows shown serve these items as they are.
    bool showsAlike(const PropertyItems &items) const;
    // Shows an item in a row, in the row's own editor when `inPlace`.
    void showRow(int row, const std::shared_ptr<PropertyItem> &item, bool inPlace);
    PropertyEditor *newEditor(const std::shared_ptr<PropertyItem> &item);
    void applyEdit(PropertyEditor *editor, const QVariant &newValue);
    void markEditing(PropertyEditor *editor);
    // The row of an editor of the rows shown, or -1.
    int rowOf(const PropertyEditor *editor) const;
    // The editor of a row when the person can put the focus there, else null.
    PropertyEditor *focusableEditor(int row) const;
    // The first row from `row` on, in `direction`, that can take the focus, or -1.
    int focusableRow(int row, int direction) const;
    // Moves the focus to the first row that can take it from `row` on, in `direction`; out
    // of the grid when there is none.
    void focusRow(int row, int direction, Qt::FocusReason reason);
    // Gives the focus to the control before or after the grid in the window's Tab order.
    void focusOutside(int direction);
    void showDescription(const PropertyItem &item);
    QString label(const PropertyItem &item) const;
    void relabel();
    // Sets the Property column's width and gives the Value column the rest of the table.
    void fitColumns(int propertyWidth);
    int wantedPropertyWidth() const;
    int namesWidth(const PropertyItems &items) const;
    int nameWidth(const QString &name, bool bold, bool italic) const;

    PropertySheetPtr m_subject;
    // The object the rows shown belong to: the subject of the last rebuild.
    PropertySheetPtr m_shownSubject;
    PropertyItems m_items;
    QLabel *m_footer;
    SpareEditors *m_spares;
    QAction *m_apply;
    QString m_footerText;
    bool m_dialogStyle = false;
    bool m_displayFlag = true;
    int m_displayMode = 0;
    // Edits and host calls under way; a rebuild asked for meanwhile waits for them.
    int m_busy = 0;
    bool m_rebuildPending = false;
    // The Property column's width when the table has room for it; in a narrower table it
    // takes two thirds (fitted whenever the table's width changes).
    int m_propertyWidth = 120;
    bool m_propertyWidthChosen = false;
    bool m_fittingColumns = false;
    // The widths of the names measured, by name and look, in the font they were measured in.
    mutable QFont m_measuredFont;
    mutable QHash<QString, int> m_nameWidths;
};

// The Property column's width in a table `viewportWidth` wide: the wanted width, but never
// more than two thirds, so that a narrow pane shows its names whole and still a third of the
// table for the values beside them.
int PropertyColumnWidth(int wanted, int viewportWidth);

} // namespace korvale

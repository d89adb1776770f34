#include "core/PropertyGrid.h"

#include "core/PropertyEditors.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace korvale {

// The table's delegate. The table gives it the editors of the rows it removes; it keeps them,
// hidden, for rows that show the next object of the same kind, and deletes those not taken
// once the event loop turns.
class SpareEditors : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        auto *spare = qobject_cast<PropertyEditor *>(editor);
        if (!spare) {
            QStyledItemDelegate::destroyEditor(editor, index);
            return;
        }
        auto *self = const_cast<SpareEditors *>(this);
        if (m_editors.empty())
            QMetaObject::invokeMethod(
                self, [self] { self->drop(); }, Qt::QueuedConnection);
        self->m_editors.emplace_back(spare);
    }

    // A kept editor that serves the item as it is, now showing it; null when none does.
    PropertyEditor *Take(const std::shared_ptr<PropertyItem> &item)
    {
        for (auto it = m_editors.begin(); it != m_editors.end(); ++it)
            if (PropertyEditor *editor = *it; editor && ServesAlike(*editor->Item(), *item)) {
                m_editors.erase(it);
                editor->Rebind(item);
                return editor;
            }
        return nullptr;
    }

private:
    void drop()
    {
        for (const QPointer<PropertyEditor> &editor : m_editors)
            if (editor)
                editor->deleteLater();
        m_editors.clear();
    }

    std::vector<QPointer<PropertyEditor>> m_editors;
};

PropertyGrid::PropertyGrid(QWidget *parent)
    : QWidget(parent), Table(new QTableWidget(0, 2, this)), m_footer(new QLabel(this)),
      m_spares(new SpareEditors(Table)), m_apply(new QAction(QStringLiteral("Apply"), this))
{
    Table->setItemDelegate(m_spares);
    setObjectName(QStringLiteral("ctlProperties"));
    Table->setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    Table->horizontalHeader()->resizeSection(0, m_propertyWidth);
    // A width the person drags the Property column to is the one kept from then on; the
    // Value column takes what is left.
    connect(Table->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                if (section != 0 || m_fittingColumns)
                    return;
                m_propertyWidth = size;
                m_propertyWidthChosen = true;
                fitColumns(size);
            });
    Table->viewport()->installEventFilter(this);
    Table->verticalHeader()->hide();
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The grid hands the focus to the editors; the table itself never holds it.
    Table->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    connect(Table, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row < m_items.Count())
            showDescription(*m_items.Item(row + 1));
    });
    // A click on a row's name puts the focus into its value.
    connect(Table, &QTableWidget::cellPressed, this, [this](int row) {
        if (PropertyEditor *editor = focusableEditor(row))
            editor->setFocus(Qt::MouseFocusReason);
    });

    m_footer->setObjectName(QStringLiteral("Footer"));
    m_footer->setWordWrap(true);
    m_footer->setFrameShape(QFrame::StyledPanel);
    m_footer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_footer->setMinimumHeight(3 * fontMetrics().lineSpacing());

    m_apply->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    m_apply->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_apply->setEnabled(false);
    connect(m_apply, &QAction::triggered, this, &PropertyGrid::Apply);
    Table->addAction(m_apply);
    addAction(m_apply);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(Table, 1);
    layout->addWidget(m_footer);
}

void PropertyGrid::SetSubject(PropertySheetPtr subject)
{
    if (subject != m_subject)
        SetFooterText(QString());
    m_subject = std::move(subject);
    m_apply->setEnabled(m_subject != nullptr);
    if (m_busy > 0)
        m_rebuildPending = true;
    else
        rebuild();
}

void PropertyGrid::Clear()
{
    SetSubject(nullptr);
    SetFooterText(QString());
}

void PropertyGrid::SetFooterText(const QString &text)
{
    m_footerText = text;
    m_footer->setText(text);
}

void PropertyGrid::SetDialogStyle(bool dialogStyle)
{
    m_dialogStyle = dialogStyle;
    m_apply->setVisible(!dialogStyle);
}

void PropertyGrid::SetDisplayFlag(bool displayFlag)
{
    m_displayFlag = displayFlag;
    m_footer->setVisible(displayFlag);
}

void PropertyGrid::SetDisplayMode(int displayMode)
{
    m_displayMode = displayMode;
    relabel();
}

PropertyEditor *PropertyGrid::Editor(const QString &name) const
{
    const int index = m_items.IndexOf(name);
    return index > 0 ? qobject_cast<PropertyEditor *>(Table->cellWidget(index - 1, 1)) : nullptr;
}

PropertyEditor *PropertyGrid::UntakenEditor() const
{
    for (int row = 0; row < Table->rowCount(); ++row)
        if (auto *editor = qobject_cast<PropertyEditor *>(Table->cellWidget(row, 1));
            editor && editor->Untaken())
            return editor;
    return nullptr;
}

QString PropertyGrid::FooterShown() const
{
    return m_footer->text();
}

void PropertyGrid::Apply()
{
    if (!m_subject || m_dialogStyle)
        return;
    ++m_busy;
    emit ApplyObject(m_subject);
    if (--m_busy == 0 && m_rebuildPending)
        rebuildLater();
}

// What the person typed into the rows shown is taken first, into the object those rows
// belong to: an editor that is hidden with the focus in it reports nothing by itself.
void PropertyGrid::rebuild()
{
    ++m_busy;
    for (int row = 0; row < Table->rowCount(); ++row)
        if (auto *editor = qobject_cast<PropertyEditor *>(Table->cellWidget(row, 1)))
            editor->Commit();
    // The person keeps typing in the same row of the object's new rows; another object's
    // row of that number is another property, so the focus stays on the table.
    const bool sameSubject = m_subject == m_shownSubject;
    int focusedRow = -1;
    if (Table->isAncestorOf(QApplication::focusWidget())) {
        if (sameSubject)
            focusedRow = Table->currentRow();
        Table->setFocus(); // not left in an editor that is about to go
    }
    PropertyItems items = m_subject ? m_subject->GetProperties() : PropertyItems();
    const bool inPlace = showsAlike(items);
    if (!inPlace)
        Table->setRowCount(
            0); // Qt hands the old editors to the spares, never under their own signals
    --m_busy;
    m_rebuildPending = false; // the rows below come from the latest subject
    m_items = std::move(items);
    m_shownSubject = m_subject;
    if (!inPlace)
        Table->setRowCount(m_items.Count());
    for (int row = 0; row < m_items.Count(); ++row)
        showRow(row, m_items.Item(row + 1), inPlace);
    relabel();
    m_footer->setText(m_footerText);
    if (!inPlace)
        updateGeometry();
    // Another object is read from its first row, not from where the last one's current row
    // left the table.
    if (!sameSubject)
        Table->scrollToTop();
    if (PropertyEditor *editor = focusableEditor(focusedRow))
        editor->setFocus(Qt::OtherFocusReason);
}

bool PropertyGrid::showsAlike(const PropertyItems &items) const
{
    if (items.Count() != Table->rowCount())
        return false;
    for (int row = 0; row < Table->rowCount(); ++row) {
        const auto *editor = qobject_cast<PropertyEditor *>(Table->cellWidget(row, 1));
        if (!editor || !ServesAlike(*editor->Item(), *items.Item(row + 1)))
            return false;
    }
    return true;
}

void PropertyGrid::showRow(int row, const std::shared_ptr<PropertyItem> &item, bool inPlace)
{
    QTableWidgetItem *labelCell = Table->item(row, 0);
    if (!labelCell) {
        labelCell = new QTableWidgetItem;
        labelCell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        Table->setItem(row, 0, labelCell);
    }
    labelCell->setToolTip(item->Description);
    QFont font = Table->font();
    font.setBold(item->Marked);
    font.setItalic(item->Marked2);
    labelCell->setFont(font);

    if (inPlace) {
        qobject_cast<PropertyEditor *>(Table->cellWidget(row, 1))->Rebind(item);
        return;
    }
    Table->setCellWidget(row, 1, newEditor(item));
    if (item->DataType == PropertyType::LongText && item->Options.IsEmpty())
        Table->setRowHeight(row, 3 * fontMetrics().lineSpacing() + 8);
}

// A spare editor that serves the item, else a new one; its row is looked up whenever it
// reports, since it may serve another row later.
PropertyEditor *PropertyGrid::newEditor(const std::shared_ptr<PropertyItem> &item)
{
    if (PropertyEditor *spare = m_spares->Take(item))
        return spare;
    PropertyEditor *editor = CreatePropertyEditor(item, nullptr);
    editor->ShowValue(item->Value);
    connect(editor, &PropertyEditor::Edited, this,
            [this, editor](const QVariant &value) { applyEdit(editor, value); });
    connect(editor, &PropertyEditor::Entered, this, [this, editor] {
        const int row = rowOf(editor);
        if (row < 0)
            return;
        Table->selectRow(row);
        showDescription(*editor->Item());
    });
    connect(editor, &PropertyEditor::Changing, this, [this, editor] { markEditing(editor); });
    connect(editor, &PropertyEditor::Stepped, this, [this, editor](int direction) {
        const int row = rowOf(editor);
        if (row >= 0)
            focusRow(row + direction, direction,
                     direction > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    });
    connect(editor, &PropertyEditor::Moved, this, [this, editor](int direction) {
        const int row = rowOf(editor);
        if (row >= 0 && focusableRow(row + direction, direction) >= 0)
            focusRow(row + direction, direction, Qt::OtherFocusReason);
    });
    return editor;
}

void PropertyGrid::rebuildLater()
{
    m_rebuildPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_rebuildPending && m_busy == 0)
                rebuild();
        },
        Qt::QueuedConnection);
}

void PropertyGrid::applyEdit(PropertyEditor *editor, const QVariant &newValue)
{
    const std::shared_ptr<PropertyItem> item = editor->Item();
    // Only an item of the rows shown, edited in the object they belong to.
    if (!m_shownSubject || item->ReadOnly || m_items.Find(item->Name).value_or(nullptr) != item)
        return;
    const PropertySheetPtr subject = m_shownSubject;
    const QVariant oldValue = item->Value;
    ++m_busy;
    bool unstored = false;
    if (ApplyProperty(*subject, item->Name, newValue, &unstored)) {
        item->Value = newValue;
        item->Dirty = true;
        emit PropertyChanged(item->Name, oldValue);
    }
    // A value that could not be stored leaves the row as it was; a refused one stays as typed
    // for the person to put right.
    if (unstored)
        editor->ShowStored(item->Value);
    else
        editor->ShowValue(item->Value);
    if (--m_busy == 0 && m_rebuildPending)
        rebuildLater();
}

void PropertyGrid::markEditing(PropertyEditor *editor)
{
    const std::shared_ptr<PropertyItem> item = editor->Item();
    if (!m_shownSubject || item->ReadOnly || rowOf(editor) < 0)
        return;
    m_shownSubject->SetDirty(true);
    emit PropertyEditing(item->Name);
}

int PropertyGrid::rowOf(const PropertyEditor *editor) const
{
    for (int row = 0; row < Table->rowCount(); ++row)
        if (Table->cellWidget(row, 1) == editor)
            return row;
    return -1;
}

PropertyEditor *PropertyGrid::focusableEditor(int row) const
{
    if (row < 0 || row >= Table->rowCount())
        return nullptr;
    auto *editor = qobject_cast<PropertyEditor *>(Table->cellWidget(row, 1));
    QWidget *inner = editor ? editor->focusProxy() : nullptr;
    return inner && inner->isEnabled() && inner->focusPolicy() != Qt::NoFocus ? editor : nullptr;
}

int PropertyGrid::focusableRow(int row, int direction) const
{
    for (; row >= 0 && row < Table->rowCount(); row += direction)
        if (focusableEditor(row))
            return row;
    return -1;
}

void PropertyGrid::focusRow(int row, int direction, Qt::FocusReason reason)
{
    row = focusableRow(row, direction);
    if (row < 0) {
        focusOutside(direction);
        return;
    }
    Table->selectRow(row);
    Table->scrollToItem(Table->item(row, 0));
    focusableEditor(row)->setFocus(reason);
}

void PropertyGrid::FocusItem(const QString &name)
{
    int row = 0;
    for (int i = 0; i < m_items.Count(); ++i)
        if (m_items.Item(i + 1)->Name == name)
            row = i;
    focusRow(row, 1, Qt::OtherFocusReason);
}

void PropertyGrid::focusOutside(int direction)
{
    QWidget *next = this;
    while (true) {
        next = direction > 0 ? next->nextInFocusChain() : next->previousInFocusChain();
        if (next == this || next == window())
            return;
        if (!isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled() &&
            next->isVisible()) {
            next->setFocus(direction > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// Coming into the grid by Tab (or Shift+Tab) leads to the highlighted row, else to the first
// (or last) one; a grid with nothing to edit passes the focus on.
void PropertyGrid::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    const int direction = event->reason() == Qt::BacktabFocusReason ? -1 : 1;
    if (PropertyEditor *editor = focusableEditor(Table->currentRow())) {
        editor->setFocus(event->reason());
        return;
    }
    const int first = direction > 0 ? 0 : Table->rowCount() - 1;
    if (focusableRow(first, direction) >= 0) {
        focusRow(first, direction, event->reason());
        return;
    }
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        focusOutside(direction);
}

int PropertyColumnWidth(int wanted, int viewportWidth)
{
    return std::max(0, std::min(wanted, viewportWidth - viewportWidth / 3));
}

bool PropertyGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Table->viewport() && event->type() == QEvent::Resize)
        fitColumns(PropertyColumnWidth(wantedPropertyWidth(), Table->viewport()->width()));
    return QWidget::eventFilter(watched, event);
}

// The Value column fills the table beside the names, so that no part of it lies out of view.
void PropertyGrid::fitColumns(int propertyWidth)
{
    QHeaderView *header = Table->horizontalHeader();
    const int names = std::max(header->minimumSectionSize(), propertyWidth);
    const int values = std::max(header->minimumSectionSize(), Table->viewport()->width() - names);
    m_fittingColumns = true;
    header->resizeSection(0, names);
    header->resizeSection(1, values);
    m_fittingColumns = false;
}

QSize PropertyGrid::sizeHint() const
{
    const QSize base = QWidget::sizeHint();
    int rows = 0;
    for (int row = 0; row < Table->rowCount(); ++row)
        rows += Table->rowHeight(row);
    const int frame = 2 * Table->frameWidth();
    int height = Table->horizontalHeader()->sizeHint().height() + rows + frame;
    if (m_footer->isVisibleTo(this))
        height += layout()->spacing() + m_footer->minimumSizeHint().height();
    return QSize(base.width(), std::max(base.height(), height));
}

void PropertyGrid::showDescription(const PropertyItem &item)
{
    m_footer->setText(item.Description.isEmpty() ? m_footerText : item.Description);
}

QString PropertyGrid::label(const PropertyItem &item) const
{
    return m_displayMode == 0 && !item.Caption.isEmpty() ? item.Caption : item.Name;
}

void PropertyGrid::relabel()
{
    for (int row = 0; row < m_items.Count(); ++row)
        if (QTableWidgetItem *cell = Table->item(row, 0))
            cell->setText(label(*m_items.Item(row + 1)));
    fitColumns(PropertyColumnWidth(wantedPropertyWidth(), Table->viewport()->width()));
}

int PropertyGrid::wantedPropertyWidth() const
{
    // Until the person drags the column, it is as wide as its longest name in the font shown.
    return m_propertyWidthChosen ? m_propertyWidth : std::max(m_propertyWidth, namesWidth(m_items));
}

int PropertyGrid::namesWidth(const PropertyItems &items) const
{
    // The cell's text margin and its grid line on either side.
    const int margins =
        2 * (Table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Table) + 2);
    int widest = 0;
    for (int row = 1; row <= items.Count(); ++row) {
        const PropertyItem &item = *items.Item(row);
        widest = std::max(widest, nameWidth(label(item), item.Marked, item.Marked2) + margins);
    }
    return widest;
}

// The grid shows the same few names object after object: each is measured once in the font
// shown, until that font changes.
int PropertyGrid::nameWidth(const QString &name, bool bold, bool italic) const
{
    if (m_measuredFont != Table->font()) {
        m_measuredFont = Table->font();
        m_nameWidths.clear();
    }
    const QString key = name + QChar(u'0' + (bold ? 1 : 0) + (italic ? 2 : 0));
    if (const auto known = m_nameWidths.constFind(key); known != m_nameWidths.constEnd())
        return known.value();
    QFont font = m_measuredFont;
    font.setBold(bold);
    font.setItalic(italic);
    const int width = QFontMetrics(font).horizontalAdvance(name);
    m_nameWidths.insert(key, width);
    return width;
}

int PropertyGrid::WidthFor(const PropertyItems &items) const
{
    return 2 * (namesWidth(items) + Table->frameWidth()) +
           Table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Table);
}

} // namespace korvale

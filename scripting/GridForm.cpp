#include "scripting/GridForm.h"

#include "core/ScriptOwnership.h"
#include "platform/Error.h"
#include "platform/FormRegistry.h"
#include "platform/ListExport.h"
#include "platform/MenuBuilder.h"
#include "platform/PropertyBag.h"
#include "platform/VB.h"
#include "platform/WindowState.h"
#include "scripting/ScriptEngine.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvale {

namespace {

const QString WindowName = QStringLiteral("GridForm");
constexpr int KeyRole = Qt::UserRole;

QString quoted(const QString &value)
{
    return u'"' + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

// A row that tells the scripts' items of it when it goes.
class GridRow : public QTreeWidgetItem
{
public:
    GridRow(QTreeWidget *list, const QString &text) : QTreeWidgetItem(list, QStringList{text}) {}
    std::shared_ptr<int> Alive = std::make_shared<int>();
};

GridListItem::GridListItem(QTreeWidgetItem *row) : m_row(row)
{
    if (auto *known = dynamic_cast<GridRow *>(row))
        m_alive = known->Alive;
    SetScriptOwned(this);
}

QTreeWidgetItem *GridListItem::row() const
{
    if (m_alive.expired()) {
        RaiseToScript(Error(ErrorNumber::ObjectVariableNotSet));
        return nullptr;
    }
    return m_row;
}

QString GridListItem::Text() const
{
    QTreeWidgetItem *shown = row();
    return shown ? shown->text(0) : QString();
}

void GridListItem::SetText(const QString &text)
{
    if (QTreeWidgetItem *shown = row())
        shown->setText(0, text);
}

int GridListItem::Index() const
{
    QTreeWidgetItem *shown = row();
    return shown ? shown->treeWidget()->indexOfTopLevelItem(shown) + 1 : 0;
}

QString GridListItem::SubItems(int column) const
{
    QTreeWidgetItem *shown = row();
    return shown ? shown->text(column) : QString();
}

void GridListItem::SetSubItem(int column, const QString &text)
{
    QTreeWidgetItem *shown = row();
    if (shown && column >= 1 && column < shown->treeWidget()->columnCount())
        shown->setText(column, text);
}

int GridColumnHeaders::Count() const
{
    return m_list->headerItem()->data(0, KeyRole).isValid() ? m_list->columnCount() : 0;
}

QString GridColumnHeaders::Add(const QString &key, const QString &text)
{
    const int column = Count();
    m_list->setColumnCount(column + 1);
    m_list->headerItem()->setText(column, text);
    m_list->headerItem()->setData(column, KeyRole, key);
    return text;
}

QString GridColumnHeaders::Add(const QString &key, const QString &text, int width)
{
    Add(key, text);
    m_list->setColumnWidth(Count() - 1, int(width / vb::TwipsPerPixel + 0.5f));
    return text;
}

QString GridColumnHeaders::Item(const QVariant &positionOrKey) const
{
    for (int column = 0; column < Count(); ++column)
        if (positionOrKey.typeId() == QMetaType::QString
                ? Key(column + 1).compare(positionOrKey.toString(), Qt::CaseInsensitive) == 0
                : column + 1 == positionOrKey.toInt())
            return m_list->headerItem()->text(column);
    RaiseToScript(Error(ErrorNumber::SubscriptOutOfRange));
    return {};
}

void GridColumnHeaders::Clear()
{
    m_list->clear();
    m_list->setColumnCount(1);
    m_list->headerItem()->setText(0, QString());
    m_list->headerItem()->setData(0, KeyRole, QVariant());
}

QString GridColumnHeaders::Key(int position) const
{
    return position >= 1 && position <= Count()
               ? m_list->headerItem()->data(position - 1, KeyRole).toString()
               : QString();
}

int GridListItems::Count() const
{
    return m_list->topLevelItemCount();
}

QObject *GridListItems::Add(const QString &text)
{
    return new GridListItem(new GridRow(m_list, text));
}

QObject *GridListItems::Item(int position) const
{
    QTreeWidgetItem *row = m_list->topLevelItem(position - 1);
    if (!row)
        RaiseToScript(Error(ErrorNumber::SubscriptOutOfRange));
    return row ? new GridListItem(row) : nullptr;
}

void GridListItems::Remove(int position)
{
    delete m_list->takeTopLevelItem(position - 1);
}

void GridListItems::Clear()
{
    m_list->clear();
}

GridList::GridList(QTreeWidget *list) : m_list(list), m_headers(list), m_items(list)
{
    // A click on a column sorts by it in the order the scripts chose.
    QObject::connect(list->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_sortKey = column;
        SetSorted(true);
    });
}

bool GridList::Sorted() const
{
    return m_list->isSortingEnabled();
}

void GridList::SetSorted(bool sorted)
{
    m_list->setSortingEnabled(false);
    if (sorted) {
        // The list sorts by the header's indicator, and rows added later go to their place.
        m_list->header()->setSortIndicator(m_sortKey, m_sortOrder == 0 ? Qt::AscendingOrder
                                                                       : Qt::DescendingOrder);
        m_list->setSortingEnabled(true);
    }
}

void GridList::SetSortKey(int column)
{
    m_sortKey = column;
    if (Sorted())
        SetSorted(true);
}

void GridList::SetSortOrder(int order)
{
    m_sortOrder = order == 0 ? 0 : 1;
    if (Sorted())
        SetSorted(true);
}

GridForm::GridForm(QWidget *owner)
    : QWidget(owner, Qt::Window), List(new QTreeWidget(this)), m_list(List)
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("List Form"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(int(6000 / vb::TwipsPerPixel), int(4500 / vb::TwipsPerPixel));
    auto *menu = new QMenuBar(this);
    using namespace menus;
    BuildMenus({korvale::menus::menu("mnuFile", "", "&File"),
                item("mnuFileExport", "mnuFile", "&Export", [this] { Export(); }),
                item("mnuFileExit", "mnuFile", "E&xit", [this] { hide(); })},
               menu, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menu);
    layout->addWidget(List);
    List->setObjectName(QStringLiteral("List"));
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->header()->setSectionsClickable(true);
    m_list.Headers().Clear();
    connect(List, &QTreeWidget::itemDoubleClicked, this, &GridForm::rowDoubleClicked);

    ReadWindowGeometry(this, PropertyBag::ReadFromProgramFolder(WindowName), true);
    RegisterForm(this);
}

GridForm::~GridForm() = default;

GridForm *GridForm::Instance(QWidget *owner)
{
    if (auto *loaded = qobject_cast<GridForm *>(FindForm(WindowName)))
        return loaded;
    return new GridForm(owner);
}

void GridForm::Show()
{
    show();
    raise();
    activateWindow();
}

void GridForm::Hide()
{
    hide();
}

bool GridForm::linked() const
{
    return m_list.Headers().Key(1) == QLatin1String("Symbol");
}

void GridForm::SetCurrentSymbol(const QString &symbol)
{
    m_symbol = symbol;
    List->clearSelection();
    if (!linked() || symbol.isEmpty())
        return;
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = List->topLevelItem(i);
        if (row->text(0).startsWith(symbol, Qt::CaseInsensitive)) {
            List->scrollToItem(row);
            row->setSelected(true);
            List->setCurrentItem(row);
            return;
        }
    }
}

void GridForm::rowDoubleClicked(QTreeWidgetItem *row)
{
    if (row && linked() && ShowSymbol)
        ShowSymbol(row->text(0));
}

QString GridForm::ExportText() const
{
    static const QString lineEnd = QStringLiteral("\r\n");
    const int columns = m_list.Headers().Count();
    QStringList captions;
    for (int column = 0; column < columns; ++column)
        captions << quoted(List->headerItem()->text(column));
    QString text = captions.join(u',') + lineEnd;
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = List->topLevelItem(i);
        QStringList fields{row->text(0)};
        for (int column = 1; column < columns; ++column)
            fields << quoted(row->text(column));
        text += fields.join(u',') + lineEnd;
    }
    return text;
}

void GridForm::Export()
{
    const QString file = AskListExportFile(windowTitle());
    if (!file.isEmpty())
        WriteListExport(file, ExportText().toUtf8());
}

void GridForm::closeEvent(QCloseEvent *event)
{
    showNormal();
    PropertyBag bag;
    WriteWindowGeometry(this, bag);
    bag.WriteToProgramFolder(WindowName);
    QWidget::closeEvent(event);
}

} // namespace korvale

#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>

class QCloseEvent;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvale {

class GridForm;

// A row of the list as scripts see it: its text (the first column) and the texts of the
// further columns, numbered from 1. The scripts own it; once its row is gone it raises
// "Object variable or With block variable not set".
class GridListItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int Index READ Index)
public:
    explicit GridListItem(QTreeWidgetItem *row);
    QString Text() const;
    void SetText(const QString &text);
    int Index() const;
    Q_INVOKABLE QString SubItems(int column) const;
    Q_INVOKABLE void SetSubItem(int column, const QString &text);

private:
    QTreeWidgetItem *row() const;
    QTreeWidgetItem *m_row;
    std::weak_ptr<int> m_alive;
};

// The list's column headers: Add(key, text[, width in twips]), Item(position or key), Count,
// Clear.
class GridColumnHeaders : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
public:
    explicit GridColumnHeaders(QTreeWidget *list) : QObject(nullptr), m_list(list) {}
    int Count() const;
    Q_INVOKABLE QString Add(const QString &key, const QString &text);
    Q_INVOKABLE QString Add(const QString &key, const QString &text, int width);
    // The caption of a column by position from 1 or by key.
    Q_INVOKABLE QString Item(const QVariant &positionOrKey) const;
    Q_INVOKABLE void Clear();
    // The key of a column by position from 1.
    QString Key(int position) const;

private:
    QTreeWidget *m_list;
};

// The list's rows: Add(text) gives the new row, Item(position), Count, Clear, Remove.
class GridListItems : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
public:
    explicit GridListItems(QTreeWidget *list) : QObject(nullptr), m_list(list) {}
    int Count() const;
    Q_INVOKABLE QObject *Add(const QString &text);
    Q_INVOKABLE QObject *Item(int position) const;
    Q_INVOKABLE void Remove(int position);
    Q_INVOKABLE void Clear();

private:
    QTreeWidget *m_list;
};

// The list control that scripts fill: its headers and rows, and the sort.
class GridList : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *ColumnHeaders READ ColumnHeaders)
    Q_PROPERTY(QObject *ListItems READ ListItems)
    Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)
    Q_PROPERTY(int SortKey READ SortKey WRITE SetSortKey)
    Q_PROPERTY(int SortOrder READ SortOrder WRITE SetSortOrder)
public:
    explicit GridList(QTreeWidget *list);
    QObject *ColumnHeaders() { return &m_headers; }
    QObject *ListItems() { return &m_items; }
    GridColumnHeaders &Headers() { return m_headers; }
    const GridColumnHeaders &Headers() const { return m_headers; }
    bool Sorted() const;
    void SetSorted(bool sorted);
    // The column sorted by, from 0; 0 ascending, 1 descending.
    int SortKey() const { return m_sortKey; }
    void SetSortKey(int column);
    int SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order);

private:
    void sort();
    QTreeWidget *m_list;
    GridColumnHeaders m_headers;
    GridListItems m_items;
    int m_sortKey = 0;
    int m_sortOrder = 0;
};

// "List Form": a list that scripts fill and show, for instance with the symbols a scan found.
// It keeps its place in "GridForm.bag", sorts by a clicked column and exports the list as
// comma-separated text. When the first column's key is "Symbol" it follows the main window:
// a double click shows the row's symbol, and each symbol switch selects the symbol's row.
class GridForm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QObject *List READ ListObject)
    Q_PROPERTY(QString CurrentSymbol READ CurrentSymbol WRITE SetCurrentSymbol)
    Q_PROPERTY(QString ReportName MEMBER ReportName)
public:
    explicit GridForm(QWidget *owner = nullptr);
    ~GridForm() override;

    // The loaded window, or a new hidden one owned by `owner`.
    static GridForm *Instance(QWidget *owner = nullptr);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &caption) { setWindowTitle(caption); }
    QObject *ListObject() { return &m_list; }
    QString CurrentSymbol() const { return m_symbol; }
    // Selects the first row whose text begins with the symbol (a list keyed "Symbol" only).
    void SetCurrentSymbol(const QString &symbol);
    Q_INVOKABLE void Show();
    Q_INVOKABLE void Hide();

    // Asks for a file and writes the list there.
    void Export();
    // The list as comma-separated text: the quoted captions, then per row its text and the
    // quoted texts of the further columns, CR LF after each line.
    QString ExportText() const;

    // Shows a symbol on the main window: true when it did (the follow list knows it and the
    // main window is visible). Set by the composition.
    std::function<void(const QString &symbol)> ShowSymbol;

    QString ReportName;
    QTreeWidget *List;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool linked() const;
    void rowDoubleClicked(QTreeWidgetItem *row);

    GridList m_list;
    QString m_symbol;
};

} // namespace korvale

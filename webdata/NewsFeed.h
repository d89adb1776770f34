#pragma once

#include "webdata/NewsFeedModel.h"
#include "webdata/WaitingWindow.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvale {

class Note;
struct NewsRow;

// The news window ("NewsFeed", captioned "News"): the items of table News with their read
// state, the selected item's summary, commands to open, copy, delete, mark and annotate
// items, the feed's settings, and a timer that runs the update pass at an interval. One
// instance; closing it stops the feed and saves its place and settings ("NewsFeed.bag").
// Its fetching and storing is NewsFeedModel; scripts reach the public members below.
class NewsFeed : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int InetState MEMBER InetState)
    Q_PROPERTY(bool AutoFilter MEMBER AutoFilter)
    Q_PROPERTY(int SortBy MEMBER SortBy)
    Q_PROPERTY(bool UnreadOnly MEMBER UnreadOnly)
    Q_PROPERTY(bool ViewDeleted MEMBER ViewDeleted)
    Q_PROPERTY(bool UpdateAll READ updateAll WRITE setUpdateAll)

public:
    // The list's columns, in their order.
    enum Column
    {
        ReadColumn,
        SymbolColumn,
        PubDateColumn,
        TitleColumn,
        DateColumn,
        DescriptionColumn,
        LinkColumn,
        RecIdColumn,
        LastVisitedColumn,
        SourceColumn,
        ColumnCount
    };

    explicit NewsFeed(QWidget *owner = nullptr);
    ~NewsFeed() override;
    // The loaded window, or a new one owned by `owner`.
    static NewsFeed *Instance(QWidget *owner = nullptr);

    NewsFeedModel &Model() { return m_model; }

    int InetState = 0;
    bool AutoFilter = true; // only the chart's symbol
    int SortBy = 0;         // 0 newest first, 1 by symbol
    bool UnreadOnly = false;
    bool ViewDeleted = false;

    Q_INVOKABLE void RefreshList();
    Q_INVOKABLE void StartFeed();
    Q_INVOKABLE void StopFeed();
    // Marks the selected item read and opens its link when it is a web address.
    Q_INVOKABLE void OpenPage();
    // Charts the selected item's symbol.
    Q_INVOKABLE void LoadChart();
    Q_INVOKABLE void UpdateSymbol(const QString &symbol) { m_model.UpdateSymbol(symbol); }
    Q_INVOKABLE void ImportNews() { m_model.ImportNews(); }
    Q_INVOKABLE void AddNews(const QVariant &date, const QVariant &symbol, const QVariant &title,
                             const QVariant &description = {}, const QVariant &link = {},
                             const QVariant &source = {});

    // Edit menu commands on the selected rows.
    void Copy();
    void DeleteSelected();
    void MarkAsRead();
    void MakeNote();
    // The Settings menu's prompts.
    void AskInterval();
    void AskRetention();
    // The timer's tick: the update pass when it is due.
    void Tick();
    bool FeedRunning() const;

    // Set by the program: charts a symbol (Load Chart), and shows a note just made on the
    // chart when the chart shows that symbol's notes.
    std::function<void(const QString &symbol)> SymbolChosen;
    std::function<void(const std::shared_ptr<Note> &note)> NoteMade;

    QMenuBar *Menu;
    QAction *mnuOpenPage, *mnuLoadChart, *mnuExit;
    QAction *mnuCopy, *mnuSelectAll, *mnuDelete, *mnuMarkRead, *mnuMakeNote;
    QAction *mnuUnreadOnly, *mnuDeleted;
    QAction *mnuSortDate, *mnuSortSymbol, *mnuInterval, *mnuRetention, *mnuAutoFilter;
    QMenu *mnuUpdate;
    QAction *mnuUpdateSymbol, *mnuUpdateAllNow, *mnuFeed;
    QAction *mnuHelpTopics;
    QMenu *mnuPopup;
    QTreeWidget *List;
    QPlainTextEdit *txtDescription;
    QTimer *Timer;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildList();
    void loadState();
    void saveState() const;
    void fitTitleColumn();
    void showSelected();
    void setSortBy(int sortBy);
    // Marks the rows' items read, all in one transaction, and shows them so; false, with the
    // rows as they were, when they could not be stored (the message has said why).
    bool markRowsRead(const QList<QTreeWidgetItem *> &rows, bool byOpen);
    void showRead(QTreeWidgetItem *row, bool byOpen);
    void addRow(int position, const NewsRow &news);
    QTreeWidgetItem *selectedRow() const;
    bool updateAll() const { return m_model.UpdateAll; }
    void setUpdateAll(bool on) { m_model.UpdateAll = on; }

    NewsFeedModel m_model;
    WaitingWindow m_waiting{this, {&m_model.Inet()}, [this] { return m_model.Busy(); }};
};

} // namespace korvale

// The news window's list: its refill from table News and the commands on its rows.
#include "webdata/NewsFeed.h"

#include "annotations/NewsStore.h"
#include "annotations/Note.h"
#include "core/Globals.h"
#include "market/MarketHost.h"
#include "platform/DialogService.h"
#include "platform/ListColumns.h"
#include "platform/VB.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QUrl>

namespace korvale {

namespace {

// Both the Source text of the program's own items and the prefix of their icon keys; iconKey joins
// the key with it and newsIcon tests for it.
const QString Korvale = QStringLiteral("Korvale");
constexpr int IconKeyRole = Qt::UserRole;

// A twip is 1/1440 inch, so at 96 pixels per inch 300 twips make 20 pixels; the cast drops a
// fraction.
int pixels(int twips)
{
    return int(vb::TwipsToPixels(float(twips)));
}

// The list's icons by key: a read and an unread one for the headline service's items
// ("News...") and for the program's own ("Korvale...").
QIcon newsIcon(const QString &key)
{
    // Each key is drawn once and kept for the life of the program.
    static QHash<QString, QIcon> icons;
    if (const auto found = icons.constFind(key); found != icons.constEnd())
        return *found;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool own = key.startsWith(Korvale);
    const bool unread = key.endsWith(QLatin1String("Unread"));
    // The source's colour shows only on unread icons; both read keys come out in the same grey.
    const QColor colour = own ? QColor(214, 120, 20) : QColor(30, 90, 190);
    painter.setPen(QPen(unread ? colour : QColor(150, 150, 150), 1.5));
    painter.setBrush(unread ? colour.lighter(150) : QColor(235, 235, 235));
    painter.drawRect(QRectF(2.5, 4.5, 11, 8));
    painter.drawLine(QPointF(2.5, 4.5), QPointF(8, 9));
    painter.drawLine(QPointF(13.5, 4.5), QPointF(8, 9));
    // The painter must let go of the pixmap before the icon takes its copy.
    painter.end();
    return *icons.insert(key, QIcon(pixmap));
}

// Any source but Korvale counts as the service's: "Yahoo" unread gives "NewsUnread".
QString iconKey(const QString &source, bool unread)
{
    return (source == Korvale ? Korvale : QStringLiteral("News")) +
           (unread ? QStringLiteral("Unread") : QStringLiteral("Read"));
}

// The key is stored beside the icon because a QIcon can't tell which key it was drawn for.
void setRowIcon(QTreeWidgetItem *row, const QString &key)
{
    row->setIcon(NewsFeed::ReadColumn, newsIcon(key));
    row->setData(NewsFeed::ReadColumn, IconKeyRole, key);
}

void setBold(QTreeWidgetItem *row, bool bold)
{
    QFont font = row->font(NewsFeed::TitleColumn);
    font.setBold(bold);
    row->setFont(NewsFeed::TitleColumn, font);
}

// Only web addresses are handed to the desktop.
bool isWebLink(const QString &link)
{
    // A link without a scheme gives an empty one and is refused, as is a file: link.
    const QString scheme = QUrl(link.trimmed()).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

// Destroys the rows and builds new ones, so no row pointer may be kept across a call and the
// selection is lost.
void NewsFeed::RefreshList()
{
    txtDescription->clear();
    List->clear();
    // Labels go by position and cells by column constant, so this order must stay that of the
    // constants.
    static const QStringList headers{QString(),
                                     QStringLiteral("Symbol"),
                                     QStringLiteral("PubDate"),
                                     QStringLiteral("Title"),
                                     QStringLiteral("Date"),
                                     QStringLiteral("Description"),
                                     QStringLiteral("Link"),
                                     QStringLiteral("RecId"),
                                     QStringLiteral("LastVisited"),
                                     QStringLiteral("Source")};
    List->setColumnCount(ColumnCount);
    List->setHeaderLabels(headers);
    List->headerItem()->setTextAlignment(DateColumn, Qt::AlignRight | Qt::AlignVCenter);
    List->setColumnWidth(ReadColumn, pixels(300));
    List->setColumnWidth(SymbolColumn, pixels(700));
    List->setColumnWidth(PubDateColumn, pixels(1900));
    List->setColumnWidth(TitleColumn, pixels(2000));
    // The hidden columns are the rows' storage: the commands read record id, link, description and
    // source from them instead of asking the database again.
    for (int column = DateColumn; column < ColumnCount; ++column)
        List->setColumnHidden(column, true);

    NewsFilter filter{.Deleted = ViewDeleted, .UnreadOnly = UnreadOnly, .SortBy = SortBy};
    // The chart's symbol is read at each refill only, so a filtered list follows a chart switch
    // when it is next refilled.
    if (AutoFilter)
        filter.Symbol = m_model.ChartSymbol();
    const std::vector<NewsRow> rows = ReadNews(*G().MainConnection, filter);
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(rows.size()));
    for (const NewsRow &news : rows) {
        auto *row = new QTreeWidgetItem;
        row->setText(SymbolColumn, news.Symbol);
        row->setText(PubDateColumn, NewsListDate(news.PubDate));
        row->setText(TitleColumn, news.Title);
        // MakeNote parses this text back into a date, so its format must stay one that
        // vb::ParseDate reads.
        row->setText(DateColumn, vb::ShownDate(news.PubDate));
        row->setTextAlignment(DateColumn, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(DescriptionColumn, news.Description);
        row->setText(LinkColumn, news.Link);
        row->setText(RecIdColumn, QString::number(news.Id));
        row->setText(LastVisitedColumn, news.LastVisitedText);
        row->setText(SourceColumn, news.Source);
        row->setToolTip(TitleColumn, news.Title);
        setRowIcon(row, iconKey(news.Source, news.Unread));
        setBold(row, news.Unread);
        items << row;
    }
    // The tree takes ownership of the rows here; adding them together spares it an update for each
    // row.
    List->addTopLevelItems(items);
    // Widened once the rows are in and before fitTitleColumn, which gives the title what these
    // columns leave.
    for (const int column : {SymbolColumn, PubDateColumn})
        WidenColumnToFit(*List, column);
    // The menu is set from the fields, since a script can change those without touching the menu.
    mnuDelete->setText(ViewDeleted ? QStringLiteral("Un&delete") : QStringLiteral("&Delete"));
    mnuUnreadOnly->setChecked(UnreadOnly);
    mnuDeleted->setChecked(ViewDeleted);
    mnuAutoFilter->setChecked(AutoFilter);
    mnuSortDate->setChecked(SortBy == 0);
    mnuSortSymbol->setChecked(SortBy != 0);
    showSelected();
    fitTitleColumn();
}

// Gives the title the width left by the other visible columns and a margin: 600 pixels less 20,
// 46, 126 and a margin of 20 leave 388. With nothing left the title keeps its width.
void NewsFeed::fitTitleColumn()
{
    const int width = List->viewport()->width() - List->columnWidth(ReadColumn) -
                      List->columnWidth(SymbolColumn) - List->columnWidth(PubDateColumn) -
                      pixels(300);
    if (width > 0)
        List->setColumnWidth(TitleColumn, width);
}

// Qt can keep a current item that is no longer selected; that counts as no row. Of several
// selected rows only the current one is given.
QTreeWidgetItem *NewsFeed::selectedRow() const
{
    QTreeWidgetItem *row = List->currentItem();
    return row && row->isSelected() ? row : nullptr;
}

void NewsFeed::showSelected()
{
    const QTreeWidgetItem *row = selectedRow();
    txtDescription->setPlainText(row ? row->text(DescriptionColumn) : QString());
    const bool hasLink = row && !row->text(LinkColumn).isEmpty();
    mnuOpenPage->setEnabled(hasLink);
    for (QAction *action : {mnuCopy, mnuMakeNote, mnuLoadChart})
        action->setEnabled(row != nullptr);
}

// Stores first and changes the rows only after the commit, so the list never shows as read what
// the database refused. One failed item undoes them all.
bool NewsFeed::markRowsRead(const QList<QTreeWidgetItem *> &rows, bool byOpen)
{
    const QDate today = Host().Today();
    const QString notDone = rows.size() == 1
                                ? QStringLiteral("The news item %1 was not marked read")
                                      .arg(rows.first()->text(TitleColumn))
                                : QStringLiteral("The selected news items were not "
                                                 "marked read");
    if (!NewsFeedModel::Store(notDone, {}, [&](DBConnection &db) {
            for (const QTreeWidgetItem *row : rows)
                if (!MarkNewsRead(db, row->text(RecIdColumn).toLongLong(), today))
                    return false;
            return true;
        }))
        return false;
    // The rows are changed in place without a refill, so under UnreadOnly they stay listed until
    // the next one.
    for (QTreeWidgetItem *row : rows)
        showRead(row, byOpen);
    return true;
}

void NewsFeed::showRead(QTreeWidgetItem *row, bool byOpen)
{
    setBold(row, false);
    // Open page shows the service's read icon whatever the source; the next refill corrects it.
    setRowIcon(row, byOpen ? QStringLiteral("NewsRead") : iconKey(row->text(SourceColumn), false));
}

// The item is marked read first; if that can't be stored, the page is not opened.
void NewsFeed::OpenPage()
{
    QTreeWidgetItem *row = selectedRow();
    if (!row || !markRowsRead({row}, true))
        return;
    const QString link = row->text(LinkColumn);
    if (isWebLink(link))
        Dialogs().OpenLink(link);
}

void NewsFeed::LoadChart()
{
    // SymbolChosen may be unset; the command then does nothing.
    if (const QTreeWidgetItem *row = selectedRow(); row && SymbolChosen)
        SymbolChosen(row->text(SymbolColumn));
}

void NewsFeed::Copy()
{
    const QTreeWidgetItem *row = selectedRow();
    if (!row)
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(NewsClipboardText(row->text(PubDateColumn), row->text(TitleColumn),
                                         row->text(DescriptionColumn), row->text(LinkColumn)));
}

// Deletes the selected rows, or restores them when the deleted ones are shown, then selects a row
// near the gap.
void NewsFeed::DeleteSelected()
{
    int remembered = -1; // the latest unselected row's position
    int target = -1;
    QList<qint64> chosen;
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = List->topLevelItem(i);
        if (!row->isSelected()) {
            remembered = i;
            continue;
        }
        // Set at the first selected row that has an unselected one above it. With rows 2 and 3
        // selected it is 1, a position the removal below doesn't shift; an unbroken selection from
        // row 0 leaves -1, and nothing is selected afterwards.
        if (target < 0)
            target = remembered;
        chosen << row->text(RecIdColumn).toLongLong();
    }
    // All of them or none: a list that could not be changed stays as it is.
    if (!NewsFeedModel::Store(ViewDeleted
                                  ? QStringLiteral("The selected news items were not restored")
                                  : QStringLiteral("The selected news items were not deleted"),
                              {}, [&](DBConnection &db) {
                                  for (const qint64 id : chosen)
                                      if (!SetNewsDeleted(db, id, !ViewDeleted))
                                          return false;
                                  return true;
                              }))
        return;
    RefreshList();
    // The refilled list may be shorter than the old position.
    if (target < 0 || target >= List->topLevelItemCount())
        return;
    List->clearSelection();
    QTreeWidgetItem *row = List->topLevelItem(target);
    // selectedRow needs a row that is both current and selected, so both are set.
    List->setCurrentItem(row);
    row->setSelected(true);
}

void NewsFeed::MarkAsRead()
{
    const QList<QTreeWidgetItem *> rows = List->selectedItems();
    // Passing false keeps each row's icon that of its own source.
    if (!rows.isEmpty())
        markRowsRead(rows, false);
}

void NewsFeed::MakeNote()
{
    const QTreeWidgetItem *row = selectedRow();
    if (!row)
        return;
    auto note = std::make_shared<Note>();
    note->Symbol = row->text(SymbolColumn);
    // Only the day is taken; a date that can't be parsed leaves the note's default.
    if (const auto date = vb::ParseDate(row->text(DateColumn)))
        note->NoteDate = date->date();
    note->Text = row->text(TitleColumn);
    note->link = row->text(LinkColumn);
    // NoteMade hears only of a saved note; one that fails to save is dropped with its last
    // pointer.
    if (note->Save() && NoteMade)
        NoteMade(note);
}

} // namespace korvale

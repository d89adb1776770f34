// The case viewer: one period's case log of a strategy, stepped through with the chart.
#include "strategy/frmCase.h"

#include "platform/FormRegistry.h"
#include "platform/PropertyBag.h"
#include "platform/VB.h"
#include "platform/WindowState.h"
#include "strategy/Strategy.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvale {

namespace {

// Serves as the object name and as the name of the settings bag, so changing it loses the kept
// window state.
const QString WindowName = QStringLiteral("frmCase");
// The order is that of the columns in a log row; ValueColumn below must stay the index of "Value".
const QStringList Headings = {QStringLiteral("Workflow"), QStringLiteral("Transition"),
                              QStringLiteral("Place"), QStringLiteral("Value")};
constexpr int ValueColumn = 3;
constexpr float DefaultColumnTwips = 1200;

// Keys count from 1: column 0 is kept as "Col1Width".
QString columnKey(int column)
{
    return QStringLiteral("Col%1Width").arg(column + 1);
}

// The window deletes itself on close, which sets this guarded pointer to null. The next Instance
// call then builds a new viewer, and Loaded reports false in between.
QPointer<frmCase> &instance()
{
    static QPointer<frmCase> form;
    return form;
}

} // namespace

// The widgets start without a parent; the layouts they are added to give them one, so they are
// deleted with the window.
frmCase::frmCase(QWidget *owner)
    : QWidget(owner, Qt::Tool), List(new QTreeWidget), frmScroll(new QFrame),
      btnMoveFirst(new QPushButton(QStringLiteral("|<"))),
      btnMovePrevious(new QPushButton(QStringLiteral("<"))),
      btnMoveNext(new QPushButton(QStringLiteral(">"))),
      btnMoveLast(new QPushButton(QStringLiteral(">|"))), txtPeriod(new QLineEdit)
{
    setObjectName(WindowName);
    setAttribute(Qt::WA_DeleteOnClose);
    List->setObjectName(QStringLiteral("List"));
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setAllColumnsShowFocus(true);
    List->header()->setStretchLastSection(false);
    frmScroll->setObjectName(QStringLiteral("frmScroll"));
    const std::pair<QPushButton *, const char *> buttons[] = {{btnMoveFirst, "btnMoveFirst"},
                                                              {btnMovePrevious, "btnMovePrevious"},
                                                              {btnMoveNext, "btnMoveNext"},
                                                              {btnMoveLast, "btnMoveLast"}};
    const char *const tips[] = {"First period", "Previous period", "Next period", "Last period"};
    auto *row = new QHBoxLayout(frmScroll);
    row->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        buttons[i].first->setObjectName(QString::fromLatin1(buttons[i].second));
        buttons[i].first->setToolTip(QString::fromLatin1(tips[i]));
        buttons[i].first->setAutoDefault(false);
        row->addWidget(buttons[i].first);
        // Places the period box in the middle, after the "previous" button and before the "next"
        // button.
        if (i == 1)
            row->addWidget(txtPeriod);
    }
    row->addStretch();
    txtPeriod->setObjectName(QStringLiteral("txtPeriod"));
    txtPeriod->setAlignment(Qt::AlignRight);
    // Room for seven digits in the current font, plus 12 pixels for the frame and margins.
    txtPeriod->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    txtPeriod->installEventFilter(this);
    connect(btnMoveFirst, &QPushButton::clicked, this, &frmCase::btnMoveFirst_Click);
    connect(btnMovePrevious, &QPushButton::clicked, this, &frmCase::btnMovePrevious_Click);
    connect(btnMoveNext, &QPushButton::clicked, this, &frmCase::btnMoveNext_Click);
    connect(btnMoveLast, &QPushButton::clicked, this, &frmCase::btnMoveLast_Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(List);
    layout->addWidget(frmScroll);
    // A starting size, set before loadState applies the kept geometry.
    resize(qRound(vb::TwipsToPixels(7800)), qRound(vb::TwipsToPixels(4800)));
    RegisterForm(this);
    loadState();
}

// The owner matters only when a viewer is created; one that is already open keeps the owner it
// has.
frmCase &frmCase::Instance(QWidget *owner)
{
    QPointer<frmCase> &form = instance();
    if (!form)
        form = new frmCase(owner);
    return *form;
}

bool frmCase::Loaded()
{
    return !instance().isNull();
}

// Sets up the columns and restores the state written by saveState. The columns must exist before
// their widths can be set.
void frmCase::loadState()
{
    const PropertyBag bag = PropertyBag::ReadFromProgramFolder(WindowName);
    ReadWindowGeometry(this, bag, true);
    List->clear();
    List->setColumnCount(int(Headings.size()));
    List->setHeaderLabels(Headings);
    List->headerItem()->setTextAlignment(ValueColumn, Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 0; c < Headings.size(); ++c) {
        float twips = bag.ReadProperty(columnKey(c)).toFloat();
        // A missing property converts to 0, so this test covers the first run as well as a column
        // kept at no width.
        if (twips <= 0)
            twips = DefaultColumnTwips;
        List->setColumnWidth(c, qRound(vb::TwipsToPixels(twips)));
    }
}

// Widths are kept in twips, not pixels, and loadState converts them back.
void frmCase::saveState() const
{
    PropertyBag bag;
    WriteWindowGeometry(this, bag);
    for (int c = 0; c < Headings.size(); ++c)
        bag.WriteProperty(columnKey(c), vb::PixelsToTwips(float(List->columnWidth(c))));
    bag.WriteToProgramFolder(WindowName);
}

void frmCase::closeEvent(QCloseEvent *event)
{
    // Back to the normal state first, so that the geometry kept is not that of a minimized or
    // maximized window.
    if (isMinimized() || isMaximized())
        showNormal();
    saveState();
    event->accept();
}

// Asks the strategy for the period's log, whose row 0 holds the headings; log row r is therefore
// list item r - 1.
void frmCase::ShowCase(qint32 period)
{
    if (!m_strategy)
        return;
    const std::optional<QList<QStringList>> log = m_strategy->GetDetails(period);
    if (!log)
        return;
    // Changing only the values while stepping leaves the items in place, and with them the
    // selection and scroll position.
    if (sameRows(*log)) {
        for (int r = 1; r < log->size(); ++r)
            List->topLevelItem(r - 1)->setText(ValueColumn, log->at(r).value(ValueColumn));
    } else {
        fillList(*log);
    }
    txtPeriod->setText(QString::number(period));
}

// The rows shown are those of the log when each names the same workflow, transition and
// place in the same order.
bool frmCase::sameRows(const QList<QStringList> &log) const
{
    // The log has one row more than the list, for its headings. An empty list never counts as the
    // same, so it goes through fillList.
    if (List->topLevelItemCount() != log.size() - 1 || List->topLevelItemCount() == 0)
        return false;
    for (int r = 1; r < log.size(); ++r) {
        const QTreeWidgetItem *item = List->topLevelItem(r - 1);
        // Compares the columns before "Value" only. A log row that is too short yields empty text,
        // which matches the padding done in fillList.
        for (int c = 0; c < ValueColumn; ++c)
            if (item->text(c) != log.at(r).value(c))
                return false;
    }
    return true;
}

void frmCase::fillList(const QList<QStringList> &log)
{
    List->clear();
    QList<QTreeWidgetItem *> items;
    for (int r = 1; r < log.size(); ++r) {
        // Brings each row to exactly four texts: extra ones are cut off, missing ones become
        // empty.
        QStringList texts = log.at(r).mid(0, int(Headings.size()));
        while (texts.size() < Headings.size())
            texts << QString();
        auto *item = new QTreeWidgetItem(texts);
        // The key counts log rows from 1 with the headings as Row1, so r = 1 gives "Row2".
        item->setData(0, Qt::UserRole, QStringLiteral("Row%1").arg(r + 1));
        item->setTextAlignment(ValueColumn, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    List->addTopLevelItems(items);
}

// Each returned row has five texts, the key and then the four columns.
QList<QStringList> frmCase::Rows() const
{
    QList<QStringList> rows;
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = List->topLevelItem(i);
        QStringList row{item->data(0, Qt::UserRole).toString()};
        for (int c = 0; c < Headings.size(); ++c)
            row << item->text(c);
        rows << row;
    }
    return rows;
}

void frmCase::SetDisplayPeriod(qint32 period)
{
    m_displayPeriod = period;
    ShowCase(period);
    // Written here too because ShowCase returns before it reaches the box when there is no
    // strategy or no log.
    txtPeriod->setText(QString::number(period));
}

// The common path of the four buttons: the list changes first, then the chart follows if a handler
// is set.
void frmCase::step(qint32 period)
{
    SetDisplayPeriod(period);
    if (MoveChart)
        MoveChart(m_displayPeriod);
}

void frmCase::btnMoveFirst_Click()
{
    step(1);
}

void frmCase::btnMovePrevious_Click()
{
    // At period 1 the step stays at 1 but still runs, which shows the case and moves the chart
    // there again.
    step(m_displayPeriod > 1 ? m_displayPeriod - 1 : m_displayPeriod);
}

void frmCase::btnMoveNext_Click()
{
    // Stops at MaxPeriods: with 50 periods, 49 goes to 50 and 50 stays.
    step(m_displayPeriod < MaxPeriods ? m_displayPeriod + 1 : m_displayPeriod);
}

void frmCase::btnMoveLast_Click()
{
    step(MaxPeriods);
}

// In the period box Up steps forward, Down back, and Enter shows the period typed (a text
// that is no whole number is refused by leaving everything as it was).
bool frmCase::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the period box are handled here; the rest takes the default path.
    if (watched != txtPeriod || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Up:
        // Uses the button's handler, so the same limits hold and the chart moves along.
        btnMoveNext_Click();
        return true;
    case Qt::Key_Down:
        btnMovePrevious_Click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        bool whole = false;
        const int period = txtPeriod->text().trimmed().toInt(&whole);
        // Calls SetDisplayPeriod and not step, so a typed period changes the list but leaves the
        // chart where it is. Text such as "12.5" fails the conversion and changes nothing.
        if (whole)
            SetDisplayPeriod(period);
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace korvale

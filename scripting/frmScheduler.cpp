#include "scripting/frmScheduler.h"

#include "core/Globals.h"
#include "core/PropertyGrid.h"
#include "platform/DialogService.h"
#include "platform/FormRegistry.h"
#include "platform/ListColumns.h"
#include "platform/VB.h"
#include "scripting/MacroSchedules.h"
#include "scripting/Scheduler.h"
#include "scripting/ScriptHost.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace korvale {

namespace {

constexpr int KeyRole = Qt::UserRole;

int pixels(int twips)
{
    return int(float(twips) / vb::TwipsPerPixel + 0.5f);
}

constexpr int DesignGridWidth = 3135;

struct Column
{
    const char *Caption;
    int Width;
    bool Right;
};

// The list's columns in order: the check box, the macro, its interval and the times.
const Column Columns[] = {
    {"", 300, false},         {"Macro", 2200, false},       {"Interval", 800, true},
    {"IntUnits", 800, false}, {"Starting TOD", 1200, true}, {"Ending TOD", 1200, true},
    {"LastRun", 2200, true}};

double now()
{
    return vb::DateTimeToDayNumber(QDateTime::currentDateTime());
}

// The schedules of the run: made and read when the window is first made.
std::shared_ptr<MacroSchedules> globalSchedules()
{
    ScriptHost *host = ScriptHost::Current();
    return host ? host->Schedules() : std::make_shared<MacroSchedules>();
}

} // namespace

frmScheduler::frmScheduler(QWidget *owner)
    : QWidget(owner, Qt::Window), ScheduleList(new QTreeWidget(this)),
      ctlProperties(new PropertyGrid(this)), cmdNew(new QPushButton(QStringLiteral("New"), this)),
      cmdDelete(new QPushButton(QStringLiteral("Delete"), this)),
      cmdSave(new QPushButton(QStringLiteral("Save"), this)),
      cmdTimer(new QPushButton(QStringLiteral("Start Timer"), this)),
      cmdNextRun(new QPushButton(QStringLiteral("Next Run"), this)),
      cmdRunNow(new QPushButton(QStringLiteral("Run Now"), this)),
      cmdHide(new QPushButton(QStringLiteral("Hide"), this)),
      cmdClose(new QPushButton(QStringLiteral("Close"), this)),
      m_logic(std::make_unique<Scheduler>(globalSchedules(), now))
{
    setObjectName(QStringLiteral("Scheduler"));
    setWindowTitle(QStringLiteral("Scheduler"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The list and the grid side by side over the row of buttons, at their design sizes at
    // least; a larger font widens the buttons and the window grows to hold them.
    ScheduleList->setMinimumSize(QSize(pixels(8955), pixels(3855)));
    ctlProperties->setMinimumSize(QSize(pixels(DesignGridWidth), pixels(3855)));
    auto *top = new QHBoxLayout;
    top->addWidget(ScheduleList, 1);
    top->addWidget(ctlProperties);
    auto *bottom = new QHBoxLayout;
    const struct
    {
        QPushButton *Button;
        int Width;
    } buttons[] = {{cmdNew, 1000},     {cmdDelete, 1000}, {cmdSave, 1035}, {cmdTimer, 1000},
                   {cmdNextRun, 1215}, {cmdRunNow, 1215}, {cmdHide, 1155}, {cmdClose, 1000}};
    for (const auto &b : buttons) {
        b.Button->setMinimumSize(pixels(b.Width), pixels(375));
        b.Button->setAutoDefault(true);
        bottom->addWidget(b.Button);
        // The timer's buttons stand apart from the list's, and Hide and Close at the right.
        if (b.Button == cmdSave)
            bottom->addSpacing(pixels(525));
        else if (b.Button == cmdRunNow)
            bottom->addStretch(1);
    }
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(pixels(60), pixels(120), pixels(60), pixels(60));
    rows->addLayout(top, 1);
    rows->addLayout(bottom);
    resize(QSize(pixels(12345), pixels(4545)).expandedTo(minimumSizeHint()));
    ScheduleList->setRootIsDecorated(false);
    ScheduleList->setAllColumnsShowFocus(true);
    ScheduleList->setUniformRowHeights(true);
    ctlProperties->SetDialogStyle(false);

    Scheduler &logic = *m_logic;
    logic.LetMessagesThrough = [] { Dialogs().DoEvents(); };
    connect(cmdNew, &QPushButton::clicked, &logic, &Scheduler::New);
    connect(cmdDelete, &QPushButton::clicked, &logic, &Scheduler::Delete);
    connect(cmdSave, &QPushButton::clicked, &logic, &Scheduler::Save);
    connect(cmdTimer, &QPushButton::clicked, &logic, &Scheduler::StartStop);
    connect(cmdNextRun, &QPushButton::clicked, this, [this] {
        const QString text = m_logic->NextRunText();
        if (!text.isEmpty())
            MsgBoxShow(text);
    });
    connect(cmdRunNow, &QPushButton::clicked, &logic, &Scheduler::RunNow);
    connect(cmdHide, &QPushButton::clicked, this, &QWidget::hide);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(&logic, &Scheduler::ListChanged, this, &frmScheduler::FillScheduleList);
    connect(&logic, &Scheduler::RowChanged, this, &frmScheduler::UpdateRow);
    connect(&logic, &Scheduler::SelectionChanged, this, &frmScheduler::showSelected);
    connect(&logic, &Scheduler::TimerChanged, this,
            [this] { cmdTimer->setText(m_logic->TimerCaption()); });
    connect(ScheduleList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *row) {
        if (!m_filling && row)
            m_logic->SetSelected(m_logic->Schedules().Item(row->data(0, KeyRole).toString()));
    });
    connect(ScheduleList, &QTreeWidget::itemChanged, this, &frmScheduler::rowChecked);
    connect(ctlProperties, &PropertyGrid::PropertyChanged, this, [this] {
        if (m_logic->Selected())
            UpdateRow(m_logic->Selected()->Key());
    });

    RegisterForm(this);
    FillScheduleList();
    if (logic.Schedules().Count() > 0)
        logic.SetSelected(logic.Schedules().Item(1));
}

frmScheduler::~frmScheduler() = default;

frmScheduler *frmScheduler::Instance(QWidget *owner)
{
    if (auto *form = qobject_cast<frmScheduler *>(FindForm(QStringLiteral("Scheduler"))))
        return form;
    return new frmScheduler(owner);
}

void frmScheduler::FillScheduleList()
{
    m_filling = true;
    ScheduleList->clear();
    QStringList captions;
    for (const Column &column : Columns)
        captions << QString::fromLatin1(column.Caption);
    ScheduleList->setHeaderLabels(captions);
    for (int i = 0; i < int(std::size(Columns)); ++i)
        ScheduleList->setColumnWidth(i, pixels(Columns[i].Width));
    for (const auto &entry : m_logic->Schedules()) {
        auto *row = new QTreeWidgetItem(ScheduleList);
        row->setData(0, KeyRole, entry.value->Key());
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        for (int i = 0; i < int(std::size(Columns)); ++i)
            if (Columns[i].Right)
                row->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_filling = false;
    for (const auto &entry : m_logic->Schedules())
        UpdateRow(entry.value->Key());
    // The design's widths cut the captions and times short in a larger font.
    for (int i = 0; i + 1 < int(std::size(Columns)); ++i)
        WidenColumnToFit(*ScheduleList, i);
    showSelected();
}

QTreeWidgetItem *frmScheduler::rowOf(const QString &key) const
{
    for (int i = 0; i < ScheduleList->topLevelItemCount(); ++i)
        if (ScheduleList->topLevelItem(i)->data(0, KeyRole).toString() == key)
            return ScheduleList->topLevelItem(i);
    return nullptr;
}

void frmScheduler::UpdateRow(const QString &key)
{
    QTreeWidgetItem *row = rowOf(key);
    const auto schedule = m_logic->Schedules().Item(key);
    if (!row || !schedule)
        return;
    const bool filling = std::exchange(m_filling, true);
    row->setCheckState(0, schedule->Scheduled ? Qt::Checked : Qt::Unchecked);
    row->setText(1, schedule->MacroName);
    row->setText(2, QString::number(schedule->Interval));
    row->setText(3, schedule->IntervalUnit);
    row->setText(4, DayNumberText(schedule->TimeStarting));
    row->setText(5, DayNumberText(schedule->TimeEnding));
    row->setText(6, LastRunText(schedule->LastRun));
    m_filling = filling;
}

void frmScheduler::showSelected()
{
    const auto &schedule = m_logic->Selected();
    ctlProperties->SetSubject(schedule);
    // Wide enough for the names beside their values in the font shown.
    ctlProperties->setMinimumWidth(
        std::max(pixels(DesignGridWidth), ctlProperties->WidthFor(ctlProperties->Items())));
    if (!schedule)
        return;
    if (QTreeWidgetItem *row = rowOf(schedule->Key())) {
        const bool filling = std::exchange(m_filling, true);
        ScheduleList->setCurrentItem(row);
        ScheduleList->scrollToItem(row);
        m_filling = filling;
    }
}

void frmScheduler::rowChecked(QTreeWidgetItem *row, int column)
{
    if (m_filling || column != 0)
        return;
    m_logic->SetScheduled(row->data(0, KeyRole).toString(), row->checkState(0) == Qt::Checked);
}

void frmScheduler::closeEvent(QCloseEvent *event)
{
    if (!m_logic->MayClose()) {
        event->ignore();
        return;
    }
    m_logic->SetSelected(nullptr);
    event->accept();
}

} // namespace korvale

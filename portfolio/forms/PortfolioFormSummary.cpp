// The Summary page of the portfolio window: the statistics list and the returns histogram,
// side by side, parted by a divider the person drags.
#include "portfolio/forms/PortfolioForm.h"

#include "core/TwipRect.h"
#include "market/MarketHost.h"
#include "platform/Canvas.h"
#include "platform/CanvasWidget.h"
#include "platform/Colors.h"
#include "platform/DialogService.h"
#include "platform/ListColumns.h"
#include "portfolio/model/Portfolio.h"
#include "portfolio/stats/ReturnsHistogram.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>

namespace korvale {

namespace {

constexpr quint32 Red = RGB(255, 0, 0);
constexpr quint32 Green = RGB(0, 255, 0);
// "Max. Drawdown", the table's seventh row.
constexpr int MaxDrawDownRow = 6;

} // namespace

void PortfolioForm::buildSummaryPage()
{
    // The page is made first because the list, the divider and the histogram are created as its
    // children and are deleted with it. The label is a child of the histogram, so it moves along
    // with it.
    frmReport = new QWidget;
    frmReport->setObjectName(QStringLiteral("frmReport"));
    ReportList = new QTreeWidget(frmReport);
    ReportList->setObjectName(QStringLiteral("ReportList"));
    ReportList->setRootIsDecorated(false);
    ReportList->setUniformRowHeights(true);
    ReportList->setHeaderLabels({QStringLiteral("Statistic"), QStringLiteral("Result")});
    VDivider = new QFrame(frmReport);
    VDivider->setObjectName(QStringLiteral("VDivider"));
    VDivider->setCursor(Qt::SizeHorCursor);
    VDivider->setAutoFillBackground(true);
    // Routes the divider's events through this window's eventFilter, as a plain QFrame has no
    // dragging of its own.
    VDivider->installEventFilter(this);
    Histogram = new CanvasWidget(new Canvas(QStringLiteral("Histogram"), 0, this), frmReport);
    Histogram->setObjectName(QStringLiteral("Histogram"));
    lblHistogram = new QLabel(QStringLiteral("Returns Distribution"), Histogram);
    lblHistogram->setObjectName(QStringLiteral("lblHistogram"));
    QFont arial(QStringLiteral("Arial"));
    lblHistogram->setFont(arial);
    lblHistogram->move(4, 2);
}

void PortfolioForm::arrangeSummaryPage()
{
    // A hidden page is not laid out, and its summary is not refilled from here either.
    if (!frmReport->isVisible())
        return;
    // The layout is worked out in twips, so the page size is converted on the way in and each
    // rectangle back to pixels on the way out.
    const SummaryPageLayout layout =
        ArrangeSummaryPage(PixelsToTwipSize(frmReport->size()), m_dividerLeft);
    // The position the layout settled on replaces the one asked for, so the next arrangement
    // starts from where the divider really is.
    m_dividerLeft = float(layout.VDivider.left());
    ReportList->setGeometry(TwipsToPixelRect(layout.ReportList));
    VDivider->setGeometry(TwipsToPixelRect(layout.VDivider));
    Histogram->setGeometry(TwipsToPixelRect(layout.Histogram));
    // The canvas takes the widget's new size before the refresh below draws the histogram on it.
    Histogram->SyncCanvasSize();
    RefreshSummaryReport();
}

void PortfolioForm::RefreshSummaryReport()
{
    // Without a portfolio the statistics are made from an empty list, so the table is still built.
    const PositionList positions = FilteredPositions().value_or(PositionList());
    const SummaryTable table = ResultsSummary(positions);
    ReportList->clear();
    auto *header = new QTreeWidgetItem;
    // The table is held by columns, table[column][row], with the headings in row 0. Its first
    // column gives the row count, so the others must be at least as long.
    for (int c = 0; c < int(table.size()); ++c) {
        header->setText(c, table[std::size_t(c)][0]);
        header->setTextAlignment(c, Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignRight));
    }
    ReportList->setColumnCount(int(table.size()));
    ReportList->setHeaderItem(header);
    QList<QTreeWidgetItem *> rows;
    for (int r = 1; r < int(table[0].size()); ++r) {
        auto *item = new QTreeWidgetItem({table[0][std::size_t(r)]});
        // The draw-down depends on the symbol filter, so without one the row shows its caption and
        // no figures. Since r counts from the heading row 0, the value 6 is the seventh row.
        if (r != MaxDrawDownRow || !SymbolFilter().isEmpty())
            for (int c = 1; c < int(table.size()); ++c) {
                item->setText(c, table[std::size_t(c)][std::size_t(r)]);
                item->setTextAlignment(c, Qt::AlignVCenter | Qt::AlignRight);
            }
        rows << item;
    }
    ReportList->addTopLevelItems(rows);
    // Widths are set after the rows are in, because fitting to the contents needs the texts.
    ReportList->resizeColumnToContents(0);
    for (int c = 1; c < int(table.size()); ++c) {
        // Result columns start no narrower than 900 twips, which is 60 pixels at 96 dpi, or than
        // their heading if that is wider.
        ReportList->setColumnWidth(
            c, std::max(qRound(vb::TwipsToPixels(900)), ReportList->header()->sectionSizeHint(c)));
        WidenColumnToFit(*ReportList, c);
    }
    // The histogram gets the same positions as the table, so both halves of the page describe one
    // selection.
    RefreshHistogram(positions);
}

SummaryTable PortfolioForm::ResultsSummary(const PositionList &positions) const
{
    // Summary type 0 is used when there is no portfolio.
    return StoredResultsSummary(positions, m_portfolio ? m_portfolio->SummaryType : 0,
                                SymbolFilter(), Host().Today());
}

// Bars of the returns from -13 to 13 bins, red below a return of 0 and green from it, every
// second one labelled with the lower edge of its bin; the mean and the deviation above them.
void PortfolioForm::RefreshHistogram(const PositionList &positions)
{
    Canvas &canvas = *Histogram->canvas();
    // Cleared before the early returns, so that bars from an earlier selection do not remain when
    // there are no positions.
    canvas.Cls();
    const ReturnsHistogram h = HistogramOfReturns(positions);
    if (h.Positions == 0)
        return;
    lblHistogram->setText(QString(h.Caption).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    lblHistogram->adjustSize();
    const int first = ReturnsHistogram::FirstBar;
    const int last = ReturnsHistogram::LastBar;
    // At least 1, since a height of 0 would leave the canvas without a vertical scale.
    const float tallest = h.Tallest > 0 ? float(h.Tallest) : 1.0f;
    canvas.SetScaleLeft(float(first));
    canvas.SetScaleTop(tallest);
    // A negative height makes values grow upwards. With a tallest bar of 20 the scale runs from 20
    // at the top over -22 to -2, which leaves a tenth of the bar height below the axis for the
    // labels.
    canvas.SetScaleHeight(-1.1f * tallest);
    // Bars -13 to 13 cover -13 to 14, as each is one unit wide; the width of 28 ends at 15 and
    // leaves one unit free on the right.
    canvas.SetScaleWidth(float(last - first + 2));
    canvas.Line(float(first), 0, canvas.ScaleWidth(), 0);
    // Without a bin width there are no bars to place, but the caption and the axis are already
    // drawn.
    if (h.BinWidth == 0)
        return;
    for (int b = first; b <= last; ++b) {
        canvas.ForeColor = 0;
        const float count = float(h.Count(b));
        // The outline is drawn after the fill, which would otherwise cover it. Bar 0 starts at a
        // return of 0 and so counts as green.
        canvas.FilledBox(float(b), count, float(b + 1), 0, b < 0 ? Red : Green);
        canvas.Box(float(b), count, float(b + 1), 0);
        // The remainder is 0 for negative multiples too, so with a step of 2 the labels run from
        // -12 to 12 and the end bars have none.
        if (b % ReturnsHistogram::LabelStep == 0) {
            // The scale height is negative, so the tick points up from the axis: for a height of
            // -22 it ends at 0.22.
            canvas.Line(float(b), 0, float(b), -0.01f * canvas.ScaleHeight());
            // Starts the text half a bar to the left, so that it sits around the bin's lower edge
            // rather than beginning there.
            canvas.CurrentX = float(b) - 0.5f;
            canvas.CurrentY = 0;
            canvas.Print(QString::number(h.Label(b)));
        }
    }
}

// The divider follows the left button from a press on it; the pages are placed again when
// it is released.
bool PortfolioForm::divider_MouseEvent(QEvent *event)
{
    QPalette palette = VDivider->palette();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragging = true;
        palette.setColor(QPalette::Window, palette.color(QPalette::Inactive, QPalette::Highlight));
        VDivider->setPalette(palette);
        // Keeps the divider visible above the list and the histogram while it passes over them.
        VDivider->raise();
        return true;
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The mouse position is relative to the divider, so it is added to the divider's own
        // place: at 200 with the mouse at 5 it moves to 205. A second button held down stops the
        // movement.
        if (m_dragging && mouse->buttons() == Qt::LeftButton)
            VDivider->move(VDivider->x() + qRound(mouse->position().x()), VDivider->y());
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
        VDivider->setPalette(palette);
        // Stored in twips before the arrangement, which reads it and may replace it with the
        // position the layout allows.
        m_dividerLeft = vb::PixelsToTwips(float(VDivider->x()));
        arrangeSummaryPage();
        return true;
    // Events other than these three are reported as not handled.
    default:
        return false;
    }
}

} // namespace korvale

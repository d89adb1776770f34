/*
 * Lays out labelled panels along a status bar and keeps a progress bar over one of them. Panels
 * are found by key through their object names, and m_spans holds their places in twips, index for
 * index with m_panels. A change of text, width or font leads to placePanels(), which measures the
 * texts, renews the spans and then moves the progress bar.
 */
#include "workbench/MainStatusBar.h"

#include "annotations/ProgressBarReport.h"
#include "core/TwipRect.h"
#include "platform/VB.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>

namespace korvale {

namespace {

// Room around a panel's text, in pixels: the sunken frame and the margins.
constexpr int TextMargin = 10;
// The bar's height around a line of text, in pixels.
constexpr int HeightMargin = 10;

} // namespace

// The labels are plain children placed by setGeometry(), not widgets handed to QStatusBar's own
// layout. Until the first placePanels() there are no spans.
MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent), m_progressBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(false);
    for (const StatusPanel &def : StatusPanels()) {
        auto *panel = new QLabel(this);
        panel->setObjectName(def.Key);
        panel->setToolTip(def.ToolTip);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMargin(1);
        panel->setTextFormat(Qt::PlainText);
        m_panels.push_back(panel);
    }
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setTextVisible(false);
    m_progressBar->hide();
    // Has to come after the loop: Panel() searches m_panels and would return nullptr while it is
    // empty.
    m_progress = new ProgressBarReport(m_progressBar, Panel(StatusKeys::Message), this);
    fitHeight();
}

MainStatusBar::~MainStatusBar() = default;

QLabel *MainStatusBar::Panel(const QString &key) const
{
    for (QLabel *panel : m_panels)
        if (panel->objectName() == key)
            return panel;
    return nullptr;
}

// Index 1 is m_panels[0]; 0, a negative index or one past the last panel gives nullptr.
QLabel *MainStatusBar::Panel(int index) const
{
    return index >= 1 && index <= int(m_panels.size()) ? m_panels[std::size_t(index - 1)] : nullptr;
}

void MainStatusBar::SetPanelText(const QString &key, const QString &text)
{
    // The panels are placed by their texts: the same text again leaves them where they are.
    if (QLabel *panel = Panel(key); panel && panel->text() != text) {
        panel->setText(text);
        placePanels();
    }
}

QString MainStatusBar::PanelText(const QString &key) const
{
    const QLabel *panel = Panel(key);
    return panel ? panel->text() : QString();
}

// The size check covers calls before the first placing, which get an empty span.
PanelSpan MainStatusBar::Span(const QString &key) const
{
    for (std::size_t i = 0; i < m_panels.size(); ++i)
        if (m_panels[i]->objectName() == key && i < m_spans.size())
            return m_spans[i];
    return {};
}

void MainStatusBar::DisplayProgressBar(bool on)
{
    if (on)
        placeProgressBar();
    m_progressBar->setVisible(on);
}

ProgressReport &MainStatusBar::Progress()
{
    return *m_progress;
}

void MainStatusBar::fitHeight()
{
    setFixedHeight(fontMetrics().height() + HeightMargin);
}

void MainStatusBar::placePanels()
{
    std::vector<float> textWidths;
    for (const QLabel *panel : m_panels)
        textWidths.push_back(vb::PixelsToTwips(
            float(panel->fontMetrics().horizontalAdvance(panel->text()) + TextMargin)));
    // One span is expected per width, in the same order; the loop below indexes m_spans without a
    // check.
    m_spans = PlaceStatusPanels(vb::PixelsToTwips(float(width())), textWidths);
    const float barHeight = vb::PixelsToTwips(float(height()));
    for (std::size_t i = 0; i < m_panels.size(); ++i)
        m_panels[i]->setGeometry(
            TwipsToPixelRect(QRectF(m_spans[i].Left, 0, m_spans[i].Width, barHeight)));
    placeProgressBar();
}

// Kept over its panel whenever the panels move, so that a command that shows the bar itself
// finds it in place.
void MainStatusBar::placeProgressBar()
{
    m_progressBar->setGeometry(TwipsToPixelRect(
        ProgressBarPlace(Span(StatusKeys::Progress), vb::PixelsToTwips(float(height())))));
    // The panels are siblings in the same place, so the bar must be on top to be seen.
    m_progressBar->raise();
}

void MainStatusBar::resizeEvent(QResizeEvent *event)
{
    QStatusBar::resizeEvent(event);
    placePanels();
}

void MainStatusBar::changeEvent(QEvent *event)
{
    QStatusBar::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Height first, since placePanels() reads height(). The explicit placing is still needed
        // when the height stays the same, as the texts' widths may have changed.
        fitHeight();
        placePanels();
    }
}

} // namespace korvale

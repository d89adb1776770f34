// The window's current period (the bar under the crosshair) and current series (the series
// last selected on the chart or in the explorer).
#include "workbench/ReruZuvud.h"

#include "chart/ChartData.h"
#include "chart/ChartWidget.h"
#include "core/Globals.h"
#include "core/PropertyGrid.h"
#include "fuzzy/frmFuzzySet.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/PriceSeries.h"
#include "market/View.h"
#include "market/frmTickEdit.h"
#include "platform/CanvasItems.h"
#include "platform/CanvasWidget.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/FormRegistry.h"
#include "workbench/ChartCrosshair.h"
#include "workbench/EditCommands.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainStatusBar.h"

#include <QLocale>

namespace korvale {

namespace {

// The separator of the system's short date format.
QChar dateSeparator()
{
    for (const QChar c : QLocale::system().dateFormat(QLocale::ShortFormat))
        if (!c.isLetter() && !c.isSpace())
            return c;
    return QLatin1Char('/');
}

// Month, day and two-digit year of the bar, "*" after a bar without a stored row; empty
// without bars. A position that names no bar raises korvale::Error.
QString periodDateText(const PriceSeries &series, int period)
{
    if (!series.Prices)
        return {};
    const Price &bar = series.Prices->Item(period);
    const QString sep = dateSeparator();
    QString text = bar.PeriodDate.toString(QStringLiteral("MM") + sep + QStringLiteral("dd") + sep +
                                           QStringLiteral("yy"));
    if (bar.Missing())
        text += QLatin1Char('*');
    return text;
}

// The current view's own holder of a data series; null for a series the view doesn't hold.
std::shared_ptr<DataSeries> heldSeries(const DataSeries *series)
{
    if (const View *view = CurrentViewOrNull(); view && view->DSCollection)
        for (const auto &entry : *view->DSCollection)
            if (entry.value.get() == series)
                return entry.value;
    return nullptr;
}

bool shown(const QString &formName)
{
    const auto *form = qobject_cast<const QWidget *>(FindForm(formName));
    return form && form->isVisible();
}

} // namespace

// No lower bound: a period of 0 or below is stored and shows no date.
void ReruZuvud::SetCurrentPeriod(int period)
{
    const PriceSeries *series = CurrentPriceSeriesOrNull();
    QString dateText;
    if (series) {
        const QVariant count = series->Count();
        if (count.isValid() && period > count.toInt())
            period = count.toInt();
        m_chart.State.CurrentPeriod = period;
        try {
            dateText = periodDateText(*series, period);
            for (const auto &follow : m_periodFollowers)
                follow(period);
            if (shown(QStringLiteral("frmTickEdit")))
                followInTickEditor(period);
        } catch (const Error &) {
            dateText.clear();
        }
    }
    m_status->SetPanelText(StatusKeys::CurrentDate, dateText);
}

void ReruZuvud::FollowPeriod(std::function<void(int period)> follow)
{
    m_periodFollowers.push_back(std::move(follow));
}

// The open editor browses the bars the chart shows: after the chart loaded another symbol or
// another bar interval it takes the new series, editable only when its bars are daily.
void ReruZuvud::followInTickEditor(int period)
{
    frmTickEdit *editor = frmTickEdit::Instance(this);
    const std::shared_ptr<PriceSeries> &series = Current().PriceSeries();
    if (series && editor->Series() != series) {
        // An edit of the former symbol's bar that could not be saved keeps the editor there.
        if (!editor->SetPriceSeries(series))
            return;
        editor->SetEditingAllowed(TickEditingAllowed(CurrentViewSettings().BarInterval));
    }
    editor->SetCurrentPeriod(period);
}

void ReruZuvud::PositionVCrossHair()
{
    ChartCrosshair::Of(*this).PositionVCrossHair();
}

std::shared_ptr<PriceSeries> ReruZuvud::ReloadPrices()
{
    if (View *view = CurrentViewOrNull())
        emit view->SeriesChanged();
    return Current().PriceSeries();
}

void ReruZuvud::CurrentPeriodChanged(int period)
{
    SetCurrentPeriod(period);
}

QObject *ReruZuvud::CurrentSeries() const
{
    return m_currentSeries;
}

// A data series of an indicator pane names itself in the pane's label and goes to a shown
// fuzzy-set editor; any data series becomes the property grid's subject. Its pane takes the
// focus and it becomes the current object.
void ReruZuvud::SetCurrentSeries(QObject *series)
{
    try {
        if (!series) {
            m_status->SetPanelText(StatusKeys::Message, QString());
        } else {
            m_status->SetPanelText(StatusKeys::Message, series->property("Name").toString());
            if (auto *data = qobject_cast<DataSeries *>(series)) {
                const bool onIndicator = data->ChartName() == ChartNames::Indicator;
                if (onIndicator) {
                    if (CanvasLabel *label = m_chart.IndicatorLabel(data->ChartIndex())) {
                        label->SetCaption(data->Name());
                        label->SetForeColor(quint32(data->Color()));
                    }
                }
                const std::shared_ptr<DataSeries> held = heldSeries(data);
                if (shown(QStringLiteral("frmFuzzySet")))
                    frmFuzzySet::Instance(this)->SetDataSeries(onIndicator ? held : nullptr);
                m_client->ctlProperties->SetSubject(held);
            } else if (!qobject_cast<PriceSeries *>(series)) {
                throw Error(ErrorNumber::NoSuchMember);
            }
            if (Canvas *pane = m_chart.ObjectsChart(series))
                if (QWidget *widget = m_client->ChartPage->PaneWidget(pane))
                    widget->setFocus();
        }
        emit CurrentObjectChanged(series);
        m_currentSeries = series;
    } catch (const Error &error) {
        MsgBoxShow(error.Description);
    }
}

} // namespace korvale

#include "market/PriceRowReader.h"

#include "core/StoredDate.h"
#include "platform/DialogService.h"
#include "platform/VB.h"
#include "platform/VBConvert.h"

#include <QVariant>

namespace korvale {

namespace {

enum Column
{
    DateColumn,
    Open,
    High,
    Low,
    Close,
    VolumeColumn,
    Adjusted,
    AttributesColumn
};

bool number(const QVariant &value, double &out)
{
    if (value.isNull())
        return false;
    bool ok = false;
    out = value.toDouble(&ok);
    return ok;
}

} // namespace

PriceRowReader::PriceRowReader(QString symbol, bool withAttributes)
    : m_symbol(std::move(symbol)), m_withAttributes(withAttributes)
{
}

bool PriceRowReader::Read(const QSqlQuery &query, PriceRow &row)
{
    const QVariant dateValue = query.value(DateColumn);
    row.Date = ParseIsoDate(dateValue.toString());
    if (!row.Date.isValid()) {
        m_skipped << QStringLiteral("'%1': the date can not be read.").arg(dateValue.toString());
        return false;
    }
    const QVariant openValue = query.value(Open);
    double open = 0;
    row.HasOpen = !openValue.isNull();
    bool complete = !row.HasOpen || number(openValue, open);
    double values[5] = {0, 0, 0, 0, 0}; // high, low, close, volume, adjusted close
    row.HasClose = true;
    for (int c = High; c <= Adjusted; ++c)
        if (!number(query.value(c), values[c - High])) {
            values[c - High] = 0;
            complete = false;
            row.HasClose = row.HasClose && c != Close;
        }
    if (row.HasOpen && !complete) {
        Skip(row.Date, QStringLiteral("a value is missing or is not a number"));
        return false;
    }
    if (row.HasOpen && values[Close - High] == 0) {
        Skip(row.Date, QStringLiteral("the close is 0"));
        return false;
    }
    row.OpenPrice = float(open);
    row.HighPrice = float(values[0]);
    row.LowPrice = float(values[1]);
    row.ClosePrice = float(values[2]);
    row.Volume = values[3];
    row.AdjustedClose = float(values[4]);
    row.Attributes = m_withAttributes ? query.value(AttributesColumn).toInt() : 0;
    return true;
}

void PriceRowReader::Skip(const QDate &date, const QString &reason)
{
    m_skipped << vb::CStr(date) + QStringLiteral(": ") + reason + QLatin1Char('.');
}

void PriceRowReader::ReportSkipped() const
{
    if (m_skipped.isEmpty())
        return;
    MsgBoxShow(QStringLiteral("Some price rows of %1 could not be read and were left out:\n")
                   .arg(m_symbol) +
               m_skipped.join(QLatin1Char('\n')));
}

} // namespace korvale

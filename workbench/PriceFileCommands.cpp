#include "workbench/PriceFileCommands.h"

#include "annotations/FollowList.h"
#include "annotations/ProgressReport.h"
#include "core/CommandActions.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "market/DataSeries.h"
#include "market/PriceCsv.h"
#include "market/PriceSeries.h"
#include "market/SeriesCsv.h"
#include "market/Symbol.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "workbench/MainWindowHost.h"

#include <QFileInfo>
#include <QSaveFile>

namespace korvale {

namespace {

const QString CsvFilter =
    QStringLiteral("Comma delimited values (*.csv *.CSV);;All Files(*.*) (*)");

// The progress bar runs over the file's bytes; it is scaled to a range a bar can hold.
constexpr int ProgressSteps = 1000;

// A followed symbol whose rows came in takes its newest bar as its last price, at which the
// portfolios and the reports value it. False when one could not be stored (it has said why).
bool storeLastPrices(const QStringList &tickers)
{
    const FollowList *follow = G().FollowList.get();
    if (!follow)
        return true;
    for (const QString &ticker : tickers)
        if (const auto symbol = follow->GetSymbol(ticker);
            symbol && symbol->UpdateLastPrice() && !symbol->Save())
            return false;
    return true;
}

} // namespace

void Export(MainWindowHost &window)
{
    QObject *current = window.CurrentSeries();
    auto *data = qobject_cast<DataSeries *>(current);
    auto *prices = qobject_cast<PriceSeries *>(current);
    if (!data && !prices) {
        MsgBoxShow(QStringLiteral("There is no data series selected."), MsgBox::Exclamation);
        return;
    }
    const QString name = (data ? window.Symbol() + QLatin1Char('_') + data->Name() : prices->Name) +
                         QStringLiteral(".csv");
    const QString path = Dialogs().SaveFileName(QStringLiteral("Export Data"), CsvFilter, name);
    if (path.isEmpty())
        return;
    const PriceSeries *periods = Current().PriceSeries().get();
    const QByteArray text = data ? DataSeriesCsv(*data, periods ? periods->Prices.get() : nullptr)
                                 : PriceSeriesCsv(prices->Prices ? *prices->Prices : PriceBars());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        MsgBoxShow(file.errorString(), MsgBox::Critical);
}

// The import runs under the status bar's progress report: the window stays drawn, no other
// command starts meanwhile (the import holds an open transaction), and Esc stops it with
// nothing stored. The followed symbols' newest bars are stored in the import's transaction:
// the file comes in whole with them, or not at all.
void ImportPriceCSV(MainWindowHost &window)
{
    const QString path =
        Dialogs().OpenFileName(QStringLiteral("Import Prices"), CsvFilter, QStringLiteral("*.csv"));
    if (path.isEmpty())
        return;
    ProgressReport &progress = window.Progress();
    progress.Begin(ProgressSteps);
    const QString fileName = QFileInfo(path).fileName();
    progress.SetMessage(QStringLiteral("Importing ") + fileName);
    const PriceImportResult result = ImportPriceCsvFile(
        *G().PriceConnection, path,
        [&progress](qsizetype done, qsizetype total) {
            progress.SetValue(int(done * ProgressSteps / qMax(total, 1)));
            return !progress.Cancelled();
        },
        PriceFileBlock, storeLastPrices);
    // A failed import says why in its message box; the panel does not report it done.
    if (!result.Ok) {
        progress.SetMessage(result.Cancelled ? QStringLiteral("Cancelled") : QString());
        progress.End();
        if (!result.Message.isEmpty())
            MsgBoxShow(result.Message, result.MessageStyle);
        return;
    }
    const QString summary = ImportSummary(result, fileName);
    progress.SetMessage(summary);
    progress.End();
    // The charted symbol shows its new rows at once; the switch clears the message panel, so
    // the summary is said again after it.
    if (result.Tickers.contains(window.Symbol(), Qt::CaseInsensitive)) {
        if (const std::shared_ptr<View> view = window.CurrentView())
            emit view->SeriesChanged();
        window.SetStatusPanel(summary);
    }
}

QString ImportSummary(const PriceImportResult &result, const QString &fileName)
{
    const qsizetype symbols = result.Tickers.size();
    // A few tickers are named; a long list would only be cut off by the panel.
    constexpr qsizetype NamedTickers = 3;
    const QString named =
        symbols > 0 && symbols <= NamedTickers
            ? QStringLiteral(" (%1)").arg(result.Tickers.join(QStringLiteral(", ")))
            : QString();
    // The import stores every record or none: a stored file had nothing left out.
    return QStringLiteral("Stored %1 %2 of %3 %4%5 from %6, none skipped")
        .arg(result.Rows)
        .arg(result.Rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"))
        .arg(symbols)
        .arg(symbols == 1 ? QStringLiteral("symbol") : QStringLiteral("symbols"), named, fileName);
}

void RegisterPriceFileCommands(MainWindowHost &window)
{
    window.Commands().SetCommand(QStringLiteral("mnuStdFileExport"), [&window] { Export(window); });
    window.Commands().SetCommand(QStringLiteral("mnuStdFileImport"),
                                 [&window] { ImportPriceCSV(window); });
}

} // namespace korvale

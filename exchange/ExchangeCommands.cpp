#include "exchange/ExchangeCommands.h"

#include "core/CommandActions.h"
#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "exchange/ExchangeReader.h"
#include "exchange/XMLExchange.h"
#include "market/View.h"
#include "market/WorkbenchHost.h"
#include "platform/DialogService.h"
#include "platform/FileReader.h"

#include <QFileInfo>

namespace korvale {

namespace {

// The status bar shows an exchange's progress while the exchange lives. Unlike the progress
// of a long command it takes no input away: the exchange asks for a file and shows messages.
// It starts empty, with nothing said, whatever an earlier exchange left; an exchange that ends
// before it is complete (at 100) leaves nothing said either, its message box having said why.
class ExchangeProgress
{
public:
    explicit ExchangeProgress(WorkbenchHost &window) : m_window(window)
    {
        window.BeginProgress(100);
        window.ShowProgress(QString(), 0);
        Exchange.ProgressReport = [this](const QString &msg, int prct) {
            m_complete = prct >= 100;
            m_window.ShowProgress(msg, prct);
        };
    }
    ~ExchangeProgress()
    {
        if (!m_complete)
            m_window.ShowProgress(QString(), 0);
        m_window.EndProgress();
    }
    ExchangeProgress(const ExchangeProgress &) = delete;
    ExchangeProgress &operator=(const ExchangeProgress &) = delete;

    XMLExchange Exchange;

private:
    WorkbenchHost &m_window;
    bool m_complete = false;
};

} // namespace

void ExportView(WorkbenchHost &window)
{
    ExchangeProgress progress(window);
    progress.Exchange.ExportView(Current().View().get());
}

void ImportView(WorkbenchHost &window)
{
    const QString path = Dialogs().OpenFileName(QStringLiteral("Import View"), ExchangeFileFilter(),
                                                QStringLiteral("*.xml"));
    DBConnection *db = G().MainConnection.get();
    if (path.isEmpty() || !db)
        return;
    // The view in use is saved with the import, in one transaction: when the database can't be
    // had, nothing is stored and the window stays as it was.
    const QString notImported =
        QStringLiteral("The view of %1 was not imported").arg(QFileInfo(path).fileName());
    DBConnection::Transaction importing(*db);
    if (!importing.Begun(notImported))
        return;
    // A view in use that was not saved (it has said why) is not switched from.
    if (const std::shared_ptr<View> current = Current().View(); current && !current->Save())
        return;
    std::shared_ptr<View> view;
    {
        ExchangeProgress progress(window);
        QString problem;
        const std::optional<QByteArray> file =
            ReadWholeFile(path, ExchangeLimits::FileBytes, &problem);
        if (!file) {
            MsgBoxShow(problem + QLatin1Char('.'), MsgBox::Critical);
            return;
        }
        const qint32 id = progress.Exchange.ImportView(*file);
        if (!id)
            return;
        if (!importing.Committed(notImported))
            return;
        view = ReadImportedView(id);
    }
    if (!view)
        return;
    window.SetView(view);
    window.SelectTreeViewNode(GetObjectPath(view.get()));
}

void RegisterExchangeCommands(WorkbenchHost &window)
{
    window.Commands().SetCommand(QStringLiteral("mnuStdFileExportView"),
                                 [&window] { ExportView(window); });
    window.Commands().SetCommand(QStringLiteral("mnuStdFileImportView"),
                                 [&window] { ImportView(window); });
}

} // namespace korvale

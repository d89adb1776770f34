#include "exchange/ExchangeCommands.h"

#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "exchange/ExchangeReader.h"
#include "exchange/XMLExchange.h"
#include "market/View.h"
#include "market/WorkbenchHost.h"
#include "platform/DialogService.h"
#include "platform/FileReader.h"

namespace korvale {

namespace {

// The status bar shows an exchange's progress while the exchange lives. Unlike the progress
// of a long command it takes no input away: the exchange asks for a file and shows messages.
class ExchangeProgress
{
public:
    explicit ExchangeProgress(WorkbenchHost &window) : m_window(window)
    {
        window.BeginProgress(100);
        Exchange.ProgressReport = [&window](const QString &msg, int prct) {
            window.ShowProgress(msg, prct);
        };
    }
    ~ExchangeProgress() { m_window.EndProgress(); }
    ExchangeProgress(const ExchangeProgress &) = delete;
    ExchangeProgress &operator=(const ExchangeProgress &) = delete;

    XMLExchange Exchange;

private:
    WorkbenchHost &m_window;
};

} // namespace

void ExportView(WorkbenchHost &window)
{
    ExchangeProgress progress(window);
    progress.Exchange.ExportView(Current().View().get());
}

void ImportView(WorkbenchHost &window)
{
    if (const std::shared_ptr<View> current = Current().View())
        current->Save();
    const QString path = Dialogs().OpenFileName(QStringLiteral("Import View"), ExchangeFileFilter(),
                                                QStringLiteral("*.xml"));
    if (path.isEmpty())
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
        view = id ? ReadImportedView(id) : nullptr;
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

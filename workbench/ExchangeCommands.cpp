#include "workbench/ExchangeCommands.h"

#include "annotations/ProgressReport.h"
#include "core/Globals.h"
#include "core/ObjectPaths.h"
#include "exchange/ExchangeReader.h"
#include "exchange/XMLExchange.h"
#include "market/View.h"
#include "platform/DialogService.h"
#include "platform/FileReader.h"
#include "workbench/CommandActions.h"
#include "workbench/ReruZuvud.h"

namespace korvale {

namespace {

// The status bar shows an exchange's progress while the exchange lives.
class ExchangeProgress
{
public:
    explicit ExchangeProgress(ReruZuvud &window) : m_progress(window.Progress())
    {
        m_progress.Begin(100);
        Exchange.ProgressReport = [this](const QString &msg, int prct) {
            m_progress.SetMessage(msg);
            m_progress.SetValue(prct);
        };
    }
    ~ExchangeProgress() { m_progress.End(); }
    ExchangeProgress(const ExchangeProgress &) = delete;
    ExchangeProgress &operator=(const ExchangeProgress &) = delete;

    XMLExchange Exchange;

private:
    ProgressReport &m_progress;
};

} // namespace

void ExportView(ReruZuvud &window)
{
    ExchangeProgress progress(window);
    progress.Exchange.ExportView(G().CurrentView.get());
}

void ImportView(ReruZuvud &window)
{
    if (const std::shared_ptr<View> current = G().CurrentView)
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

void RegisterExchangeCommands(ReruZuvud &window)
{
    window.Commands().SetCommand(QStringLiteral("mnuStdFileExportView"),
                                 [&window] { ExportView(window); });
    window.Commands().SetCommand(QStringLiteral("mnuStdFileImportView"),
                                 [&window] { ImportView(window); });
}

} // namespace korvale

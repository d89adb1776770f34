/*
 * Carries out the File menu's saving, creating and opening of objects, changing the in-memory
 * collections and the database and then telling the command host what to show. Where a new object
 * is stored at once, a transaction is begun first, the object is made and saved, and the commit
 * comes before the host hears of it. After a failed save or commit the object is taken back out of
 * its collection, or was not yet added. Copying a view also lends the source's own series and
 * fuzzy sets to the copy for the length of the write.
 */
#include "workbench/FileCommands.h"

#include "annotations/FollowItem.h"
#include "annotations/FollowList.h"
#include "core/DBConnection.h"
#include "core/Database.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "fuzzy/FuzzyLogic.h"
#include "fuzzy/FuzzySets.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/MarketHost.h"
#include "market/PSCollection.h"
#include "market/PriceSeries.h"
#include "market/Symbol.h"
#include "market/View.h"
#include "market/Views.h"
#include "market/WebLink.h"
#include "market/WebLinks.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "portfolio/model/Portfolio.h"
#include "webdata/WebServices.h"
#include "workbench/ObjectCommandHost.h"
#include "workbench/ObjectMembers.h"

#include <QDir>
#include <functional>
#include <vector>

namespace korvale {

namespace {

const QString FollowListFolder = QStringLiteral("FollowList.FollowList");

// Rows written for a copy under the source objects' own names: each object is written as a
// new row of the copy and then given back its id, view and Dirty, whether the transaction
// committed or not.
class BorrowedRows
{
public:
    // Runs on early returns too, so a writer may stop halfway: what was handed to Keep by then is
    // put back, and objects not yet reached were never changed.
    ~BorrowedRows()
    {
        for (const auto &restore : m_restore)
            restore();
    }
    void Keep(std::function<void()> restore) { m_restore.push_back(std::move(restore)); }

private:
    std::vector<std::function<void()>> m_restore;
};

// Stops at the first series that fails to save and returns false. The caller must then leave the
// transaction uncommitted, since earlier series have already been written under copyId.
bool writeSeriesCopies(const View &source, qint32 copyId, BorrowedRows &borrowed)
{
    for (const auto &entry : *source.DSCollection) {
        DataSeries &s = *entry.value;
        if (s.Formula.isEmpty() || s.Key().startsWith(QLatin1Char('?')))
            continue;
        // The captures read the present id, view and flag, so this must stay ahead of the
        // assignments below; moved after them, it would restore the copy's values to the source's
        // series.
        borrowed.Keep([series = entry.value, id = s.RecId, viewId = s.ViewId(), dirty = s.Dirty()] {
            series->RecId = id;
            series->SetViewId(viewId);
            series->SetDirty(dirty);
        });
        // Id 0 makes the save a new row instead of an update of the source's. A series with id 7
        // in view 3, copied to view 12, is saved as id 0 in view 12 and later gets 7 and 3 back.
        s.RecId = 0;
        s.SetViewId(copyId);
        s.SetDirty(true);
        if (!s.Save())
            return false;
    }
    return true;
}

// Takes the sets from CurrentFuzzySets() and not from a view passed in, so the result belongs to
// the copy only while the source is the current view, as it is in SaveViewAs.
bool writeFuzzySetCopies(qint32 copyId, BorrowedRows &borrowed)
{
    // Having no fuzzy sets counts as success; returning false here would make SaveViewAs give up
    // the whole copy.
    const FuzzySets *sets = CurrentFuzzySets();
    if (!sets)
        return true;
    for (const auto &entry : *sets) {
        FuzzySet &set = *entry.value;
        borrowed.Keep(
            [set = entry.value, id = set.RecId, viewId = set.ViewId, dirty = set.Dirty()] {
                set->RecId = id;
                set->ViewId = viewId;
                set->SetDirty(dirty);
            });
        set.RecId = 0;
        set.ViewId = copyId;
        set.SetDirty(true);
        if (!set.Save())
            return false;
    }
    return true;
}

// What a new symbol without stored prices is told when no download was offered for it: its
// chart stays empty, and how prices come in (an import, or the history service, named by its
// key when it has no address).
QString noPricesMessage(const QString &ticker)
{
    const QString start = ticker + QStringLiteral(" has no prices yet, so its chart is empty.  "
                                                  "Import them with File > Import Prices..., or ");
    // The text so far stops at "or ", so both endings have to carry the sentence on. The key and
    // the path go into one arg call, which keeps a "%2" inside the first from being taken for a
    // placeholder.
    if (ServiceAddress(WebService::History).isEmpty())
        return start + QStringLiteral("give the address of the price history service as %1 in the "
                                      "[Services] group of %2 to download them.")
                           .arg(ServiceKey(WebService::History),
                                QDir::toNativeSeparators(ProgramConfigFile()));
    return start + QStringLiteral("download them with Tools > Update Prices ....");
}

} // namespace

// The list is built on the first call and lives until the program ends, so references to its
// entries stay valid. Entries are filled by position and must follow the field order of
// NewObjectKind. Portfolios alone are saved at once, and their empty ImageKey makes the node take
// the object's own picture.
const QList<NewObjectKind> &NewObjectKinds()
{
    static const QList<NewObjectKind> kinds = {
        {QStringLiteral("mnustdFileNewMacro"), QStringLiteral("Macro"),
         QStringLiteral("Name of the new macro: "), QStringLiteral("Macro"),
         QStringLiteral("Macros.Macros"), QStringLiteral("Macro"), false},
        {QStringLiteral("mnustdFileNewReport"), QStringLiteral("Report"),
         QStringLiteral("Name of the new report: "), QStringLiteral("Report"),
         QStringLiteral("Reports.Reports"), QStringLiteral("Report"), false},
        {QStringLiteral("mnuStdFileNewPortfolio"), QStringLiteral("Portfolio"),
         QStringLiteral("Name of the new portfolio:"), QStringLiteral("Portfolio"),
         QStringLiteral("Portfolios.Portfolios"), QString(), true},
    };
    return kinds;
}

void FileCommands::Save()
{
    View *view = CurrentViewOrNull();
    if (!view)
        return;
    // On the strategy page the person saves the strategy on show, which the view stores with
    // itself: a database that can't be had is told naming the strategy.
    const QString strategy = m_host.ChartView() == 1 ? m_host.StrategyName() : QString();
    // Without a strategy to name, or without a connection to open a transaction on, the view's own
    // Save does the work and any telling.
    if (strategy.isEmpty() || !G().MainConnection) {
        view->Save();
        return;
    }
    const QString notSaved = QStringLiteral("The strategy %1 was not saved").arg(strategy);
    DBConnection::Transaction saving(*G().MainConnection);
    // The commit is reached only when the view's Save succeeded; otherwise the transaction goes
    // out of scope uncommitted.
    if (saving.Begun(notSaved) && view->Save())
        saving.Committed(notSaved);
}

void FileCommands::SaveAs()
{
    if (m_host.ChartView() == 1) {
        m_host.SaveStrategyAs();
        return;
    }
    Globals &g = G();
    const QString proposed =
        g.Views ? NewUniqueName(*g.Views, QStringLiteral("View")) : QStringLiteral("View");
    // Cancelling and clearing the text both end as an empty name, which returns quietly below; the
    // "Invalid name." message of SaveViewAs is therefore not reached from here.
    const QString name =
        Dialogs()
            .InputBox(QStringLiteral("Save view as:"), QStringLiteral("Save As"), proposed)
            .value_or(QString());
    // Read before the switch to the copy, because the host's answer belongs to the view on show;
    // it is set again after SwitchView so the copy opens with the same strategy.
    const QString strategy = m_host.StrategyName();
    if (name.isEmpty())
        return;
    WaitCursor wait;
    Dialogs().DoEvents();
    const std::shared_ptr<View> copy = SaveViewAs(name);
    // A refused name leaves the view as it was, changes and all.
    if (!copy)
        return;
    // The switch has not happened yet, so the flag cleared here is the source view's and not the
    // copy's.
    if (View *current = CurrentViewOrNull())
        current->SetDirty(false);
    // Redrawing stays off while view, selection and strategy change, and RefreshView then draws
    // the finished state. Nothing turns it on again automatically, so a return added between the
    // two calls would leave the chart frozen.
    m_host.SetRedrawOn(false);
    m_host.SwitchView(copy);
    m_host.SelectTreeViewNode(GetObjectPath(copy.get()));
    m_host.SetStrategyByName(strategy);
    m_host.SetRedrawOn(true);
    m_host.RefreshView();
}

std::shared_ptr<View> FileCommands::SaveViewAs(const QString &name)
{
    Globals &g = G();
    if (name.isEmpty()) {
        MsgBoxShow(QStringLiteral("Invalid name."), MsgBox::Exclamation);
        return nullptr;
    }
    // The name is looked for both as an item's name and as a key of the collection; a match on
    // either refuses it before anything is written.
    if (g.Views && (FindItemByName(*g.Views, name) || g.Views->Contains(name))) {
        MsgBoxShow(
            QStringLiteral("A view with that name already exists.  Please try a different name."),
            MsgBox::Exclamation);
        return nullptr;
    }
    View *source = CurrentViewOrNull();
    if (!source || !g.MainConnection)
        return nullptr;
    WaitCursor wait;
    auto copy = std::make_shared<View>();
    copy->SetName(name);
    copy->SetDescription(source->Description());
    copy->Tag = source->Tag;
    copy->StudyPeriods = source->StudyPeriods;
    // The chart's own series and the current price series are left out, as they are not overlays.
    // The others are cloned, so the two views don't share overlay objects.
    for (const auto &entry : *source->PSCollection)
        if (entry.value != source->PSCollection->ChartSeries &&
            entry.value != Current().PriceSeries())
            copy->PSCollection->Add(entry.value->Clone());

    DBConnection &db = *g.MainConnection;
    bool written = false;
    {
        // Declared before the transaction on purpose: locals are destroyed in reverse order, so
        // the transaction ends first and the source's objects get their ids back afterwards, on
        // early returns as well.
        BorrowedRows borrowed;
        DBConnection::Transaction transaction(db);
        if (!transaction.Begun(QStringLiteral("The view %1 was not saved").arg(name)))
            return nullptr;
        // The view and the fuzzy sets report their own failures; the series and the commit
        // are reported here.
        const bool reported = !copy->Save() || !writeFuzzySetCopies(copy->RecId, borrowed);
        // The order of these conditions matters: the view is saved first because its RecId is what
        // the fuzzy sets and series are filed under, and the commit is tried only after the last
        // series is written.
        written =
            !reported && writeSeriesCopies(*source, copy->RecId, borrowed) && transaction.Commit();
        if (!written && !reported)
            TellNotDone(db, QStringLiteral("The view %1 was not saved").arg(name),
                        MsgBox::Critical);
    }
    if (!written)
        return nullptr;
    copy->SetDirty(false);
    // The copy joins the list only after the commit, so a failed write has nothing to remove here.
    if (g.Views)
        g.Views->Add(copy);
    return copy;
}

std::shared_ptr<View> FileCommands::NewView()
{
    Globals &g = G();
    if (!g.Views)
        return nullptr;
    const QString name = NewUniqueName(*g.Views, QStringLiteral("View"));
    const QString notSaved = QStringLiteral("The view %1 was not saved").arg(name);
    DBConnection::Transaction saving(*g.MainConnection);
    if (!saving.Begun(notSaved))
        return nullptr;
    // The view is already in the collection when this returns, which is why the failure branch has
    // to remove it by its key.
    const std::shared_ptr<View> view = g.Views->CreateNew(name);
    // Unsaved, the view would be listed without a row of its own.
    if (!view->Save() || !saving.Committed(notSaved)) {
        g.Views->Remove(view->Key());
        return nullptr;
    }
    m_host.SwitchView(view);
    m_host.SelectTreeViewNode(GetObjectPath(view.get()));
    return view;
}

QString FileCommands::NewSymbol(const QString &ticker)
{
    Globals &g = G();
    QString symbol = ticker;
    if (symbol.isEmpty())
        symbol =
            Dialogs().InputBox(QStringLiteral("Please enter the new symbol.")).value_or(QString());
    // Upper case is applied to typed and passed tickers alike, so "abc" is followed, charted and
    // imported as "ABC".
    symbol = symbol.toUpper();
    if (!g.FollowList || symbol.isEmpty())
        return {};
    std::shared_ptr<FollowItem> item;
    {
        // The symbol's row and the follow item's are stored together or not at all.
        DBConnection::Transaction saving(*g.MainConnection);
        const QString notAdded =
            QStringLiteral("The symbol %1 was not added to the follow list").arg(symbol);
        if (!saving.Begun(notAdded))
            return {};
        try {
            item = g.FollowList->AddItem(symbol);
        } catch (const Error &) {
            return {};
        }
        if (!item)
            return {};
        // A refused commit leaves the item in the list without stored rows, so it is removed
        // again. The enclosing block ends the transaction before the tree, the chart and the
        // download are touched.
        if (!saving.Committed(notAdded)) {
            g.FollowList->Remove(item->Key());
            return {};
        }
    }
    const QString path = GetObjectPath(item.get());
    m_host.AddTreeNode(FollowListFolder, path, item->Caption(), item->ImageKey());
    m_host.SetSymbol(symbol);
    // Online and single-user, the symbol's history is offered at once (taken without asking
    // when the caller named the ticker).
    QString result;
    // An offer that is declined or fails still counts as offered: the result stays empty, and the
    // message about missing prices is not shown on top of it.
    const bool offered = m_host.CanImportPriceHistory() && !g.Settings.MultiUser;
    if (offered &&
        (!ticker.isEmpty() ||
         MsgBoxShow(QStringLiteral("Do you want to import price history for ") + symbol +
                        QStringLiteral(" now?"),
                    MsgBox::YesNo) == MsgBox::Yes) &&
        m_host.ImportPriceHistory(symbol))
        result = QStringLiteral("Imported");
    // Without the offer an empty chart would be all the person sees of a symbol never priced.
    if (!offered && item->SymbolObject && !item->SymbolObject->LastPeriodDate().isValid())
        MsgBoxShow(noPricesMessage(symbol), MsgBox::Information);
    // The folder is selected and sorted first and the item's node last, so the selection ends on
    // the new symbol.
    m_host.SelectTreeViewNode(FollowListFolder);
    m_host.SortTreeNode(FollowListFolder);
    m_host.SelectTreeViewNode(path);
    return result;
}

void FileCommands::NewWebLink()
{
    Globals &g = G();
    if (!g.WebLinks)
        return;
    const WebLinks::Link link = g.WebLinks->CreateNew();
    const QString path = GetObjectPath(link.get());
    m_host.AddTreeNode(QStringLiteral("WebLinks.WebLinks"), path, link->Caption(),
                       QStringLiteral("WebLink"));
    // The grid shows the new link, where its name and address are typed.
    selectNew(path, link.get());
}

void FileCommands::NewFuzzySetCommand()
{
    const FuzzySets *sets = CurrentFuzzySets();
    if (!sets)
        return;
    // A cleared or cancelled prompt makes nothing, so the default naming inside NewFuzzySet serves
    // only callers that pass no name.
    const QString name = Dialogs()
                             .InputBox(QStringLiteral("Name for new object"), {},
                                       NewUniqueName(*sets, QStringLiteral("FuzzySet")))
                             .value_or(QString());
    if (!name.isEmpty())
        NewFuzzySet(name);
}

std::shared_ptr<FuzzySet> FileCommands::NewFuzzySet(const QString &name)
{
    FuzzySets *sets = CurrentFuzzySets();
    const View *view = CurrentViewOrNull();
    if (!sets || !view)
        return nullptr;
    auto set = std::make_shared<FuzzySet>();
    set->ViewId = view->RecId;
    set->SetName(name.isEmpty() ? NewUniqueName(*sets, QStringLiteral("FuzzySet")) : name);
    {
        const QString notSaved = QStringLiteral("The fuzzy set %1 was not saved").arg(set->Name());
        DBConnection::Transaction saving(*G().MainConnection);
        if (!saving.Begun(notSaved))
            return nullptr;
        // The set is added before it is saved, so both a failed Save and a refused commit must
        // take it out again.
        sets->Add(set);
        set->SetDirty(true);
        if (!set->Save() || !saving.Committed(notSaved)) {
            sets->Remove(set->Key());
            return nullptr;
        }
    }
    const QString path = GetObjectPath(set.get());
    m_host.AddTreeNode(GetObjectPath(sets), path, set->Name(), set->ImageKey());
    selectNew(path, set.get());
    // The editor gets a series only when the current one reports the type "Data" and really is a
    // DataSeries; with no current series, or another type, it is given null.
    QObject *current = Host().CurrentSeries();
    auto *series = current && current->property("SeriesType").toString() == QLatin1String("Data")
                       ? qobject_cast<DataSeries *>(current)
                       : nullptr;
    m_host.ShowFuzzySetEditor(set, series);
    return set;
}

bool FileCommands::CanCreate(const NewObjectKind &kind)
{
    QObject *collection = RegisteredCollection(kind.ClassName);
    // Both members are looked up by name at run time, so renaming either on a collection disables
    // its New command without a compile error.
    return collection && HasMember(collection, "CreateNew", 1) && HasMember(collection, "Item", 1);
}

QObject *FileCommands::NewObject(const NewObjectKind &kind)
{
    QObject *collection = RegisteredCollection(kind.ClassName);
    if (!collection || !CanCreate(kind))
        return nullptr;
    const QString proposed = NewUniqueName(PublishedNames(collection), kind.BaseName);
    const QString name = Dialogs().InputBox(kind.Prompt, {}, proposed).value_or(QString());
    if (name.isEmpty())
        return nullptr;
    // Stays empty for kinds that are not saved at once, and the save step below is then skipped.
    // For the others it begins before CreateNew, so whatever that writes falls inside the
    // transaction.
    std::optional<DBConnection::Transaction> saving;
    const QString notSaved =
        QStringLiteral("The %1 %2 was not saved").arg(kind.BaseName.toLower(), name);
    if (kind.SaveAtOnce && !saving.emplace(*G().MainConnection).Begun(notSaved))
        return nullptr;
    const auto made = CallMember(collection, "CreateNew", {name});
    QObject *object = made ? made->value<QObject *>() : nullptr;
    if (!object)
        return nullptr;
    if (saving) {
        // A missing Save member, a false result and a refused commit are treated alike: the object
        // is removed from its collection and the caller gets nullptr.
        const auto saved = CallMember(object, "Save");
        if (!saved || !saved->toBool() || !saving->Committed(notSaved)) {
            // The object was told why it was not saved; unsaved, it is not kept.
            CallMember(collection, "Remove", {TextMember(object, "Key")});
            return nullptr;
        }
    }
    const QString path = GetObjectPath(object);
    m_host.AddTreeNode(kind.FolderKey, path, TextMember(object, "Caption"),
                       kind.ImageKey.isEmpty() ? TextMember(object, "ImageKey") : kind.ImageKey);
    // A new portfolio becomes the chart's.
    if (auto *portfolio = qobject_cast<Portfolio *>(object))
        m_host.SetPortfolio(portfolio->shared_from_this());
    selectNew(path, object);
    return object;
}

// The new object's node is selected and the grid shows the object, as a click on the node
// would: selecting a node alone leaves the grid on the object shown before.
void FileCommands::selectNew(const QString &path, QObject *object)
{
    m_host.SelectTreeViewNode(path);
    m_host.SetCurrentObject(object);
}

void FileCommands::Open()
{
    if (QObject *object = m_host.CurrentObject())
        m_host.OpenObject(object);
}

} // namespace korvale

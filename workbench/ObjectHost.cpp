#include "workbench/ObjectHost.h"

#include "annotations/Note.h"
#include "annotations/TrendLine.h"
#include "core/Globals.h"
#include "core/PropertyGrid.h"
#include "fuzzy/FuzzyLogic.h"
#include "fuzzy/FuzzySet.h"
#include "fuzzy/FuzzySets.h"
#include "fuzzy/frmFuzzySet.h"
#include "market/DSCollection.h"
#include "market/DataSeries.h"
#include "market/View.h"
#include "market/WebLink.h"
#include "platform/Canvas.h"
#include "platform/CanvasItems.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "workbench/Explorer.h"
#include "workbench/ExplorerModel.h"
#include "workbench/MainClientArea.h"
#include "workbench/MainStatusBar.h"
#include "workbench/MainWindowHost.h"
#include "workbench/ObjectMembers.h"

#include <QMetaObject>
#include <QTreeWidget>

namespace korvale {

namespace {

bool isPaneName(const QString &name)
{
    return name == QLatin1String("PriceChart") || name == QLatin1String("VolumeChart") ||
           name == QLatin1String("IndicatorChart");
}

// A collection's key repeats its class word. An object of a class kept in a collection is
// an item even when its key happens to be its class word (a set named "FuzzySet").
bool isCollection(const QObject &object, const QString &bareClass)
{
    if (object.property("Key").toString() != bareClass)
        return false;
    const QObject *holder = GetCollectionForClass(bareClass);
    return !holder || holder == &object;
}

// Objects whose every edit in the grid is stored at once.
bool savedOnEachEdit(const QString &bareClass)
{
    return bareClass == QLatin1String("Note") || bareClass == QLatin1String("Macro") ||
           bareClass == QLatin1String("FuzzySet") || bareClass == QLatin1String("WebLink");
}

// The view stores its series with itself, and only when it is marked changed: an edited
// series would otherwise be lost at the close.
void markViewChanged()
{
    if (View *view = CurrentViewOrNull())
        view->SetDirty(true);
}

} // namespace

ObjectHost::ObjectHost(MainWindowHost &window, PropertyGrid &grid)
    : QObject(&window.MainWidget()), m_window(window), m_grid(grid)
{
    connect(&m_grid, &PropertyGrid::ApplyObject, this, &ObjectHost::ctlProperties_ApplyObject);
    connect(&m_grid, &PropertyGrid::PropertyChanged, this,
            &ObjectHost::ctlProperties_PropertyChanged);
    // The window's settings in the grid show the chart's shown periods however they changed
    // (a wheel, a key, a toolbar button).
    connect(&m_window.chart(), &Chart::DisplayPeriodsChanged, this, [this] {
        if (m_grid.Subject().get() == &m_window.Settings())
            m_grid.SetSubject(m_grid.Subject());
    });
}

PropertySheetPtr ObjectHost::SheetOf(const std::shared_ptr<QObject> &object)
{
    auto *sheet = dynamic_cast<PropertySheet *>(object.get());
    return sheet ? PropertySheetPtr(object, sheet) : nullptr;
}

// The window stands for its settings sheet.
PropertySheetPtr ObjectHost::sheetOf(const std::shared_ptr<QObject> &object) const
{
    if (object.get() == &m_window.MainWidget())
        return PropertySheetPtr(object, &m_window.Settings());
    return SheetOf(object);
}

// The object a sheet of the grid stands for: the window for its settings sheet.
QObject *ObjectHost::objectOf(const PropertySheetPtr &sheet) const
{
    if (sheet.get() == &m_window.Settings())
        return &m_window.MainWidget();
    return dynamic_cast<QObject *>(sheet.get());
}

void ObjectHost::MakeCurrent(QObject *object)
{
    std::shared_ptr<QObject> shared = SharedObjectOf(object);
    if (!shared && object)
        shared = std::shared_ptr<QObject>(std::shared_ptr<QObject>(), object);
    SetCurrentObject(std::move(shared));
}

void ObjectHost::MakeWindowCurrent()
{
    MakeCurrent(&m_window.MainWidget());
}

void ObjectHost::SetCurrentObject(std::shared_ptr<QObject> object)
{
    MainStatusBar &status = m_window.Status();
    if (!object) {
        status.SetPanelText(StatusKeys::Message, QString());
    } else {
        const QString name = ObjectName(object.get());
        status.SetPanelText(StatusKeys::Message, name == QLatin1String("ReruZuvud")
                                                     ? QStringLiteral("PriceChart")
                                                     : name);
        // The same object again shows its current values; another one is shown below.
        if (object == m_current && !isPaneName(name) && m_grid.isVisible())
            m_grid.SetSubject(sheetOf(object));
    }
    if (object != m_current) {
        m_current = std::move(object);
        m_grid.SetSubject(sheetOf(m_current));
        // The tree shows which of its objects the grid edits, so its keys and popup are not
        // taken to act on a node left highlighted from before.
        m_window.Explorer().FollowCurrentObject(m_current.get());
    }
}

void ObjectHost::SetOpener(const QString &bareClass, std::function<void(QObject &)> opener)
{
    m_openers.insert(bareClass, std::move(opener));
}

void ObjectHost::OpenObject(QObject *object)
{
    if (!object || !object->property("Class").isValid())
        return;
    const QString bareClass = BareClassOf(object);
    const WaitCursor wait;
    Explorer &explorer = m_window.Explorer();
    const auto selectNode = [&] {
        m_window.Controls().TreeView->show();
        explorer.SelectTreeViewNode(GetObjectPath(object));
    };
    if (const auto opener = m_openers.constFind(bareClass); opener != m_openers.constEnd()) {
        opener.value()(*object);
    } else if (bareClass == QLatin1String("FollowItem")) {
        m_window.chart().State.RedrawOn = true;
        m_window.SetSymbol(object->property("Symbol").toString());
        if (m_window.ChartView() != 0)
            m_window.SetChartView(0);
    } else if (bareClass == QLatin1String("Symbol")) {
        m_window.SetSymbol(object->property("Symbol").toString());
    } else if (auto *set = qobject_cast<FuzzySet *>(object)) {
        openFuzzySet(*set);
    } else if (auto *view = qobject_cast<View *>(object)) {
        m_window.SetView(view->shared_from_this());
        selectNode();
    } else if (auto *link = qobject_cast<WebLink *>(object)) {
        link->Open(m_window.Symbol());
        selectNode();
    } else {
        selectNode();
    }
}

// A selected series of an indicator pane, current on the chart, is what the set is shaped
// against.
void ObjectHost::openFuzzySet(FuzzySet &set)
{
    frmFuzzySet *editor = frmFuzzySet::Instance(&m_window.MainWidget());
    editor->Editor().Host = this;
    editor->SetFuzzySet(
        std::static_pointer_cast<FuzzySet>(std::shared_ptr<QObject>(m_current, &set)));
    editor->SetDataSeries(nullptr);
    const auto *series = qobject_cast<DataSeries *>(m_window.CurrentSeries());
    if (series && series->Selected() && series->SeriesType != QLatin1String("Price") &&
        series->ChartName() == ChartNames::Indicator)
        if (const View *view = CurrentViewOrNull())
            editor->SetDataSeries(view->DSCollection->Item(series->Key()));
    editor->setWindowModality(Qt::ApplicationModal);
    editor->show();
}

void ObjectHost::SelectSeries(DataSeries &series)
{
    m_window.chart().ResetSelections();
    // The window hands an open editor only the series of indicator panes; the one the person
    // chose in the editor itself stays the editor's, whatever pane it is drawn on.
    frmFuzzySet *editor = frmFuzzySet::Instance(&m_window.MainWidget());
    const std::shared_ptr<DataSeries> chosen = editor->DataSeries();
    m_window.SetCurrentSeries(&series);
    editor->SetDataSeries(chosen);
    series.SetSelected(true);
    m_window.Redraw();
}

void ObjectHost::AddFuzzySetNode(FuzzySet &set)
{
    Explorer &explorer = m_window.Explorer();
    const QString folderKey = GetObjectPath(CurrentFuzzySets());
    if (!explorer.AddNode(folderKey, GetObjectPath(&set), set.Caption(), set.ImageKey()))
        return;
    explorer.SortChildren(explorer.Node(folderKey));
    SelectTreeViewNode(GetObjectPath(&set));
}

void ObjectHost::SelectTreeViewNode(const QString &key)
{
    m_window.SelectTreeViewNode(key);
}

void ObjectHost::SetEditor(const QString &bareClass, std::function<void(QObject &)> editor)
{
    m_editors.insert(bareClass, std::move(editor));
}

void ObjectHost::EditObject(QObject *object)
{
    if (!object)
        return;
    if (const auto editor = m_editors.constFind(BareClassOf(object));
        editor != m_editors.constEnd())
        editor.value()(*object);
}

bool ObjectHost::save(QObject &object, const char *method)
{
    bool saved = false;
    if (!QMetaObject::invokeMethod(&object, method, Qt::DirectConnection,
                                   Q_RETURN_ARG(bool, saved)))
        return false;
    return saved;
}

void ObjectHost::SaveObject(QObject *object)
{
    if (!object)
        return;
    const QString bareClass = BareClassOf(object);
    if (bareClass == QLatin1String("DataSeries") || bareClass == QLatin1String("PriceSeries") ||
        bareClass == QLatin1String("DSFunction"))
        return;
    if (!save(*object, "Save"))
        MsgBoxShow(QStringLiteral("An error was encountered saving ") + ObjectName(object) +
                       QStringLiteral(".  The operation has been aborted."),
                   MsgBox::Critical);
}

void ObjectHost::renameNode(QObject &object, const QString &text)
{
    m_window.Explorer().SetNodeText(GetObjectPath(&object), text);
}

// Stores the object the grid edited. A failed save has shown its reason and leaves the
// object changed, still to be saved, and its node as it was.
void ObjectHost::ctlProperties_ApplyObject(const PropertySheetPtr &subject)
{
    auto *object = dynamic_cast<QObject *>(subject.get());
    if (!object)
        return;
    const QString bareClass = BareClassOf(object);
    if (!object->property("Key").isValid() || isCollection(*object, bareClass))
        return;
    switch (ApplyActionFor(bareClass)) {
    case ApplyAction::Nothing:
        break;
    case ApplyAction::SaveFollowItem:
        if (save(*object, "Save"))
            renameNode(*object, object->property("Symbol").toString());
        break;
    case ApplyAction::MarkViewDirty:
        markViewChanged();
        break;
    case ApplyAction::Save:
        save(*object, "Save");
        break;
    case ApplyAction::SaveDef:
        save(*object, "SaveDef");
        break;
    case ApplyAction::RenameNode:
        renameNode(*object, ObjectName(object));
        break;
    case ApplyAction::Ask:
        if (MsgBoxShow(QStringLiteral("Do you want to save the changes made to ") +
                           object->property("Caption").toString() + QLatin1Char('?'),
                       MsgBox::YesNoCancel | MsgBox::Question,
                       QStringLiteral("Properties")) == MsgBox::Yes &&
            save(*object, "Save")) {
            subject->SetDirty(false);
            renameNode(*object, ObjectName(object));
        }
        break;
    }
}

void ObjectHost::ctlProperties_PropertyChanged(const QString &name, const QVariant &previous)
{
    const PropertySheetPtr subject = m_grid.Subject();
    QObject *object = objectOf(subject);
    if (!object)
        return;
    const QString bareClass = BareClassOf(object);
    if (auto *line = qobject_cast<TrendLine *>(object)) {
        if (name == QLatin1String("LineType") && line->AutoFit) {
            line->FitByType(m_window.TrendlineOffset());
            line->Draw();
        }
        m_grid.SetSubject(subject);
        return;
    }
    // An edit that could not be stored (the object has said why) stays in the object, changed,
    // as the grid shows it: the next save, or the program's closing, stores it, or names it when
    // it can't. An edit a close takes is stored by that close.
    if (savedOnEachEdit(bareClass) && !StoringLater::Active())
        save(*object, "Save");
    if (auto *note = qobject_cast<Note *>(object)) {
        // A note's marker stands over the bar of its date: the price pane draws it there again;
        // its tooltip is the note's text as it is now.
        if (name == QLatin1String("NoteDate"))
            m_window.chart().RefreshChart(m_window.chart().PriceChart());
        else if (name == QLatin1String("Text"))
            m_window.ShowNoteText(*note);
    }
    try {
        if (bareClass != QLatin1String("ReruZuvud") && !GetCollectionForClass(bareClass))
            return;
        followChange(*object, bareClass, name);
        if (name == QLatin1String("Name") && bareClass != QLatin1String("FollowItem")) {
            followRename(*object, bareClass, previous);
            m_window.RefreshStatusBar();
            // The object may have kept its name or been given another than the one typed.
            m_grid.SetSubject(subject);
        }
    } catch (const Error &e) {
        if (name != QLatin1String("Name")) {
            MsgBoxShow(e.Description, MsgBox::Critical);
            subject->SetProperty(name, previous);
        }
        m_grid.SetSubject(subject);
    }
}

void ObjectHost::followChange(QObject &subject, const QString &bareClass, const QString &name)
{
    Chart &chart = m_window.chart();
    switch (ReactionFor(bareClass, name)) {
    case PropertyReaction::None:
        break;
    case PropertyReaction::RefreshFollowNode:
        if (QTreeWidgetItem *node = m_window.Explorer().Node(GetObjectPath(&subject)))
            m_window.Explorer().RefreshNode(node);
        break;
    case PropertyReaction::RedrawSeriesPane:
        markViewChanged();
        if (Canvas *pane = chart.ObjectsChart(&subject)) {
            if (pane->Name() == QLatin1String("IndicatorChart"))
                if (CanvasLabel *label = chart.IndicatorLabel(pane->Index()))
                    label->SetForeColor(quint32(subject.property("Color").toInt()));
            if (chart.State.RedrawOn)
                chart.RefreshChart(pane);
        }
        break;
    case PropertyReaction::RedrawPricePane:
        markViewChanged();
        chart.RefreshChart(chart.PriceChart());
        break;
    case PropertyReaction::ReloadSymbol:
        if (const std::shared_ptr<View> view = m_window.CurrentView())
            emit view->SeriesChanged();
        break;
    case PropertyReaction::RedrawAll:
        chart.Redraw();
        break;
    }
}

// A data series keeps its key, so only its node's text changes; any other object's key holds
// its name, so its node is replaced under the same folder, keeping its bold state.
void ObjectHost::followRename(QObject &subject, const QString &bareClass, const QVariant &previous)
{
    Explorer &explorer = m_window.Explorer();
    const QString path = GetObjectPath(&subject);
    if (bareClass == QLatin1String("DataSeries")) {
        renameNode(subject, subject.property("Caption").toString());
        explorer.SelectTreeViewNode(path);
        return;
    }
    const QString oldKey = bareClass + QLatin1Char('.') + previous.toString();
    QTreeWidgetItem *old = explorer.Node(oldKey);
    const bool bold = old && explorer.Bold(old);
    const std::shared_ptr<QObject> shared = old ? explorer.NodeObject(old) : m_current;
    if (shared.get() != &subject)
        return;
    const QString folderKey = GetObjectPath(GetCollectionForClass(bareClass));
    QTreeWidgetItem *node = explorer.AddNode(folderKey, shared);
    if (!node)
        return;
    explorer.RemoveNode(oldKey);
    explorer.SortChildren(node->parent());
    explorer.SetBold(node, bold);
    explorer.SelectTreeViewNode(path);
}

} // namespace korvale

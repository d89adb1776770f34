#include "market/View.h"

#include "core/DBConnection.h"
#include "core/Globals.h"
#include "core/NotDone.h"
#include "core/SaveUndo.h"
#include "market/ComputingContext.h"
#include "market/DSCollection.h"
#include "market/FiledName.h"
#include "market/MarketHost.h"
#include "market/PSCollection.h"
#include "market/ViewChild.h"
#include "market/Views.h"
#include "platform/DialogService.h"
#include "platform/VBConvert.h"

#include <QPointer>

namespace korvale {

ViewSettings CurrentViewSettings()
{
    const View *view = CurrentViewOrNull();
    return view ? ViewSettings{view->RecId, view->BarInterval, view->StudyPeriods} : ViewSettings{};
}

const View *DerivingView()
{
    if (const ComputingContext *context = DerivingContext())
        return &context->View();
    return CurrentViewOrNull();
}

PriceSeries *DerivingPrices()
{
    if (const ComputingContext *context = DerivingContext())
        return context->Prices().get();
    const Globals *g = GlobalsOrNull();
    return g ? g->Selected().PriceSeries().get() : nullptr;
}

View::View()
    : DSCollection(std::make_shared<korvale::DSCollection>()),
      PSCollection(std::make_shared<korvale::PSCollection>())
{
}

View::~View() = default;

void View::SetName(const QString &name)
{
    m_storedName.Renaming(RecId != 0, m_name);
    RenameFiled(G().Views.get(), m_name, name);
}

const PropertyTable<View> &View::Properties() const
{
    const auto name = [](View &view, const QVariant &value) { view.SetName(value.toString()); };
    static const PropertyTable<View> table{
        .Rows = {{.Name = QStringLiteral("Name"),
                  .Help = QStringLiteral("User provided unique name."),
                  .Get = [](View &view) -> QVariant { return view.m_name; },
                  .Set = name,
                  .Load =
                      [name](View &view, const QVariant &value) {
                          if (value.toString() != view.m_name)
                              name(view, value);
                      }},
                 {.Name = QStringLiteral("Description"),
                  .Type = PropertyType::LongText,
                  .Help = QStringLiteral("Description."),
                  .Get = [](View &view) -> QVariant { return view.m_description; },
                  .Set = [](View &view,
                            const QVariant &value) { view.m_description = value.toString(); }},
                 {.Name = QStringLiteral("BarInterval"),
                  .Type = PropertyType::Choice,
                  .Help = QStringLiteral("Span of each time period"),
                  .Get = [](View &view) -> QVariant { return view.BarInterval; },
                  .Set = [](View &view,
                            const QVariant &value) { view.BarInterval = vb::CLng(value); },
                  .Options = NumberedChoices(
                      {QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month")}),
                  .Marked = true},
                 {.Name = QStringLiteral("Tag"),
                  .Set = [](View &view, const QVariant &value) { view.Tag = value.toString(); }}},
        .ShowErrors = MsgBox::OKOnly,
        .LoadClearsDirty = true};
    return table;
}

void View::MakeCurrent()
{
    Current().SetView(shared_from_this());
    registerIfCurrent(DSCollection.get());
    registerIfCurrent(PSCollection.get());
}

void View::registerIfCurrent(QObject *collection)
{
    if (CurrentViewOrNull() == this)
        ReplaceRegisteredCollection(collection);
}

void View::Read()
{
    Globals &g = G();
    MakeCurrent();
    ReadDataSeries();
    ReadOverlays();
    for (const auto &child : g.ViewChildren)
        child->Read(*this);
    m_dirty = false;
}

void View::ReadDataSeries()
{
    const std::shared_ptr<DataSeries> volume = DSCollection->VolumeSeries();
    DSCollection = std::make_shared<korvale::DSCollection>();
    registerIfCurrent(DSCollection.get());
    if (volume)
        DSCollection->Add(volume);
    DBConnection *db = G().MainConnection.get();
    if (!db)
        return;
    auto rows = db->GetRecordset(
        QStringLiteral("SELECT * FROM \"DataSeries\" WHERE \"ViewId\" = ? ORDER BY \"Id\""),
        {RecId});
    if (!rows)
        return;
    while (rows->next()) {
        auto s = std::make_shared<DataSeries>();
        s->RecId = rows->value(QStringLiteral("Id")).toInt();
        s->SetViewId(rows->value(QStringLiteral("ViewId")).toInt());
        s->SetName(rows->value(QStringLiteral("Name")).toString());
        s->Formula = rows->value(QStringLiteral("Formula")).toString();
        s->SubIndex = rows->value(QStringLiteral("SubIndex")).toString();
        s->SetColor(rows->value(QStringLiteral("Color")).toInt());
        s->SetChartName(rows->value(QStringLiteral("ChartName")).toString());
        s->SetChartIndex(rows->value(QStringLiteral("ChartIndex")).toInt());
        s->GraphStyle = rows->value(QStringLiteral("GraphStyle")).toInt();
        s->ScaleType = rows->value(QStringLiteral("ScaleType")).toInt();
        s->UpperLimit = rows->value(QStringLiteral("UpperLimit")).toFloat();
        s->LowerLimit = rows->value(QStringLiteral("LowerLimit")).toFloat();
        s->ZOrder = rows->value(QStringLiteral("ZOrder")).toInt();
        s->SetOrigin(rows->value(QStringLiteral("Origin")).toInt());
        s->Tag = rows->value(QStringLiteral("Tag")).toString();
        s->Keep = true;
        DSCollection->Add(s);
    }
}

void View::Refresh()
{
    if (View *current = CurrentViewOrNull()) {
        current->DSCollection->RemoveUnkeptSeries();
        emit current->SeriesChanged();
    }
}

bool View::saveRows()
{
    Globals &g = G();
    DBConnection &db = *g.MainConnection;
    if (RecId == 0) {
        const auto id = db.InsertRow(
            QStringLiteral("INSERT INTO \"View\" (\"UserId\", \"Name\") VALUES (?, ?)"),
            {Current().UserId(), m_name});
        if (!id)
            return false;
        RecId = qint32(*id);
    }
    if (db.ExecuteUpdate(
            QStringLiteral(
                "UPDATE \"View\" SET \"Name\" = ?, \"Description\" = ?, \"BarInterval\" = ?, "
                "\"Tag\" = ?, \"StrategyId\" = ? WHERE \"Id\" = ?"),
            {m_name, m_description, BarInterval, Tag, StrategyId, RecId},
            QStringLiteral("The row of view %1 no longer exists; the view was not saved.")
                .arg(m_storedName.Of(m_name))) != 0)
        return false;

    // Every stored series is written with this view's id (a view's first save gives it one),
    // then the rows of series no longer in the view go.
    QStringList marks;
    SqlParams ids{RecId};
    for (const auto &entry : *DSCollection) {
        DataSeries &s = *entry.value;
        if (s.Formula.isEmpty() || s.Key().startsWith(QLatin1Char('?')))
            continue;
        // A new view's id goes back with it when the save is rolled back, and so do its
        // series'.
        if (s.ViewId() != RecId)
            db.UndoOnRollback([series = QPointer<DataSeries>(&s), former = s.ViewId()] {
                if (series)
                    series->SetViewId(former);
            });
        s.SetViewId(RecId);
        if (!s.Save() && !s.Formula.startsWith(QLatin1String("Run(")))
            return false;
        marks << QStringLiteral("?");
        ids << s.RecId;
    }
    if (DSCollection->Count() > 0) {
        const QString notIn = marks.isEmpty() ? QString()
                                              : QStringLiteral(" AND \"Id\" NOT IN (") +
                                                    marks.join(QLatin1Char(',')) + QLatin1Char(')');
        if (db.ExecuteSQL(QStringLiteral("DELETE FROM \"DataSeries\" WHERE \"ViewId\" = ?") + notIn,
                          ids) != 0)
            return false;
    }
    if (!saveOverlays())
        return false;
    for (const auto &child : g.ViewChildren)
        if (!child->Save(*this))
            return false;
    return true;
}

bool View::Save()
{
    Globals &g = G();
    if (!g.MainConnection)
        return false;
    DBConnection &db = *g.MainConnection;
    const QString notSaved = m_storedName.NotSaved(QStringLiteral("view"), m_name);
    DBConnection::Transaction transaction(db);
    if (!transaction.Begun(notSaved))
        return false;
    // The view, like its series, keeps a new id and stays clean only once the save commits.
    UndoSaveOnRollback(db, *this, RecId, m_dirty, RecId);
    if (saveRows() && transaction.Commit()) {
        m_dirty = false;
        m_storedName.Written(db, *this);
        return true;
    }
    TellNotDone(db, notSaved);
    return false;
}

bool View::Delete()
{
    if (RecId == 0)
        return true;
    DBConnection *db = G().MainConnection.get();
    if (!db)
        return false;
    const QString notDeleted = QStringLiteral("The view %1 was not deleted").arg(m_name);
    DBConnection::Transaction transaction(*db);
    if (!transaction.Begun(notDeleted))
        return false;
    bool ok = true;
    for (const auto &child : G().ViewChildren)
        ok = ok && child->Delete(*this, *db);
    ok = ok &&
         db->ExecuteSQL(QStringLiteral("DELETE FROM \"Overlay\" WHERE \"ViewId\" = ?"), {RecId}) ==
             0 &&
         db->ExecuteSQL(QStringLiteral("DELETE FROM \"DataSeries\" WHERE \"ViewId\" = ?"),
                        {RecId}) == 0 &&
         db->ExecuteSQL(QStringLiteral("DELETE FROM \"View\" WHERE \"Id\" = ?"), {RecId}) == 0 &&
         transaction.Commit();
    if (!ok)
        TellNotDone(*db, notDeleted);
    return ok;
}

int View::CreateIndicatorChart()
{
    return Host().InsertChart();
}

} // namespace korvale

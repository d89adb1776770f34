#include "workflow/model/PLXRDB.h"

#include "core/Global.h"
#include "workflow/model/Arc.h"
#include "workflow/model/Context.h"
#include "workflow/model/Conversions.h"
#include "workflow/model/Notation.h"
#include "workflow/model/Place.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Row.h"
#include "workflow/model/Transition.h"
#include "workflow/model/Vector.h"
#include "workflow/model/Workflow.h"
#include "workflow/model/WorkflowTables.h"

// The persistence object, its connection and the loading of workflows and token properties.
namespace plxr {

namespace {

// While a workflow is read, sub-workflows are read through the same persistence object, and
// the workflow counts as being read.
class ReadingScope
{
public:
    ReadingScope(QSet<qint32> &reading, Context &context, PLXRDB *reader, qint32 recId)
        : m_reading(reading), m_context(context), m_previous(context.Reader), m_recId(recId)
    {
        m_reading.insert(recId);
        context.Reader = reader;
    }
    ~ReadingScope()
    {
        m_reading.remove(m_recId);
        m_context.Reader = m_previous;
    }
    ReadingScope(const ReadingScope &) = delete;
    ReadingScope &operator=(const ReadingScope &) = delete;

private:
    QSet<qint32> &m_reading;
    Context &m_context;
    PLXRDB *m_previous;
    qint32 m_recId;
};

QString numbered(const char *kind, int number)
{
    return QLatin1String(kind) + QString::number(number);
}

// The rows of one of the library's tables that the condition picks, every column, read
// whole; nullopt when the query failed (shown).
std::optional<std::vector<RowValues>> selectRows(korvale::DBConnection &db, const char *table,
                                                 const char *condition,
                                                 const korvale::SqlParams &params)
{
    const QString name = QLatin1String(table);
    auto query =
        db.GetRecordset(QStringLiteral(R"(SELECT %1 FROM "%2" WHERE %3)")
                            .arg(WorkflowTable(name).SelectList(), name, QLatin1String(condition)),
                        params);
    if (!query)
        return std::nullopt;
    return ReadRows(*query);
}

// The rows of the workflow in one of its tables, in the order they were added. A failed
// query has been shown and raises the object-not-set Error.
std::vector<RowValues> partRows(korvale::DBConnection &db, const char *table, qint32 workflowId)
{
    auto rows = selectRows(db, table, R"("WorkflowId" = ? ORDER BY "Id")", {workflowId});
    if (!rows)
        throw ObjectNotSetError();
    return std::move(*rows);
}

void loadNotations(korvale::DBConnection &db, Workflow &workflow)
{
    int n = 0;
    for (const RowValues &row : partRows(db, "Notation", workflow.RecId)) {
        auto note = std::make_shared<Notation>();
        note->Workflow = &workflow;
        note->Key = numbered("Notation", ++n);
        note->AssignValues(row);
        note->SetDirty(false);
        workflow.Notations.Add(note, note->Key);
    }
}

void loadTransitions(korvale::DBConnection &db, const std::shared_ptr<Context> &context,
                     Workflow &workflow)
{
    int n = 0;
    for (const RowValues &row : partRows(db, "Transition", workflow.RecId)) {
        auto transition = std::make_shared<Transition>(context);
        transition->Workflow = &workflow;
        transition->Key = numbered("Transition", ++n);
        transition->AssignValues(row);
        transition->SetDirty(false);
        workflow.Transitions.Add(transition, transition->Key);
    }
}

// Places go through their setters, as an edit would: a name another place has already is
// refused with the place's message and the place keeps the name it was made with.
void loadPlaces(PLXRDB &store, korvale::DBConnection &db, const std::shared_ptr<Context> &context,
                Workflow &workflow)
{
    int n = 0;
    for (const RowValues &row : partRows(db, "Place", workflow.RecId)) {
        const auto value = [&row](const char *column) { return row.Value(QLatin1String(column)); };
        auto place = std::make_shared<Place>(context);
        place->Workflow = &workflow;
        place->Key = numbered("Place", ++n);
        place->RecId = ToLong(value("Id"));
        place->SetName(ToText(value("Name")));
        place->SetCaption(ToText(value("Caption")));
        place->Description = ToText(value("Description"));
        const QVariant selection = value("SelectionType");
        place->SelectionType = SelectionTypes(selection.isNull() ? 0 : ToLong(selection));
        place->SetTop(ToSingle(value("CtlTop")));
        place->SetLeft(ToSingle(value("CtlLeft")));
        place->SetInputPosition(ToInteger(value("InputPosition")));
        place->SetOutputPosition(ToInteger(value("OutputPosition")));
        place->SetCaptionOffsetTop(ToSingle(value("CaptionOffsetTop")));
        place->SetCaptionOffsetLeft(ToSingle(value("CaptionOffsetLeft")));
        const QVariant captionHeight = value("CaptionHeight");
        if (!captionHeight.isNull()) {
            place->CaptionHeight = ToSingle(captionHeight);
            place->CaptionWidth = ToSingle(value("CaptionWidth"));
        }
        place->EnabledImageKey = ToText(value("EnabledImageKey"));
        place->DisabledImageKey = ToText(value("DisabledImageKey"));
        place->TokenProperties = store.ReadTokenProperties(place->RecId);
        if (!place->TokenProperties)
            throw ObjectNotSetError();
        place->SetVisible(false);
        workflow.Places.Add(place, place->Key);
    }
}

// The first row gives the arc's first segment its ends; every further row is a further
// segment. The diagram chains them and makes their bend points when it draws the arc.
void loadSegments(korvale::DBConnection &db, Workflow &workflow, Arc &arc)
{
    const auto rows = selectRows(db, "Vector", R"("ArcId" = ? ORDER BY "Id")", {arc.RecId});
    if (!rows)
        return;
    const auto segments = arc.Vectors();
    bool first = true;
    for (const RowValues &row : *rows) {
        std::shared_ptr<Vector> segment;
        if (first && segments && !segments->IsEmpty()) {
            segment = segments->Item(1);
        } else {
            segment = std::make_shared<Vector>();
            segment->Key = korvale::NextKey(workflow.Vectors, QStringLiteral("Vector"));
            segment->Arc = &arc;
            workflow.Vectors.Add(segment, segment->Key);
        }
        segment->Tag = arc.Key;
        segment->SetX1(ToSingle(row.Value(QStringLiteral("X1"))));
        segment->SetX2(ToSingle(row.Value(QStringLiteral("X2"))));
        segment->SetY1(ToSingle(row.Value(QStringLiteral("Y1"))));
        segment->SetY2(ToSingle(row.Value(QStringLiteral("Y2"))));
        if (!first)
            segment->SetDirty(false);
        first = false;
    }
}

// An arc whose ends were not loaded is left out; a step of the arc that fails is skipped.
void loadArc(korvale::DBConnection &db, Workflow &workflow, const Row &row)
{
    std::shared_ptr<Place> place;
    std::shared_ptr<Transition> transition;
    ArcDirectionConstant direction;
    try {
        place =
            korvale::FindItemByRecId(workflow.Places, ToLong(row.Value(QStringLiteral("PlaceId"))));
        transition = korvale::FindItemByRecId(workflow.Transitions,
                                              ToLong(row.Value(QStringLiteral("TransitionId"))));
        direction = ArcDirectionConstant(ToLong(row.Value(QStringLiteral("ArcDirection"))));
    } catch (const korvale::Error &) {
        return;
    }
    if (!place || !transition)
        return;
    const auto arc = workflow.CreateArc(place.get(), transition.get(), direction);
    try {
        arc->AssignValues(row);
    } catch (const korvale::Error &) {
        // What was read before the failing column stays.
    }
    try {
        loadSegments(db, workflow, *arc);
    } catch (const korvale::Error &) {
        // The segments read so far stay.
    }
    arc->SetDirty(false);
}

void loadArcs(korvale::DBConnection &db, Workflow &workflow)
{
    const auto rows = selectRows(db, "Arc", R"("WorkflowId" = ? ORDER BY "Id")", {workflow.RecId});
    if (rows)
        for (const RowValues &row : *rows)
            loadArc(db, workflow, row);
}

} // namespace

PLXRDB::PLXRDB(const std::shared_ptr<Context> &context) : m_context(context) {}

PLXRDB::~PLXRDB() = default;

void PLXRDB::SetConnection(std::shared_ptr<korvale::DBConnection> pConnection)
{
    m_connection = std::move(pConnection);
}

bool PLXRDB::writable() const
{
    if (m_connection)
        return true;
    ShowMessage(QStringLiteral(
        "A database connection can not be detected.  The save operation has been aborted."));
    return false;
}

bool PLXRDB::readable() const
{
    return m_connection && m_connection->IsOpen();
}

std::shared_ptr<Workflow> PLXRDB::ReadWorkflow(qint32 pRecId)
{
    const auto context = m_context.lock();
    if (!context)
        throw ObjectNotSetError();
    if (m_reading.contains(pRecId)) {
        ShowMessage(
            QStringLiteral("The workflow %1 contains itself as a sub-workflow; it is read once.")
                .arg(pRecId));
        return nullptr;
    }
    auto workflow = std::make_shared<Workflow>(context);
    context->CurrentWorkflow = workflow.get();
    if (!readable())
        return nullptr;
    const auto header = selectRows(*m_connection, "Workflow", R"("Id" = ?)", {pRecId});
    if (!header || header->empty())
        return nullptr;

    const ReadingScope scope(m_reading, *context, this, pRecId);
    const RowValues &row = header->front();
    const auto value = [&row](const char *column) { return row.Value(QLatin1String(column)); };
    workflow->RecId = pRecId;
    workflow->GUID = value("GUID");
    workflow->CaseTracking = ToBoolean(value("CaseTracking"));
    workflow->KeepHistory = ToBoolean(value("KeepHistory"));
    workflow->ShowGuards = ToBoolean(value("ShowGuards"));
    workflow->ShowWeights = ToBoolean(value("ShowWeights"));
    workflow->RunStyle = ToLong(value("RunStyle"));
    workflow->LockControls = ToBoolean(value("LockControls"));
    const QString startName = ToTextOrEmpty(value("StartPlaceName"));
    const QString endName = ToTextOrEmpty(value("EndPlaceName"));

    korvale::DBConnection &db = *m_connection;
    loadNotations(db, *workflow);
    loadTransitions(db, context, *workflow);
    loadPlaces(*this, db, context, *workflow);
    loadArcs(db, *workflow);
    if (!startName.isEmpty())
        workflow->StartPlace = korvale::FindItemByName(workflow->Places, startName);
    if (!endName.isEmpty())
        workflow->SetEndPlace(korvale::FindItemByName(workflow->Places, endName));
    workflow->Loaded = true;
    return workflow;
}

korvale::PropertyItemsPtr PLXRDB::ReadTokenProperties(qint32 plngPlaceRecId)
{
    if (!readable())
        return nullptr;
    const auto rows = selectRows(*m_connection, "TokenProperty",
                                 R"("PlaceId" = ? ORDER BY "Index", "Id")", {plngPlaceRecId});
    if (!rows)
        return nullptr;
    auto items = std::make_shared<korvale::PropertyItems>();
    for (const RowValues &row : *rows) {
        const auto value = [&row](const char *column) { return row.Value(QLatin1String(column)); };
        auto item = std::make_shared<korvale::PropertyItem>();
        item->Id = ToLong(value("Id"));
        item->Name = ToText(value("Name"));
        item->Caption = ToText(value("Caption"));
        item->Attributes = ToLong(value("Attributes"));
        item->DataType = ToLong(value("Type"));
        item->Value = value("Value");
        item->Description = ToTextOrEmpty(value("Description"));
        item->Index = items->Count() + 1;
        auto options = ReadPropertyOptions(item->Id);
        if (!options)
            return nullptr;
        item->Options = std::move(*options);
        item->Dirty = false;
        // A second property of one name is kept, without the key the first one has.
        items->Add(item, items->Contains(item->Name) ? QString() : item->Name);
    }
    return items;
}

std::optional<korvale::PropertyOptions> PLXRDB::ReadPropertyOptions(qint64 plngPropertyRecId)
{
    if (!readable())
        return std::nullopt;
    const auto rows = selectRows(*m_connection, "PropertyOption",
                                 R"("PropertyId" = ? ORDER BY "Id")", {plngPropertyRecId});
    if (!rows)
        return std::nullopt;
    korvale::PropertyOptions options;
    for (const RowValues &row : *rows) {
        auto option = std::make_shared<korvale::PropertyOption>();
        option->Prompt = ToText(row.Value(QStringLiteral("Prompt")));
        option->Value = row.Value(QStringLiteral("Value"));
        option->Index = options.Count() + 1;
        options.Add(option, options.Contains(option->Prompt) ? QString() : option->Prompt);
    }
    return options;
}

} // namespace plxr

#include "workflow/model/PLXRDB.h"

#include "core/Global.h"
#include "workflow/model/Arc.h"
#include "workflow/model/CanvasRange.h"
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
    ReadingScope(QList<qint32> &reading, Context &context, PLXRDB *reader, qint32 recId)
        : m_reading(reading), m_context(context), m_previous(context.Reader)
    {
        m_reading.append(recId);
        context.Reader = reader;
    }
    ~ReadingScope()
    {
        m_reading.removeLast();
        m_context.Reader = m_previous;
    }
    ReadingScope(const ReadingScope &) = delete;
    ReadingScope &operator=(const ReadingScope &) = delete;

private:
    QList<qint32> &m_reading;
    Context &m_context;
    PLXRDB *m_previous;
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

// The columns of a node's row that hold positions and sizes on the canvas.
const std::initializer_list<const char *> NodeGeometry{
    "CtlTop", "CtlLeft", "CaptionOffsetTop", "CaptionOffsetLeft", "CaptionHeight", "CaptionWidth"};

// The row's object as the person knows it: its kind, its id and, when it has one, its name.
QString rowObject(const char *kind, const RowValues &row, bool named)
{
    const QString text =
        QLatin1String(kind) + QLatin1Char(' ') + row.Value(QStringLiteral("Id")).toString();
    return named
               ? text + QStringLiteral(" \"%1\"").arg(row.Value(QStringLiteral("Name")).toString())
               : text;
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

void loadNotations(korvale::DBConnection &db, Workflow &workflow, CanvasClamps &clamps)
{
    int n = 0;
    for (RowValues &row : partRows(db, "Notation", workflow.RecId)) {
        clamps.Clamp(row, {"Top", "Left", "Height", "Width"}, rowObject("note", row, false));
        auto note = std::make_shared<Notation>();
        note->Workflow = &workflow;
        note->Key = numbered("Notation", ++n);
        note->AssignValues(row);
        note->SetDirty(false);
        workflow.Notations.Add(note, note->Key);
    }
}

void loadTransitions(korvale::DBConnection &db, const std::shared_ptr<Context> &context,
                     Workflow &workflow, CanvasClamps &clamps)
{
    int n = 0;
    for (RowValues &row : partRows(db, "Transition", workflow.RecId)) {
        clamps.Clamp(row, NodeGeometry, rowObject("transition", row, true));
        auto transition = std::make_shared<Transition>(context);
        transition->Workflow = &workflow;
        transition->Key = numbered("Transition", ++n);
        transition->AssignValues(row);
        transition->SetDirty(false);
        workflow.Transitions.Add(transition, transition->Key);
    }
}

// Token property rows by place id (or option rows by property id), each group in the order
// of the query.
using RowGroups = QHash<qint64, std::vector<RowValues>>;
RowGroups grouped(std::vector<RowValues> rows, const char *column)
{
    RowGroups groups;
    for (RowValues &row : rows)
        groups[row.Value(QLatin1String(column)).toLongLong()].push_back(std::move(row));
    return groups;
}

// The options of a property from its rows, in their order, keyed by prompt.
korvale::PropertyOptions propertyOptions(const std::vector<RowValues> &rows)
{
    korvale::PropertyOptions options;
    for (const RowValues &row : rows) {
        auto option = std::make_shared<korvale::PropertyOption>();
        option->Prompt = ToText(row.Value(QStringLiteral("Prompt")));
        option->Value = row.Value(QStringLiteral("Value"));
        option->Index = options.Count() + 1;
        options.Add(option, options.Contains(option->Prompt) ? QString() : option->Prompt);
    }
    return options;
}

// A place's token properties from its rows, in their order and numbered 1, 2, 3, each with
// its options; a second property of one name is kept without the key the first one has.
korvale::PropertyItemsPtr tokenProperties(const std::vector<RowValues> &rows,
                                          const RowGroups &options)
{
    auto items = std::make_shared<korvale::PropertyItems>();
    for (const RowValues &row : rows) {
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
        item->Options = propertyOptions(options.value(item->Id));
        item->Dirty = false;
        items->Add(item, items->Contains(item->Name) ? QString() : item->Name);
    }
    return items;
}

// The token properties of every place of the workflow and their options, in two queries; a
// failed query has been shown and raises the object-not-set Error.
struct WorkflowTokenProperties
{
    RowGroups properties;
    RowGroups options;
};
WorkflowTokenProperties workflowTokenProperties(korvale::DBConnection &db, qint32 workflowId)
{
    auto properties = selectRows(
        db, "TokenProperty",
        R"("PlaceId" IN (SELECT "Id" FROM "Place" WHERE "WorkflowId" = ?) ORDER BY "Index", "Id")",
        {workflowId});
    auto options = properties ? selectRows(db, "PropertyOption",
                                           R"("PropertyId" IN (SELECT "Id" FROM "TokenProperty"
                                               WHERE "PlaceId" IN (SELECT "Id" FROM "Place"
                                               WHERE "WorkflowId" = ?)) ORDER BY "Id")",
                                           {workflowId})
                              : std::nullopt;
    if (!options)
        throw ObjectNotSetError();
    return {grouped(std::move(*properties), "PlaceId"), grouped(std::move(*options), "PropertyId")};
}

// Places go through their setters, as an edit would: a name another place has already is
// refused with the place's message and the place keeps the name it was made with.
void loadPlaces(korvale::DBConnection &db, const std::shared_ptr<Context> &context,
                Workflow &workflow, CanvasClamps &clamps)
{
    std::vector<RowValues> rows = partRows(db, "Place", workflow.RecId);
    for (RowValues &row : rows)
        clamps.Clamp(row, NodeGeometry, rowObject("place", row, true));
    const WorkflowTokenProperties stored =
        rows.empty() ? WorkflowTokenProperties{} : workflowTokenProperties(db, workflow.RecId);
    int n = 0;
    QSet<QString> names;
    for (const RowValues &row : rows) {
        const auto value = [&row](const char *column) { return row.Value(QLatin1String(column)); };
        auto place = std::make_shared<Place>(context);
        place->Key = numbered("Place", ++n);
        place->RecId = ToLong(value("Id"));
        // A name that is free is taken without comparing it with every place. A place is
        // made in the workflow its diagram shows, which is another one when a sub-workflow
        // is read: only the workflow read counts.
        const QString name = ToText(value("Name"));
        place->Workflow = names.contains(name) ? &workflow : nullptr;
        place->SetName(name);
        place->Workflow = &workflow;
        names.insert(place->Name());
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
        place->TokenProperties =
            tokenProperties(stored.properties.value(place->RecId), stored.options);
        place->SetVisible(false);
        workflow.Places.Add(place, place->Key);
    }
}

// The segment rows of the workflow's arcs by arc id, each arc's in the order they were added,
// their ends moved onto the canvas; none when the query failed (shown).
RowGroups segmentRows(korvale::DBConnection &db, const Workflow &workflow, CanvasClamps &clamps)
{
    auto rows = selectRows(
        db, "Vector", R"("ArcId" IN (SELECT "Id" FROM "Arc" WHERE "WorkflowId" = ?) ORDER BY "Id")",
        {workflow.RecId});
    if (!rows)
        return {};
    for (RowValues &row : *rows)
        clamps.Clamp(row, {"X1", "Y1", "X2", "Y2"},
                     QStringLiteral("segment %1 of arc %2")
                         .arg(row.Value(QStringLiteral("Id")).toString(),
                              row.Value(QStringLiteral("ArcId")).toString()));
    return grouped(std::move(*rows), "ArcId");
}

// The first row gives the arc's first segment its ends; every further row is a further
// segment. The diagram chains them and makes their bend points when it draws the arc.
void loadSegments(const std::vector<RowValues> &rows, Workflow &workflow, Arc &arc,
                  const std::shared_ptr<Vector> &first)
{
    std::shared_ptr<Vector> segment = first;
    for (const RowValues &row : rows) {
        if (!segment) {
            segment = std::make_shared<Vector>();
            segment->Key = workflow.NextVectorKey();
            segment->Arc = &arc;
            workflow.Vectors.Add(segment, segment->Key);
        }
        segment->Tag = arc.Key;
        segment->SetX1(ToSingle(row.Value(QStringLiteral("X1"))));
        segment->SetX2(ToSingle(row.Value(QStringLiteral("X2"))));
        segment->SetY1(ToSingle(row.Value(QStringLiteral("Y1"))));
        segment->SetY2(ToSingle(row.Value(QStringLiteral("Y2"))));
        if (segment != first)
            segment->SetDirty(false);
        segment = nullptr;
    }
}

// The places and transitions of the workflow by their row ids, the first of an id where two
// share it.
template <typename Collection> auto byRecId(const Collection &nodes)
{
    QHash<qint32, typename std::decay_t<decltype(nodes.Item(1))>::element_type *> index;
    for (const auto &entry : nodes)
        if (!index.contains(entry.value->RecId))
            index.insert(entry.value->RecId, entry.value.get());
    return index;
}

// An arc whose ends were not loaded is left out; a step of the arc that fails is skipped.
void loadArc(Workflow &workflow, const Row &row, const QHash<qint32, Place *> &places,
             const QHash<qint32, Transition *> &transitions, const RowGroups &segments)
{
    Place *place = nullptr;
    Transition *transition = nullptr;
    ArcDirectionConstant direction;
    try {
        place = places.value(ToLong(row.Value(QStringLiteral("PlaceId"))));
        transition = transitions.value(ToLong(row.Value(QStringLiteral("TransitionId"))));
        direction = ArcDirectionConstant(ToLong(row.Value(QStringLiteral("ArcDirection"))));
    } catch (const korvale::Error &) {
        return;
    }
    if (!place || !transition)
        return;
    const auto arc = workflow.CreateArc(place, transition, direction);
    // CreateArc has just added the arc's first segment.
    const std::shared_ptr<Vector> first = workflow.Vectors.Item(workflow.Vectors.Count());
    try {
        arc->AssignValues(row);
    } catch (const korvale::Error &) {
        // What was read before the failing column stays.
    }
    try {
        loadSegments(segments.value(arc->RecId), workflow, *arc, first);
    } catch (const korvale::Error &) {
        // The segments read so far stay.
    }
    arc->SetDirty(false);
}

void loadArcs(korvale::DBConnection &db, Workflow &workflow, CanvasClamps &clamps)
{
    auto rows = selectRows(db, "Arc", R"("WorkflowId" = ? ORDER BY "Id")", {workflow.RecId});
    if (!rows || rows->empty())
        return;
    const auto places = byRecId(workflow.Places);
    const auto transitions = byRecId(workflow.Transitions);
    const RowGroups segments = segmentRows(db, workflow, clamps);
    for (RowValues &row : *rows) {
        clamps.Clamp(row,
                     {"CaptionOffsetX", "CaptionOffsetY", "CaptionHeight", "CaptionWidth",
                      "WeightOffsetX", "WeightOffsetY", "WeightHeight", "WeightWidth"},
                     rowObject("arc", row, false));
        loadArc(workflow, row, places, transitions, segments);
    }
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
    if (m_reading.size() >= MaxNesting) {
        ShowMessage(QStringLiteral("The sub-workflow %1 of the workflow %2 lies more than %3 "
                                   "workflows deep; it is not read.")
                        .arg(pRecId)
                        .arg(m_reading.constLast())
                        .arg(MaxNesting));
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
    // Positions and sizes beyond the canvas are moved onto it as they are read, and the person
    // is told before the workflow can be shown.
    CanvasClamps clamps;
    loadNotations(db, *workflow, clamps);
    loadTransitions(db, context, *workflow, clamps);
    loadPlaces(db, context, *workflow, clamps);
    loadArcs(db, *workflow, clamps);
    if (!clamps.IsEmpty())
        ShowMessage(clamps.Message(pRecId));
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
    auto rows = selectRows(*m_connection, "TokenProperty",
                           R"("PlaceId" = ? ORDER BY "Index", "Id")", {plngPlaceRecId});
    if (!rows)
        return nullptr;
    RowGroups options;
    for (const RowValues &row : *rows) {
        const qint64 id = ToLong(row.Value(QStringLiteral("Id")));
        auto optionRows =
            selectRows(*m_connection, "PropertyOption", R"("PropertyId" = ? ORDER BY "Id")", {id});
        if (!optionRows)
            return nullptr;
        options.insert(id, std::move(*optionRows));
    }
    return tokenProperties(*rows, options);
}

std::optional<korvale::PropertyOptions> PLXRDB::ReadPropertyOptions(qint64 plngPropertyRecId)
{
    if (!readable())
        return std::nullopt;
    const auto rows = selectRows(*m_connection, "PropertyOption",
                                 R"("PropertyId" = ? ORDER BY "Id")", {plngPropertyRecId});
    if (!rows)
        return std::nullopt;
    return propertyOptions(*rows);
}

} // namespace plxr

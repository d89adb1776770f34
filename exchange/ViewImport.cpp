// The import: every record of an exchange file becomes a new row, each reference pointing at
// the new row of the record it named in the file, all in one transaction.
#include "exchange/XMLExchange.h"

#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "exchange/ExchangeReader.h"
#include "exchange/ExchangeTables.h"
#include "exchange/ExchangeValues.h"
#include "exchange/ViewName.h"
#include "market/FollowedSymbols.h"
#include "platform/DialogService.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace korvale {

namespace {

struct Step
{
    const char *table;
    const char *status; // null: a text per record
    int percent;
};

// Each table before the tables whose rows refer to it.
constexpr Step Steps[] = {
    {"Workflow", "Importing workflows ", 5},
    {"Transition", "Importing transitions ", 20},
    {"Place", "Importing places ", 30},
    {"Arc", "Importing arcs ", 60},
    {"Vector", "Importing vectors ", 65},
    {"Notation", "Importing notations ", 67},
    {"View", "Importing view record ", 70},
    {"Overlay", "Importing overlays ", 75},
    {"DataSeries", nullptr, 80},
    {"FuzzySet", "Importing fuzzysets ", 85},
    {"FuzzyFunction", "Importing fuzzy functions ", 90},
    {"Strategy", "Importing strategies ", 95},
};

const QString IdName = QStringLiteral("Id");
const QString SubflowId = QStringLiteral("SubflowId");
// The type number of a GUID: the database gives the new row its own.
const QString GuidType = QStringLiteral("72");

QString on(const QString &what, qint64 line)
{
    return what + QStringLiteral(" on line ") + QString::number(line);
}

QString kindOf(ColumnType type)
{
    switch (type) {
    case ColumnType::Id:
    case ColumnType::Integer:
        return QStringLiteral("a whole number");
    case ColumnType::Real:
        return QStringLiteral("a number");
    case ColumnType::Boolean:
        return QStringLiteral("True or False");
    case ColumnType::Date:
    case ColumnType::DateTime:
        return QStringLiteral("a date");
    case ColumnType::Text:
        break;
    }
    return QStringLiteral("a text");
}

std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

class Importer
{
public:
    Importer(DBConnection &db, const ExchangeDocument &document,
             std::function<void(const QString &, int)> report)
        : m_db(db), m_document(document), m_report(std::move(report))
    {
    }

    // Stores everything; false with Problem() when anything was refused.
    bool Run()
    {
        if (!checkTables() || !checkRepeatedIds())
            return false;
        for (const Step &step : Steps) {
            const QString table = QLatin1String(step.table);
            const TableDef *def = ExchangedTable(table);
            if (step.status)
                m_report(QLatin1String(step.status), step.percent);
            if (table == QLatin1String("View")) {
                if (!storeView())
                    return false;
            } else if (def) {
                for (const ExchangeRecord &record : m_document.records)
                    if (record.table == table && !storeRecord(record, *def, step.percent))
                        return false;
            }
            m_imported.insert(table);
        }
        return true;
    }

    const QString &Problem() const { return m_problem; }
    qint32 NewViewId() const
    {
        return qint32(m_ids.value(QStringLiteral("View")).value(m_oldViewId));
    }
    const ViewName &Name() const { return m_name; }

private:
    bool fail(const QString &problem)
    {
        m_problem = problem;
        return false;
    }

    // Every record names a table of the exchange, so that nothing is stored from a file that
    // holds something else.
    bool checkTables()
    {
        for (const ExchangeRecord &record : m_document.records)
            if (!ExchangedTable(record.table) || record.table == QLatin1String("View"))
                return fail(on(QStringLiteral("The element ") + record.table, record.line) +
                            QStringLiteral(" is no record of a view exchange file."));
        return true;
    }

    // A record whose Id another record of its table has already is the same record written
    // again (a net that two strategies use is written once for each): it must say the same.
    bool checkRepeatedIds()
    {
        QHash<QString, QHash<qint64, const ExchangeRecord *>> first;
        for (const ExchangeRecord &record : m_document.records) {
            const ExchangeField *id = record.Field(IdName);
            const std::optional<qint64> number = id ? wholeNumber(id->text) : std::nullopt;
            if (!number)
                continue;
            const ExchangeRecord *&earlier = first[record.table][*number];
            if (!earlier) {
                earlier = &record;
                continue;
            }
            if (!sameFields(*earlier, record))
                return fail(on(QStringLiteral("The %1 with Id %2").arg(record.table).arg(*number),
                               record.line) +
                            QStringLiteral(" has other values than the one on line %1.")
                                .arg(earlier->line));
        }
        return true;
    }

    static bool sameFields(const ExchangeRecord &a, const ExchangeRecord &b)
    {
        return std::equal(a.fields.begin(), a.fields.end(), b.fields.begin(), b.fields.end(),
                          [](const ExchangeField &x, const ExchangeField &y) {
                              return x.name == y.name && x.type == y.type && x.text == y.text;
                          });
    }

    // The record's Id in the file; nullopt (with the problem) when it has none.
    std::optional<qint64> oldId(const ExchangeRecord &record)
    {
        const ExchangeField *id = record.Field(IdName);
        const std::optional<qint64> number = id ? wholeNumber(id->text) : std::nullopt;
        if (!number)
            fail(on(QStringLiteral("The ") + record.table, record.line) +
                 (id ? QStringLiteral(" has an Id that is not a number.")
                     : QStringLiteral(" has no Id.")));
        return number;
    }

    // The table a reference element points into: "<table>Id", or a transition's sub-workflow.
    QString referenced(const QString &field) const
    {
        if (field == SubflowId)
            return QStringLiteral("Workflow");
        if (!field.endsWith(IdName) || field == IdName)
            return {};
        const QString table = field.chopped(2);
        return m_imported.contains(table) ? table : QString();
    }

    // The text a field stores: a reference to a record of the file becomes the new row's Id.
    // A reference without a number names no record; a sub-workflow the file doesn't hold
    // keeps its number; any other reference to a record the file doesn't hold is refused.
    std::optional<QString> storedText(const ExchangeRecord &record, const ExchangeField &field)
    {
        const QString table = referenced(field.name);
        const std::optional<qint64> old = table.isEmpty() ? std::nullopt : wholeNumber(field.text);
        if (!old || *old == 0)
            return field.text;
        const QHash<qint64, qint64> &ids = m_ids[table];
        if (const auto found = ids.constFind(*old); found != ids.constEnd())
            return QString::number(*found);
        if (field.name == SubflowId)
            return field.text;
        fail(on(QStringLiteral("The ") + record.table, record.line) +
             QStringLiteral(" refers to %1 %2, which the file does not hold.")
                 .arg(table, QString::number(*old)));
        return std::nullopt;
    }

    // The columns and values of a record's fields, less those in `skip`.
    bool rowOf(const ExchangeRecord &record, const TableDef &def, const QStringList &skip,
               QStringList &columns, QVariantList &values)
    {
        for (const ExchangeField &field : record.fields) {
            if (skip.contains(field.name) || field.type == GuidType)
                continue;
            const int c = ColumnIndex(def, field.name);
            if (c < 0)
                return fail(on(QStringLiteral("The element ") + field.name, field.line) +
                            QStringLiteral(" names no column of table ") + def.name +
                            QLatin1Char('.'));
            if (columns.contains(field.name))
                return fail(on(QStringLiteral("The element ") + field.name, field.line) +
                            QStringLiteral(" repeats a field of its record."));
            const std::optional<QString> text = storedText(record, field);
            if (!text)
                return false;
            const std::optional<QVariant> value = StoredValue(def.columns[c], *text);
            if (!value)
                return fail(on(QStringLiteral("The element ") + field.name, field.line) +
                            QStringLiteral(" holds \"%1\", which is not %2.")
                                .arg(*text, kindOf(def.columns[c].type)));
            columns << field.name;
            values << *value;
        }
        return true;
    }

    bool add(const ExchangeRecord &record, const TableDef &def, const QStringList &columns,
             const QVariantList &values, std::optional<qint64> old)
    {
        const std::optional<qint64> id = AddRow(m_db, def, columns, values);
        if (!id)
            return fail(on(QStringLiteral("The ") + record.table, record.line) +
                        QStringLiteral(" could not be stored: ") + m_db.LastError());
        if (old)
            m_ids[def.name].insert(*old, *id);
        return true;
    }

    bool storeRecord(const ExchangeRecord &record, const TableDef &def, int percent)
    {
        std::optional<qint64> old;
        if (def.HasColumn(IdName)) {
            old = oldId(record);
            if (!old)
                return false;
            // A net that two strategies use is written once for each: it is stored once (the
            // copies say the same: checkRepeatedIds).
            if (m_ids[def.name].contains(*old))
                return true;
        }
        if (def.name == QLatin1String("DataSeries")) {
            const ExchangeField *name = record.Field(QStringLiteral("Name"));
            m_report(QStringLiteral("Importing data series ") + (name ? name->text : QString()),
                     percent);
        }
        if (def.name == QLatin1String("Overlay") && !followed(record))
            return true;
        QStringList skip{IdName};
        if (def.name == QLatin1String("Workflow"))
            skip << QStringLiteral("GUID") << QStringLiteral("DateCreated");
        QStringList columns;
        QVariantList values;
        return rowOf(record, def, skip, columns, values) && add(record, def, columns, values, old);
    }

    // An overlay of a symbol the user doesn't follow is reported and left out.
    bool followed(const ExchangeRecord &record) const
    {
        const FollowedSymbols *symbols = G().FollowedSymbols.get();
        const QStringList tickers = symbols ? symbols->Tickers() : QStringList();
        for (const ExchangeField &field : record.fields) {
            if (field.name == QLatin1String("Symbol") && !tickers.contains(field.text)) {
                MsgBoxShow(QStringLiteral("The view you are importing uses the overlay symbol ") +
                           field.text +
                           QStringLiteral(" which is not currently in your follow list."));
                return false;
            }
        }
        return true;
    }

    // The view's row: its name (made unique), description and tag, and the current user.
    bool storeView()
    {
        const ExchangeRecord &view = m_document.view;
        const std::optional<qint64> old = oldId(view);
        if (!old)
            return false;
        m_oldViewId = *old;
        const ExchangeField *name = view.Field(QStringLiteral("Name"));
        const std::optional<ViewName> unique =
            UniqueViewName(m_db, name ? name->text : QString(), Current().UserId());
        if (!unique)
            return fail(m_db.LastError());
        m_name = *unique;
        ExchangeRecord row{view.table, view.line, {}};
        for (const ExchangeField &field : view.fields)
            if (field.name == QLatin1String("Description") || field.name == QLatin1String("Tag"))
                row.fields << field;
        row.fields << ExchangeField{QStringLiteral("Name"), QStringLiteral("202"), m_name.Name,
                                    view.line};
        const TableDef &def = *ExchangedTable(QStringLiteral("View"));
        QStringList columns;
        QVariantList values;
        if (!rowOf(row, def, {}, columns, values))
            return false;
        columns << QStringLiteral("UserId");
        values << Current().UserId();
        return add(view, def, columns, values, old);
    }

    DBConnection &m_db;
    const ExchangeDocument &m_document;
    std::function<void(const QString &, int)> m_report;
    // Per table, the new row's Id of each record's Id in the file.
    QHash<QString, QHash<qint64, qint64>> m_ids;
    QSet<QString> m_imported;
    qint64 m_oldViewId = 0;
    ViewName m_name;
    QString m_problem;
};

} // namespace

qint32 XMLExchange::ImportView(const QByteArray &xml)
{
    DBConnection *db = G().MainConnection.get();
    if (!db)
        return 0;
    const ExchangeReadResult read = ReadExchangeFile(xml);
    if (!read.document) {
        MsgBoxShow(read.problem, MsgBox::Critical);
        return 0;
    }
    WaitCursor wait;
    Importer importer(*db, *read.document,
                      [this](const QString &msg, int prct) { report(msg, prct); });
    {
        DBConnection::Transaction transaction(*db);
        const ExchangeField *name = read.document->view.Field(QStringLiteral("Name"));
        if (!transaction.Begun(
                QStringLiteral("The view %1 was not imported").arg(name ? name->text : QString())))
            return 0;
        const bool stored = importer.Run();
        if (!stored || !transaction.Commit()) {
            const QString problem =
                importer.Problem().isEmpty() ? db->LastError() : importer.Problem();
            MsgBoxShow(QStringLiteral("Nothing was imported. ") + problem, MsgBox::Critical);
            return 0;
        }
    }
    report(QStringLiteral("Done"), 100);
    const ViewName &name = importer.Name();
    MsgBoxShow(name.Taken ? QStringLiteral("Import was succcesful.  The new view as been named ") +
                                name.Name + QLatin1Char('.')
                          : QStringLiteral("Import was succcesful."));
    return importer.NewViewId();
}

} // namespace korvale

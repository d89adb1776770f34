#include "ExchangeFixture.h"
#include "testing/WriteLockHolder.h"

#include "market/FollowedSymbols.h"

#include <QRegularExpression>

using namespace korvale;
using namespace korvale::testing;

namespace {

class Followed final : public FollowedSymbols
{
public:
    std::shared_ptr<Symbol> GetSymbol(const QString &) const override { return nullptr; }
    QStringList Tickers() const override { return {QStringLiteral("IBM")}; }
};

QString field(const char *name, int type, const char *text)
{
    return QStringLiteral("            <%1 type=\"%2\">%3</%1>")
        .arg(QLatin1String(name))
        .arg(type)
        .arg(QString::fromUtf8(text));
}

// A record element: its fields given as name, type and text.
QStringList record(const char *table, const char *id,
                   std::initializer_list<std::tuple<const char *, int, const char *>> fields)
{
    QStringList lines{QStringLiteral("        <%1 id=\"%1_%2\" newrecid=\"\">")
                          .arg(QLatin1String(table), QLatin1String(id))};
    for (const auto &[name, type, text] : fields)
        lines << field(name, type, text);
    return lines << QStringLiteral("        </%1>").arg(QLatin1String(table));
}

// A view 9 "Trend" with two nets (net 3 runs net 4 as a sub-workflow), a series, two overlays
// and a fuzzy set with its function.
QStringList exchangeFile()
{
    QStringList lines{R"(<?xml version="1.0" encoding="UTF-8" ?>)",
                      R"(<View id="View_9" newrecid="">)",
                      R"(    <Id type="3">9</Id>)",
                      R"(    <Name type="202">Trend</Name>)",
                      R"(    <Description type="202">Up &amp; down</Description>)",
                      R"(    <Tag type="202"></Tag>)"};
    lines << record("Workflow", "3",
                    {{"Id", 3, "3"},
                     {"GUID", 72, "{A}"},
                     {"RunStyle", 3, "1"},
                     {"DateCreated", 135, "12/31/2003"}})
          << record("Workflow", "4", {{"Id", 3, "4"}, {"RunStyle", 3, "2"}})
          << record("Transition", "10",
                    {{"Id", 3, "10"},
                     {"WorkflowId", 3, "3"},
                     {"Name", 202, "T10"},
                     {"SubflowId", 3, "4"}})
          << record("Transition", "11",
                    {{"Id", 3, "11"},
                     {"WorkflowId", 3, "3"},
                     {"Name", 202, "T11"},
                     {"SubflowId", 3, "0"}})
          << record("Transition", "12",
                    {{"Id", 3, "12"},
                     {"WorkflowId", 3, "4"},
                     {"Name", 202, "T12"},
                     {"SubflowId", 3, "99"}})
          << record("Place", "20", {{"Id", 3, "20"}, {"WorkflowId", 3, "3"}, {"Name", 202, "P"}})
          << record("Arc", "30",
                    {{"Id", 3, "30"},
                     {"WorkflowId", 3, "3"},
                     {"PlaceId", 3, "20"},
                     {"TransitionId", 3, "10"}})
          << record("Arc", "31",
                    {{"Id", 3, "31"},
                     {"WorkflowId", 3, "3"},
                     {"PlaceId", 3, "20"},
                     {"TransitionId", 3, "11"}})
          << record("Vector", "40", {{"Id", 3, "40"}, {"ArcId", 3, "30"}, {"X1", 5, "1.5"}})
          << record("Vector", "41", {{"Id", 3, "41"}, {"ArcId", 3, "31"}, {"X1", 5, "2,5"}})
          << record("Notation", "50",
                    {{"Id", 3, "50"}, {"WorkflowId", 3, "4"}, {"Caption", 202, "a&lt;b"}})
          << record("Overlay", "1", {{"ViewId", 3, "9"}, {"Symbol", 202, "XYZ"}})
          << record("Overlay", "2", {{"ViewId", 3, "9"}, {"Symbol", 202, "IBM"}})
          << record("DataSeries", "60",
                    {{"Id", 3, "60"},
                     {"ViewId", 3, "9"},
                     {"Name", 202, "Close"},
                     {"Visible", 11, "False"},
                     {"ChartIndex", 3, ""}})
          << record("FuzzySet", "70", {{"Id", 3, "70"}, {"ViewId", 3, "9"}, {"Name", 202, "Up"}})
          << record("FuzzyFunction", "1",
                    {{"FuzzySetId", 3, "70"}, {"Predicate", 202, "High"}, {"PointD", 5, "3"}})
          << record("Strategy", "80",
                    {{"Id", 3, "80"},
                     {"ViewId", 3, "9"},
                     {"Name", 202, "Swing"},
                     {"StopLimit", 5, "0.25"},
                     {"UseCovers", 11, "True"},
                     {"WorkflowId", 3, "3"}});
    return lines << QStringLiteral("</View>") << QString();
}

QByteArray bytes(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

class ViewImport : public ExchangeFixture
{
protected:
    ViewImport()
    {
        Globals.FollowedSymbols = std::make_shared<Followed>();
        // Rows already stored, so that new ids equal ids of later records in the file.
        Exec({R"(INSERT INTO "Workflow" ("Id") VALUES (3))",
              R"(INSERT INTO "Transition" ("Id", "WorkflowId") VALUES (10, 3))",
              R"(INSERT INTO "Arc" ("Id", "WorkflowId") VALUES (30, 3))",
              R"(INSERT INTO "View" ("Id", "UserId", "Name") VALUES (9, 1, 'Swing'))"});
    }

    int Count(const char *table)
    {
        return Rows(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(table)))
            .value(0)
            .value(0)
            .toInt();
    }
};

} // namespace

TEST_F(ViewImport, RenumbersEveryRecordAndPointsEachReferenceAtItsNewRow)
{
    const qint32 id = Exchange.ImportView(bytes(exchangeFile()));
    EXPECT_EQ(id, 10);
    EXPECT_EQ(Dialogs.Messages(),
              QStringList({"The view you are importing uses the overlay symbol XYZ which is not "
                           "currently in your follow list.",
                           "Import was succcesful."}));
    EXPECT_EQ(Rows(R"(SELECT "Id", "UserId", "Name", "Description", "Tag", "StrategyId" FROM "View"
                      WHERE "Id" = 10)"),
              QList<QStringList>({{"10", "1", "Trend", "Up & down", "", "0"}}));
    EXPECT_EQ(Rows(R"(SELECT "Id", "GUID", "RunStyle", "DateCreated" FROM "Workflow"
                      WHERE "Id" > 3 ORDER BY "Id")"),
              QList<QStringList>({{"4", "<null>", "1", "<null>"}, {"5", "<null>", "2", "<null>"}}));
    EXPECT_EQ(Rows(R"(SELECT "Id", "WorkflowId", "Name", "SubflowId" FROM "Transition"
                      WHERE "Id" > 10 ORDER BY "Id")"),
              QList<QStringList>(
                  {{"11", "4", "T10", "5"}, {"12", "4", "T11", "0"}, {"13", "5", "T12", "99"}}));
    EXPECT_EQ(Rows(R"(SELECT "Id", "WorkflowId" FROM "Place")"), QList<QStringList>({{"1", "4"}}));
    EXPECT_EQ(Rows(R"(SELECT "Id", "WorkflowId", "PlaceId", "TransitionId" FROM "Arc"
                      WHERE "Id" > 30 ORDER BY "Id")"),
              QList<QStringList>({{"31", "4", "1", "11"}, {"32", "4", "1", "12"}}));
    EXPECT_EQ(Rows(R"(SELECT "Id", "ArcId", "X1" FROM "Vector" ORDER BY "Id")"),
              QList<QStringList>({{"1", "31", "1.5"}, {"2", "32", "2.5"}}));
    EXPECT_EQ(Rows(R"(SELECT "WorkflowId", "Caption" FROM "Notation")"),
              QList<QStringList>({{"5", "a<b"}}));
    EXPECT_EQ(Rows(R"(SELECT "ViewId", "Symbol" FROM "Overlay")"),
              QList<QStringList>({{"10", "IBM"}}));
    EXPECT_EQ(Rows(R"(SELECT "Id", "ViewId", "Name", "Visible", "ChartIndex" FROM "DataSeries")"),
              QList<QStringList>({{"1", "10", "Close", "0", "0"}}));
    EXPECT_EQ(Rows(R"(SELECT "Id", "ViewId", "Name" FROM "FuzzySet")"),
              QList<QStringList>({{"1", "10", "Up"}}));
    EXPECT_EQ(Rows(R"(SELECT "FuzzySetId", "Predicate", "PointD" FROM "FuzzyFunction")"),
              QList<QStringList>({{"1", "High", "3"}}));
    EXPECT_EQ(Rows(R"(SELECT "Id", "ViewId", "Name", "StopLimit", "UseCovers", "WorkflowId"
                      FROM "Strategy")"),
              QList<QStringList>({{"1", "10", "Swing", "0.25", "1", "4"}}));
    const QList<QPair<QString, int>> progress{{"Importing workflows ", 5},
                                              {"Importing transitions ", 20},
                                              {"Importing places ", 30},
                                              {"Importing arcs ", 60},
                                              {"Importing vectors ", 65},
                                              {"Importing notations ", 67},
                                              {"Importing view record ", 70},
                                              {"Importing overlays ", 75},
                                              {"Importing data series Close", 80},
                                              {"Importing fuzzysets ", 85},
                                              {"Importing fuzzy functions ", 90},
                                              {"Importing strategies ", 95},
                                              {"Done", 100}};
    EXPECT_EQ(Progress, progress);
}

TEST_F(ViewImport, ATakenNameGetsTheNextNumber)
{
    struct Case
    {
        const char *file;
        QStringList stored; // names of user 1; "2:" first: of user 2
        const char *name;
        bool named;
    };
    const Case cases[] = {
        {"Trend", {"Trend"}, "Trend1", true},  {"Trend", {"Trend1", "Trend7"}, "Trend8", true},
        {"Trend", {"Trend1"}, "Trend2", true}, {"Trend", {"Trendline"}, "Trend", true},
        {"Trend", {"2:trend"}, "Trend", true}, {"Trend", {"TREND"}, "Trend1", true},
        {"50%", {"500"}, "50%", false},        {"O'Neil", {"O'Neil"}, "O'Neil1", true},
    };
    for (const Case &c : cases) {
        Exec({R"(DELETE FROM "View")"});
        for (QString name : c.stored) {
            const int user = name.startsWith(QLatin1String("2:")) ? 2 : 1;
            name.remove(QStringLiteral("2:"));
            ASSERT_EQ(Db().ExecuteSQL(R"(INSERT INTO "View" ("UserId", "Name") VALUES (?, ?))",
                                      {user, name}),
                      0);
        }
        QStringList lines = exchangeFile();
        lines[3] = QStringLiteral("    <Name type=\"202\">%1</Name>").arg(QLatin1String(c.file));
        Dialogs.Prompts.clear();
        const qint32 id = Exchange.ImportView(bytes(lines));
        ASSERT_NE(id, 0) << c.name;
        EXPECT_EQ(Rows(R"(SELECT "Name" FROM "View" WHERE "Id" = ?)", {id}).value(0).value(0),
                  QLatin1String(c.name));
        EXPECT_EQ(Dialogs.Messages().last(),
                  c.named ? QStringLiteral("Import was succcesful.  The new view as been named %1.")
                                .arg(QLatin1String(c.name))
                          : QStringLiteral("Import was succcesful."))
            << c.name;
    }
}

TEST_F(ViewImport, ARefusedRecordStoresNothingAndSaysWhatAndWhere)
{
    struct Case
    {
        int line;         // 1-based line the inserted text takes
        const char *text; // inserted before that line
        const char *problem;
    };
    // Line 13 starts the second net's record, line 19 follows transition 10's Id.
    const Case cases[] = {
        {19, "            <Evil type=\"3\">1</Evil>",
         "The element Evil on line 19 names no column of table Transition."},
        {19, "            <Name type=\"202\">again</Name>",
         "The element Name on line 21 repeats a field of its record."},
        {19, "            <ChartIndex type=\"3\">1</ChartIndex>",
         "The element ChartIndex on line 19 names no column of table Transition."},
        {13, "        <Secret id=\"\" newrecid=\"\"><Id type=\"3\">1</Id></Secret>",
         "The element Secret on line 13 is no record of a view exchange file."},
        {13, "        <Place id=\"\" newrecid=\"\"><Name type=\"202\">x</Name></Place>",
         "The Place on line 13 has no Id."},
        {13, "        <Place><Id type=\"3\">x</Id></Place>",
         "The Place on line 13 has an Id that is not a number."},
        {13, "        <Arc><Id type=\"3\">8</Id><PlaceId type=\"3\">77</PlaceId></Arc>",
         "The Arc on line 13 refers to Place 77, which the file does not hold."},
        {13, "        <Vector><Id type=\"3\">8</Id><X1 type=\"5\">wide</X1></Vector>",
         "The element X1 on line 13 holds \"wide\", which is not a number."},
        {13,
         "        <Workflow><Id type=\"3\">8</Id><DateCreated type=\"135\">x</DateCreated>"
         "<KeepHistory type=\"11\">yes</KeepHistory></Workflow>",
         "The element KeepHistory on line 13 holds \"yes\", which is not True or False."},
    };
    const int views = Count("View");
    for (const Case &c : cases) {
        QStringList lines = exchangeFile();
        lines.insert(c.line - 1, QString::fromUtf8(c.text));
        Dialogs.Prompts.clear();
        EXPECT_EQ(Exchange.ImportView(bytes(lines)), 0) << c.problem;
        EXPECT_EQ(Dialogs.Messages(), QStringList{QStringLiteral("Nothing was imported. ") +
                                                  QString::fromUtf8(c.problem)});
        EXPECT_EQ(Count("View"), views);
        EXPECT_EQ(Count("Workflow"), 1);
        EXPECT_EQ(Count("Transition"), 1);
    }
}

// A record written twice (a net that two strategies use) is stored once when its copies say
// the same; two records of one table under one Id that say different things refuse the file.
TEST_F(ViewImport, TwoRecordsOfATableWithOneIdMustBeTheSame)
{
    const int places = Count("Place");
    for (const char *name : {"P", "Q"}) {
        QStringList lines = exchangeFile();
        const qsizetype place =
            lines.indexOf(QStringLiteral("        <Place id=\"Place_20\" newrecid=\"\">"));
        ASSERT_GE(place, 0);
        // The copy follows the first arc.
        const qsizetype at = lines.indexOf(QStringLiteral("        </Arc>")) + 1;
        lines.insert(at, record("Place", "20",
                                {{"Id", 3, "20"}, {"WorkflowId", 3, "3"}, {"Name", 202, name}})
                             .join(QStringLiteral("\r\n")));
        Dialogs.Prompts.clear();
        const qint32 id = Exchange.ImportView(bytes(lines));
        if (QLatin1String(name) == QLatin1String("P")) {
            EXPECT_NE(id, 0);
            EXPECT_EQ(Dialogs.Messages().last(), "Import was succcesful.");
            EXPECT_EQ(Count("Place"), places + 1);
        } else {
            EXPECT_EQ(id, 0);
            EXPECT_EQ(Dialogs.Messages(),
                      QStringList{QStringLiteral("Nothing was imported. The Place with Id 20 on "
                                                 "line %1 has other values than the one on line "
                                                 "%2.")
                                      .arg(at + 1)
                                      .arg(place + 1)});
            EXPECT_EQ(Count("Place"), places + 1);
        }
    }
}

TEST_F(ViewImport, ARowTheDatabaseRefusesStoresNothing)
{
    QStringList lines = exchangeFile();
    const int sets = int(lines.indexOf(QStringLiteral("        </FuzzySet>")));
    lines.insert(sets + 1, record("FuzzySet", "71",
                                  {{"Id", 3, "71"}, {"ViewId", 3, "9"}, {"Name", 202, "up"}})
                               .join(QStringLiteral("\r\n")));
    EXPECT_EQ(Exchange.ImportView(bytes(lines)), 0);
    ASSERT_EQ(Dialogs.Messages().size(), 2);
    EXPECT_TRUE(Dialogs.Messages().last().startsWith(
        QStringLiteral("Nothing was imported. The FuzzySet on line %1 could not be stored: ")
            .arg(sets + 2)))
        << Dialogs.Messages().last().toStdString();
    EXPECT_EQ(Count("View"), 1);
    EXPECT_EQ(Count("FuzzySet"), 0);
    EXPECT_EQ(Count("Overlay"), 0);
}

TEST_F(ViewImport, ADamagedFileIsRefusedWithTheReadersProblem)
{
    QByteArray file = bytes(exchangeFile());
    file.chop(12);
    EXPECT_EQ(Exchange.ImportView(file), 0);
    ASSERT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_TRUE(
        Dialogs.Messages()[0].startsWith(QStringLiteral("The file is not well-formed XML: ")))
        << Dialogs.Messages()[0].toStdString();
    EXPECT_EQ(Count("View"), 1);
    EXPECT_TRUE(Progress.isEmpty());
}

TEST_F(ViewImport, AnExportedViewComesBackAsItWas)
{
    // Numbers the file of the fixture leaves out are stored as no value, which a file carries
    // as an empty element and an import stores as 0: the round trip starts from an import.
    const qint32 first = Exchange.ImportView(bytes(exchangeFile()));
    ASSERT_NE(first, 0);
    const qint32 second = Exchange.ImportView(*XMLExchange().ExportText(first));
    ASSERT_NE(second, 0);
    const std::optional<QByteArray> exported = XMLExchange().ExportText(second);
    ASSERT_TRUE(exported);
    const qint32 third = Exchange.ImportView(*exported);
    ASSERT_NE(third, 0);
    // Only the ids and the name differ.
    const auto withoutIds = [](const QByteArray &file) {
        static const QRegularExpression ids(QStringLiteral("(<(\\w*Id) type=\"3\">)\\d+(</\\2>)"));
        static const QRegularExpression names(QStringLiteral("id=\"(\\w+)_\\d+\""));
        return QString::fromUtf8(file)
            .replace(ids, QStringLiteral("\\1#\\3"))
            .replace(names, QStringLiteral("id=\"\\1_#\""));
    };
    const QString before = withoutIds(*exported);
    EXPECT_EQ(withoutIds(*XMLExchange().ExportText(third)),
              QString(before).replace(QStringLiteral(">Trend1<"), QStringLiteral(">Trend11<")));
    EXPECT_TRUE(before.contains(QStringLiteral("<FuzzySetId type=\"3\">#</FuzzySetId>")));
    EXPECT_TRUE(before.contains(QStringLiteral("<Strategy id=")));
}

namespace {

class BusyViewImport : public korvale::testing::ShortBusyWait, public ViewImport
{
};

} // namespace

// Another program holding the database's write lock past the wait: the import stores nothing
// and says so, naming the view; once the other program has finished it imports.
TEST_F(BusyViewImport, AnImportThatCanNotGetTheDatabaseStoresNothing)
{
    {
        korvale::testing::WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        EXPECT_EQ(Exchange.ImportView(bytes(exchangeFile())), 0);
        EXPECT_EQ(Dialogs.Messages(),
                  QStringList{korvale::testing::BusyMessage("The view Trend was not imported")});
        EXPECT_EQ(Dialogs.Prompts.last().style, MsgBox::Exclamation);
        EXPECT_EQ(Count("View"), 1);
        EXPECT_EQ(Count("Workflow"), 1);
        EXPECT_TRUE(Progress.isEmpty());
        ASSERT_TRUE(other.Release()) << other.Output();
    }
    EXPECT_NE(Exchange.ImportView(bytes(exchangeFile())), 0);
    EXPECT_EQ(Count("View"), 2);
    EXPECT_EQ(Dialogs.Messages().last(), "Import was succcesful.");
}

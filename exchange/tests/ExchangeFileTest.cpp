// The exchange file's pieces without a database: value texts, the writer and the reader.
#include "exchange/ExchangeReader.h"
#include "exchange/ExchangeValues.h"
#include "exchange/ExchangeWriter.h"

#include <gtest/gtest.h>

using namespace korvale;

namespace {

// The tests look only at how a type converts values, so one column name serves them all.
ColumnDef column(ColumnType type)
{
    return ColumnDef{QStringLiteral("C"), type};
}

} // namespace

TEST(ExchangeValues, TextsAreTheSameOnEverySystem)
{
    struct Case
    {
        ColumnType type;
        QVariant value;
        const char *text;
    };
    // A DateTime at midnight is written as the date alone, while 14:05:09 keeps its time. A null
    // value gives an empty text, for a number column as well as for a text column.
    const Case cases[] = {
        {ColumnType::Integer, qint64(-42), "-42"},
        {ColumnType::Real, 1.5, "1.5"},
        {ColumnType::Real, 0.1, "0.1"},
        {ColumnType::Real, 1e-7, "1e-07"},
        {ColumnType::Boolean, qint64(1), "True"},
        {ColumnType::Boolean, qint64(0), "False"},
        {ColumnType::Date, QStringLiteral("2003-12-31"), "2003-12-31"},
        {ColumnType::DateTime, QStringLiteral("2003-12-31 00:00:00"), "2003-12-31"},
        {ColumnType::DateTime, QStringLiteral("2003-12-31 14:05:09"), "2003-12-31 14:05:09"},
        {ColumnType::Text, QStringLiteral("a<b & \"c\""), "a<b & \"c\""},
        {ColumnType::Text, QVariant(), ""},
        {ColumnType::Integer, QVariant(), ""},
    };
    // All cases share this line, so the streamed text tells which one failed.
    for (const Case &c : cases)
        EXPECT_EQ(ExchangeText(column(c.type), c.value), QString::fromUtf8(c.text)) << c.text;
}

TEST(ExchangeValues, StoredValuesReadInvariantAndRegionalForms)
{
    struct Case
    {
        ColumnType type;
        const char *text;
        QVariant value; // invalid: refused
    };
    // A default QVariant is invalid, which no accepted value in the table is, so it can mark the
    // refused cases.
    const QVariant refused;
    // An empty number is stored as 0, also in a Real column, and 12.0 is whole enough for an
    // Integer while 1.5 is not. Dates with slashes are read month first and those with dots day
    // first: 12/31/2003 and 31.12.2003 are the same day. A DateTime without a time gets midnight,
    // and 2003-02-30 is refused because there is no such day.
    const Case cases[] = {
        {ColumnType::Integer, "12", qint64(12)},
        {ColumnType::Integer, "", qint64(0)},
        {ColumnType::Integer, "12.0", qint64(12)},
        {ColumnType::Integer, "1.5", refused},
        {ColumnType::Integer, "abc", refused},
        {ColumnType::Real, "2.25", 2.25},
        {ColumnType::Real, "2,25", 2.25},
        {ColumnType::Real, "", qint64(0)},
        {ColumnType::Boolean, "True", qint64(1)},
        {ColumnType::Boolean, "false", qint64(0)},
        {ColumnType::Boolean, "-1", qint64(1)},
        {ColumnType::Boolean, "maybe", refused},
        {ColumnType::Text, "", QStringLiteral("")},
        {ColumnType::Date, "2003-12-31", QStringLiteral("2003-12-31")},
        {ColumnType::Date, "12/31/2003", QStringLiteral("2003-12-31")},
        {ColumnType::Date, "31.12.2003", QStringLiteral("2003-12-31")},
        {ColumnType::DateTime, "12/31/2003 2:05:09 PM", QStringLiteral("2003-12-31 14:05:09")},
        {ColumnType::DateTime, "2003-12-31 14:05:09", QStringLiteral("2003-12-31 14:05:09")},
        {ColumnType::DateTime, "2003-12-31", QStringLiteral("2003-12-31 00:00:00")},
        {ColumnType::DateTime, "31.12.2003 14:05", QStringLiteral("2003-12-31 14:05:00")},
        {ColumnType::Date, "2003-02-30", refused},
        {ColumnType::Date, "soon", refused},
    };
    for (const Case &c : cases) {
        const std::optional<QVariant> value =
            StoredValue(column(c.type), QString::fromUtf8(c.text));
        // A refusal is an empty optional, so the loop moves on before the value is dereferenced.
        if (!c.value.isValid()) {
            EXPECT_FALSE(value) << c.text;
            continue;
        }
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
    }
    // An empty date is accepted and stored as null. The optional holds a value here, which tells
    // this apart from a refused text such as "soon".
    const std::optional<QVariant> noDate = StoredValue(column(ColumnType::Date), {});
    ASSERT_TRUE(noDate);
    EXPECT_TRUE(noDate->isNull());
}

TEST(ExchangeWriter, ValuesAreWrittenSoThatAReaderGetsThemBack)
{
    // Only the angle brackets and the ampersand are escaped; quotes and letters outside ASCII stay
    // as they are.
    EXPECT_EQ(XmlText(QStringLiteral("a<b>&c \"d\" 'e' \u00e9\u20ac")),
              QStringLiteral("a&lt;b&gt;&amp;c \"d\" 'e' \u00e9\u20ac"));
    // An XML parser turns a bare CR LF into LF, so the carriage return has to be written as a
    // character reference to survive reading.
    EXPECT_EQ(XmlText(QStringLiteral("one\r\ntwo\tthree")), QStringLiteral("one&#13;\ntwo\tthree"));
    // Characters XML can't hold are left out, a pair of surrogates is one character.
    EXPECT_EQ(XmlText(QString::fromUtf16(u"a\u0001b\U0001F600")),
              QString::fromUtf16(u"ab\U0001F600"));
    // Half of a surrogate pair is no character and is dropped, while the x after it stays.
    EXPECT_EQ(XmlText(QString(QChar(0xD800)) + QLatin1Char('x')), QStringLiteral("x"));
}

TEST(ExchangeReader, ReadsTheViewFieldsAndRecordsInFileOrder)
{
    // The fuzzy set is nested in the view, yet it must come back as a record and not as a field of
    // the view. Its name holds a carriage return as a reference followed by a plain line feed, the
    // form the writer gives.
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                            "<View id=\"View_5\" newrecid=\"\">\r\n"
                            "    <Id type=\"3\">5</Id>\r\n"
                            "    <Name type=\"202\">R&amp;D \xc3\xa9</Name>\r\n"
                            "    <Description type=\"202\"></Description>\r\n"
                            "        <FuzzySet id=\"FuzzySet_7\" newrecid=\"\">\r\n"
                            "            <Id type=\"3\">7</Id>\r\n"
                            "            <Name type=\"202\">a&#13;\nb</Name>\r\n"
                            "        </FuzzySet>\r\n"
                            "</View>\r\n\r\n";
    const ExchangeReadResult read = ReadExchangeFile(file);
    ASSERT_TRUE(read.document) << read.problem.toStdString();
    const ExchangeDocument &doc = *read.document;
    // The sizes are asserted before any element is used, since a missing one would end in an
    // invalid access instead of a failed test.
    ASSERT_EQ(doc.view.fields.size(), 3);
    EXPECT_EQ(doc.view.Field(QStringLiteral("Name"))->text, QStringLiteral("R&D \u00e9"));
    EXPECT_EQ(doc.view.Field(QStringLiteral("Description"))->text, QString());
    ASSERT_EQ(doc.records.size(), 1);
    const ExchangeRecord &set = doc.records.first();
    EXPECT_EQ(set.table, QStringLiteral("FuzzySet"));
    EXPECT_EQ(set.line, 6);
    ASSERT_EQ(set.fields.size(), 2);
    EXPECT_EQ(set.fields[0].type, QStringLiteral("3"));
    EXPECT_EQ(set.fields[1].text, QStringLiteral("a\r\nb"));
    EXPECT_EQ(set.fields[1].line, 8);
}

TEST(ExchangeReader, ReadsAnEightBitFileOfAnOlderVersion)
{
    // The byte E9 followed by < is not valid UTF-8, and the file declares no encoding, so the
    // reader has to take the byte as the Latin letter é.
    const QByteArray file = "<?xml version=\"1.0\" ?>\r\n<View id=\"View_1\" newrecid=\"\">\r\n"
                            "    <Name type=\"202\">Caf\xe9</Name>\r\n</View>\r\n";
    const ExchangeReadResult read = ReadExchangeFile(file);
    ASSERT_TRUE(read.document) << read.problem.toStdString();
    EXPECT_EQ(read.document->view.Field(QStringLiteral("Name"))->text, QStringLiteral("Caf\u00e9"));
}

TEST(ExchangeReader, RefusesWhatIsNoExchangeFile)
{
    const QByteArray laughs =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE View [\n <!ENTITY a \"aaaaaaaaaa\">\n"
        " <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n <!ENTITY c "
        "\"&b;&b;&b;&b;&b;&b;&b;&b;\">\n]>\n"
        "<View><Name type=\"202\">&c;</Name></View>\n";
    // The problem names the field Id and its line, not the x or y nested inside it.
    const QByteArray deep = "<View>\n<Arc>\n<Id type=\"3\"><x><y/></x></Id>\n</Arc>\n</View>";
    QByteArray tower = "<View>";
    // None of these elements is closed. The expected problem is the nesting and not the missing
    // end tags, so the reader has to stop at the first nested element instead of going through all
    // 100000.
    for (int i = 0; i < 100000; ++i)
        tower += "<a type=\"3\">";
    struct Case
    {
        QByteArray file;
        const char *problem;
    };
    // The reason inside the "not well-formed" texts is the wording of Qt's XML stream reader, so a
    // Qt that words it differently makes these cases fail. A missing type attribute is refused on
    // the view's own fields as well as on those of a record.
    const Case cases[] = {
        {laughs, "The file declares a document type on line 6, which a view exchange file never "
                 "does."},
        {deep, "The element Id on line 3 holds elements, which a field never does."},
        {tower, "The element a on line 1 holds elements, which a field never does."},
        {"<View>\n<Name type=\"202\">x</Nome>\n</View>",
         "The file is not well-formed XML: Opening and ending tag mismatch. (line 2)."},
        {"<Views><Name type=\"202\">x</Name></Views>",
         "The file is no view exchange file: its element Views is not View."},
        {"<View>\n  <Name>x</Name>\n</View>", "The element Name on line 2 has no type attribute."},
        {"<View>\n<Arc>\n<Id>1</Id>\n</Arc>\n</View>",
         "The element Id on line 3 has no type attribute."},
        {"", "The file is not well-formed XML: Premature end of document. (line 1)."},
        {"<?xml version=\"1.0\"?><!-- nothing -->",
         "The file is not well-formed XML: Premature end of document. (line 1)."},
    };
    for (const Case &c : cases) {
        const ExchangeReadResult read = ReadExchangeFile(c.file);
        EXPECT_FALSE(read.document) << c.problem;
        // The whole text is compared, so the line numbers in the problems are tested too.
        EXPECT_EQ(read.problem, QString::fromUtf8(c.problem));
    }
}

/*
 * Checks how token properties, their options, the values tokens hold for them, tokens and work
 * cases are written to the database and read back. The fixture saves a small workflow and then
 * gives its first place two properties in memory only, so a test that needs their rows saves them
 * itself. The tests act through Store and read the tables with plain SELECTs, so a save is judged
 * by its rows as well as by the ids and Dirty flags it leaves on the objects. Order matters: a
 * place gets its row before its properties, and the properties get theirs before the token values
 * that refer to them.
 */
#include "workflow/model/tests/StoreFixture.h"

#include <QDateTime>

namespace plxr::testing {
namespace {

// A stored workflow Start -> Buy -> End whose place Start has the token properties Size
// (default "1", options One and Two) and Colour (default "red").
class TokenStore : public StoreTest
{
protected:
    void Build() override
    {
        start = Net.AddPlace(QStringLiteral("Start"));
        end = Net.AddPlace(QStringLiteral("End"));
        buy = Net.AddTransition(QStringLiteral("Buy"));
        Net.Connect({start}, buy, {end});
        // Saving here gives the places and the transition their RecId. The properties are added
        // only afterwards, so the TokenProperty table is still empty when a test starts.
        ASSERT_EQ(Store->SaveWorkFlow(*Net.workflow), 0);
        size = korvale::NewPropertyItem(QStringLiteral("Size"), korvale::PropertyType::Number,
                                        QStringLiteral("1"), QStringLiteral("Lots"));
        size->Caption = QStringLiteral("Lot size");
        size->Index = 1;
        size->AddOption(QStringLiteral("One"), 1);
        size->AddOption(QStringLiteral("Two"), 2);
        colour = korvale::NewPropertyItem(QStringLiteral("Colour"), korvale::PropertyType::Text,
                                          QStringLiteral("red"));
        colour->Index = 2;
        start->TokenProperties->Add(size, size->Name);
        start->TokenProperties->Add(colour, colour->Name);
    }

    // Sorting by Id gives the rows in the order they were inserted, not by Index. Rows returns
    // every column as text and shows SQL NULL as "<null>", so an expected "" means a stored empty
    // string.
    QList<QStringList> PropertyRows()
    {
        return Rows(QStringLiteral("SELECT \"Id\", \"PlaceId\", \"Name\", \"Index\", \"Caption\", "
                                   "\"Description\", \"Type\", \"Value\", \"Attributes\" "
                                   "FROM \"TokenProperty\" ORDER BY \"Id\""));
    }
    // Leaves out the option's own Id: the tests fix the owner, prompt, value and order of options,
    // not which row holds them.
    QList<QStringList> OptionRows()
    {
        return Rows(QStringLiteral("SELECT \"PropertyId\", \"Prompt\", \"Value\" FROM "
                                   "\"PropertyOption\" ORDER BY \"Id\""));
    }
    // Includes the row Id, because the tests must tell a value rewritten in place from one deleted
    // and inserted again.
    QList<QStringList> ValueRows()
    {
        return Rows(QStringLiteral("SELECT \"Id\", \"PropertyId\", \"TokenId\", \"Value\" FROM "
                                   "\"PropertyValue\" ORDER BY \"Id\""));
    }
    static QString Text(qint64 id) { return QString::number(id); }

    std::shared_ptr<Place> start, end;
    std::shared_ptr<Transition> buy;
    // The same objects that the place's collection holds, so the ids and Dirty flags set by
    // SaveTokenProperties can be read here directly.
    std::shared_ptr<korvale::PropertyItem> size, colour;
};

TEST_P(TokenStore, PropertiesStoredWithIndex312LoadAs123WithTheirOwnOptions)
{
    const QString insert = QStringLiteral(
        "INSERT INTO \"TokenProperty\" (\"PlaceId\", \"Name\", \"Index\", \"Caption\", "
        "\"Description\", \"Type\", \"Value\", \"Attributes\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // A null that still has the type QString. It is bound as SQL NULL for B's description, which
    // must read back as empty text.
    const QVariant null(QMetaType::fromType<QString>());
    // Inserted in the order C, A, B with Index 3, 1, 2, so reading by row id would give C first.
    // Only sorting by Index yields A, B, C.
    const auto c = Connection->InsertRow(insert, {start->RecId, "C", 3, "Cc", "third", 0, "", 0});
    const auto a =
        Connection->InsertRow(insert, {start->RecId, "A", 1, "Aa", "first", 7, "True", 4});
    const auto b = Connection->InsertRow(insert, {start->RecId, "B", 2, "Bb", null, 1, "5", 0});
    // The results are dereferenced below as property ids, so a failed insert has to stop the test
    // here.
    ASSERT_TRUE(a && b && c);
    const QString option = QStringLiteral(
        "INSERT INTO \"PropertyOption\" (\"PropertyId\", \"Prompt\", \"Value\") VALUES (?, ?, ?)");
    // The options of A and B are interleaved on purpose: A must get Yes and No in that order, and
    // B only Five.
    ASSERT_EQ(Connection->ExecuteSQL(option, {*a, "Yes", "True"}), 0);
    ASSERT_EQ(Connection->ExecuteSQL(option, {*b, "Five", "5"}), 0);
    ASSERT_EQ(Connection->ExecuteSQL(option, {*a, "No", "False"}), 0);

    const auto items = Store->ReadTokenProperties(start->RecId);
    ASSERT_TRUE(items);
    QStringList read;
    for (const auto &entry : *items) {
        const korvale::PropertyItem &item = *entry.value;
        QStringList options;
        for (const auto &o : item.Options)
            options << o.value->Prompt + QLatin1Char('=') + o.value->Value.toString();
        // Flattens an item to one line so that a single comparison covers all fields. C has an
        // empty value, which leaves two spaces between its type 0 and its attributes 0.
        read << QStringLiteral("%1 %2 %3 %4 [%5] %6 %7 %8 {%9} %10")
                    .arg(entry.key, QString::number(item.Index), item.Caption, item.Name,
                         item.Description, QString::number(item.DataType), item.Value.toString(),
                         QString::number(item.Attributes), options.join(QLatin1Char(',')),
                         item.Dirty ? "dirty" : "clean");
        EXPECT_NE(item.Id, 0);
    }
    EXPECT_EQ(read,
              (QStringList{"A 1 Aa A [first] 7 True 4 {Yes=True,No=False} clean",
                           "B 2 Bb B [] 1 5 0 {Five=5} clean", "C 3 Cc C [third] 0  0 {} clean"}));
    // Positions count from 1, so Item(1) is A, the property with the lowest Index.
    EXPECT_EQ(items->Item(1)->Id, *a);

    // A place without properties gives an empty collection, not a null result, which would mean
    // failure.
    const auto none = Store->ReadTokenProperties(end->RecId);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->IsEmpty());
    // A workflow read gives its places their properties.
    const auto back = Headless->ReadWorkflow(Net.workflow->RecId);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Places.Item(1)->TokenProperties->Item(3)->Name, QStringLiteral("C"));
}

TEST_P(TokenStore, SavingPropertiesKeepsTheirIdsAndTakesOptionsAndValuesOfRemovedOnesAlong)
{
    ASSERT_EQ(Store->SaveTokenProperties(*start), 0);
    const qint64 sizeId = size->Id, colourId = colour->Id;
    EXPECT_NE(sizeId, 0);
    EXPECT_NE(colourId, 0);
    EXPECT_FALSE(size->Dirty);
    const QString placeId = Text(start->RecId);
    EXPECT_EQ(
        PropertyRows(),
        (QList<QStringList>{{Text(sizeId), placeId, "Size", "1", "Lot size", "Lots", "1", "1", "0"},
                            {Text(colourId), placeId, "Colour", "2", "", "", "0", "red", "0"}}));
    EXPECT_EQ(OptionRows(),
              (QList<QStringList>{{Text(sizeId), "One", "1"}, {Text(sizeId), "Two", "2"}}));

    // Saved again: the same rows, the options once.
    ASSERT_EQ(Store->SaveTokenProperties(*start), 0);
    EXPECT_EQ(size->Id, sizeId);
    EXPECT_EQ(PropertyRows().size(), 2);
    EXPECT_EQ(OptionRows().size(), 2);

    // A token stores its own Size; then Size goes, Colour changes and Rating comes.
    const auto token = Net.workflow->CreateToken(start.get());
    // The default of Size is 1, so 9 differs from it and needs a row in PropertyValue.
    token->CustomProperties()->Item(QStringLiteral("Size"))->Value = QStringLiteral("9");
    ASSERT_EQ(Store->SaveToken(*token), 0);
    ASSERT_EQ(ValueRows().size(), 1);
    // Changes only the collection in memory. The rows go with the next SaveTokenProperties, which
    // finds that Size is no longer there.
    start->TokenProperties->Remove(QStringLiteral("Size"));
    // The apostrophe shows that text reaches the database intact and does not end an SQL literal.
    colour->Caption = QStringLiteral("O'Brien's colour");
    colour->AddOption(QStringLiteral("Blue"), QStringLiteral("blue"));
    auto rating = korvale::NewPropertyItem(QStringLiteral("Rating"), 0, QStringLiteral("A"));
    start->TokenProperties->Add(rating, rating->Name);
    ASSERT_EQ(Store->SaveTokenProperties(*start), 0);
    EXPECT_EQ(colour->Id, colourId);
    EXPECT_NE(rating->Id, 0);
    EXPECT_EQ(PropertyRows(),
              (QList<QStringList>{
                  {Text(colourId), placeId, "Colour", "2", "O'Brien's colour", "", "0", "red", "0"},
                  {Text(rating->Id), placeId, "Rating", "0", "", "", "0", "A", "0"}}));
    EXPECT_EQ(OptionRows(), (QList<QStringList>{{Text(colourId), "Blue", "blue"}}));
    // The token's 9 for Size went with the property, although the token itself was not saved
    // again.
    EXPECT_TRUE(ValueRows().isEmpty());
    EXPECT_TRUE(Net.messages.Messages().isEmpty());
}

TEST_P(TokenStore, RecordsOfAnObjectWithoutARowAreRefused)
{
    // Added after Build saved the workflow, so this place has no row for its properties to refer
    // to.
    const auto added = Net.AddPlace(QStringLiteral("New"));
    added->TokenProperties->Add(korvale::NewPropertyItem(QStringLiteral("X"), 0, 1),
                                QStringLiteral("X"));
    EXPECT_NE(Store->SaveTokenProperties(*added), 0);
    Token loose;
    EXPECT_NE(Store->SaveTokenPropertyValues(loose), 0);
    // One message per refused call, in call order. The loose token has no name, hence the two
    // spaces after "Token".
    EXPECT_EQ(Net.messages.Messages(), (QStringList{"Place New is not stored yet; save it first.",
                                                    "Token  is not stored yet; save it first."}));
    EXPECT_EQ(Count(QStringLiteral("TokenProperty")), 0);
    // A refused save must not leave an id on the item, or it would look stored.
    EXPECT_EQ(added->TokenProperties->Item(1)->Id, 0);
}

TEST_P(TokenStore, AWorkCaseGetsItsRowOnceAndIsRewrittenOnlyWhenChanged)
{
    WorkCase first, second;
    first.OrderItemId = 17;
    ASSERT_EQ(Store->SaveWorkcase(first), 0);
    ASSERT_EQ(Store->SaveWorkcase(second), 0);
    EXPECT_EQ(first.RecId, 1);
    EXPECT_EQ(second.RecId, 2);
    EXPECT_FALSE(first.Dirty);

    first.OrderItemId = 18; // not marked: nothing is written
    ASSERT_EQ(Store->SaveWorkcase(first), 0);
    const QString rows =
        QStringLiteral("SELECT \"Id\", \"OrderItemId\" FROM \"Workcase\" ORDER BY \"Id\"");
    EXPECT_EQ(Rows(rows), (QList<QStringList>{{"1", "17"}, {"2", "0"}}));
    // Assigning OrderItemId does not mark the case, so the caller has to set Dirty. The save then
    // updates row 1 from 17 to 18 instead of adding a row.
    first.Dirty = true;
    ASSERT_EQ(Store->SaveWorkcase(first), 0);
    EXPECT_FALSE(first.Dirty);
    EXPECT_EQ(Rows(rows), (QList<QStringList>{{"1", "18"}, {"2", "0"}}));
}

TEST_P(TokenStore, SaveTokenStoresTheTokensOfItsCaseInItsWorkflow)
{
    const auto caseA = Net.Case(QStringLiteral("A"));
    const auto caseB = Net.Case(QStringLiteral("B"));
    ASSERT_EQ(Store->SaveWorkcase(*caseA), 0);
    ASSERT_EQ(Store->SaveWorkcase(*caseB), 0);
    const auto first = Net.workflow->CreateToken(start.get(), nullptr, caseA);
    first->SetDateCreated(QDateTime(QDate(2024, 3, 7), QTime(9, 30, 15)));
    first->CreateUserId = 3;
    const auto second = Net.workflow->CreateToken(end.get(), buy.get(), caseA);
    second->SetDateCreated(QDateTime(QDate(2024, 3, 7), QTime(9, 31)));
    second->SetDateConsumed(QDateTime(QDate(2024, 3, 8), QTime(10, 0)));
    second->ConsumeTransition = buy.get();
    second->SetTag(QStringLiteral("It's done"));
    const auto other = Net.workflow->CreateToken(start.get(), nullptr, caseB);

    // Only second is passed, yet first is stored too because it belongs to the same case. The
    // token of case B keeps RecId 0.
    ASSERT_EQ(Store->SaveToken(*second), 0);
    EXPECT_NE(first->RecId, 0);
    EXPECT_NE(second->RecId, 0);
    EXPECT_EQ(other->RecId, 0);
    EXPECT_FALSE(second->Dirty);
    const QString rows = QStringLiteral(
        "SELECT \"PlaceId\", \"WorkcaseId\", \"DateCreated\", \"CreateTransitionId\", "
        "\"DateConsumed\", \"ConsumeTransitionId\", \"CreateUserId\", \"ConsumeUserId\", \"Tag\" "
        "FROM \"Token\" ORDER BY \"Id\"");
    const QString a = Text(caseA->RecId), b = Text(buy->RecId);
    // An unconsumed token stores NULL as DateConsumed, but 0 for a missing transition or user.
    // Dates are written with a space and full seconds, so 9:31 becomes 09:31:00.
    EXPECT_EQ(Rows(rows), (QList<QStringList>{{Text(start->RecId), a, "2024-03-07 09:30:15", "0",
                                               "<null>", "0", "3", "0", ""},
                                              {Text(end->RecId), a, "2024-03-07 09:31:00", b,
                                               "2024-03-08 10:00:00", b, "0", "0", "It's done"}}));

    // A changed token is rewritten; one not marked is left as it is.
    second->SetTag(QStringLiteral("Rewritten"));
    second->Dirty = true;
    // SetTag leaves Dirty alone, so first is skipped even though it is the token passed to the
    // save, while the marked second is written.
    first->SetTag(QStringLiteral("Not marked"));
    ASSERT_EQ(Store->SaveToken(*first), 0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT \"Tag\" FROM \"Token\" ORDER BY \"Id\"")),
              (QList<QStringList>{{""}, {"Rewritten"}}));
    EXPECT_EQ(Count(QStringLiteral("Token")), 2);
}

TEST_P(TokenStore, ATokenStoresTheValuesThatDifferFromTheirDefaultsOnceEach)
{
    // Value rows carry the property's Id as PropertyId, so the properties are stored first.
    ASSERT_EQ(Store->SaveTokenProperties(*start), 0);
    const auto token = Net.workflow->CreateToken(start.get());
    const auto properties = token->CustomProperties();
    // On a token's item, Id is the row of its value, not of the property. It starts at 0 although
    // Size itself already has an id.
    EXPECT_EQ(properties->Item(1)->Id, 0); // no value stored yet
    properties->Item(QStringLiteral("Size"))->Value = QStringLiteral("5");
    // Extra is not a property of the place, so there is no TokenProperty row to refer to and no
    // value is stored for it.
    properties->Add(korvale::NewPropertyItem(QStringLiteral("Extra"), 0, QStringLiteral("x")),
                    QStringLiteral("Extra"));
    ASSERT_EQ(Store->SaveToken(*token), 0);
    const auto sizeValue = properties->Item(QStringLiteral("Size"));
    const qint64 row = sizeValue->Id;
    EXPECT_NE(row, 0);
    EXPECT_EQ(properties->Item(QStringLiteral("Colour"))->Id, 0);
    const QString tokenId = Text(token->RecId), sizeId = Text(size->Id);
    EXPECT_EQ(ValueRows(), (QList<QStringList>{{Text(row), sizeId, tokenId, "5"}}));

    sizeValue->Value = QStringLiteral("O'Brien");
    ASSERT_EQ(Store->SaveTokenPropertyValues(*token), 0);
    EXPECT_EQ(sizeValue->Id, row);
    EXPECT_EQ(ValueRows(), (QList<QStringList>{{Text(row), sizeId, tokenId, "O'Brien"}}));

    // A token that shares the collection (a sub-workflow's output) has rows of its own.
    const auto sharing = Net.workflow->CreateToken(start.get());
    // The shared item already carries the Id of the first token's row. Saving must not take that
    // row over, so a second one is added and the first stays as it was.
    sharing->SetCustomProperties(properties);
    ASSERT_EQ(Store->SaveToken(*sharing), 0);
    EXPECT_EQ(ValueRows().size(), 2);
    EXPECT_EQ(ValueRows().at(0), (QStringList{Text(row), sizeId, tokenId, "O'Brien"}));

    // Back at its default, the value loses its rows.
    sizeValue->Value = 1;
    ASSERT_EQ(Store->SaveTokenPropertyValues(*token), 0);
    ASSERT_EQ(Store->SaveTokenPropertyValues(*sharing), 0);
    EXPECT_EQ(sizeValue->Id, 0);
    EXPECT_TRUE(ValueRows().isEmpty());
    EXPECT_TRUE(Net.messages.Messages().isEmpty());
}

TEST_P(TokenStore, AFailedTokenSaveKeepsTheTokensAsTheyWere)
{
    ASSERT_EQ(Store->SaveTokenProperties(*start), 0);
    const auto token = Net.workflow->CreateToken(start.get());
    // A value other than the default forces a write to PropertyValue, the table dropped below, so
    // the save has to fail.
    token->CustomProperties()->Item(QStringLiteral("Colour"))->Value = QStringLiteral("blue");
    token->Dirty = true;
    ASSERT_EQ(Connection->ExecuteSQL(QStringLiteral("DROP TABLE \"PropertyValue\"")), 0);
    EXPECT_NE(Store->SaveToken(*token), 0);
    EXPECT_EQ(Net.messages.Messages().size(), 1);
    // Token row and values stand or fall together: no Token row remains, and RecId 0 with Dirty
    // still set lets a later save treat the token as new.
    EXPECT_EQ(token->RecId, 0);
    EXPECT_TRUE(token->Dirty);
    EXPECT_EQ(Count(QStringLiteral("Token")), 0);
}

// Runs each test against SQLite. A further backend would be added to this list of values.
INSTANTIATE_TEST_SUITE_P(Backends, TokenStore, ::testing::Values(SQLite),
                         korvale::testing::CaseName());

} // namespace
} // namespace plxr::testing

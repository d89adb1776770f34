// Program objects as scripts see them through the meta-object system.
#include "scripting/HostObject.h"
#include "platform/Error.h"
#include "scripting/ScriptEngine.h"
#include "scripting/vbscript/tests/TestObjects.h"

#include <gtest/gtest.h>

using namespace korvale;
using namespace korvale::testing;

namespace {

// A class whose default member is named by class info, and a method taking a Counter.
class Ledger : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Balance")
    Q_PROPERTY(double Balance MEMBER Balance)
    Q_PROPERTY(QString Owner READ Owner)

public:
    double Balance = 10.5;
    QString Owner() const { return QStringLiteral("desk"); }
    Q_INVOKABLE int TotalOf(korvale::testing::Counter *counter) const
    {
        return counter ? counter->Total : -1;
    }
    Q_INVOKABLE QVariantList Pair(const QVariant &a, const QVariant &b) const { return {b, a}; }
    Q_INVOKABLE qint64 Wide(qint64 value) const { return value * 2; }
};

class HostObjects : public ::testing::Test
{
protected:
    HostObjects()
    {
        quotes.Values = {10, 11.5, 12};
        engine->AddObject("Counter", &counter);
        engine->AddObject("Quotes", &quotes);
        engine->AddObject("Ledger", &ledger);
    }

    std::string failure(const QString &statement)
    {
        try {
            engine->ExecuteStatement(statement);
        } catch (const Error &e) {
            return QStringLiteral("%1: %2").arg(e.Number).arg(e.Description).toStdString();
        }
        return "no failure";
    }

    std::unique_ptr<ScriptEngine> engine = CreateScriptEngine("VBScript");
    Counter counter;
    Quotes quotes;
    Ledger ledger;
};

} // namespace

TEST(HostClasses, MembersAreFoundWithoutLetterCaseInDeclarationOrder)
{
    const HostClass &host = HostClass::Of(&Counter::staticMetaObject);
    EXPECT_EQ(host.MemberNames(),
              QStringList({"Total", "Label", "Twice", "Add", "Scale", "Describe", "Fail"}));
    ASSERT_TRUE(host.Find(u"describe"));
    EXPECT_EQ(host.Find(u"DESCRIBE")->Methods.size(), 2); // with and without its default
    EXPECT_EQ(host.Find(u"Describe")->Overload(1)->parameterCount(), 1);
    EXPECT_EQ(host.Find(u"objectName"), nullptr);
    EXPECT_EQ(host.Find(u"deleteLater"), nullptr);
    EXPECT_FALSE(host.IsCollection());
    EXPECT_TRUE(HostClass::Of(&Quotes::staticMetaObject).IsCollection());
    EXPECT_EQ(HostClass::Of(&Ledger::staticMetaObject).Default()->Name, QStringLiteral("Balance"));
    EXPECT_EQ(HostClass::Of(&Quotes::staticMetaObject).Default()->Name, QStringLiteral("Item"));
}

TEST_F(HostObjects, PropertiesConvertAsTheRuntimeDoes)
{
    engine->ExecuteStatement("Counter.Total = 2.5 : Counter.Label = 42");
    EXPECT_EQ(counter.Total, 2); // half to even
    EXPECT_EQ(counter.Label, QStringLiteral("42"));
    EXPECT_EQ(engine->Eval("Counter.Twice").toInt(), 4);
    EXPECT_EQ(failure("Counter.Twice = 1"),
              "450: Wrong number of arguments or invalid property assignment: 'Twice'");
    EXPECT_EQ(failure("Counter.Total = \"many\""), "13: Type mismatch");
    EXPECT_EQ(failure("Counter.Missing = 1"),
              "438: Object doesn't support this property or method: 'Missing'");
    EXPECT_EQ(failure("x = Counter.Add()"),
              "450: Wrong number of arguments or invalid property assignment: 'Add'");
}

TEST_F(HostObjects, MethodsTakeTheOverloadForTheirArguments)
{
    EXPECT_EQ(engine->Eval("Counter.Describe(\"my\")").toString(), QStringLiteral("my counter"));
    EXPECT_EQ(engine->Eval("Counter.Describe(\"my\", 1)").toString(), QStringLiteral("MY COUNTER"));
    EXPECT_DOUBLE_EQ(engine->Eval("Counter.Scale(\"1.5\", 4)").toDouble(), 6.0);
    EXPECT_EQ(engine->Eval("Ledger.TotalOf(Counter)").toInt(), 0);
    EXPECT_EQ(engine->Eval("Ledger.TotalOf(Nothing)").toInt(), -1);
    EXPECT_EQ(failure("x = Ledger.TotalOf(Quotes)"), "13: Type mismatch");
    EXPECT_EQ(engine->Eval("Ledger.Pair(1, \"b\")(0)").toString(), QStringLiteral("b"));
    EXPECT_EQ(engine->Eval("Ledger.Wide(3000000000)").toDouble(), 6000000000.0);
}

TEST_F(HostObjects, DefaultMembersStandForTheirObject)
{
    EXPECT_DOUBLE_EQ(engine->Eval("Quotes(2)").toDouble(), 11.5);
    EXPECT_DOUBLE_EQ(engine->Eval("Ledger + 1").toDouble(), 11.5);
    engine->ExecuteStatement("Ledger = 3");
    EXPECT_DOUBLE_EQ(ledger.Balance, 3.0);
    // A Let to a variable that holds an object replaces the variable's value.
    engine->ExecuteStatement("Set held = Ledger : held = 7");
    EXPECT_DOUBLE_EQ(ledger.Balance, 3.0);
    EXPECT_EQ(engine->Eval("held").toInt(), 7);
    EXPECT_EQ(failure("x = Quotes"),
              "450: Wrong number of arguments or invalid property assignment: 'Item'");
    EXPECT_EQ(failure("x = Counter + 1"),
              "438: Object doesn't support this property or method: it has no default member");
    EXPECT_EQ(failure("x = Quotes(9)"), "9: Subscript out of range");
    EXPECT_EQ(failure("x = Nothing + 1"), "91: Object variable not set");
    EXPECT_EQ(failure("x = Counter.Total.Value"), "424: Object required");
}

TEST_F(HostObjects, AnObjectsOwnExceptionBecomesAScriptError)
{
    EXPECT_EQ(failure("x = Quotes.Broken()"), "440: no quotes today");
    engine->ExecuteStatement("On Error Resume Next\nx = Quotes.Broken()\nn = Err.Number");
    EXPECT_EQ(engine->Eval("n").toInt(), 440);
}

TEST_F(HostObjects, ForEachWalksAProgramCollection)
{
    engine->ExecuteStatement("s = \"\"\nFor Each q In Quotes : s = s & q & \";\" : Next");
    EXPECT_EQ(engine->Eval("s").toString(), QStringLiteral("10;11.5;12;"));
    EXPECT_EQ(failure("For Each c In Counter : Next"), "451: Object not a collection");
}

// A window with a Left property, made global like the program's main window.
class Window : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Left MEMBER Left)
    Q_PROPERTY(int Width MEMBER Width)

public:
    int Left = 120;
    int Width = 300;
};

TEST_F(HostObjects, BuiltInFunctionsComeBeforeGlobalMembers)
{
    Window window;
    engine->AddObject("Window", &window, true);
    EXPECT_EQ(engine->Eval("Left(\"abc\", 1) & Width & Window.Left").toString(),
              QStringLiteral("a300120"));
}

TEST_F(HostObjects, AMemberKeepsItsFirstOwnerAndANameWinsOverAMember)
{
    Window first;
    Window second;
    second.Width = 500;
    Window named;
    named.Left = 7;
    engine->AddObject("First", &first, true);
    engine->AddObject("Second", &second, true);
    EXPECT_EQ(engine->Eval("Width & \" \" & Second.Width").toString(), QStringLiteral("300 500"));

    auto other = CreateScriptEngine("VBScript");
    other->AddObject("First", &first, true);
    other->AddObject("Width", &named, false);
    EXPECT_EQ(other->Eval("Width.Left").toInt(), 7);
}

TEST_F(HostObjects, ErrsDefaultMemberIsItsNumber)
{
    engine->ExecuteStatement("On Error Resume Next\nx = 1 / 0\nIf Err Then r = Err + 0");
    EXPECT_EQ(engine->Eval("r").toInt(), 11);
}

TEST_F(HostObjects, BothLanguagesReachTheSameGlobalMembers)
{
    for (const char *language : {"VBScript", "JScript"}) {
        Counter shared;
        auto other = CreateScriptEngine(language);
        other->AddObject("Counter", &shared, true);
        other->ExecuteStatement("Add(2)");
        EXPECT_EQ(shared.Total, 2) << language;
        EXPECT_EQ(other->Eval("Twice").toInt(), 4) << language;
    }
}

#include "HostObjectTest.moc"

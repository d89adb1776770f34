// Classes of the scripts: members public and private, properties, the default member, Me,
// New, and Class_Initialize and Class_Terminate, the latter once per object at its last
// reference.
#include "scripting/vbscript/tests/ScriptTable.h"

using namespace korvale;
using namespace korvale::testing;

namespace {

const char *const account = "Dim terminated\nterminated = 0\n"
                            "Class Account\n"
                            "  Private m_balance\n"
                            "  Public Owner\n"
                            "  Private Sub Class_Initialize\n"
                            "    m_balance = 100\n"
                            "  End Sub\n"
                            "  Private Sub Class_Terminate\n"
                            "    terminated = terminated + 1\n"
                            "  End Sub\n"
                            "  Public Default Property Get Balance\n"
                            "    Balance = m_balance\n"
                            "  End Property\n"
                            "  Public Property Let Balance(amount)\n"
                            "    If amount < 0 Then Err.Raise 5, \"Account\", \"Never negative\"\n"
                            "    m_balance = amount\n"
                            "  End Property\n"
                            "  Public Function Deposit(amount)\n"
                            "    m_balance = m_balance + amount\n"
                            "    Deposit = m_balance\n"
                            "  End Function\n"
                            "End Class\n";

std::string withAccount(const char *code)
{
    return std::string(account) + code;
}

const std::string accountScript = withAccount(
    "Set a = New Account\n?a & \" \" & a.Balance & \" \" & TypeName(a) & \" \" & VarType(a)\n"
    "a.Balance = 250\n?a + 0 & \" \" & a.Deposit(50)\n"
    "Set b = a\nSet a = Nothing\n?terminated\nSet b = Nothing\n?terminated\n"
    "Set c = New Account\nc = 5\n?terminated & \" \" & TypeName(c)\n"
    "Sub UseOne\n  Dim local\n  Set local = New Account\n  local.Owner = \"x\"\nEnd Sub\n"
    "UseOne\n?terminated\n"
    "Set d = New Account\nSet e = New Account\nDim held(0)\nSet held(0) = d\nheld(0) = 7\n"
    "?d.Balance & \" \" & TypeName(held(0)) & \" \" & (d Is e)\n"
    "On Error Resume Next\nd.Balance = -1\n"
    "?Err.Number & \" \" & Err.Source & \" \" & Err.Description & \" \" & d");

const Script scripts[] = {
    {"ADefaultPropertyALetAndTerminateOncePerObject", accountScript.c_str(),
     "100 100 Account 9|250 300|0|1|2 Integer|3|100 Integer False|"
     "5 Account Never negative 100"},
    {"PrivateMembersStayInsideTheClass",
     "Class Box\n  Private secret\n  Public Sub Keep(v)\n    secret = v\n  End Sub\n"
     "  Public Function Peek(other)\n    Peek = other.secret & Hidden\n  End Function\n"
     "  Private Function Hidden\n    Hidden = \"!\"\n  End Function\nEnd Class\n"
     "Set b = New Box\nb.Keep 7\nSet c = New Box\nc.Keep 8\n?b.Peek(c)\n"
     "On Error Resume Next\nx = b.Hidden\n?Err.Number\nErr.Clear\nx = b.secret\n?Err.Description",
     "8!|438|Object doesn't support this property or method: 'secret'"},
    {"MePropertySetAndObjectsInFields",
     "Class Node\n  Public Value\n  Private m_next\n"
     "  Public Property Get NextNode\n    Set NextNode = m_next\n  End Property\n"
     "  Public Property Set NextNode(n)\n    Set m_next = n\n  End Property\n"
     "  Public Function Self()\n    Set Self = Me\n  End Function\nEnd Class\n"
     "Set n1 = New Node : n1.Value = 1\nSet n2 = New Node : n2.Value = 2\n"
     "Set n1.NextNode = n2\n"
     "?n1.NextNode.Value & \" \" & (n1.Self Is n1) & \" \" & IsObject(n1.NextNode)\n"
     "With n1.NextNode\n  .Value = .Value * 10\nEnd With\n?n2.Value\nn1.NextNode = 5",
     "2 True True|20|Error 450: Wrong number of arguments or invalid property assignment: "
     "'NextNode'"},
    {"ArraysInFieldsAndArgumentsByReference",
     "Class Stack\n  Private items(9)\n  Private count\n"
     "  Public Sub Push(v)\n    items(count) = v\n    count = count + 1\n  End Sub\n"
     "  Public Function Pop()\n    count = count - 1\n    Pop = items(count)\n  End Function\n"
     "  Public Sub Twice(ByRef x)\n    x = x * 2\n  End Sub\n"
     "  Public Property Get Size\n    Size = count\n  End Property\nEnd Class\n"
     "Set s = New Stack\ns.Push 1 : s.Push 2\n?s.Pop & \" \" & s.Size\n"
     "n = 21 : s.Twice n : ?n\nDim list(1)\ns.Twice list(1)\n?list(1)",
     "2 1|42|0"},
    {"ExitPropertyAndAFailingInitialize",
     "Class Sized\n  Public Property Get Kind(x)\n    Kind = \"small\"\n"
     "    If x < 10 Then Exit Property\n    Kind = \"big\"\n  End Property\nEnd Class\n"
     "Set t = New Sized\n?t.Kind(3) & \" \" & t.Kind(30)\n"
     "Class Guard\n  Private Sub Class_Initialize\n    Err.Raise 1000, \"Guard\", \"not today\"\n"
     "  End Sub\n  Private Sub Class_Terminate\n    ?\"terminated\"\n  End Sub\nEnd Class\n"
     "On Error Resume Next\nSet g = New Guard\n?Err.Number & \" \" & IsEmpty(g)",
     "small big|1000 True"},
    {"ALongChainOfObjectsIsFreedOneAtATime",
     "Dim count\ncount = 0\nClass Link\n  Public NextLink\n"
     "  Private Sub Class_Terminate\n    count = count + 1\n  End Sub\nEnd Class\n"
     "Set head = Nothing\nFor i = 1 To 100000\n  Set l = New Link\n  Set l.NextLink = head\n"
     "  Set head = l\nNext\nSet l = Nothing\n?count\nSet head = Nothing\n?count",
     "0|100000"},
    {"ClassesDefinedLaterAreFoundWhenRun",
     "Function Make()\n  Set Make = New Later\nEnd Function\nClass Later\n  Public Name\nEnd "
     "Class\n"
     "Set x = Make()\nx.Name = \"later\"\n?x.Name",
     "later"},
    {"EndClassAfterAColonAndAMemberOfANewObject",
     "Class Thing\n  Public Name\n  Private Sub Class_Initialize\n    Name = \"thing\"\n"
     "  End Sub : End Class\n"
     "Class Pair : Public A, B : Function Sum : Sum = A + B : End Function : End Class\n"
     "?(New Thing).Name & \" \" & TypeName((New Pair).A)\n"
     "Set p = New Pair : p.A = 2 : p.B = 3 : ?p.Sum\n"
     "x = (New Thing).Name & (p).Sum\n?x\n?Len((New Thing).Name)",
     "thing Empty|5|thing5|5"},
    // ---- Faults in class definitions ----
    {"DefaultOnlyOnPropertyGet",
     "Class A\n  Public Default Property Let X(v)\n  End Property\nEnd Class",
     "Error 1058: 'Default' specification can only be on Property Get"},
    {"DefaultOnlyWhenPublic", "Class A\n  Private Default Function F()\n  End Function\nEnd Class",
     "Error 1057: 'Default' specification must also specify 'Public'"},
    {"OneDefaultAClass",
     "Class A\n  Public Default Function F()\n  End Function\n"
     "  Public Default Function G()\n  End Function\nEnd Class",
     "Error 1052: Cannot have multiple default property/method in a Class"},
    {"PropertyLetTakesTheValue", "Class A\n  Property Let X\n  End Property\nEnd Class",
     "Error 1054: Property set or let must have at least one argument"},
    {"InitializeTakesNoArguments", "Class A\n  Sub Class_Initialize(x)\n  End Sub\nEnd Class",
     "Error 1053: Class initialize or terminate do not have arguments"},
    {"OneMemberOneName", "Class A\n  Dim x\n  Sub X()\n  End Sub\nEnd Class",
     "Error 1041: Name redefined: 'X'"},
    {"PropertiesAgreeOnTheirArguments",
     "Class A\n  Property Get X\n  End Property\n  Property Let X(a, b)\n  End Property\nEnd Class",
     "Error 1051: Number of arguments must be consistent across properties specification"},
    {"PropertiesOnlyInClasses", "Property Get X\nEnd Property",
     "Error 1048: Must be defined inside a Class"},
    {"MeIsTheObjectInsideAClassAndTheHostObjectOutside",
     "Class Box\n  Function Self()\n    Set Self = Me\n  End Function\nEnd Class\n"
     "Set b = New Box\n?(b.Self Is b) & \" \" & (Me Is Counter) & \" \" & (b.Self Is Me)",
     "True True False"},
    {"ClassesHoldNoStatements", "Class A\n  x = 1\nEnd Class",
     "Error 1024: Expected statement: a class holds only variables and procedures"},
    {"ClassesEndWithEndClass", "Class A\n  Dim x\n", "Error 1014: Expected 'End'"},
};

class Classes : public ScriptTable
{
};

} // namespace

TEST_P(Classes, PrintsExactlyWhatTheScriptComputes)
{
    EXPECT_EQ(run(GetParam()).toStdString(), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Scripts, Classes, ::testing::ValuesIn(scripts), ScriptName);

TEST(ClassObjects, GoToTheProgramAndComeBackAsThemselves)
{
    const auto engine = CreateScriptEngine("VBScript");
    engine->AddCode(std::string(account)
                        .append("Function Make()\n  Set Make = New Account\n"
                                "  Make.Owner = \"Ann\"\nEnd Function\n"
                                "Function Describe(x)\n  Describe = TypeName(x) & "
                                "\" \" & x.Owner & \" \" & terminated\nEnd Function")
                        .c_str());
    QObject *made = engine->Run("Make").value<QObject *>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(engine->Run("Describe", {QVariant::fromValue(made)}).toString(), "Account Ann 0");
}

TEST(ClassObjects, AResetDropsThemWithoutRunningTheirScript)
{
    const auto engine = CreateScriptEngine("VBScript");
    QStringList printed;
    QObject::connect(engine.get(), &ScriptEngine::Printed,
                     [&](const QString &text) { printed << text; });
    engine->AddCode("Class Noisy\n  Private Sub Class_Terminate\n    ?\"terminated\"\n  End Sub\n"
                    "End Class\nSet kept = New Noisy\nSet other = New Noisy\nSet other = Nothing");
    EXPECT_EQ(printed, QStringList{"terminated"});
    engine->Reset();
    EXPECT_EQ(printed, QStringList{"terminated"});
    engine->AddCode("Set again = New RegExp");
}

// Statement forms as the language writes them: where a statement may end without a line break
// or ":", procedures declared inside blocks, number literals, calls through parentheses, the
// loop variable after For Each, On Error Resume Next in the head of a statement, Me outside a
// class, colons in a class body, an element assigned with a blank before its parentheses and a
// class of the scripts named RegExp.
#include "scripting/vbscript/tests/ScriptTable.h"

using namespace korvale::testing;

namespace {

// Each row gives a test name, a script and its whole expected output, printed lines joined by "|";
// an error that ends a script appears as its last entry, "Error number: description". Worked
// values: 2 Xor -2 is ...0010 Xor ...1110, so ...1100 or -4; &hFFFF is Integer -1, while &hFFFF&
// is Long 65535. In the failing For, x is 6 and n is 0: 1 / 0 raises 11, the body still runs once
// and prints "body 11 6", then Next raises 92, so "from 92 6 1" shows x untouched and n at 1.
const Script scripts[] = {
    // ---- Where a statement ends ----
    {"AOneLineIfMayCloseWithEndIf",
     "If False Then x = 1 Else x = 2 End If\n?x\nIf True Then y = 1 End If\n?y\n"
     "If False Then x = 3 Else x = 4 : End If\n?x\nIf False Then x = 5 Else\n?x",
     "2|1|4|4"},
    {"AnEndMayFollowTheLastStatementOfABlock",
     "If False Then\n  x = 1\nElse x = 2 End If\n?x\n"
     "If False Then\n  x = 1\nElseIf True Then x = 3 End If\n?x\n"
     "If False Then\n  x = 1\nElse\n  x = 4 End If\n?x\n"
     "Select Case 2\n  Case 2\n    x = 5 End Select\n?x\n"
     "With Counter\n  .Total = 6 End With\n?Counter.Total",
     "2|3|4|5|6"},
    {"EndSubFunctionPropertyAndClassMayFollowTheLastStatement",
     "Dim x\nSub Store\n  x = 1 End Sub\nStore\n?x\n"
     "Sub Show : ?\"shown\" End Sub\nShow\n"
     "Function Double(n)\n  Double = n * 2 End Function\n?Double(4)\n"
     "Function Seven() Seven = 7 End Function\n?Seven\n"
     "Class Field\n  Public Value End Class\nSet f = New Field : f.Value = 8 : ?f.Value\n"
     "Class Kept\n  Dim Hidden End Class\n?TypeName(New Kept)\n"
     "Class Adder\n  Function Plus(ByVal n)\n    Plus = n + 1 End Function End Class\n"
     "?(New Adder).Plus(8)\n"
     "Class Tenfold\n  Public Default Property Get Value\n    Value = 10 End Property End Class\n"
     "?New Tenfold",
     "1|shown|8|7|8|Kept|9|10"},
    {"AnEndAfterAStatementStillClosesOnlyItsOwnBlock", "Sub S\n  x = 1 End Function",
     "Error 1016: Expected 'Sub'"},
    {"AnEndAfterATopLevelStatementIsRefused", "x = 1 End If",
     "Error 1025: Expected end of statement"},
    {"AStatementAfterACaseLabelOnItsLine",
     "Function Pick(n)\n  Select Case n\n    Case 0: Pick = \"none\"\n    Case 1  Pick = \"one\"\n"
     "    Case 2, 3 Pick = \"few\"\n    Case 4\n    Case Else Pick = \"many\"\n  End Select\n"
     "End Function\n"
     "?Pick(0) & \" \" & Pick(1) & \" \" & Pick(3) & \" \" & IsEmpty(Pick(4)) & \" \" & Pick(9)",
     "none one few True many"},

    // ---- Procedures declared inside blocks ----
    {"AProcedureInsideABlockIsDeclaredForTheWholeModule",
     "Hidden\nIf False Then\n  Sub Hidden\n    ?\"hidden\"\n  End Sub\nEnd If\n"
     "For i = 1 To 0\n  Function Twice(n)\n    Twice = 2 * n\n  End Function\nNext\n?Twice(4)\n"
     "Do While False\n  Private Sub Quiet() ?\"quiet\" End Sub\nLoop\nQuiet\n"
     "Select Case 1\n  Case 2\n    Public Function One : One = 1 : End Function\nEnd Select\n"
     "?One\nWith Counter\n  Sub Reach : ?\"reached\" : End Sub\nEnd With\nReach",
     "hidden|8|quiet|1|reached"},
    {"AProcedureInsideALoopKeepsItsOwnLoops",
     "Dim n\nFor i = 1 To 1\n  Sub Count\n    For i = 1 To 2 : n = n + i : Next\n"
     "    Do : Exit Do : Loop\n  End Sub\n  Exit For\nNext\nCount\n?n",
     "3"},
    {"AProcedureInsideAProcedureIsStillRefused",
     "Sub Outer\n  If True Then\n    Sub Inner\n    End Sub\n  End If\nEnd Sub",
     "Error 1024: Expected statement"},

    // ---- Literals ----
    {"AnAmpersandAfterAHexNumberKeepsItsSixteenBitsUnsigned",
     "?TypeName(&h10&) & \" \" & &h10&\n?TypeName(&hFFFF&) & \" \" & &hFFFF&\n"
     "?TypeName(&hFFFF) & \" \" & &hFFFF\n?TypeName(&h8000&) & \" \" & &h8000&\n"
     "?TypeName(&hFFFFFFFF&) & \" \" & &hFFFFFFFF&\n?&o177777& & \" \" & &o177777\n"
     "?TypeName(&h10000) & \" \" & &h10000",
     "Integer 16|Long 65535|Integer -1|Long 32768|Integer -1|65535 -1|Long 65536"},

    // ---- ReDim ----
    {"ReDimOfAFixedArrayIsRefusedBeforeItsBoundsAreConverted",
     "On Error Resume Next\nDim fixed(2)\n"
     "ReDim fixed(\"abc\") : ?\"text \" & Err.Number : Err.Clear\n"
     "ReDim fixed(3) : ?\"bigger \" & Err.Number : Err.Clear\n"
     "ReDim Preserve fixed(4) : ?\"preserve \" & Err.Number : Err.Clear\n"
     "ReDim Preserve fixed(\"abc\") : ?\"preserve text \" & Err.Number : Err.Clear\n"
     "dynamic = Array(1)\nReDim dynamic(\"abc\") : ?\"dynamic \" & Err.Number : Err.Clear\n"
     "?UBound(fixed) & \" \" & UBound(dynamic)",
     "text 10|bigger 10|preserve 10|preserve text 13|dynamic 13|2 0"},

    // ---- Calls through parentheses ----
    {"ParenthesesAroundWhatIsCalledChangeNothing",
     "Function Mark(a)\n  a(0) = \"changed\"\n  Mark = 1\nEnd Function\n"
     "x = Array(\"kept\")\ny = (Mark)(x)\n?y & \" \" & x(0)\n?((x))(0)\n"
     "x = Array(\"kept\")\nCall (((Mark))) ((x))\n?x(0)\nCall (((Mark))) (x)\n?x(0)\n"
     "Function Letters() : Letters = Array(\"a\", \"b\") : End Function\n"
     "?(Letters())(1) & (Letters)()(0)\n?(Quotes)(2) & \" \" & (Basket.Item)(2).Total\n"
     "On Error Resume Next\nz = (Letters)(1)\n?Err.Number",
     "1 changed|changed|kept|changed|ba|2.5 4|450"},

    // ---- For Each ----
    {"ForEachLeavesItsVariableEmptyWhenItRunsOut",
     "For Each v In Array(1, 2) : s = s & v : Next\n?s & \" \" & IsEmpty(v)\n"
     "For Each v In Array(1, 2)\n  If v = 2 Then Exit For\nNext\n?v\n"
     "For Each c In Basket : t = t + c.Total : Next\n?t & \" \" & IsEmpty(c)\n"
     "Sub Walk\n  For Each w In Quotes : Next\n  ?TypeName(w)\nEnd Sub\nWalk",
     "12 True|2|7 True|Empty"},

    // ---- On Error Resume Next in the head of a statement ----
    {"AFailingHeadUnderResumeNextGoesOnInsideTheStatement",
     "On Error Resume Next\n"
     "If 1 / 0 Then x = \"in\" Else x = \"else\" End If\n?x & \" \" & Err.Number : Err.Clear\n"
     "If False Then\n  ?\"if\"\nElseIf 1 / 0 Then\n  ?\"elseif\"\nElse\n  ?\"else\"\nEnd If\n"
     "n = 0\nDo Until 1 / 0\n  n = n + 1\n  If n = 2 Then Exit Do\nLoop\n?\"until \" & n\n"
     "n = 0\nDo\n  n = n + 1\nLoop While 1 / 0\n?\"loop while \" & n\nErr.Clear\n"
     "Select Case 1 / 0\n  Case 1\n    ?\"case one\"\n  Case Else\n    ?\"case else\"\n"
     "End Select\n?\"select \" & Err.Number : Err.Clear\n"
     "Select Case 2\n  Case 1 / 0\n    ?\"failed case\"\n  Case 2\n    ?\"two\"\nEnd Select\n"
     "Err.Clear",
     "in 11|elseif|until 2|loop while 1|select 11|failed case"},
    {"AForWhoseBoundsFailRunsItsBodyOnceAndFailsAtNext",
     "On Error Resume Next\n"
     "x = 6 : n = 0\nFor x = 1 / 0 To 100\n  n = n + 1\n"
     "  ?\"body \" & Err.Number & \" \" & x\nNext\n"
     "?\"from \" & Err.Number & \" \" & x & \" \" & n : Err.Clear\n"
     "For x = 1 To 1 / 0 : Next : ?\"to \" & Err.Number : Err.Clear\n"
     "For x = 1 To 2 Step 1 / 0 : Next : ?\"step \" & Err.Number : Err.Clear\n"
     "For x = 1 To 1 / 0 : Exit For : Next : ?\"exit \" & Err.Number : Err.Clear\n"
     "y = 2 : n = 0\nFor Each y In 1 / 0\n  n = n + 1\nNext\n"
     "?\"each \" & Err.Number & \" \" & y & \" \" & n : Err.Clear\n"
     "For Each y In 5 : Next : ?\"not a collection \" & Err.Number",
     "body 11 6|from 92 6 1|to 92|step 92|exit 11|each 451 2 1|not a collection 451"},
    {"AWithWhoseObjectFailsRunsItsBodyWithoutAnObject",
     "On Error Resume Next\nWith Basket.Item(1 / 0)\n  ?\"inside \" & Err.Number : Err.Clear\n"
     "  .Total = 1\n  ?\"member \" & Err.Number\nEnd With",
     "inside 11|member 424"},

    // ---- Me, classes and elements ----
    {"MeOutsideAClassIsTheObjectWhoseMembersAreGlobal",
     "?Me Is Counter\nSub Check\n  ?(Me Is Counter) & \" \" & Me.Total & \" \" & Total\nEnd Sub\n"
     "Counter.Total = 4\nCheck\nSet m = Me\nm.Total = 5\n?TypeName(m) & \" \" & Counter.Total\n"
     "Function Owner()\n  Set Owner = Me\nEnd Function\n?Owner.Describe(\"my\")",
     "True|True 4 4|Counter 5|my counter"},
    {"ColonsEndLinesInsideAClassBody",
     "Class C : : Dim v\nPrivate Sub Class_Initialize : v = 1\nEnd Sub\nProperty Get P() :\n"
     "P = v\nEnd Property ::\nPublic Function F(ByVal a)  :: :\nF = a + v\n"
     "End Function :    End Class : ::   Set o = New C\n?o.P & \" \" & o.F(2)\n"
     "Class D : Public w : Property Let Q(x) : w = x : End Property :: End Class\n"
     "Set holder = New D : holder.Q = 7 : ?holder.w",
     "1 3|7"},
    {"AnElementTakesTheValueItIsAssigned",
     "Class C\n  Public Default Property Get Value\n    Value = \"default\"\n  End Property\n"
     "End Class\nDim arr(1)\nSet arr(0) = New C\narr (0) = 2 Xor -2\n"
     "?TypeName(arr(0)) & \" \" & arr(0)\nSet arr(1) = New C\narr(1) = \"text\"\n"
     "?TypeName(arr(1)) & \" \" & arr(1)\nSet arr(0) = New C\nSet arr(0) = Price\n"
     "?TypeName(arr(0))",
     "Integer -4|String text|Price"},
    {"NewRegExpMakesTheLanguagesBesideAClassOfThatName",
     "Class RegExp\n  Public Global\n  Private Sub Class_Initialize\n    Global = \"mine\"\n"
     "    ?\"initialized\"\n  End Sub\nEnd Class\nSet re = New RegExp\n"
     "?re.Global & \" \" & TypeName(re.Global)\nre.Pattern = \"a\"\n?re.Replace(\"banana\", "
     "\"o\")\n"
     "?TypeName(CreateObject(\"VBScript.RegExp\")) = TypeName(re)",
     "False Boolean|bonana|True"},
    // Every form above, with texts naming Booleans, in one script that runs to its end.
    {"AScriptWithEveryFormRunsToItsEnd",
     "Class C : : Dim v\nPrivate Sub Class_Initialize : v = 1\nEnd Sub\nProperty Get P() :\n"
     "P = v\nEnd Property ::\nPublic Function F(ByVal a)  :: :\nF = a + v\n"
     "End Function :    End Class : ::   Set o = New C\n"
     "Class Cell\n  Public Default Property Get Value\n    Value = \"cell\"\n  End Property\n"
     "End Class\n"
     "Class RegExp\n  Public Global\n  Private Sub Class_Initialize\n"
     "    ?\"the script's RegExp\"\n  End Sub\nEnd Class\n"
     "Sub Report(label, value)\n  ?label & \" \" & value & \" \" & (Me Is Counter)\nEnd Sub\n"
     "Dim arr(1)\nSet arr(0) = New Cell\narr (0) = 2 Xor -2\nReport \"element\", arr(0)\n"
     "Report \"class\", o.P & \" \" & o.F(2)\n"
     "Set re = New RegExp\nre.Pattern = \"b\"\n"
     "Report \"regexp\", re.Global & \" \" & re.Replace(\"abc\", \"-\")\n"
     "If Not \"#FALSE#\" And (\"#TRUE#\" Or \"#FALSE#\") And Not (\"#TRUE#\" Xor \"#TRUE#\") Then\n"
     "  Report \"texts\", TypeName(Me) & \" \" & Me.Total\nEnd If\n?\"end\"",
     "element -4 True|class 1 3 True|regexp False a-c True|texts Counter 0 True|end"},
};

// Adds nothing to ScriptTable; the separate type gives these scripts a test suite of their own,
// because GoogleTest ties TEST_P bodies and instantiations to the fixture's name. Without it they
// would mix with those of another table on the same base.
class StatementForms : public ScriptTable
{
};

} // namespace

// Runs once for each row of the table, as a test of its own, so one failing script doesn't hide
// the results of the rest. The comparison covers the entire output: a missing, extra or reordered
// line fails, and so does an error text where none is expected. A row that expects only "Error
// 1016: Expected 'Sub'" therefore also proves that nothing was printed before the error.
TEST_P(StatementForms, PrintsExactlyWhatTheScriptComputes)
{
    // The conversion to std::string lets GoogleTest show both texts legibly when they differ.
    EXPECT_EQ(run(GetParam()).toStdString(), GetParam().output);
}

// ScriptName turns a row into the last part of its test's name. GoogleTest accepts only letters,
// digits and underscores there and refuses duplicates, so a new row needs a name not yet used in
// this table.
INSTANTIATE_TEST_SUITE_P(Scripts, StatementForms, ::testing::ValuesIn(scripts), ScriptName);

// Counterpart of the table's row where Me is Counter: here the host adds an object without making
// its members global, so Me at module level stands for nothing. The use of Me must still compile
// and fail only when it is executed, once where On Error Resume Next catches the error and once
// where it leaves AddCode as an exception. The test stands outside the table because it needs an
// engine with different objects.
TEST(MeOutsideAClass, IsAnObjectRequiredWhereTheHostMadeNoMembersGlobal)
{
    // A fresh engine holds just what is added below, so no object with global members can answer
    // for Me.
    auto engine = korvale::CreateScriptEngine("VBScript");
    Quotes quotes;
    // The object is known by its name alone. It lives on the test's stack and the engine gets its
    // address, so the scripts must run while it exists.
    engine->AddObject("Quotes", &quotes);
    QStringList printed;
    // Connected before AddCode, which runs the top-level statements during the call; a later
    // connection would miss their lines. The lambda appends to the local list at once, so what was
    // printed before an exception is still there afterwards.
    QObject::connect(engine.get(), &korvale::ScriptEngine::Printed,
                     [&](const QString &text) { printed << text; });
    // Stays empty when AddCode throws nothing, which makes the last expectation fail instead of
    // letting a missing error pass.
    std::string failure;
    try {
        // Never is not called, so its Set x = Me only has to compile, and "compiled" is printed.
        // Under Resume Next the next Set x = Me raises 424 and assigns nothing: x keeps the Empty
        // it was just given, which prints "424 True". On Error GoTo 0 then ends the error
        // handling, so the final Me Is Quotes raises 424 out of AddCode before its ? can print a
        // third line.
        engine->AddCode("Sub Never\n  Set x = Me\nEnd Sub\n?\"compiled\"\n"
                        "On Error Resume Next\nx = Empty\nSet x = Me\n"
                        "?Err.Number & \" \" & IsEmpty(x)\nOn Error GoTo 0\n?Me Is Quotes");
    } catch (const korvale::Error &e) {
        // Number and description are joined into one text so that a single comparison checks both.
        failure = QStringLiteral("%1: %2").arg(e.Number).arg(e.Description).toStdString();
    }
    // Exactly two entries: a "False" or "True" after them would mean that Me Is Quotes had been
    // evaluated despite the missing object.
    EXPECT_EQ(printed.join(QLatin1Char('|')).toStdString(), "compiled|424 True");
    // The uncaught error carries the same number that Err.Number reported under Resume Next.
    EXPECT_EQ(failure, "424: Object required");
}

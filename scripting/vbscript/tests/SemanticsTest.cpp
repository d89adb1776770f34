// Scripts as people bring them from elsewhere: the lexer, operator and statement rules where a
// plain reading of the language and the runtime's behaviour part, and the Err object.
#include "scripting/vbscript/tests/ScriptTable.h"

using namespace korvale::testing;

namespace {

// Runs scripts and compares what they print, joined with "|", with one exact text, so the order
// and number of prints count as well as their values. The rows go from reading tokens through
// operators, assignment, procedures and failing conditions to conversions and the Err object.
// ScriptTable::run hands a row's code to the engine, gathers the printed texts and appends the
// error that ended the script, if one did. Within a row the lines share one engine, so later ones
// depend on earlier ones, and Err.Clear keeps an old error number from being printed for the next
// case.
const Script scripts[] = {
    // ---- Lexer ----
    {"AmpersandBeforeANameIsConcatenation",
     "hi = \"there\" : o = \"!\" : o9 = 9\n?\"x\" &hi\n?\"b\" &o\n?\"c\" &o9\n?&hA + &o7",
     "xthere|b!|c9|17"},
    {"ANumberEndsAtTheFirstCharacterNotOfItsBase",
     "?(&h01or&h02)\n?&hFxor&h3\n?&o7xor&o1\n?&h10&+1\n?&17mod&o5", "3|12|6|17|0"},
    {"AHexDigitAfterAmpersandHStartsANumber", "height = 2\n?\"a\" &height",
     "Error 1025: Expected end of statement"},
    {"ALineContinuesRightAfterAnOperator",
     "x =_\n  1 +_\n  2\n?x\ny = \"a\" &_\n\"b\"\n?y\n?Len(\"c\")_\n + 1\n?Mid(\"abc\",_\n2)",
     "3|ab|2|bc"},
    {"ComparisonOperatorsWrittenTheOtherWayRound",
     "?3 => 2\n?3 =< 2\n?3 >< 2\n?2 >< 2\nIf 1 =< 1 Then ?\"le\"", "True|False|True|False|le"},
    {"SoftKeywordsAreNames",
     "step = 2 : property = 3 : error = 5 : explicit = 6\n"
     "?step + property + error + explicit\n"
     "For i = 1 To 9 Step step : s = s & i : Next\n?s\n"
     "Dim get\nget = 7\n?get\n"
     "Function Default(x) : Default = x * 2 : End Function\n?Default(4)",
     "16|13579|7|8"},

    // ---- Operators ----
    {"NegationBindsTighterThanPower", "?-3^2\n?-2^2 + 1\n?2^-1\n?-(3^2)\n?-2^-2",
     "9|5|0.5|-9|0.25"},
    {"SingleAgainstDoubleComparesAtSinglePrecision",
     "?CSng(10.1) = 10.1\n?CSng(10.1) <> 10.1\n?10.1 = CSng(10.1)\n?CSng(0.1) < 0.1\n"
     "Select Case CSng(2.2)\nCase 2.2: ?\"same\"\nCase Else: ?\"apart\"\nEnd Select\n"
     "?CSng(10.1) = CDbl(CSng(10.1))",
     "True|False|True|False|same|True"},

    {"TextsNamingBooleansAreBooleansToTheLogicalOperators",
     "?(Not \"#FALSE#\") & \" \" & TypeName(Not \"#FALSE#\") & \" \" & (Not \" #true# \")\n"
     "?(\"#TRUE#\" And \"#FALSE#\") & \" \" & (\"#TRUE#\" Or False) & \" \" & "
     "(\"#TRUE#\" Xor \"#TRUE#\")\n"
     "?(\"#TRUE#\" And 6) & \" \" & TypeName(\"#TRUE#\" And 6) & \" \" & "
     "IsNull(\"#FALSE#\" Or Null)\n"
     "?(Not \"False\") & \" \" & (Not \"3\")\nIf Not \"#FALSE#\" Then ?\"taken\"\n?Not \"#YES#\"",
     "True Boolean False|False True False|6 Integer True|True -4|taken|Error 13: Type mismatch"},

    // ---- Assignment ----
    {"LetToAVariableHoldingAnObjectReplacesIt",
     "Set q = Quotes\nq = 7\n?TypeName(q) & \" \" & q\n?Quotes.Count\n"
     "Set v = Basket.Item(1)\nv = \"text\"\n?v & \" \" & Basket.Item(1).Total\n"
     "Sub Change(p)\n  p = 1\nEnd Sub\nSet w = Quotes\nChange w\n?TypeName(w)",
     "Integer 7|3|text 3|Integer"},
    {"LetToAnElementHoldingAnObjectReplacesIt",
     "Dim a(1)\nSet a(0) = Price\na(0) = 5\n?TypeName(a(0)) & \" \" & Price.Value\n"
     "Set v = Price\nv = 6\n?TypeName(v) & \" \" & Price.Value\nPrice = 7\n?Price.Value",
     "Integer 0|Integer 0|7"},

    // ---- Procedures ----
    {"TheLaterOfTwoDefinitionsInOneTextWins",
     "Function F()\n  F = 1\nEnd Function\nSub S\n  ?\"first\"\nEnd Sub\n"
     "Function F()\n  F = 2\nEnd Function\nSub S\n  ?\"second\"\nEnd Sub\n?F\nS",
     "2|second"},

    {"EraseEmptiesAFixedArrayAndFreesADynamicOne",
     "Dim fixed(2)\nfixed(2) = \"x\"\nErase fixed\n?UBound(fixed) & \" \" & IsEmpty(fixed(2))\n"
     "ReDim dynamic(2)\ndynamic(1) = 5\nErase dynamic\n?IsArray(dynamic)\n"
     "On Error Resume Next\nx = dynamic(0)\n?Err.Number\nErr.Clear\n"
     "ReDim dynamic(1)\ndynamic(1) = 3\n?dynamic(1)\nnumber = 1\nErase number\n?Err.Number",
     "2 True|True|9|3|13"},

    // ---- On Error Resume Next in conditions ----
    {"AFailingConditionGoesOnInsideTheBlock",
     "On Error Resume Next\n"
     "If 1 / 0 > 0 Then\n  ?\"then\"\nElse\n  ?\"else\"\nEnd If\n?Err.Number\nErr.Clear\n"
     "If False Then\n  ?\"a\"\nElseIf \"x\" + 1 Then\n  ?\"b\"\nElse\n  ?\"c\"\nEnd If\n"
     "?Err.Number\nIf 1 / 0 Then ?\"one line\" Else ?\"other\"\n"
     "n = 0\nDo While 1 / 0\n  n = n + 1\n  If n = 3 Then Exit Do\nLoop\n?n\n"
     "n = 0\nWhile 10 / n > 1\n  n = n + 1\nWend\n?n\n"
     "Select Case 1 / 0\nCase 1\n  ?\"case one\"\nCase 2\n  ?\"case two\"\nEnd Select\n"
     "Select Case 2\nCase 1\n  ?\"1\"\nCase 1 / 0\n  ?\"failed case\"\nCase 2\n  ?\"2\"\n"
     "End Select\n"
     "For i = 1 To 1 / 0\n  ?\"for \" & IsEmpty(i)\nNext\n?\"after\"",
     "then|11|b|13|one line|3|10|failed case|for True|after"},

    // ---- Conversions and built-ins ----
    {"ConversionTextsAndSubtypes",
     "?CBool(\"#TRUE#\")\n?CBool(\"#false#\")\n?Round(True) & \" \" & TypeName(Round(True))\n"
     "?TypeName(Round(Empty)) & \" \" & TypeName(Round(\"2.5\"))",
     "True|False|True Boolean|Integer Double"},
    {"CallingAConversionAsAStatementIsRefused", "Call CInt(1)",
     "Error 458: Variable uses an Automation type not supported in VBScript"},
    {"ACalledConversionFailsWithItsArgumentsErrorFirst",
     "On Error Resume Next\n"
     "Call CInt(\"TRUE\") : ?\"CInt text \" & Err.Number : Err.Clear\n"
     "Call CInt(32767.5) : ?\"CInt overflow \" & Err.Number : Err.Clear\n"
     "Call CStr(Null) : ?\"CStr \" & Err.Number : Err.Clear\n"
     "Call CBool(\"maybe\") : ?\"CBool \" & Err.Number : Err.Clear\n"
     "Call CDbl(Null) : ?\"CDbl \" & Err.Number : Err.Clear\n"
     "Call CLng(2147483648) : ?\"CLng \" & Err.Number : Err.Clear\n"
     "Call CSng(\"1e39\") : ?\"CSng \" & Err.Number : Err.Clear\n"
     "Call CInt(\"12\") : ?\"CInt \" & Err.Number",
     "CInt text 13|CInt overflow 6|CStr 94|CBool 13|CDbl 94|CLng 6|CSng 6|CInt 458"},
    {"CByteOfTrueIsAllBitsSet",
     "?CByte(True) & \" \" & TypeName(CByte(True)) & \" \" & CByte(False) & \" \" & "
     "CByte(True) + CByte(1)",
     "255 Byte 0 256"},
    {"NullWhereAFunctionNeedsAValue",
     "On Error Resume Next\n"
     "x = Join(Null) : ?\"Join \" & Err.Number : Err.Clear\n"
     "x = Split(\"a b\", Null) : ?\"Split \" & Err.Number : Err.Clear\n"
     "x = Replace(\"abc\", Null, \"x\") : ?\"Replace \" & Err.Number : Err.Clear\n"
     "x = Replace(\"abc\", \"b\", Null) : ?\"Replace with \" & Err.Number : Err.Clear\n"
     "x = InStr(Null, \"abc\", \"b\") : ?\"InStr \" & Err.Number : Err.Clear\n"
     "x = Mid(\"abc\", Null) : ?\"Mid \" & Err.Number : Err.Clear\n"
     "x = DateSerial(2024, Null, 1) : ?\"DateSerial \" & Err.Number : Err.Clear\n"
     "x = FormatNumber(Null) : ?\"FormatNumber \" & Err.Number : Err.Clear\n"
     "x = FormatPercent(Null) : ?\"FormatPercent \" & Err.Number : Err.Clear\n"
     "?IsNull(InStr(\"abc\", Null)) & \" \" & IsNull(Mid(Null, 1))",
     "Join 94|Split 94|Replace 94|Replace with 94|InStr 94|Mid 94|DateSerial 94|"
     "FormatNumber 13|FormatPercent 13|True True"},
    {"FormatFunctionsCheckEveryArgument",
     "On Error Resume Next\n"
     "x = FormatCurrency(Null) : ?\"Currency \" & Err.Number : Err.Clear\n"
     "x = FormatCurrency(1000, 0, 0, Null) : ?\"Currency parentheses \" & Err.Number : Err.Clear\n"
     "x = FormatCurrency(1000, Null) : ?\"Currency digits \" & Err.Number : Err.Clear\n"
     "x = FormatCurrency(1000, 0, Null) : ?\"Currency zero \" & Err.Number : Err.Clear\n"
     "x = FormatCurrency(1000, 0, 0, 0, Null) : ?\"Currency grouping \" & Err.Number : Err.Clear\n"
     "x = FormatCurrency(1000, 0, 0, 7) : ?\"Currency out of range \" & Err.Number : Err.Clear\n"
     "x = FormatNumber(1000, 0, 0, Null) : ?\"Number parentheses \" & Err.Number : Err.Clear\n"
     "x = FormatNumber(1000, Null) : ?\"Number digits \" & Err.Number : Err.Clear\n"
     "x = FormatPercent(1000, 0, 0, Null) : ?\"Percent parentheses \" & Err.Number : Err.Clear\n"
     "x = FormatPercent(1000, 0, 0, 0, Null) : ?\"Percent grouping \" & Err.Number : Err.Clear\n"
     "On Error GoTo 0\n?FormatCurrency(-1000, 0, 0, 0) & \" \" & FormatCurrency(1000, 0, 0, 0, 0)",
     "Currency 13|Currency parentheses 94|Currency digits 94|Currency zero 94|"
     "Currency grouping 94|Currency out of range 5|Number parentheses 94|Number digits 94|"
     "Percent parentheses 94|Percent grouping 94|-$1,000 $1000"},

    // ---- The Err object ----
    {"ErrRaiseTakesSourceDescriptionHelpFileAndContext",
     "On Error Resume Next\nErr.Raise 1000, \"Pricing\", \"No quote\", \"prices.chm\", 42\n"
     "?Err.Number & \";\" & Err.Source & \";\" & Err.Description & \";\" & Err.HelpFile & \";\" & "
     "Err.HelpContext\nErr.Clear\n?Err.Number & \";\" & Err.Source & \";\" & Err.HelpFile & \";\" "
     "& Err.HelpContext\nErr.Raise 6\n?Err.Number & \";\" & Err.Source & \";\" & Err.Description\n"
     "Err.Clear\nx = 1 / 0\n?Err.Source\nErr.Clear\nCounter.Fail\n?Err.Number & \";\" & Err.Source",
     "1000;Pricing;No quote;prices.chm;42|0;;;0|6;VBScript runtime error;Overflow|"
     "VBScript runtime error|5;VBScript runtime error"},
};

// Each row gets its own engine and program objects with the values set in ScriptTable's
// constructor, and some outputs rest on them: Quotes.Count prints 3 for its three values, and
// Basket.Item(1).Total prints 3, the total of the first item. The assignment rows use this to show
// that a variable holding an object is replaced while the object stays as it was. After Set v =
// Price, v = 6 leaves Price.Value at 0, whereas Price = 7, written to the program object's own
// name, sets it to 7.
class Semantics : public ScriptTable
{
};

} // namespace

// The lexer rows turn on where a number ends. In "&h01or&h02" the o is no hexadecimal digit, so
// the line is 1 Or 2 and prints 3; "&17mod&o5" is octal 17, or 15, Mod 5 and prints 0. In
// "&height" the e is a digit, so a number starts and the rest of the word is an error, while "&o9"
// joins text with the name o9, since 9 is not octal. Negation comes before the power: -3^2 is 9,
// -(3^2) is -9 and -2^-2 is 0.25.
TEST_P(Semantics, PrintsExactlyWhatTheScriptComputes)
{
    // Under On Error Resume Next a condition that fails goes on with the next statement, which is
    // the first inside the block. So "If 1 / 0 > 0" prints "then", and "Do While 1 / 0" loops
    // until Exit Do at 3. "While 10 / n > 1" fails at n = 0, enters, and ends at 10, where 10 / 10
    // is no longer above 1. A failing Select Case value skips the whole block, but a failing Case
    // enters its own branch. A For with a failing bound runs its body once, with i still empty.
    EXPECT_EQ(run(GetParam()).toStdString(), GetParam().output);
}

// Several rows fix which error wins or how a type carries through. Call CInt("TRUE") gives 13 from
// the argument, while Call CInt("12") converts and then gives 458 for being called as a statement.
// In the format functions a Null value gives 13, a Null option 94 and an option out of range 5.
// CByte(True) is 255, and adding CByte(1) gives 256 instead of an overflow. Erase keeps the bound
// 2 of a fixed array but frees a dynamic one, so reading an element then fails with 9.
INSTANTIATE_TEST_SUITE_P(Scripts, Semantics, ::testing::ValuesIn(scripts), ScriptName);

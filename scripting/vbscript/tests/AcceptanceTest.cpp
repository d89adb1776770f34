// Scripts with their exact output: every statement and built-in of the language, with the
// runtime's edge cases. A script prints with the immediate form "?expr"; a failure ends it and
// prints "Error <number>: <description>". Lines of output are joined with "|".
#include "scripting/vbscript/tests/ScriptTable.h"

using namespace korvale::testing;

namespace {

const Script scripts[] = {
    // ---- Values and operators ----
    {"ArithmeticKeepsAndWidensSubtypes",
     "a = 5 : b = 7\n?a + b\n?TypeName(a + b)\n?TypeName(32767 + 1)\n"
     "?TypeName(2147483647 + 1)\n?TypeName(1.5 * 2)\n?7 / 2\n?TypeName(4 / 2)",
     "12|Integer|Long|Double|Double|3.5|Double"},
    {"TextAndNumbersMix",
     "?\"1\" + 1\n?TypeName(\"1\" + 1)\n?\"1\" & 1\n?\"a\" + \"b\"\n?1 & \"\"\n?Empty + 5\n"
     "?TypeName(Empty + Empty)\n?\"a\" + 1",
     "2|Double|11|ab|1|5|Integer|Error 13: Type mismatch"},
    {"RoundingIsHalfToEven",
     "?CInt(2.5) & \" \" & CInt(3.5) & \" \" & CInt(-2.5) & \" \" & CLng(1.5) & \" \" & "
     "Round(2.5) & \" \" & Round(2.345, 2) & \" \" & Round(-0.5)\n?CInt(32767.5)",
     "2 4 -2 2 2 2.35 0|Error 6: Overflow"},
    {"NullPropagates",
     "?IsNull(Null + 1)\n?IsNull(Null & Null)\n?\"a\" & Null\n?IsNull(Null = Null)\n"
     "?IsNull(Len(Null))\n?Null And False\n?IsNull(Null Or False)\n?Null Or True\n"
     "?IsNull(Not Null)\nIf Null Then ?\"yes\" Else ?\"no\"",
     "True|True|a|True|True|False|True|True|True|no"},
    {"ComparisonsFollowTheSubtypes",
     "?\"abc\" < \"abd\"\n?\"B\" < \"a\"\n?10 < \"9\"\n?Empty = 0\n?Empty = \"\"\n"
     "?#1/2/2003# < #1/3/2003#",
     "True|True|True|True|True|True"},
    {"LogicalOperators",
     "?True And False\n?5 And 3\n?5 Or 3\n?5 Xor 3\n?Not 0\n?Not True\n?True Eqv False\n"
     "?False Imp True\n?TypeName(5 And 3)",
     "False|1|7|6|-1|False|False|True|Integer"},
    {"IntegerDivisionModuloAndPower",
     "?7 \\ 2\n?-7 \\ 2\n?7 Mod 3\n?-7 Mod 3\n?5.5 Mod 2\n?2 ^ 10\n?-2 ^ 2\n?2 ^ -1\n?10 / 4",
     "3|-3|1|-1|0|1024|4|0.5|2.5"},
    {"DivisionByZeroFails", "?1 / 0", "Error 11: Division by zero"},
    {"NumberTextsBeyondTheDoubleRangeOverflow",
     "On Error Resume Next\nx = CDbl(\"1e400\")\n?Err.Number\nErr.Clear\nx = CLng(\"-1E400\")\n"
     "?Err.Number\nErr.Clear\nx = CDbl(\"abc\")\n?Err.Number\n?IsNumeric(\"1e400\")",
     "6|6|13|False"},
    {"NumberTextAndDateLiterals",
     "?&HFF & \" \" & &HFFFF & \" \" & TypeName(&H10000) & \" \" & &O17 & \" \" & &17 & \" \" "
     "& 1.5E3 & \" \" & .5 & \" \" & TypeName(40000) & \" \" & \"say \"\"hi\"\"\"\n"
     "?#2024-01-31# & \" \" & #1/31/2024 9:05 PM# & \" \" & TypeName(#1/1/2000#)",
     "255 -1 Long 15 15 1500 0.5 Long say \"hi\"|1/31/2024 1/31/2024 9:05:00 PM Date"},

    // ---- Declarations ----
    {"AVariableAndAProcedureOfOneNameClash", "Dim F\nFunction F()\nEnd Function",
     "Error 1041: Name redefined: 'F'"},
    {"WithoutResumeNextAFailingConditionEndsTheScript", "If 1 / 0 Then ?\"then\"\n?\"never\"",
     "Error 11: Division by zero"},
    {"OptionExplicitRefusesUndeclaredNames", "Option Explicit\nDim a\na = 1\n?a\nb = 2",
     "1|Error 500: Variable is undefined: 'b'"},
    {"ArraysDimAndReDim",
     "Dim a(2), b()\na(0) = \"x\": a(2) = 3\n?UBound(a) & LBound(a) & a(0) & a(1) & a(2)\n"
     "ReDim b(1)\nb(0) = 10: b(1) = 11\nReDim Preserve b(3)\n"
     "?UBound(b) & \":\" & b(0) & \",\" & b(1) & \",\" & IsEmpty(b(3))\n"
     "ReDim b(0)\n?IsEmpty(b(0))\nDim m(1, 2)\nm(1, 2) = \"corner\"\n"
     "?UBound(m, 1) & UBound(m, 2) & m(1, 2)\n?a(3)",
     "20x3|3:10,11,True|True|12corner|Error 9: Subscript out of range"},
    {"FixedArraysRefuseReDim", "Dim a(2)\nReDim a(5)",
     "Error 10: This array is fixed or temporarily locked"},
    // Until ReDim sizes it, an array declared with empty parentheses has no element at all.
    {"ArrayWithoutDimensionsIsOutOfRange",
     "Dim b()\n?IsArray(b) & \" \" & TypeName(b)\nOn Error Resume Next\n"
     "n = UBound(b)\n?Err.Number & \" \" & Err.Description\nErr.Clear\n"
     "b(0) = 1\n?Err.Number\nErr.Clear\nn = b(0)\n?Err.Number\nOn Error GoTo 0\n"
     "For Each v In b\n  ?\"item\"\nNext\nReDim Preserve b(1)\nb(1) = \"kept\"\n"
     "ReDim Preserve b(2)\n?UBound(b) & b(1)\n"
     "Sub Fresh\n  Dim c()\n  ReDim Preserve c(0)\n  c(0) = c(0) & \"x\"\n  ?c(0)\nEnd Sub\n"
     "Fresh\nFresh",
     "True Variant()|9 Subscript out of range|9|9|2kept|x|x"},
    {"ArraysAreCopiedByAssignment",
     "Dim a, b\na = Array(1, 2)\nb = a\nb(0) = 9\n?a(0) & b(0)\n"
     "?IsArray(a) & TypeName(a) & VarType(a)",
     "19|TrueVariant()8204"},
    {"Constants",
     "Const Rate = 0.5, Title = \"Trade\", Negative = -3\n?Rate * 4 & Title & Negative\n"
     "?vbCrLf = Chr(13) & Chr(10)\n?vbYesNo + vbQuestion\nRate = 1",
     "2Trade-3|True|36|Error 501: Illegal assignment"},
    {"SetAndObjectReferences",
     "Dim c, d\nSet c = Basket.Item(1)\n?c.Total\nSet d = c\nd.Total = 41\n?c.Total + 1\n"
     "?c Is d\nSet d = Nothing\n?d Is Nothing\n?IsObject(d) & TypeName(d) & TypeName(c)\n"
     "Set d = 5",
     "3|42|True|True|TrueNothingCounter|Error 424: Object required"},

    // ---- Procedures ----
    {"SubsFunctionsAndExit",
     "Function Sign(x)\n  If x < 0 Then Sign = -1 : Exit Function\n  Sign = 1\nEnd Function\n"
     "Sub Report(v)\n  ?\"value \" & v\n  If v > 1 Then Exit Sub\n  ?\"small\"\nEnd Sub\n"
     "?Sign(-5) & Sign(3)\nReport 1\nReport 2\nCall Report(3)",
     "-11|value 1|small|value 2|value 3"},
    {"ByRefAndByValParameters",
     "Sub Bump(ByRef a, ByVal b)\n  a = a + 1 : b = b + 1\nEnd Sub\n"
     "Dim x, y\nx = 1 : y = 1\nBump x, y\n?x & y\nBump (x), y\n?x\n"
     "Dim arr(1)\narr(0) = 5\nBump arr(0), y\n?arr(0)\n"
     "Sub Swap(a, b)\n  Dim t : t = a : a = b : b = t\nEnd Sub\n"
     "Swap arr(0), arr(1)\n?IsEmpty(arr(0)) & arr(1)",
     "21|2|6|True6"},
    {"ElementsPassedByReferenceStayTheArrays",
     "Dim a(2)\nSub Touch(x)\n  a(1) = \"other\"\n  x = \"changed\"\nEnd Sub\nTouch a(0)\n"
     "?a(0) & \" \" & a(1)\nSub Keep(ByVal copy)\n  copy(2) = \"copy\"\nEnd Sub\nKeep a\n"
     "?IsEmpty(a(2))\nReDim b(2)\nSub Grow(x)\n  ReDim b(5)\nEnd Sub\nGrow b(0)",
     "changed other|True|Error 10: This array is fixed or temporarily locked"},
    {"CallsWithAndWithoutParentheses",
     "Sub Scan(n)\n  ?\"scan \" & n\nEnd Sub\nScan 10\nScan(11)\nCall Scan(12)\nScan 10 + 3\n"
     "Scan (1) + 13\nScan 1, 2",
     "scan 10|scan 11|scan 12|scan 13|scan 14|Error 450: Wrong number of arguments or invalid "
     "property assignment: 'Scan'"},
    {"ParenthesesAroundSeveralSubArgumentsAreRefused", "Sub Scan(a, b)\nEnd Sub\nScan(1, 2)",
     "Error 1044: Cannot use parentheses when calling a Sub"},
    {"RecursionAndLocalScopes",
     "Function Fact(n)\n  If n <= 1 Then\n    Fact = 1\n  Else\n    Fact = n * Fact(n - 1)\n"
     "  End If\nEnd Function\nx = \"module\"\nSub Shadow()\n  Dim x\n  x = \"local\"\nEnd Sub\n"
     "Shadow\n?Fact(10) & \" \" & x",
     "3628800 module"},

    // ---- Control flow ----
    {"IfElseIfElseAndTheOneLineForm",
     "For Each v In Array(-1, 0, 7)\n  If v < 0 Then\n    ?\"negative\"\n  ElseIf v = 0 Then\n"
     "    ?\"zero\"\n  Else\n    ?\"positive\"\n  End If\nNext\n"
     "If 1 = 1 Then ?\"a\" : ?\"b\" Else ?\"c\"\nIf 1 = 2 Then ?\"a\" Else ?\"c\" : ?\"d\"",
     "negative|zero|positive|a|b|c|d"},
    {"SelectCase",
     "Function Grade(n)\n  Select Case n\n    Case 1, 2\n      Grade = \"low\"\n    Case 3\n"
     "      Grade = \"mid\"\n    Case Else\n      Grade = \"high\"\n  End Select\nEnd Function\n"
     "?Grade(2) & Grade(3) & Grade(9)\nSelect Case \"B\"\nCase \"b\": ?\"lower\"\n"
     "Case \"B\": ?\"upper\"\nEnd Select",
     "lowmidhigh|upper"},
    {"ForNextWithStep",
     "s = \"\"\nFor i = 10 To 1 Step -3\n  s = s & i & \" \"\nNext\n?s & \"/ after \" & i\n"
     "t = \"\"\nFor i = 1 To 2 Step 0.5 : t = t & i & \";\" : Next\n?t\n"
     "For i = 5 To 1 : ?\"never\" : Next\nFor i = 1 To 10\n  If i = 3 Then Exit For\nNext\n?i",
     "10 7 4 1 / after -2|1;1.5;2;|3"},
    {"ForEachOverArraysAndProgramCollections",
     "sum = 0\nFor Each q In Quotes\n  sum = sum + q\nNext\n?sum\nn = 0\n"
     "For Each c In Basket\n  n = n + c.Total\nNext\n?n\nFor Each x In 5\nNext",
     "8|7|Error 451: Object not a collection"},
    {"DoAndWhileLoops",
     "n = 0\nDo While n < 3 : n = n + 1 : Loop\n?n\nDo Until n = 0 : n = n - 1 : Loop\n?n\n"
     "Do : n = n + 2 : Loop While n < 5\n?n\nDo : n = n + 1 : Loop Until n >= 6\n?n\n"
     "Do\n  n = n + 1\n  If n = 10 Then Exit Do\nLoop\n?n\nWhile n > 8 : n = n - 1 : Wend\n?n",
     "3|0|6|7|10|8"},
    {"WithBlocks",
     "With Basket.Item(2)\n  .Total = .Total + 10\n  .Label = \"second\"\n"
     "  ?.Describe(\"the\")\n  ?.Describe(\"the\", True)\nEnd With\n?Basket.Item(2).Total",
     "the second|THE SECOND|14"},

    // ---- Errors ----
    {"OnErrorResumeNextSkipsAFailingCall",
     "On Error Resume Next\nCounter.Fail\n?Err.Number & \" \" & Err.Description\nErr.Clear\n"
     "?Err.Number\nx = 1 / 0\n?\"after \" & Err.Number\nOn Error GoTo 0\n?Err.Number\n"
     "y = 1 / 0\n?\"not reached\"",
     "5 The counter refused.|0|after 11|0|Error 11: Division by zero"},
    {"ErrRaiseFromAProcedureReachesTheCaller",
     "Function Risky()\n  Err.Raise 1000, \"Risky\", \"custom failure\"\n  Risky = 1\n"
     "End Function\nOn Error Resume Next\nv = Risky()\n"
     "?Err.Number & \" \" & Err.Source & \" \" & Err.Description & \" \" & IsEmpty(v)\n"
     "Err.Raise 13\n?Err.Description",
     "1000 Risky custom failure True|Type mismatch"},

    // ---- Lexical form ----
    {"ContinuationSeparatorsAndComments",
     "' a comment\nRem another comment\nx = 1 + _\n    2 ' trailing comment\n"
     "?x : ?x * 2 : Rem done",
     "3|6"},
    {"NamesIgnoreLetterCase",
     "Dim Value\nVALUE = 3\n?value + VaLuE\nFUNCTION Twice(n) : twice = n * 2 : END FUNCTION\n"
     "?TWICE(4)\n?counter.TOTAL",
     "6|8|0"},
    {"GlobalMembersOfNamedObjects",
     "Add 5\nAdd(2)\n?Total\nTotal = Total + 10\n?Counter.Total & \" \" & Twice\n"
     "?Scale(2, 1.5)",
     "7|17 34|3"},

    // ---- Built-in functions ----
    {"TextFunctions",
     "?Len(\"trade\") & Left(\"trade\", 2) & Right(\"trade\", 3) & Mid(\"trade\", 2, 2) & "
     "Mid(\"trade\", 4)\n"
     "?InStr(\"abcabc\", \"c\") & InStr(4, \"abcabc\", \"c\") & InStr(\"abc\", \"x\") & "
     "InStr(1, \"ABC\", \"b\", 1) & InStrRev(\"abcabc\", \"b\")\n"
     "?Replace(\"a,b,c\", \",\", \";\") & Replace(\"aXbxc\", \"x\", \"-\", 1, -1, 1) & "
     "Replace(\"abcabc\", \"b\", \"\", 3)\n"
     "parts = Split(\"2024-01-31\", \"-\")\n?UBound(parts) & parts(1) & Join(parts, \"/\")\n"
     "?UCase(\"Trade\") & LCase(\"Trade\") & \"[\" & Trim(\"  x  \") & \"][\" & "
     "LTrim(\"  x \") & \"][\" & RTrim(\" x  \") & \"]\"\n"
     "?\"[\" & Space(3) & \"]\" & String(3, \"ab\") & String(2, 65)\n"
     "?StrComp(\"a\", \"B\") & StrComp(\"a\", \"B\", 1) & StrComp(\"b\", \"b\")\n"
     "?Chr(65) & Asc(\"a\") & Asc(\"\xe2\x82\xac\") & Chr(128)",
     "5traderade|36025|a;b;ca-b-ccac|2012024/01/31|TRADEtrade[x][x ][ x]|[   ]aaaAA|1-10|"
     "A97128\xe2\x82\xac"},
    {"NumberFunctions",
     "?Abs(-3) & \" \" & Abs(-2.5) & \" \" & Int(-2.5) & \" \" & Fix(-2.5) & \" \" & Int(2.7) & "
     "\" \" & Sgn(-4) & Sgn(0) & Sgn(9)\n"
     "?Sqr(16) & \" \" & Exp(0) & \" \" & Log(1) & \" \" & Round(Exp(1), 4) & \" \" & "
     "Round(Log(10), 3)\n?TypeName(Int(2.5)) & TypeName(Abs(-2)) & TypeName(Round(2.5))\n"
     "a = Rnd(-1) : b = Rnd : c = Rnd(-1)\n"
     "?(a = c) & \" \" & (b >= 0 And b < 1) & \" \" & (Rnd(0) = c) & \" \" & TypeName(b)\n"
     "?Sqr(-1)",
     "3 2.5 -3 -2 2 -101|4 1 0 2.7183 2.303|DoubleIntegerDouble|True True True Single|"
     "Error 5: Invalid procedure call or argument"},
    {"ConversionAndTestFunctions",
     "?CStr(1.5) & \" \" & CStr(True) & \" \" & CStr(#2/3/2004#) & \" \" & CStr(1 / 3)\n"
     "?TypeName(CInt(\"12\")) & CInt(\"12\") & TypeName(CLng(7.5)) & CLng(7.5) & "
     "TypeName(CSng(0.1)) & CSng(0.1) & TypeName(CDbl(\"1,234.5\")) & CDbl(\"1,234.5\")\n"
     "?CBool(0) & CBool(-2) & CBool(\"true\") & \" \" & CDate(\"1/2/2003 4:05:06 PM\") & \" \" "
     "& CDate(37622)\n"
     "?IsNumeric(\"12.5\") & IsNumeric(\"abc\") & IsNumeric(Empty) & IsNumeric(Null) & "
     "IsDate(\"1/2/2003\") & IsDate(\"soon\")\n"
     "?IsEmpty(x) & IsNull(Null) & IsObject(Counter) & IsArray(Array())\n"
     "?TypeName(1) & TypeName(100000) & TypeName(1.5) & TypeName(\"s\") & TypeName(True) & "
     "TypeName(#1/1/2000#) & TypeName(Empty) & TypeName(Null) & TypeName(Counter) & "
     "TypeName(Nothing)\n"
     "?VarType(1) & \" \" & VarType(\"s\") & \" \" & VarType(Null) & \" \" & VarType(Array(1)) "
     "& \" \" & VarType(CSng(1)) & \" \" & VarType(True) & \" \" & VarType(Now)\n?CLng(\"x\")",
     "1.5 True 2/3/2004 0.333333333333333|Integer12Long8Single0.1Double1234.5|"
     "FalseTrueTrue 1/2/2003 4:05:06 PM 1/1/2003|TrueFalseTrueFalseTrueFalse|TrueTrueTrueTrue|"
     "IntegerLongDoubleStringBooleanDateEmptyNullCounterNothing|2 8 1 8204 4 11 7|"
     "Error 13: Type mismatch"},
    {"DateFunctions",
     "d = #3/15/2024 14:30:45#\n"
     "?Year(d) & \"-\" & Month(d) & \"-\" & Day(d) & \" \" & Hour(d) & \":\" & Minute(d) & "
     "\" \" & Weekday(d) & \" \" & Weekday(d, vbMonday)\n"
     "?DateSerial(2024, 2, 30) & \" \" & DateSerial(2023, 14, 1) & \" \" & "
     "DateSerial(24, 1, 0)\n"
     "?DateAdd(\"m\", 1, #1/31/2024#) & \" \" & DateAdd(\"d\", -1, #3/1/2024#) & \" \" & "
     "DateAdd(\"yyyy\", 1, #2/29/2024#) & \" \" & DateAdd(\"h\", 12, #1/1/2024 18:00#)\n"
     "?DateDiff(\"d\", #1/1/2024#, #3/1/2024#) & \" \" & DateDiff(\"m\", #1/31/2024#, "
     "#2/1/2024#) & \" \" & DateDiff(\"yyyy\", #12/31/2023#, #1/1/2024#) & \" \" & "
     "DateDiff(\"ww\", #3/2/2024#, #3/3/2024#) & \" \" & DateDiff(\"h\", #1/1/2024 23:59#, "
     "#1/2/2024 0:01#)\n"
     "?DatePart(\"q\", d) & \" \" & DatePart(\"y\", d) & \" \" & DatePart(\"ww\", d) & \" \" & "
     "DatePart(\"w\", d)\n"
     "?IsDate(Now) & \" \" & (Date <= Now) & \" \" & (Time < 1) & \" \" & TypeName(Date)",
     "2024-3-15 14:30 6 5|3/1/2024 2/1/2024 12/31/2023|"
     "2/29/2024 2/29/2024 2/28/2025 1/2/2024 6:00:00 AM|60 1 1 1 1|1 75 11 6|"
     "True True True Date"},
    {"FormatFunctions",
     "?FormatNumber(1234.5) & \" \" & FormatNumber(1234.5678, 3) & \" \" & "
     "FormatNumber(-0.5, 1) & \" \" & FormatNumber(0.5, 2, 0) & \" \" & "
     "FormatNumber(-2, 0, , vbTrue) & \" \" & FormatNumber(1234, 0, vbUseDefault, -2, 0)\n"
     "?FormatPercent(0.125) & \" \" & FormatPercent(0.125, 1)\n"
     "?FormatDateTime(#1/2/2003 13:04:05#) & \" / \" & FormatDateTime(#1/2/2003#, vbLongDate) "
     "& \" / \" & FormatDateTime(#1/2/2003 13:04:05#, vbShortTime) & \" / \" & "
     "FormatDateTime(#1/2/2003 13:04:05#, vbLongTime)",
     "1,234.50 1,234.568 -0.5 .50 (2) 1234|12.50% 12.5%|"
     "1/2/2003 1:04:05 PM / Thursday, January 2, 2003 / 13:04 / 1:04:05 PM"},
    {"ArrayFunctions",
     "a = Array(1, \"two\", 3.5)\n?UBound(a) & LBound(a) & a(1) & UBound(Array())\n?UBound(5)",
     "20two-1|Error 13: Type mismatch"},
    {"DialogsGoThroughTheDialogService",
     "r = MsgBox(\"Buy now?\", vbYesNo + vbQuestion, \"Order\")\n?r = vbNo\n"
     "s = InputBox(\"Quantity\", \"Order\", \"10\")\n?s * 2\nt = InputBox(\"Cancelled?\")\n"
     "?IsEmpty(t)",
     "True|84|True",
     {7, "42"}},
    {"OutsideObjectsAreRefused", "Set fso = CreateObject(\"Scripting.FileSystemObject\")",
     "Error 70: Permission denied: CreateObject is not available to scripts, which can't "
     "create outside objects, use files or start programs"},
    {"ObjectsHandedToTheScriptAreReleasedWithTheirLastReference",
     "Set c = Basket.Make(5)\n?c.Total & \" \" & Basket.Alive\nSet c = Nothing\n"
     "?Basket.Alive\n?Basket.Sum(Basket.Make(9)) & \" \" & Basket.Alive",
     "5 1|0|9 0"},
};

} // namespace

class Acceptance : public ScriptTable
{
};

TEST_P(Acceptance, PrintsExactlyWhatTheScriptComputes)
{
    EXPECT_EQ(run(GetParam()).toStdString(), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Scripts, Acceptance, ::testing::ValuesIn(scripts), ScriptName);

// The forms of the built-ins that scripts written for the language rely on: CreateObject of
// the language's RegExp, which arguments refuse Null, Err.Raise with all its fields, the
// literal forms CBool reads, the random-number generator and the time and name functions.
#include "scripting/vbscript/tests/ScriptTable.h"

using namespace korvale::testing;

namespace {

const Script scripts[] = {
    {"CreateObjectMakesTheLanguagesRegExp",
     "Set re = CreateObject(\"VBScript.RegExp\")\nre.Pattern = \"b+\"\nre.Global = True\n"
     "?re.Replace(\"abbcb\", \"-\") & \" \" & (TypeName(re) = TypeName(New RegExp))\n"
     "Set other = CreateObject(\"vbscript.REGEXP\", \"\")\nother.IgnoreCase = True\n"
     "other.Pattern = \"^X\"\n?other.Test(\"xyz\") & \" \" & (other Is re)\n"
     "On Error Resume Next\nSet fso = CreateObject(\"Scripting.FileSystemObject\")\n"
     "?Err.Number & \" \" & IsEmpty(fso)\nErr.Clear\n"
     "Set far = CreateObject(\"VBScript.RegExp\", \"elsewhere\")\n?Err.Number & \" \" & "
     "IsEmpty(far)\nErr.Clear\nOn Error GoTo 0\nSet shell = CreateObject(\"WScript.Shell\")",
     "a-c- True|True False|70 True|70 True|Error 70: Permission denied: CreateObject is not "
     "available to scripts, which can't create outside objects, use files or start programs"},
    {"ErrRaiseSetsEveryField",
     "On Error Resume Next\nErr.Raise 5000, \"Ledger\", \"out of balance\", \"ledger.chm\", 42\n"
     "?Err.Number & \"|\" & Err.Source & \"|\" & Err.Description & \"|\" & Err.HelpFile & \"|\" "
     "& Err.HelpContext\nErr.Clear\n"
     "?Err.Number & \"[\" & Err.Source & \"][\" & Err.Description & \"][\" & Err.HelpFile & "
     "\"]\" & Err.HelpContext\n"
     "Err.Raise 6, , , \"numbers.chm\", 7\n"
     "?Err.Number & \"|\" & Err.Source & \"|\" & Err.Description & \"|\" & Err.HelpFile & \"|\" "
     "& Err.HelpContext\nErr.Clear\n"
     "Err.HelpFile = \"own.chm\"\nErr.HelpContext = 3\n?Err.HelpFile & Err.HelpContext\n"
     "x = 1 / 0\n?Err.Number & \"[\" & Err.HelpFile & \"]\" & Err.HelpContext",
     "5000|Ledger|out of balance|ledger.chm|42|0[][][]0|"
     "6|VBScript runtime error|Overflow|numbers.chm|7|own.chm3|11[]0"},
    {"ErrRaiseWithoutDescriptionTakesTheNumbersText",
     "On Error Resume Next\nFor Each n In Array(11, 9, 94, 424, 1234, 65535, vbObjectError + 1)\n"
     "  Err.Raise n\n  ?Err.Number & \" \" & Err.Description\n  Err.Clear\nNext\n"
     "On Error GoTo 0\nErr.Raise 13",
     "11 Division by zero|9 Subscript out of range|94 Invalid use of Null|424 Object required|"
     "1234 Unknown runtime error|65535 Unknown runtime error|"
     "-2147221503 Unknown runtime error|Error 13: Type mismatch"},
    {"ErrRaiseOfAStandardErrorCodeOrOfANumberPastSixteenBits",
     "On Error Resume Next\n"
     "For Each n In Array(&h10000&, 2147483647, &h8007000E&, 65535, &h8000, vbObjectError + 1)\n"
     "  Err.Raise n\n  ?Err.Number & \" \" & Err.Description\n  Err.Clear\nNext\n"
     "Err.Raise &h8007000E&, \"Ledger\", \"no room\"\n"
     "?Err.Number & \" \" & Err.Source & \" \" & Err.Description\nErr.Clear\n"
     "Err.Raise &h10000&, \"Ledger\", \"too far\"\n"
     "?Err.Number & \" \" & Err.Source & \" \" & Err.Description\n"
     "On Error GoTo 0\nErr.Raise &h8007000E&",
     "5 Invalid procedure call or argument|5 Invalid procedure call or argument|"
     "7 Out of memory|65535 Unknown runtime error|-32768 Unknown runtime error|"
     "-2147221503 Unknown runtime error|7 Ledger no room|"
     "5 VBScript runtime error Invalid procedure call or argument|Error 7: Out of memory"},
    {"CBoolReadsTheLiteralForms",
     "?CBool(\"#TRUE#\") & \" \" & CBool(\"#FALSE#\") & \" \" & CBool(\"#True#\") & \" \" & "
     "CBool(\" #false# \") & \" \" & TypeName(CBool(\"#true#\"))\n"
     "On Error Resume Next\nx = CBool(\"#TRUE\")\n?Err.Number\nErr.Clear\n"
     "x = CBool(\"#YES#\")\n?Err.Number",
     "True False True False Boolean|13|13"},
    {"CDateOfANumberTextIsThatNumbersDate",
     "For Each t In Array(\"1\", \" -1 \", \"2.5\")\n"
     "  x = CDate(t)\n  ?x & \" \" & TypeName(x) & \" \" & IsDate(t)\nNext\n"
     "On Error Resume Next\nFor Each t In Array(\"\", \"abc\", Null, \"1e10\")\n"
     "  x = Empty\n  x = CDate(t)\n  ?Err.Number & \" \" & IsEmpty(x)\n  Err.Clear\nNext\n"
     "?(CDate(\"1\") = CDate(1)) & \"|\" & CDate(\"1/2/2024\") & \"|\" & CDate(\"13:30\")",
     "12/31/1899 Date False|12/29/1899 Date False|1/1/1900 12:00:00 PM Date False|"
     "13 True|13 True|94 True|6 True|True|1/2/2024|1:30:00 PM"},
    {"RndFollowsTheLanguagesSequence",
     "?Rnd(0)\n?Rnd\n?Rnd(0)\n?Rnd(-1) & \" \" & Rnd(-1) & \" \" & Rnd(0) & \" \" & "
     "TypeName(Rnd(-1))\nRnd -10\n?Rnd(0)\nRandomize 10\n?Rnd(0)\n"
     "?Rnd & \" \" & Rnd & \" \" & Rnd(5) & \" \" & Rnd(0)",
     "0.01953125|0.7055475|0.7055475|0.224007 0.224007 0.224007 Single|0.3276443|0.2505569|"
     "0.2077829 0.4407803 0.6152623 0.6152623"},
    {"RandomizeUsedForAValueIsATypeMismatchAndChangesNothing",
     "Rnd -5 : Randomize 10 : a = Rnd\nOn Error Resume Next\nRnd -5 : Randomize 10\n"
     "x = Empty\nx = Randomize(3)\n?Err.Number & \" \" & IsEmpty(x) : Err.Clear\n"
     "y = Randomize\n?Err.Number & \" \" & IsEmpty(y) : Err.Clear\n?(Rnd = a) & \" \" & a\n"
     "Call Randomize(10)\nRandomize(10)\nRandomize\n?Err.Number",
     "13 True|13 True|True 0.1757389|0"},
    {"JoinRefusesANullItemAndAnObjectWithoutAList",
     "Class Plain\nEnd Class\nClass Pair\n  Public Default Property Get Items\n"
     "    Items = Array(\"p\", \"q\")\n  End Property\nEnd Class\nOn Error Resume Next\n"
     "x = Empty\nx = Join(Array(\"a\", Null, \"b\"))\n?Err.Number & \" \" & IsEmpty(x) : "
     "Err.Clear\n"
     "x = Join(New Plain)\n?Err.Number & \" \" & IsEmpty(x) : Err.Clear\n"
     "x = Join(Counter)\n?Err.Number & \" \" & IsEmpty(x) : Err.Clear\n"
     "x = Join(5)\n?Err.Number : Err.Clear\n"
     "?Join(New Pair, \"+\") & \" \" & Join(Array(1, Empty, \"c\"), \"-\")",
     "13 True|438 True|438 True|13|p+q 1--c"},
    {"IsNumericOfAnObjectAsksItsDefaultMember",
     "Class Amount\n  Public Default Property Get Value\n    Value = 12.5\n  End Property\n"
     "End Class\nClass Label\n  Public Default Property Get Value\n    Value = \"twelve\"\n"
     "  End Property\nEnd Class\nClass Plain\nEnd Class\nPrice.Value = 3\n"
     "?IsNumeric(New Amount) & \" \" & IsNumeric(New Label) & \" \" & IsNumeric(New Plain) & "
     "\" \" & IsNumeric(Price) & \" \" & IsNumeric(Nothing) & \" \" & IsNumeric(Counter)",
     "True False False True False False"},
    {"RegExpReplaceWritesABooleanAsItsNumber",
     "Set re = New RegExp\nre.Pattern = \"x\"\nre.Global = True\n"
     "?re.Replace(\"axbx\", True) & \" \" & re.Replace(\"axbx\", False) & \" \" & "
     "re.Replace(\"axbx\", 7) & \" \" & re.Replace(\"axbx\", \"[$&]\") & \" \" & "
     "re.Replace(\"axbx\", Empty)\nOn Error Resume Next\ny = re.Replace(\"axbx\", Null)\n"
     "?Err.Number",
     "a-1b-1 a0b0 a7b7 a[x]b[x] ab|94"},
    {"RandomizeMixesItsNumberIntoTheState",
     "Randomize 10\n?Rnd & \" \" & Rnd\nRandomize\n?TypeName(Rnd(0))\n"
     "On Error Resume Next\nRandomize \"ten\"\n?Err.Number",
     "0.5749933 0.2375866|Single|13"},
    {"TimeSerialCarriesOver",
     "?TimeSerial(0, 90, 0) & \"|\" & TimeSerial(0, 0, 3661) & \"|\" & TimeSerial(10, 0, -90)\n"
     "?TimeSerial(0, 0, -1) & \"|\" & CDbl(TimeSerial(-1, 0, 0)) & \"|\" & TimeSerial(-24, 0, 0)\n"
     "?TimeSerial(1.5, 0, 0) & \"|\" & TimeSerial(2.5, 0, 0) & \"|\" & TimeSerial(23, 59, 60) & "
     "\"|\" & TypeName(TimeSerial(0, 0, 0))\nx = TimeSerial(32768, 0, 0)",
     "1:30:00 AM|1:01:01 AM|9:58:30 AM|"
     "12/29/1899 11:59:59 PM|-1.95833333333333|12/29/1899|"
     "2:00:00 AM|2:00:00 AM|12/31/1899|Date|Error 5: Invalid procedure call or argument"},
    {"MonthAndWeekdayNamesInEnglish",
     "For m = 1 To 12\n  s = s & MonthName(m) & \"/\" & MonthName(m, True) & \" \"\nNext\n?s\n"
     "s = \"\"\nFor d = 1 To 7\n  s = s & WeekdayName(d) & \"/\" & WeekdayName(d, True) & \" \"\n"
     "Next\n?s\n"
     "?WeekdayName(1, True, vbMonday) & \" \" & WeekdayName(7, False, vbMonday) & \" \" & "
     "WeekdayName(3, , vbSaturday) & \" \" & WeekdayName(1, False, vbUseSystemDayOfWeek)\n"
     "On Error Resume Next\nx = MonthName(0)\n?Err.Number\nErr.Clear\nx = WeekdayName(8)\n"
     "?Err.Number\nErr.Clear\nx = WeekdayName(1, False, 8)\n?Err.Number",
     "January/Jan February/Feb March/Mar April/Apr May/May June/Jun July/Jul August/Aug "
     "September/Sep October/Oct November/Nov December/Dec |"
     "Sunday/Sun Monday/Mon Tuesday/Tue Wednesday/Wed Thursday/Thu Friday/Fri Saturday/Sat |"
     "Mon Sunday Monday Sunday|5|5|5"},
};

class BuiltinForms : public ScriptTable
{
};

} // namespace

TEST_P(BuiltinForms, PrintsExactlyWhatTheScriptComputes)
{
    EXPECT_EQ(run(GetParam()).toStdString(), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Scripts, BuiltinForms, ::testing::ValuesIn(scripts), ScriptName);

namespace {

// A call with a Null among its arguments: the error it raises (0 for none) and the subtype of
// what it gives.
struct NullCall
{
    const char *call;
    const char *outcome;
};

const NullCall nullCalls[] = {
    // A Null text gives Null; a Null start, length or compare mode is refused.
    {"InStr(Null, \"a\")", "0 Null"},
    {"InStr(\"a\", Null)", "0 Null"},
    {"InStr(1, Null, \"a\")", "0 Null"},
    {"InStr(Null, \"abc\", \"b\")", "94 Empty"},
    {"InStr(Null, \"abc\", \"b\", 7)", "94 Empty"},
    {"InStr(1, \"abc\", \"b\", Null)", "94 Empty"},
    {"InStrRev(\"abc\", Null)", "94 Empty"},
    {"InStrRev(Null, \"b\")", "94 Empty"},
    {"InStrRev(\"abc\", \"b\", Null)", "94 Empty"},
    {"InStrRev(\"abc\", \"b\", 3, Null)", "94 Empty"},
    {"Mid(Null, 1)", "0 Null"},
    {"Mid(Null, 1, 2)", "0 Null"},
    {"Mid(\"abc\", Null)", "94 Empty"},
    {"Mid(\"abc\", 0, Null)", "94 Empty"},
    {"Left(Null, 2)", "0 Null"},
    {"Right(\"abc\", Null)", "94 Empty"},
    {"Len(Null)", "0 Null"},
    {"Split(Null)", "94 Empty"},
    {"Split(Null, \",\", -2)", "94 Empty"},
    {"Split(\"a,b\", Null)", "94 Empty"},
    {"Split(\"a,b\", \",\", Null)", "94 Empty"},
    {"Replace(Null, \"a\", \"b\")", "94 Empty"},
    {"Replace(\"abc\", Null, \"b\", 0)", "94 Empty"},
    {"Replace(\"abc\", \"a\", Null)", "94 Empty"},
    {"Replace(\"abc\", \"a\", \"b\", 1, Null)", "94 Empty"},
    {"Join(Null)", "94 Empty"},
    {"Join(Array(1, 2), Null)", "94 Empty"},
    {"Join(Array(1, Null))", "13 Empty"},
    {"Filter(Null, \"a\")", "94 Empty"},
    {"StrComp(Null, \"a\")", "0 Null"},
    {"StrComp(\"a\", \"b\", Null)", "94 Empty"},
    {"String(3, Null)", "0 Null"},
    {"String(Null, \"a\")", "94 Empty"},
    {"DateSerial(Null, 1, 1)", "94 Empty"},
    {"DateSerial(2024, 13000000, Null)", "94 Empty"},
    {"TimeSerial(1, Null, 0)", "94 Empty"},
    // No number to format: a Type mismatch, before a Null among the options.
    {"FormatNumber(Null)", "13 Empty"},
    {"FormatNumber(Null, Null)", "13 Empty"},
    {"FormatNumber(1, Null)", "94 Empty"},
    {"FormatPercent(Null)", "13 Empty"},
    {"FormatPercent(0.5, 2, True, Null)", "94 Empty"},
    {"FormatPercent(0.5, 300, Null)", "94 Empty"},
    {"FormatCurrency(Null)", "13 Empty"},
    {"FormatDateTime(Null, 9)", "13 Empty"},
    {"Year(Null)", "0 Null"},
    {"DateAdd(\"d\", 1, Null)", "0 Null"},
    {"DateAdd(Null, 1, Now)", "94 Empty"},
    {"DateAdd(\"d\", Null, Now)", "94 Empty"},
    {"DateAdd(\"zz\", 1, Null)", "5 Empty"},
    {"DateDiff(\"d\", Null, Now)", "0 Null"},
    {"DateDiff(Null, Now, Now)", "94 Empty"},
    {"Hex(Null)", "0 Null"},
    {"CStr(Null)", "94 Empty"},
    {"Round(Null)", "0 Null"},
    {"Round(1.5, Null)", "94 Empty"},
};

} // namespace

TEST(BuiltinNulls, RefuseNullOnlyWhereTheLanguageDoes)
{
    for (const NullCall &call : nullCalls) {
        const QByteArray code = QByteArray("On Error Resume Next\nx = Empty\nx = ") + call.call +
                                "\n?Err.Number & \" \" & TypeName(x)";
        auto engine = korvale::CreateScriptEngine("VBScript");
        QString printed;
        QObject::connect(engine.get(), &korvale::ScriptEngine::Printed,
                         [&](const QString &text) { printed = text; });
        engine->AddCode(QString::fromUtf8(code));
        EXPECT_EQ(printed.toStdString(), call.outcome) << call.call;
    }
}

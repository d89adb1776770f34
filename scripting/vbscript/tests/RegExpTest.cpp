// New RegExp: patterns in the language's syntax, Test, Execute with its matches and groups,
// Replace with $ references, IgnoreCase, Global and Multiline, and the bounds of a match.
#include "scripting/vbscript/tests/ScriptTable.h"

using namespace korvale::testing;

namespace {

// Runs small scripts that search and replace with New RegExp, and compares what they print with
// one exact text. ScriptTable runs each row on a new engine and joins the prints with "|", so a
// missing or extra print fails as surely as a wrong value. An error that is not resumed ends the
// script, and its text therefore comes last. The row of refused patterns resumes instead, and
// clears Err between patterns so that a number cannot be left over from the one before.
const Script scripts[] = {
    {"ReplaceWithGroupsGlobally",
     "Set re = New RegExp\nre.Pattern = \"(\\w+)@(\\w+)\"\nre.Global = True\n"
     "?re.Replace(\"joe@home, ann@work\", \"$2 at $1\")\nre.Global = False\n"
     "?re.Replace(\"joe@home, ann@work\", \"$2 at $1\")\n?TypeName(re)",
     "home at joe, work at ann|home at joe, ann@work|RegExp"},
    {"ExecuteGivesMatchesAndSubMatches",
     "Set re = New RegExp\nre.Pattern = \"(\\w+)@(\\w+)\"\nre.Global = True\n"
     "Set ms = re.Execute(\"joe@home, ann@work\")\n?ms.Count\n"
     "For Each m In ms\n  ?m.FirstIndex & \" \" & m.Length & \" \" & m.Value & \" \" & "
     "m.SubMatches(0) & \" \" & m.SubMatches.Item(1) & \" \" & m.SubMatches.Count\nNext\n"
     "?ms(1).Value & \" \" & ms.Item(0)\n"
     "For Each s In ms(0).SubMatches\n  ?s\nNext\n"
     "re.Pattern = \"(a)|(b)\"\nSet m = re.Execute(\"b\")(0)\n"
     "?IsEmpty(m.SubMatches(0)) & \" \" & m.SubMatches(1)\nx = ms(2)",
     "2|0 8 joe@home joe home 2|10 8 ann@work ann work 2|ann@work joe@home|joe|home|True b|"
     "Error 5: Invalid procedure call or argument"},
    {"IgnoreCaseAndMultiline",
     "Set re = New RegExp\nre.Pattern = \"^abc$\"\n?re.Test(\"ABC\")\nre.IgnoreCase = True\n"
     "?re.Test(\"ABC\")\nre.Pattern = \"^\\d+$\"\nre.Global = True\n"
     "t = \"12\" & vbLf & \"ab\" & vbLf & \"345\"\n?re.Execute(t).Count\nre.Multiline = True\n"
     "?re.Execute(t).Count & \" \" & re.Execute(t)(1)\n"
     "re.Multiline = False\nre.Pattern = \"c$\"\n?re.Test(\"abc\" & vbLf) & \" \" & "
     "re.Test(\"abc\")",
     "False|True|0|2 345|False True"},
    {"ReplacementReferences",
     "Set re = New RegExp\nre.Pattern = \"b\"\n"
     "?re.Replace(\"abc\", \"[$&|$$|$`|$'|$3|$]\")\n"
     "re.Pattern = \"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)\"\n?re.Replace(\"abcdefghijk\", "
     "\"$11$10$1\")",
     "a[b|$|a|c|$3|$]c|kja"},
    {"TheLanguagesOwnEscapesAndEmptyMatches",
     "Set re = New RegExp\nre.Pattern = \"\\u0041\\q\"\n?re.Test(\"Aq\")\n"
     "re.Pattern = \"x*\"\nre.Global = True\n?re.Execute(\"ab\").Count\n"
     "?re.Replace(\"ab\", \"-\")\nre.Pattern = \"[]a\"\n?re.Test(\"a\")",
     "True|3|-a-b-|False"},
    {"PatternsOutsideTheLanguageAreRefused",
     "Set re = New RegExp\nOn Error Resume Next\n"
     "re.Pattern = \"(\"\nx = re.Test(\"a\")\n?Err.Number\nErr.Clear\n"
     "re.Pattern = \"(*LIMIT_MATCH=100000000)a\"\nx = re.Test(\"a\")\n?Err.Number\nErr.Clear\n"
     "re.Pattern = \"(?i)a\"\nx = re.Test(\"A\")\n?Err.Number\nErr.Clear\n"
     "re.Pattern = String(40000, \"a\")\n?Err.Number & \" \" & Len(re.Pattern)",
     "5017|5017|5017|5017 5"},
    {"AMatchThatBacktracksWithoutEndIsGivenUp",
     "Set re = New RegExp\nre.Pattern = \"^(\\w+\\s?)*$\"\nx = re.Test(String(40, \"a\") & \"!\")",
     "Error 28: Out of stack space: the regular expression takes too many steps on this text"},
};

// Adds nothing to ScriptTable; a type of its own gives these rows a suite name of their own.
class RegExps : public ScriptTable
{
};

} // namespace

TEST_P(RegExps, PrintsExactlyWhatTheScriptComputes)
{
    // Two results worth tracing: "x*" on "ab" matches the empty text at 0, 1 and 2, so Count is 3
    // and the replacement gives "-a-b-". A pattern of 40000 characters is refused on assignment
    // and the old one stays, so Len prints 5 for "(?i)a".
    EXPECT_EQ(run(GetParam()).toStdString(), GetParam().output);
}

// ScriptName uses the row's name as the case name, so it must be unique in the table and a valid
// identifier part.
INSTANTIATE_TEST_SUITE_P(Scripts, RegExps, ::testing::ValuesIn(scripts), ScriptName);

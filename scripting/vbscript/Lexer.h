#pragma once

#include "platform/Error.h"
#include "scripting/vbscript/Value.h"

#include <QString>
#include <vector>

// VBScript source text as tokens: names and keywords without letter case, numbers, "text"
// with doubled quotes, #dates#, operators, and the ends of statements (a line break or ":").
// Comments (' and Rem) and line continuations (" _" before a line break) leave no token.
namespace korvale::vbscript {

enum class Tok : quint8
{
    End,
    EndOfStatement, // a line break or ":"
    Identifier,     // a name or a keyword
    Literal,        // a number, a text or a date
    Symbol,
};

enum class Keyword : quint8
{
    None,
    And,
    ByRef,
    ByVal,
    Call,
    Case,
    Class,
    Const,
    Default,
    Dim,
    Do,
    Each,
    Else,
    ElseIf,
    Empty,
    Erase,
    End,
    Eqv,
    Exit,
    False,
    For,
    Function,
    GoTo,
    If,
    Imp,
    In,
    Is,
    Let,
    Loop,
    Mod,
    New,
    Next,
    Not,
    Nothing,
    Null,
    On,
    Option,
    Or,
    Preserve,
    Private,
    Property,
    Public,
    ReDim,
    Resume,
    Select,
    Set,
    Step,
    Sub,
    Then,
    To,
    True,
    Until,
    Wend,
    While,
    With,
    Xor,
};

enum class Sym : quint8
{
    None,
    Plus,
    Minus,
    Star,
    Slash,
    Backslash,
    Caret,
    Ampersand,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    OpenParen,
    CloseParen,
    Comma,
    Dot,
    Question,
};

struct Token
{
    Tok Kind = Tok::End;
    Keyword Word = Keyword::None;
    Sym Symbol = Sym::None;
    QString Text; // a name as written; ":" for a statement end that is no line break
    Value Literal;
    int Line = 1;
    bool Spaced = false; // blank before the token
};

// A fault in the code text, with the 1-based line it is on.
class CompileError : public korvale::Error
{
public:
    CompileError(long number, const QString &description, int line)
        : korvale::Error(number, description), Line(line)
    {
    }
    int Line;
};

// The tokens of a text; raises CompileError for a character, number, text or date that is
// not well formed.
std::vector<Token> Tokenize(const QString &text);

} // namespace korvale::vbscript

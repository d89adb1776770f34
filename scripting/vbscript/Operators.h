#pragma once

#include "scripting/vbscript/Value.h"

// VBScript's operators on Variants: the result's subtype follows the operands' (Integer,
// Long, Single, Double, with a wider type instead of an overflow), text takes part as an
// en_US number, Null propagates and dates stay dates where the runtime keeps them.
namespace korvale::vbscript {

Value Add(const Value &a, const Value &b);
Value Subtract(const Value &a, const Value &b);
Value Multiply(const Value &a, const Value &b);
Value Divide(const Value &a, const Value &b);
Value IntegerDivide(const Value &a, const Value &b);
Value Modulo(const Value &a, const Value &b);
Value Power(const Value &a, const Value &b);
Value Negate(const Value &a);
Value Concatenate(const Value &a, const Value &b);

// How two values compare: numbers as numbers, text as text (binary, letter case counts), a
// number below any text, Empty as 0 or the empty text; Unknown when either is Null.
enum class Order
{
    Less,
    Equal,
    Greater,
    Unknown,
};
Order Compare(const Value &a, const Value &b);

enum class Relation
{
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
};
// True or False, or Null when either value is Null.
Value Relate(Relation relation, const Value &a, const Value &b);

// The logical operators: Boolean on Booleans (a text that names one, "False" or "#TRUE#",
// counts as that Boolean), bitwise on whole numbers, Null where the result depends on the
// unknown value.
enum class Logic
{
    And,
    Or,
    Xor,
    Eqv,
    Imp,
};
Value Logical(Logic op, const Value &a, const Value &b);
Value Not(const Value &a);

// Whether two object references are the same object; both must be objects or Nothing.
bool SameObject(const Value &a, const Value &b);

} // namespace korvale::vbscript

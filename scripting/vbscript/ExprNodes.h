#pragma once

#include "scripting/vbscript/HostCall.h"
#include "scripting/vbscript/Lexer.h"
#include "scripting/vbscript/Nodes.h"

namespace korvale::vbscript {

struct Binding;
struct Builtin;
struct LateName;

// ---- Nodes the parser writes; names among them are replaced when compiled ----

class LiteralExpr final : public Expr
{
public:
    explicit LiteralExpr(Value value) : m_value(std::move(value)) {}
    Value Eval(Frame &) const override { return m_value; }
    const Value *Constant() const override { return &m_value; }
    // A named object takes a value through its default member; constants take none.
    void Assign(Frame &frame, Value value) const override;

private:
    Value m_value;
};

// A name as written.
class NameExpr final : public Expr
{
public:
    explicit NameExpr(QString name) : Name(std::move(name)) {}
    Value Eval(Frame &frame) const override;
    ExprPtr Compile(Compiler &compiler, ExprPtr self) override;
    QString Name;
};

// Something followed by an argument list: a call, an array element, a default member.
class CallExpr final : public Expr
{
public:
    CallExpr(ExprPtr target, ExprList args) : Target(std::move(target)), Args(std::move(args)) {}
    Value Eval(Frame &frame) const override;
    ExprPtr Compile(Compiler &compiler, ExprPtr self) override;
    ExprPtr Target;
    ExprList Args;
    bool Statement = false; // a call statement, whose value is not used
};

// object.Name, or .Name inside With (Object is null).
class MemberExpr final : public Expr
{
public:
    MemberExpr(ExprPtr object, QString name) : Object(std::move(object)), Name(std::move(name)) {}
    Value Eval(Frame &frame) const override;
    ExprPtr Compile(Compiler &compiler, ExprPtr self) override;
    ExprPtr Object;
    QString Name;
};

// An expression in parentheses. As an argument it is kept, so that the argument is passed by
// value; anywhere else it compiles to what it holds.
class ParenExpr final : public Expr
{
public:
    explicit ParenExpr(ExprPtr inner) : Inner(std::move(inner)) {}
    Value Eval(Frame &frame) const override { return Inner->Eval(frame); }
    ExprPtr Compile(Compiler &compiler, ExprPtr self) override;
    bool CallsOut() const override { return Inner->CallsOut(); }
    ExprPtr Inner;
};

// left & right: kept apart from the other operators so that "s = s & more" can append to s.
class ConcatExpr final : public Expr
{
public:
    ConcatExpr(ExprPtr left, ExprPtr right) : Left(std::move(left)), Right(std::move(right)) {}
    Value Eval(Frame &frame) const override;
    ExprPtr Compile(Compiler &compiler, ExprPtr self) override;
    bool CallsOut() const override { return Left->CallsOut() || Right->CallsOut(); }
    ExprPtr Left;
    ExprPtr Right;
};

// The operators, by their symbol or keyword.
ExprPtr MakeBinary(Sym symbol, Keyword word, ExprPtr left, ExprPtr right);
ExprPtr MakeNegate(ExprPtr operand);
ExprPtr MakeNot(ExprPtr operand);

// ---- Nodes names compile to ----

class SlotExpr final : public Expr
{
public:
    explicit SlotExpr(int slot) : m_slot(slot) {}
    Value Eval(Frame &frame) const override { return frame.Slots[m_slot]; }
    Value *Reference(Frame &frame) const override { return &frame.Slots[m_slot]; }
    bool IsVariable() const override { return true; }
    void Assign(Frame &frame, Value value) const override
    {
        frame.Slots[m_slot] = std::move(value);
    }
    void AssignObject(Frame &frame, Value value) const override
    {
        frame.Slots[m_slot] = std::move(value);
    }

private:
    int m_slot;
};

class ParameterExpr final : public Expr
{
public:
    explicit ParameterExpr(int index) : m_index(index) {}
    Value Eval(Frame &frame) const override { return *frame.Refs[m_index]; }
    Value *Reference(Frame &frame) const override { return frame.Refs[m_index]; }
    bool IsVariable() const override { return true; }
    void Assign(Frame &frame, Value value) const override
    {
        *frame.Refs[m_index] = std::move(value);
    }
    void AssignObject(Frame &frame, Value value) const override
    {
        *frame.Refs[m_index] = std::move(value);
    }

private:
    int m_index;
};

class VariableExpr final : public Expr
{
public:
    explicit VariableExpr(Value *cell) : m_cell(cell) {}
    Value Eval(Frame &) const override { return *m_cell; }
    Value *Reference(Frame &) const override { return m_cell; }
    bool IsVariable() const override { return true; }
    void Assign(Frame &, Value value) const override { *m_cell = std::move(value); }
    void AssignObject(Frame &, Value value) const override { *m_cell = std::move(value); }

private:
    Value *m_cell;
};

// A call of a Sub or Function of a module.
class ProcedureCallExpr final : public Expr
{
public:
    ProcedureCallExpr(const Procedure &procedure, ExprList args)
        : m_procedure(procedure), m_args(std::move(args))
    {
    }
    Value Eval(Frame &frame) const override;
    bool CallsOut() const override { return true; }

private:
    const Procedure &m_procedure;
    ExprList m_args;
};

// Calls a procedure: arguments for parameters taken by reference pass the variable itself
// (an array element is copied in and back out), all others their value.
Value CallProcedure(Frame &caller, const Procedure &procedure, const ExprList &args,
                    ClassInstance *me = nullptr);

class BuiltinCallExpr final : public Expr
{
public:
    BuiltinCallExpr(const Builtin &builtin, ExprList args, bool statement);
    Value Eval(Frame &frame) const override;
    bool CallsOut() const override;

private:
    const Builtin &m_builtin;
    ExprList m_args;
    bool m_refused; // called where its form (CallForm) does not let it stand
};

// base(args): an element of the array the base holds, or the default member of its object.
class IndexExpr final : public Expr
{
public:
    IndexExpr(ExprPtr base, ExprList args, QString name, bool statement);
    Value Eval(Frame &frame) const override;
    Value *Reference(Frame &frame) const override;
    void Assign(Frame &frame, Value value) const override;
    void AssignObject(Frame &frame, Value value) const override { Assign(frame, std::move(value)); }
    bool CallsOut() const override { return true; }
    bool Element(Frame &frame, std::shared_ptr<ArrayData> &array, qsizetype &offset) const override;

private:
    ExprPtr m_base;
    ExprList m_args;
    QString m_name;
    bool m_statement;
    bool m_nested; // the base is an element itself: a(1)(2)
};

// A node that Let and Set assign alike, told which of the two it is.
class LetOrSetExpr : public Expr
{
public:
    void Assign(Frame &frame, Value value) const final { assign(frame, std::move(value), false); }
    void AssignObject(Frame &frame, Value value) const final
    {
        assign(frame, std::move(value), true);
    }

protected:
    virtual void assign(Frame &frame, Value value, bool set) const = 0;
};

// object.Name [(args)]: a property or method of a program object.
class MemberCallExpr final : public LetOrSetExpr
{
public:
    MemberCallExpr(ExprPtr object, QString name, ExprList args, bool hasArgs)
        : m_object(std::move(object)), m_name(std::move(name)), m_args(std::move(args)),
          m_hasArgs(hasArgs)
    {
    }
    Value Eval(Frame &frame) const override;
    bool CallsOut() const override { return true; }

private:
    // Evaluates the object and hands it to `use`, held meanwhile.
    template <typename Use> auto call(Frame &frame, Use &&use) const;
    void assign(Frame &frame, Value value, bool set) const override;

    ExprPtr m_object;
    QString m_name;
    ExprList m_args;
    bool m_hasArgs;
    mutable MemberCache m_cache;
};

// A name bound when first run (see LateName).
class LateNameExpr final : public Expr
{
public:
    enum class Use
    {
        Value,
        Call,
        Statement,
    };
    LateNameExpr(std::shared_ptr<LateName> name, ExprList args, Use use)
        : m_name(std::move(name)), m_args(std::move(args)), m_use(use)
    {
    }
    Value Eval(Frame &frame) const override { return bound(frame).Eval(frame); }
    Value *Reference(Frame &frame) const override { return bound(frame).Reference(frame); }
    void Assign(Frame &frame, Value value) const override
    {
        bound(frame).Assign(frame, std::move(value));
    }
    void AssignObject(Frame &frame, Value value) const override
    {
        bound(frame).AssignObject(frame, std::move(value));
    }
    bool Element(Frame &frame, std::shared_ptr<ArrayData> &array, qsizetype &offset) const override
    {
        return bound(frame).Element(frame, array, offset);
    }
    bool CallsOut() const override { return true; }
    const Expr &bound(Frame &frame) const;

private:
    std::shared_ptr<LateName> m_name;
    mutable ExprList m_args;
    Use m_use;
    mutable ExprPtr m_bound;
};

// The node a bound name becomes: read or assigned, or called with arguments.
ExprPtr MakeNameNode(const Binding &binding, const QString &name, int line);
ExprPtr MakeCallNode(const Binding &binding, const QString &name, ExprList args, int line,
                     bool statement);

} // namespace korvale::vbscript

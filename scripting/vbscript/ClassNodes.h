#pragma once

#include "scripting/vbscript/ClassDef.h"
#include "scripting/vbscript/ExprNodes.h"

// The nodes of classes: New, Me, and the names of a class inside its own procedures.
namespace korvale::vbscript {

// New ClassName: a class of the scripts, or the language's RegExp.
class NewExpr final : public Expr
{
public:
    explicit NewExpr(QString name) : m_name(std::move(name)) {}
    Value Eval(Frame &frame) const override;
    ExprPtr Compile(Compiler &compiler, ExprPtr self) override;
    bool CallsOut() const override { return true; }

private:
    // The class, found when compiled or else when first run (one defined by later code).
    std::shared_ptr<const ClassDef> definition(Frame &frame) const;

    QString m_name;
    mutable std::weak_ptr<const ClassDef> m_class;
};

// Me: inside a class the object a procedure runs for, elsewhere the host's global object.
class MeExpr final : public Expr
{
public:
    Value Eval(Frame &frame) const override;
};

// A variable of the object, inside its class.
class FieldExpr final : public Expr
{
public:
    explicit FieldExpr(int index) : m_index(index) {}
    Value Eval(Frame &frame) const override { return *Reference(frame); }
    Value *Reference(Frame &frame) const override;
    bool IsVariable() const override { return true; }
    void Assign(Frame &frame, Value value) const override { *Reference(frame) = std::move(value); }
    void AssignObject(Frame &frame, Value value) const override
    {
        *Reference(frame) = std::move(value);
    }

private:
    int m_index;
};

// A procedure or property of the object, inside its class: private ones too.
class ClassMemberExpr final : public LetOrSetExpr
{
public:
    ClassMemberExpr(const ClassDef::Member &member, ExprList args)
        : m_member(member), m_args(std::move(args))
    {
    }
    Value Eval(Frame &frame) const override;
    bool CallsOut() const override { return true; }

private:
    void assign(Frame &frame, Value value, bool set) const override;

    const ClassDef::Member &m_member;
    ExprList m_args;
};

} // namespace korvale::vbscript

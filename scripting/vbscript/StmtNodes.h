#pragma once

#include "scripting/vbscript/Nodes.h"

namespace korvale::vbscript {

// A call whose value is not used: "Scan 10", "Call Scan(10)", "obj.Refresh".
class CallStmt final : public Stmt
{
public:
    explicit CallStmt(ExprPtr call) : m_call(std::move(call)) {}
    Flow Exec(Frame &frame) const override;
    void Compile(Compiler &compiler) override;

private:
    ExprPtr m_call;
};

// target = value (Let), or Set target = object.
class AssignStmt final : public Stmt
{
public:
    AssignStmt(ExprPtr target, ExprPtr value, bool set)
        : m_target(std::move(target)), m_value(std::move(value)), m_set(set)
    {
    }
    Flow Exec(Frame &frame) const override;
    void Compile(Compiler &compiler) override;

private:
    bool appends() const;

    ExprPtr m_target;
    ExprPtr m_value;
    bool m_set;
    bool m_variableTarget = false;
    // "s = s & a & b": the pieces appended to s in place (text grows without copying).
    ExprList m_pieces;
};

// The upper bounds of "Dim a(4, 2)": whole constants, of an array that can be made.
std::vector<qint32> ConstantBounds(Compiler &compiler, DimItem &item);

class DimStmt final : public Stmt
{
public:
    explicit DimStmt(std::vector<DimItem> items) : m_items(std::move(items)) {}
    Flow Exec(Frame &) const override { return Flow::Next; }
    void Declare(Compiler &compiler) override;
    void Compile(Compiler &) override {}

private:
    std::vector<DimItem> m_items;
};

class ReDimStmt final : public Stmt
{
public:
    ReDimStmt(std::vector<DimItem> items, bool preserve)
        : m_items(std::move(items)), m_preserve(preserve)
    {
    }
    Flow Exec(Frame &frame) const override;
    void Declare(Compiler &compiler) override;
    void Compile(Compiler &compiler) override;

private:
    std::vector<DimItem> m_items;
    ExprList m_targets;
    bool m_preserve;
};

// Erase a: a fixed array keeps its size with every element Empty again; a dynamic one loses its
// elements and its dimensions until ReDim sizes it anew.
class EraseStmt final : public Stmt
{
public:
    explicit EraseStmt(QString name) : m_name(std::move(name)) {}
    Flow Exec(Frame &frame) const override;
    void Compile(Compiler &compiler) override;

private:
    QString m_name;
    ExprPtr m_target;
};

struct ConstItem
{
    QString Name;
    ExprPtr Value;
    int Line = 0;
};

class ConstStmt final : public Stmt
{
public:
    explicit ConstStmt(std::vector<ConstItem> items) : m_items(std::move(items)) {}
    Flow Exec(Frame &) const override { return Flow::Next; }
    void Declare(Compiler &compiler) override;
    void Compile(Compiler &) override {}

private:
    std::vector<ConstItem> m_items;
};

struct Branch
{
    ExprPtr Condition; // null for Else
    StmtList Body;
};

class IfStmt final : public Stmt
{
public:
    explicit IfStmt(std::vector<Branch> branches) : m_branches(std::move(branches)) {}
    Flow Exec(Frame &frame) const override;
    void Declare(Compiler &compiler) override;
    void Compile(Compiler &compiler) override;

private:
    std::vector<Branch> m_branches;
};

struct CaseClause
{
    ExprList Values; // empty for Case Else
    StmtList Body;
};

class SelectStmt final : public Stmt
{
public:
    SelectStmt(ExprPtr test, std::vector<CaseClause> cases)
        : m_test(std::move(test)), m_cases(std::move(cases))
    {
    }
    Flow Exec(Frame &frame) const override;
    void Declare(Compiler &compiler) override;
    void Compile(Compiler &compiler) override;

private:
    ExprPtr m_test;
    std::vector<CaseClause> m_cases;
};

class ForStmt final : public Stmt
{
public:
    ForStmt(ExprPtr variable, ExprPtr from, ExprPtr to, ExprPtr step, StmtList body)
        : m_variable(std::move(variable)), m_from(std::move(from)), m_to(std::move(to)),
          m_step(std::move(step)), m_body(std::move(body))
    {
    }
    Flow Exec(Frame &frame) const override;
    void Declare(Compiler &compiler) override;
    void Compile(Compiler &compiler) override;

private:
    ExprPtr m_variable;
    ExprPtr m_from;
    ExprPtr m_to;
    ExprPtr m_step; // null for Step 1
    StmtList m_body;
};

class ForEachStmt final : public Stmt
{
public:
    ForEachStmt(ExprPtr variable, ExprPtr group, StmtList body)
        : m_variable(std::move(variable)), m_group(std::move(group)), m_body(std::move(body))
    {
    }
    Flow Exec(Frame &frame) const override;
    void Declare(Compiler &compiler) override;
    void Compile(Compiler &compiler) override;

private:
    ExprPtr m_variable;
    ExprPtr m_group;
    StmtList m_body;
};

// Do [While|Until c] ... Loop [While|Until c], and While c ... Wend.
class DoStmt final : public Stmt
{
public:
    struct Test
    {
        ExprPtr Condition; // null when the loop has no test here
        bool Until = false;
    };
    DoStmt(Test before, Test after, StmtList body)
        : m_before(std::move(before)), m_after(std::move(after)), m_body(std::move(body))
    {
    }
    Flow Exec(Frame &frame) const override;
    void Declare(Compiler &compiler) override;
    void Compile(Compiler &compiler) override;

private:
    static bool goesOn(const Test &test, Frame &frame, bool onFailure);

    Test m_before;
    Test m_after;
    StmtList m_body;
};

class WithStmt final : public Stmt
{
public:
    WithStmt(ExprPtr object, StmtList body) : m_object(std::move(object)), m_body(std::move(body))
    {
    }
    Flow Exec(Frame &frame) const override;
    void Declare(Compiler &compiler) override;
    void Compile(Compiler &compiler) override;

private:
    ExprPtr m_object;
    StmtList m_body;
    int m_slot = -1;
};

// On Error Resume Next, On Error GoTo 0.
class OnErrorStmt final : public Stmt
{
public:
    explicit OnErrorStmt(bool resumeNext) : m_resumeNext(resumeNext) {}
    Flow Exec(Frame &frame) const override;
    void Compile(Compiler &) override {}

private:
    bool m_resumeNext;
};

class ExitStmt final : public Stmt
{
public:
    explicit ExitStmt(Flow flow) : m_flow(flow) {}
    Flow Exec(Frame &) const override { return m_flow; }
    void Compile(Compiler &) override {}

private:
    Flow m_flow;
};

// The immediate form "?expr": the value's text goes to the engine's Printed signal.
class PrintStmt final : public Stmt
{
public:
    explicit PrintStmt(ExprPtr value) : m_value(std::move(value)) {}
    Flow Exec(Frame &frame) const override;
    void Compile(Compiler &compiler) override;

private:
    ExprPtr m_value;
};

} // namespace korvale::vbscript

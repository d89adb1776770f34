#pragma once

#include "platform/Error.h"
#include "scripting/vbscript/Value.h"

#include <QStringList>
#include <memory>
#include <vector>

// The compiled form of VBScript code: a tree of expression and statement nodes whose names
// are bound once, at compile time, to frame locals, module variables, procedures, built-ins and
// program objects. The parser builds the tree with plain names; the Compiler replaces each
// name by the node it stands for.
namespace korvale::vbscript {

class ClassInstance;
class Compiler;
class ModuleScope;
class Runtime;
struct Procedure;

// The text a piece of code was compiled from, kept for the line of an error.
struct Source
{
    QStringList Lines;
    QString Line(int line) const;
};

// One running procedure, or one piece of module-level code.
struct Frame
{
    Runtime &Rt;
    ModuleScope &Module;
    const Source *Text;
    Value *Slots; // locals, parameters taken by value, hidden values of With
    Value **Refs; // where each parameter lives
    bool ResumeNext = false;
    ClassInstance *Me = nullptr; // the object a procedure of a class runs for
};

// How a statement ended.
enum class Flow
{
    Next,
    ExitFor,
    ExitDo,
    ExitProcedure,
};

class Expr
{
public:
    virtual ~Expr() = default;

    virtual Value Eval(Frame &frame) const = 0;
    // The variable the expression names, for ByRef arguments and loop variables.
    virtual Value *Reference(Frame &frame) const { return nullptr; }
    // The array and position of the element the expression names, when it names one.
    virtual bool Element(Frame &frame, std::shared_ptr<ArrayData> &array, qsizetype &offset) const
    {
        return false;
    }
    // Assignment with Let (a value) and with Set (an object reference).
    virtual void Assign(Frame &frame, Value value) const;
    virtual void AssignObject(Frame &frame, Value value) const;
    // Binds the names of this node and its children; returns the node that takes its place.
    virtual std::unique_ptr<Expr> Compile(Compiler &compiler, std::unique_ptr<Expr> self)
    {
        return self;
    }
    // True when evaluating may run script or program code that could change variables.
    virtual bool CallsOut() const { return false; }
    // True for a plain variable, whose Reference has no side effect and always succeeds.
    virtual bool IsVariable() const { return false; }
    // The value a constant expression has, or nullptr.
    virtual const Value *Constant() const { return nullptr; }

    int Line = 0;
    int Depth = 1; // of the tree below and including this node
};

using ExprPtr = std::unique_ptr<Expr>;
using ExprList = std::vector<ExprPtr>;

class Stmt
{
public:
    virtual ~Stmt() = default;
    virtual Flow Exec(Frame &frame) const = 0;
    // Declares the names of Dim, ReDim and Const before anything is compiled, so that a name
    // means the same everywhere in its procedure.
    virtual void Declare(Compiler &compiler) {}
    virtual void Compile(Compiler &compiler) = 0;
    int Line = 0;
};

using StmtPtr = std::unique_ptr<Stmt>;
using StmtList = std::vector<StmtPtr>;

// Runs statements in order; a runtime error is located at the statement it happened in and,
// with On Error Resume Next in force, recorded in Err while the next statement runs.
Flow ExecBlock(const StmtList &block, Frame &frame);
// Where a statement at the line failed: true when On Error Resume Next lets it pass (recorded
// in Err), false when the error goes on to the caller.
bool Recover(Frame &frame, const korvale::Error &error, int line);
void DeclareBlock(StmtList &block, Compiler &compiler);
void CompileBlock(StmtList &block, Compiler &compiler);

// Room for a few values on the stack, more on the heap.
template <typename T, std::size_t N> class SmallBuffer
{
public:
    explicit SmallBuffer(std::size_t size)
    {
        if (size > N) {
            m_heap = std::make_unique<T[]>(size);
            m_data = m_heap.get();
        }
    }
    SmallBuffer(const SmallBuffer &) = delete;
    SmallBuffer &operator=(const SmallBuffer &) = delete;
    T &operator[](std::size_t i) { return m_data[i]; }
    T *data() { return m_data; }

private:
    T m_inline[N];
    std::unique_ptr<T[]> m_heap;
    T *m_data = m_inline;
};

// A name that Dim, ReDim or a class declares.
struct DimItem
{
    QString Name;
    bool HasBounds = false; // "Dim a()" or "Dim a(4, 2)"
    ExprList Bounds;
    int Line = 0;
};

// A Sub or Function of a module.
struct Parameter
{
    QString Name;
    bool ByRef = true;
};

// What a procedure of a class is to its objects.
enum class MemberKind : quint8
{
    Method, // a Sub or Function, and every procedure of a module
    PropertyGet,
    PropertyLet,
    PropertySet,
};

struct Procedure
{
    QString Name;
    bool IsFunction = false; // a Function or Property Get: slot 0 holds its result
    MemberKind Kind = MemberKind::Method;
    bool Public = true;
    bool Default = false;
    std::vector<Parameter> Parameters;
    StmtList Body;
    int SlotCount = 1; // slot 0 is a function's result, then the parameters, then locals
    // Arrays a Dim declares, by their upper bounds: made afresh on every call.
    std::vector<std::pair<int, std::vector<qint32>>> FixedArrays;
    std::shared_ptr<const Source> Text;
    int Line = 0;
    ModuleScope *Module = nullptr;
};

} // namespace korvale::vbscript

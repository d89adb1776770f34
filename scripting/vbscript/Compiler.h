#pragma once

#include "scripting/vbscript/ClassDef.h"

#include <QHash>
#include <deque>

namespace korvale::vbscript {

struct Builtin;
class Runtime;

// What a name stands for.
struct Binding
{
    enum class Kind
    {
        None,
        Slot,      // a local variable, a parameter taken by value, a function's result
        Parameter, // a parameter taken by reference
        Variable,  // a module variable
        Constant,
        Procedure,
        Builtin,
        Named,  // a program object, or a member of one made global
        Class,  // a class of the scripts
        Field,  // inside a class: a variable of its object
        Member, // inside a class: a procedure or property of its object
        Me,     // inside a class the object itself, elsewhere the host's global object
    };
    Kind What = Kind::None;
    int Index = -1; // of a slot, a parameter or a field
    Value *Variable = nullptr;
    Value Constant; // a constant's value; the program object of a named item
    Procedure *Proc = nullptr;
    const Builtin *Function = nullptr;
    QString Member; // of a named object; empty for the object itself
    // Compiled code refers to a class without keeping it: the module does, and its objects.
    std::weak_ptr<const ClassDef> Class;
    const ClassDef::Member *ClassMember = nullptr;
};

// The declarations of one module: variables, constants and procedures by name without letter
// case, and the storage of its variables.
class ModuleScope
{
public:
    ModuleScope(Runtime &rt, ModuleScope *global) : Rt(rt), Global(global) {}
    // Objects of the module's classes outlive it only as empty shells: their procedures no
    // longer run, Class_Terminate neither.
    ~ModuleScope();
    ModuleScope(const ModuleScope &) = delete;
    ModuleScope &operator=(const ModuleScope &) = delete;

    Runtime &Rt;
    ModuleScope *const Global; // the "Global" module, or nullptr for the Global module itself
    bool OptionExplicit = false;

    // A module name, by its lower-case form; Kind::None when the module declares none.
    Binding Find(const QString &lower) const;
    bool Declares(const QString &lower) const { return m_names.contains(lower); }
    void Declare(const QString &lower, Binding binding) { m_names.insert(lower, binding); }
    // Storage for a new module variable; its address never changes.
    Value *NewCell() { return &m_cells.emplace_back(); }
    void AddProcedure(std::unique_ptr<Procedure> procedure);
    const std::vector<std::unique_ptr<Procedure>> &Procedures() const { return m_procedures; }
    void AddClass(std::shared_ptr<ClassDef> definition)
    {
        m_classes.push_back(std::move(definition));
    }
    // Keeps an object the scripts own alive after handing it to the program.
    void KeepAlive(std::shared_ptr<ObjectRef> object) { m_kept.push_back(std::move(object)); }

private:
    QHash<QString, Binding> m_names;
    std::deque<Value> m_cells;
    std::vector<std::unique_ptr<Procedure>> m_procedures;
    std::vector<std::shared_ptr<ClassDef>> m_classes;
    std::vector<std::shared_ptr<ObjectRef>> m_kept;
};

// What a name means outside any procedure, first found first: the module's declarations,
// those of "Global", Err, the named objects, the built-in functions and constants, and last
// the members of named objects made global.
Binding LookupName(const ModuleScope &module, const QString &lower);

// A name no declaration knew when its code was compiled: bound when the code first uses it,
// to whatever the module then declares, or to an implicit variable (a local one in a
// procedure). Every use of the name in one procedure shares this.
struct LateName
{
    QString Name;
    int Slot = -1; // the implicit local's slot, -1 outside procedures
    bool IsBound = false;
    Binding Bound;
};

// A class as written: its variables and procedures.
struct ParsedClass
{
    struct Field
    {
        DimItem Item;
        bool Public = true;
    };
    QString Name;
    int Line = 0;
    std::vector<Field> Fields;
    std::vector<std::unique_ptr<Procedure>> Procedures;
};

// Parsed module code: the procedures and classes it defines and its module-level statements.
struct ParsedCode
{
    bool OptionExplicit = false;
    std::vector<std::unique_ptr<Procedure>> Procedures;
    std::vector<ParsedClass> Classes;
    StmtList Statements;
};

// Module-level statements ready to run.
struct CompiledCode
{
    StmtList Statements;
    int SlotCount = 0;
};

// Binds the names of parsed code to what they stand for, once, so that running code finds
// every variable in a slot and every procedure, built-in and program object by pointer.
class Compiler
{
public:
    Compiler(ModuleScope &module, std::shared_ptr<const Source> text);

    // Checks the code's declarations against the module (1041 Name redefined), compiles its
    // procedures and statements and adds the declarations to the module.
    CompiledCode CompileCode(ParsedCode code);
    // An expression evaluated at module level (Eval); slotCount receives its frame's size.
    ExprPtr CompileExpression(ExprPtr expression, int &slotCount);

    // ---- Used by the nodes while they compile ----
    ExprPtr Compile(ExprPtr expression);
    void Compile(ExprList &expressions);
    // A name read or assigned; a name called with arguments (or as a statement).
    ExprPtr BindName(const QString &name, int line);
    // What a name stands for where the code is being compiled.
    Binding Lookup(const QString &name) const;
    ExprPtr BindCall(const QString &name, ExprList arguments, int line, bool statement);
    // The object of the innermost With, for ".Member".
    ExprPtr WithObject(int line);
    int AddSlot();
    void EnterWith(int slot) { m_with.push_back(slot); }
    void LeaveWith() { m_with.pop_back(); }
    // Declarations of Dim, ReDim and Const, in the procedure being compiled or the module; a
    // Dim with parentheses passes the upper bounds of its array.
    void DeclareVariable(const QString &name, int line, const std::vector<qint32> *arrayUpper);
    void DeclareIfUnknown(const QString &name, int line);
    void DeclareConstant(const QString &name, Value value, int line);
    bool InProcedure() const { return m_procedure != nullptr; }
    Runtime &Rt() const;
    [[noreturn]] void Fail(long number, const QString &description, int line) const;

private:
    Binding lookup(const QString &lower, bool asCall) const;
    void declare(const QString &name, Binding binding, int line);
    // Of two definitions of one name in one code text the later one counts.
    static void dropRedefinitions(std::vector<std::unique_ptr<Procedure>> &procedures);
    void compileProcedure(Procedure &procedure);
    // A class's names, checked as the runtime checks them; its procedures compile later.
    std::shared_ptr<ClassDef> defineClass(ParsedClass &parsed);
    void addMember(ClassDef &definition, Procedure &procedure);
    [[noreturn]] void redefined(const QString &name, int line) const;
    std::shared_ptr<LateName> lateName(const QString &name);

    ModuleScope &m_module;
    std::shared_ptr<const Source> m_text;
    QHash<QString, Binding> m_staged; // module declarations of this code, not yet added
    std::vector<std::pair<Value *, std::vector<qint32>>> m_moduleArrays;
    Procedure *m_procedure = nullptr;
    const ClassDef *m_class = nullptr; // of the procedure being compiled
    QHash<QString, Binding> m_locals;
    QHash<QString, std::shared_ptr<LateName>> m_late;
    std::vector<int> m_with;
    int m_slots = 0;
};

} // namespace korvale::vbscript

/*
 * Turns parsed code into nodes bound to slots, cells and pointers, and keeps the module's table of
 * names. CompileCode first stages the declarations of procedures, classes and module variables,
 * then compiles the bodies against them, and publishes the names to the module last, so a
 * CompileError on the way leaves none of them declared. m_procedure and m_class tell lookup and
 * declare which scope is being compiled and must be set and cleared around each body. Names nobody
 * knows yet become shared LateName records that are bound when the code runs.
 */
#include "scripting/vbscript/Compiler.h"

#include "scripting/vbscript/Builtins.h"
#include "scripting/vbscript/ExprNodes.h"
#include "scripting/vbscript/Lexer.h"
#include "scripting/vbscript/Runtime.h"
#include "scripting/vbscript/StmtNodes.h"
#include "scripting/vbscript/VBErrors.h"

namespace korvale::vbscript {

ModuleScope::~ModuleScope()
{
    // The runtime is closed while the classes still count as alive; only afterwards are they
    // marked dead.
    Rt.Close();
    // Objects share ownership of their ClassDef, so a definition can outlive m_classes although
    // its procedures still point to this module. The flag is how those objects learn that the
    // module is gone.
    for (const auto &definition : m_classes)
        definition->Alive = false;
}

Binding ModuleScope::Find(const QString &lower) const
{
    return m_names.value(lower);
}

void ModuleScope::AddProcedure(std::unique_ptr<Procedure> procedure)
{
    m_procedures.push_back(std::move(procedure));
}

Binding LookupName(const ModuleScope &module, const QString &lower)
{
    Binding binding = module.Find(lower);
    // The module's own names hide those of Global. For the Global module itself the pointer is
    // null and this step falls away.
    if (binding.What == Binding::Kind::None && module.Global)
        binding = module.Global->Find(lower);
    if (binding.What != Binding::Kind::None)
        return binding;
    // Built-in functions come before the members of named objects made global: a window's
    // Left or Width must not hide the string function Left.
    const std::optional<NamedItem> named = module.Rt.FindNamed(lower);
    if (lower == QLatin1String("err")) {
        binding.What = Binding::Kind::Named;
        binding.Constant = Value::Object(&module.Rt.Err);
    } else if (named && named->Member.isEmpty()) {
        // An item without a Member is the object itself and ranks before the built-ins. An object
        // named Left would therefore hide the function Left, while a global member Left, handled
        // in the last branch, would not.
        binding.What = Binding::Kind::Named;
        binding.Constant = named->Object;
    } else if (const Builtin *builtin = FindBuiltin(lower)) {
        binding.What = Binding::Kind::Builtin;
        binding.Function = builtin;
    } else if (const Value *constant = FindConstant(lower)) {
        binding.What = Binding::Kind::Constant;
        binding.Constant = *constant;
    } else if (named) {
        binding.What = Binding::Kind::Named;
        binding.Constant = named->Object;
        binding.Member = named->Member;
    }
    return binding;
}

Compiler::Compiler(ModuleScope &module, std::shared_ptr<const Source> text)
    : m_module(module), m_text(std::move(text))
{
}

Runtime &Compiler::Rt() const
{
    return m_module.Rt;
}

void Compiler::Fail(long number, const QString &description, int line) const
{
    throw CompileError(number, description, line);
}

CompiledCode Compiler::CompileCode(ParsedCode code)
{
    // The option is only ever switched on: later code without it leaves the module's setting as it
    // was.
    if (code.OptionExplicit)
        m_module.OptionExplicit = true;
    // Must come before the declarations below, where a second procedure of the same name would
    // raise Name redefined.
    dropRedefinitions(code.Procedures);
    // Every procedure is declared before any body is compiled, so procedures can call each other
    // whatever their order in the text.
    for (const auto &procedure : code.Procedures) {
        procedure->Module = &m_module;
        procedure->Text = m_text;
        Binding binding;
        binding.What = Binding::Kind::Procedure;
        binding.Proc = procedure.get();
        declare(procedure->Name, binding, procedure->Line);
    }
    std::vector<std::shared_ptr<ClassDef>> classes;
    for (ParsedClass &parsed : code.Classes) {
        Binding binding;
        binding.What = Binding::Kind::Class;
        // The local vector owns the definitions until AddClass; the binding holds only a weak
        // reference to its class.
        binding.Class = classes.emplace_back(defineClass(parsed));
        declare(parsed.Name, binding, parsed.Line);
    }
    // Module variables and constants are staged before the procedure bodies are compiled, so a
    // procedure can use one that is declared further down in the text.
    DeclareBlock(code.Statements, *this);
    for (const auto &procedure : code.Procedures)
        compileProcedure(*procedure);
    for (const auto &definition : classes) {
        // While m_class is set, lookup finds the names of the class, private ones included, ahead
        // of the module's.
        m_class = definition.get();
        for (const auto &procedure : definition->Procedures)
            compileProcedure(*procedure);
        m_class = nullptr;
    }

    // Module statements get a frame of their own, counted from 0 with no result or parameter
    // slots. The late names of the last procedure must go too, as they carry slots of that
    // procedure's frame.
    m_slots = 0;
    m_late.clear();
    CompileBlock(code.Statements, *this);

    // Everything has compiled by now, so nothing below leaves half of the declarations behind
    // because of a compile error.
    for (auto it = m_staged.cbegin(); it != m_staged.cend(); ++it)
        m_module.Declare(it.key(), it.value());
    for (const auto &[cell, upper] : m_moduleArrays)
        *cell = DeclaredArray(upper);
    // Moving the owning pointers leaves the procedures at their addresses, so the raw pointers in
    // bindings and compiled nodes stay valid.
    for (auto &procedure : code.Procedures)
        m_module.AddProcedure(std::move(procedure));
    for (auto &definition : classes)
        m_module.AddClass(std::move(definition));
    return {std::move(code.Statements), m_slots};
}

void Compiler::dropRedefinitions(std::vector<std::unique_ptr<Procedure>> &procedures)
{
    QHash<QString, std::size_t> last;
    // Inserting an existing key overwrites it, which leaves the index of the last definition. For
    // A, B, a the table holds a=2 and b=1.
    for (std::size_t i = 0; i < procedures.size(); ++i)
        last.insert(procedures[i]->Name.toLower(), i);
    std::size_t kept = 0;
    // Kept entries move to the front in their old order: of A, B, a the first is dropped, B lands
    // at 0 and a at 1. As kept never passes i, the entry being read has not been moved yet.
    for (std::size_t i = 0; i < procedures.size(); ++i)
        if (last.value(procedures[i]->Name.toLower()) == i)
            procedures[kept++] = std::move(procedures[i]);
    procedures.resize(kept);
}

ExprPtr Compiler::CompileExpression(ExprPtr expression, int &slotCount)
{
    m_slots = 0;
    ExprPtr compiled = Compile(std::move(expression));
    slotCount = m_slots;
    return compiled;
}

std::shared_ptr<ClassDef> Compiler::defineClass(ParsedClass &parsed)
{
    // Variables are entered before procedures, so addMember reports a clash between the two at the
    // procedure's line. Pointers to entries of Members are kept as Default, in bindings and in
    // nodes; they hold because an unordered_map does not move its elements when it grows.
    auto definition = std::make_shared<ClassDef>();
    definition->Name = parsed.Name;
    for (ParsedClass::Field &field : parsed.Fields) {
        const QString lower = field.Item.Name.toLower();
        if (definition->Members.count(lower))
            redefined(field.Item.Name, field.Item.Line);
        ClassDef::Field variable{field.Item.Name, field.Public, std::nullopt};
        if (field.Item.HasBounds)
            variable.Bounds = ConstantBounds(*this, field.Item);
        ClassDef::Member &member = definition->Members[lower];
        member.Name = field.Item.Name;
        // Taken before the push_back, so it is the index the variable is about to get: 0 for the
        // first, 2 for the third. FieldExpr uses the same index into the object's values.
        member.Field = int(definition->Fields.size());
        definition->Fields.push_back(std::move(variable));
    }
    for (const auto &procedure : parsed.Procedures) {
        procedure->Module = &m_module;
        procedure->Text = m_text;
        addMember(*definition, *procedure);
    }
    // A Let takes the index arguments of its Get plus the assigned value. Get Item(i) with Let
    // Item(i, v) passes, 2 being 1 + 1; Let Item(v) beside the same Get fails. This needs the
    // finished table, since either may be written first.
    for (const auto &[lower, member] : definition->Members)
        if (member.Get && member.Let &&
            member.Let->Parameters.size() != member.Get->Parameters.size() + 1)
            Fail(ErrorNumber::InconsistentArguments,
                 QStringLiteral("Number of arguments must be consistent across properties "
                                "specification"),
                 member.Let->Line);
    for (const char *event : {"class_initialize", "class_terminate"}) {
        const ClassDef::Member *member = definition->Find(QString::fromLatin1(event));
        // Only a Sub or Function counts as an event; a variable or property of that name stays an
        // ordinary member.
        if (!member || !member->Method)
            continue;
        if (!member->Method->Parameters.empty())
            Fail(ErrorNumber::EventWithArguments,
                 QStringLiteral("Class initialize or terminate do not have arguments"),
                 member->Method->Line);
        (event[6] == 'i' ? definition->Initialize : definition->Terminate) = member->Method;
    }
    definition->Procedures = std::move(parsed.Procedures);
    return definition;
}

void Compiler::addMember(ClassDef &definition, Procedure &procedure)
{
    const QString lower = procedure.Name.toLower();
    ClassDef::Member &member = definition.Members[lower];
    if (member.Name.isEmpty())
        member.Name = procedure.Name;
    const Procedure **place = nullptr;
    switch (procedure.Kind) {
    case MemberKind::Method:
        place = &member.Method;
        break;
    case MemberKind::PropertyGet:
        place = &member.Get;
        break;
    case MemberKind::PropertyLet:
        place = &member.Let;
        break;
    case MemberKind::PropertySet:
        place = &member.Set;
        break;
    }
    // Get, Let and Set may share one name, each once. A method shares its name with nothing, nor
    // does a variable. Unlike at module level, a repeated definition is an error here and does not
    // replace the earlier one.
    const bool property = procedure.Kind != MemberKind::Method;
    if (*place || member.Field >= 0 || (property && member.Method) ||
        (!property && (member.Get || member.Let || member.Set)))
        redefined(procedure.Name, procedure.Line);
    *place = &procedure;
    // At least one parameter is needed to receive the assigned value.
    if ((procedure.Kind == MemberKind::PropertyLet || procedure.Kind == MemberKind::PropertySet) &&
        procedure.Parameters.empty())
        Fail(ErrorNumber::PropertyWithoutValue,
             QStringLiteral("Property set or let must have at least one argument"), procedure.Line);
    if (procedure.Default) {
        // The Get and the Let of one property may both be marked Default, as they share one
        // Member; a different member may not.
        if (definition.Default && definition.Default != &member)
            Fail(ErrorNumber::SecondDefault,
                 QStringLiteral("Cannot have multiple default property/method in a Class"),
                 procedure.Line);
        definition.Default = &member;
    }
}

void Compiler::redefined(const QString &name, int line) const
{
    Fail(ErrorNumber::NameRedefined,
         ErrorDescription(ErrorNumber::NameRedefined) + QStringLiteral(": '") + name +
             QLatin1Char('\''),
         line);
}

void Compiler::compileProcedure(Procedure &procedure)
{
    m_procedure = &procedure;
    m_locals.clear();
    m_late.clear();
    // Slot 0 holds a function's result and the next ones the parameters, so locals begin after
    // them. With two parameters m_slots starts at 3, and the first Dim gets slot 3.
    m_slots = 1 + int(procedure.Parameters.size());
    for (std::size_t i = 0; i < procedure.Parameters.size(); ++i) {
        const Parameter &parameter = procedure.Parameters[i];
        Binding binding;
        binding.What = parameter.ByRef ? Binding::Kind::Parameter : Binding::Kind::Slot;
        // A by-value parameter is addressed by its slot, a ByRef one by its position among the
        // arguments. In F(ByVal a, ByRef b) a gets slot 1 and b gets parameter index 1.
        binding.Index = parameter.ByRef ? int(i) : int(i) + 1;
        declare(parameter.Name, binding, procedure.Line);
    }
    // Declaring comes before compiling, so a name used above its Dim is bound to the same
    // variable.
    DeclareBlock(procedure.Body, *this);
    CompileBlock(procedure.Body, *this);
    // Read only now, because compiling the body can still add slots, for instance for late names.
    procedure.SlotCount = m_slots;
    m_procedure = nullptr;
    m_locals.clear();
}

void Compiler::declare(const QString &name, Binding binding, int line)
{
    const QString lower = name.toLower();
    // A procedure checks its own names alone, so a local may hide a module name. At module level
    // both this text's names and those of earlier code count, but not Global's, which may be
    // hidden.
    const bool taken = m_procedure ? m_locals.contains(lower)
                                   : m_staged.contains(lower) || m_module.Declares(lower);
    if (taken)
        redefined(name, line);
    (m_procedure ? m_locals : m_staged).insert(lower, binding);
}

void Compiler::DeclareVariable(const QString &name, int line, const std::vector<qint32> *arrayUpper)
{
    Binding binding;
    // A local takes a slot in the frame of each call, a module variable a cell with a fixed
    // address that compiled code can point to. Array bounds are only noted here; the module's
    // arrays are created at the end of CompileCode.
    if (m_procedure) {
        binding.What = Binding::Kind::Slot;
        binding.Index = AddSlot();
        if (arrayUpper)
            m_procedure->FixedArrays.emplace_back(binding.Index, *arrayUpper);
    } else {
        binding.What = Binding::Kind::Variable;
        binding.Variable = m_module.NewCell();
        if (arrayUpper)
            m_moduleArrays.emplace_back(binding.Variable, *arrayUpper);
    }
    declare(name, binding, line);
}

void Compiler::DeclareIfUnknown(const QString &name, int line)
{
    // The lookup covers all scopes, so a name known as a module variable, a class member or the
    // function's own result gets no new local.
    if (lookup(name.toLower(), false).What == Binding::Kind::None)
        DeclareVariable(name, line, nullptr);
}

void Compiler::DeclareConstant(const QString &name, Value value, int line)
{
    Binding binding;
    binding.What = Binding::Kind::Constant;
    binding.Constant = std::move(value);
    declare(name, binding, line);
}

int Compiler::AddSlot()
{
    // Slots are not given back, so m_slots is both the next free index and the size the frame
    // needs so far.
    return m_slots++;
}

// Searches from the inside out: function result, locals, Me, class members, names staged by this
// text, then LookupName. asCall skips the result slot: in a Function Fact, Fact = 1 writes slot 0,
// while Fact(n - 1) goes on to the procedure and so recurses.
Binding Compiler::lookup(const QString &lower, bool asCall) const
{
    if (m_procedure) {
        // Inside a Function its name, read or assigned, is the function's result.
        if (!asCall && m_procedure->IsFunction && lower == m_procedure->Name.toLower()) {
            Binding result;
            result.What = Binding::Kind::Slot;
            result.Index = 0;
            return result;
        }
        const auto local = m_locals.constFind(lower);
        if (local != m_locals.cend())
            return *local;
    }
    Binding binding;
    if (lower == QLatin1String("me")) {
        binding.What = Binding::Kind::Me;
        return binding;
    }
    if (m_class) {
        if (const ClassDef::Member *member = m_class->Find(lower)) {
            binding.What = member->Field >= 0 ? Binding::Kind::Field : Binding::Kind::Member;
            binding.Index = member->Field;
            binding.ClassMember = member;
            return binding;
        }
    }
    // This text's own names reach the module only at the end of CompileCode, so they have to be
    // searched separately.
    const auto staged = m_staged.constFind(lower);
    if (staged != m_staged.cend())
        return *staged;
    return LookupName(m_module, lower);
}

std::shared_ptr<LateName> Compiler::lateName(const QString &name)
{
    std::shared_ptr<LateName> &late = m_late[name.toLower()];
    if (!late) {
        late = std::make_shared<LateName>();
        late->Name = name;
        // The slot is reserved now because the frame size is settled before the name is bound. It
        // stays unused if the name turns out to be declared elsewhere.
        late->Slot = m_procedure ? AddSlot() : -1;
    }
    return late;
}

ExprPtr Compiler::Compile(ExprPtr expression)
{
    // The node is handed ownership of itself and returns either itself or a replacement, so the
    // raw pointer is taken before the owner is moved away.
    Expr *node = expression.get();
    return node->Compile(*this, std::move(expression));
}

void Compiler::Compile(ExprList &expressions)
{
    for (ExprPtr &expression : expressions)
        expression = Compile(std::move(expression));
}

Binding Compiler::Lookup(const QString &name) const
{
    return lookup(name.toLower(), false);
}

ExprPtr Compiler::BindName(const QString &name, int line)
{
    const Binding binding = lookup(name.toLower(), false);
    if (binding.What != Binding::Kind::None)
        return MakeNameNode(binding, name, line);
    // An unknown name is no error yet: code compiled later may declare it before this runs.
    auto late =
        std::make_unique<LateNameExpr>(lateName(name), ExprList(), LateNameExpr::Use::Value);
    late->Line = line;
    return late;
}

ExprPtr Compiler::BindCall(const QString &name, ExprList arguments, int line, bool statement)
{
    const Binding binding = lookup(name.toLower(), true);
    if (binding.What != Binding::Kind::None)
        return MakeCallNode(binding, name, std::move(arguments), line, statement);
    auto late = std::make_unique<LateNameExpr>(lateName(name), std::move(arguments),
                                               statement ? LateNameExpr::Use::Statement
                                                         : LateNameExpr::Use::Call);
    late->Line = line;
    return late;
}

ExprPtr Compiler::WithObject(int line)
{
    if (m_with.empty())
        Fail(ErrorNumber::SyntaxError,
             QStringLiteral("Invalid or unqualified reference: a name starting with '.' must be "
                            "inside With"),
             line);
    // m_with holds the slots of the open With blocks, the innermost last, so in nested blocks the
    // dot refers to the inner object.
    auto node = std::make_unique<SlotExpr>(m_with.back());
    node->Line = line;
    return node;
}

} // namespace korvale::vbscript

/*
 * Evaluates calls, indexing and member access in a compiled script, and picks the node a name or
 * call turns into once its binding is known. MakeNameNode and MakeCallNode make that choice, and
 * LateNameExpr puts it off until the first evaluation. Script procedures receive argument
 * expressions, through CallProcedure, so that a by-reference parameter can reach the caller's
 * variable or array element; built-ins, array subscripts and host objects receive plain values.
 * Evaluating an argument can run script code that changes the very variable being indexed, so
 * arrays and objects are held, or looked up again, around that step.
 */
#include "scripting/vbscript/Builtins.h"
#include "scripting/vbscript/ClassNodes.h"
#include "scripting/vbscript/Compiler.h"
#include "scripting/vbscript/Convert.h"
#include "scripting/vbscript/ExprNodes.h"
#include "scripting/vbscript/Runtime.h"
#include "scripting/vbscript/VBErrors.h"

namespace korvale::vbscript {

namespace {

constexpr std::size_t InlineValues = 8;

// Appends the name in quotes to the standard description, or raises the plain error when there is
// no name to show.
[[noreturn]] void raiseNamed(long number, const QString &name)
{
    if (name.isEmpty())
        Raise(number);
    Raise(number, ErrorDescription(number) + QStringLiteral(": '") + name + QLatin1Char('\''));
}

// An array element passed by reference: the callee works on the element itself, in an array
// kept alive for the call and counted as locked, so that ReDim refuses it meanwhile and a
// write to the array elsewhere does not copy it away from under the callee.
class Pin
{
public:
    // The array must not be null, as its lock count is raised at once.
    explicit Pin(std::shared_ptr<ArrayData> array) : m_array(std::move(array)) { ++m_array->Locks; }
    // Leaves the source empty, so its destructor skips the decrement and each lock is given back
    // exactly once. The vector in CallProcedure needs this move when it grows.
    Pin(Pin &&other) noexcept : m_array(std::move(other.m_array)) {}
    Pin(const Pin &) = delete;
    Pin &operator=(const Pin &) = delete;
    Pin &operator=(Pin &&) = delete;
    ~Pin()
    {
        if (m_array)
            --m_array->Locks;
    }

private:
    std::shared_ptr<ArrayData> m_array;
};

// Works from left to right, which a script can observe when its arguments have side effects. The
// caller provides room for args.size() values.
void evaluate(Frame &frame, const ExprList &args, Value *values)
{
    for (std::size_t i = 0; i < args.size(); ++i)
        values[i] = args[i]->Eval(frame);
}

} // namespace

// Binds each argument to a parameter through a pointer in refs: to an array element, to a variable
// of the caller, or to a local copy. Assigning to the parameter changes the caller's data only in
// the first two cases.
Value CallProcedure(Frame &caller, const Procedure &procedure, const ExprList &args,
                    ClassInstance *me)
{
    const std::size_t count = procedure.Parameters.size();
    if (args.size() != count)
        raiseNamed(ErrorNumber::WrongArgumentCount, procedure.Name);
    // Parameter i has slot i + 1, so SlotCount must be at least the parameter count plus one; slot
    // 0 is not given to a parameter.
    SmallBuffer<Value, InlineValues> locals(std::size_t(procedure.SlotCount));
    SmallBuffer<Value *, InlineValues> refs(count);
    // Lives until the call has returned or raised, which keeps the elements' arrays locked for its
    // whole length.
    std::vector<Pin> pins;
    for (std::size_t i = 0; i < count; ++i) {
        refs[i] = &locals[i + 1];
        if (procedure.Parameters[i].ByRef) {
            std::shared_ptr<ArrayData> array;
            qsizetype offset = 0;
            // Asked before Reference, which would also find the element but give no array to pin.
            // A false result for a plain variable or a non-array comes before any subscript has
            // run, so trying the next way does not run them twice.
            if (args[i]->Element(caller, array, offset)) {
                // The address is taken before the array pointer is moved into the pin; the move
                // does not shift the elements themselves.
                refs[i] = &array->Items[std::size_t(offset)];
                pins.emplace_back(std::move(array));
                continue;
            }
            if (Value *variable = args[i]->Reference(caller)) {
                refs[i] = variable;
                continue;
            }
        }
        // Reached by parameters passed by value, and by by-reference ones whose argument is only a
        // value, such as a sum. What the callee writes there is dropped with the locals.
        locals[i + 1] = args[i]->Eval(caller);
    }
    return caller.Rt.Call(procedure, locals.data(), refs.data(), me);
}

Value ProcedureCallExpr::Eval(Frame &frame) const
{
    return CallProcedure(frame, m_procedure, m_args);
}

// Whether the built-in suits its place is settled once, here: one of the Value form is refused as
// a statement, one of the Statement form is refused inside an expression.
BuiltinCallExpr::BuiltinCallExpr(const Builtin &builtin, ExprList args, bool statement)
    : m_builtin(builtin), m_args(std::move(args)),
      m_refused(builtin.Form == (statement ? CallForm::Value : CallForm::Statement))
{
}

Value BuiltinCallExpr::Eval(Frame &frame) const
{
    // The count is checked before any argument runs, so a call with too many or too few has no
    // side effects.
    const int count = int(m_args.size());
    if (count < m_builtin.MinArgs || count > m_builtin.MaxArgs)
        raiseNamed(ErrorNumber::WrongArgumentCount, QString::fromLatin1(m_builtin.Name));
    // A statement's value is nothing to use.
    if (m_refused && m_builtin.Form == CallForm::Statement)
        Raise(ErrorNumber::TypeMismatch);
    // Only a Value built-in called as a statement can still be marked as refused from here on; the
    // other refusal was raised above, before its arguments ran.
    SmallBuffer<Value, InlineValues> values(m_args.size());
    evaluate(frame, m_args, values.data());
    Value result = m_builtin.Call(frame.Rt, values.data(), count);
    // Called as a statement, a conversion is refused once it has converted: an argument it
    // cannot convert fails with its own error first.
    if (m_refused)
        Raise(ErrorNumber::UnsupportedType);
    return result;
}

// The answer depends on the arguments alone; the built-in itself is not counted.
bool BuiltinCallExpr::CallsOut() const
{
    for (const ExprPtr &arg : m_args)
        if (arg->CallsOut())
            return true;
    return false;
}

// ---- base(args) ----

namespace {

// The position of an element by its subscripts; Subscript out of range when it has none.
qsizetype offsetOf(const ArrayData &array, const Value *subscripts, std::size_t count)
{
    SmallBuffer<qint32, InlineValues> whole(count);
    for (std::size_t i = 0; i < count; ++i)
        whole[i] = ToLong(subscripts[i]);
    const qsizetype offset = array.Offset(whole.data(), qsizetype(count));
    if (offset < 0)
        Raise(ErrorNumber::SubscriptOutOfRange);
    return offset;
}

} // namespace

IndexExpr::IndexExpr(ExprPtr base, ExprList args, QString name, bool statement)
    : m_base(std::move(base)), m_args(std::move(args)), m_name(std::move(name)),
      m_statement(statement), m_nested(dynamic_cast<const IndexExpr *>(m_base.get()) != nullptr)
{
}

// What the parentheses mean is decided by the value found at run time: an element of an array, the
// default member of an object, or nothing. With x = 5, x() in an expression gives 5, while x(1),
// or x() as a statement, raises Type mismatch.
Value IndexExpr::Eval(Frame &frame) const
{
    // An element of an element is read as a value: its reference would be one to change.
    const Value *base = m_nested ? nullptr : m_base->Reference(frame);
    Value holder;
    if (!base) {
        holder = m_base->Eval(frame);
        base = &holder;
    }
    const std::size_t count = m_args.size();
    if (base->IsArray()) {
        // Empty parentheses after an array stand for the whole array.
        if (count == 0)
            return *base;
        // The subscripts may run code that changes the variable: its array is held meanwhile.
        const std::shared_ptr<ArrayData> array = base->ArrayReference();
        SmallBuffer<Value, InlineValues> values(count);
        evaluate(frame, m_args, values.data());
        return array->Items[std::size_t(offsetOf(*array, values.data(), count))];
    }
    if (base->IsObject()) {
        // Copied before the arguments run, as they may assign something else to the variable that
        // base points to.
        const Value object = *base;
        SmallBuffer<Value, InlineValues> values(count);
        evaluate(frame, m_args, values.data());
        return GetDefault(ObjectOf(object), values.data(), int(count));
    }
    if (count == 0 && !m_statement)
        return *base;
    raiseNamed(ErrorNumber::TypeMismatch, m_name);
}

// Gives null where Element finds no array to index, but still raises for a bad subscript. Each
// call evaluates the subscripts again, so a caller should ask once and keep the pointer.
Value *IndexExpr::Reference(Frame &frame) const
{
    std::shared_ptr<ArrayData> array;
    qsizetype offset = 0;
    if (!Element(frame, array, offset))
        return nullptr;
    // The variable keeps the array alive; no script code runs before the caller uses it.
    return &array->Items[std::size_t(offset)];
}

// Finds the element for writing. False means there is nothing to index here and the caller may try
// another way; once the subscripts have run, a base that is no array raises instead.
bool IndexExpr::Element(Frame &frame, std::shared_ptr<ArrayData> &array, qsizetype &offset) const
{
    const std::size_t count = m_args.size();
    if (count == 0)
        return false;
    // Skipped for a nested index, whose base would run its own subscripts in Reference, and then
    // run them a second time in the lookup below.
    if (!m_nested) {
        const Value *base = m_base->Reference(frame);
        if (!base || !base->IsArray())
            return false;
    }
    SmallBuffer<Value, InlineValues> values(count);
    evaluate(frame, m_args, values.data());
    // Looked up after the subscripts, which may have changed the variable.
    Value *base = m_base->Reference(frame);
    if (!base || !base->IsArray())
        raiseNamed(ErrorNumber::TypeMismatch, m_name);
    // Has to come before ArrayReference, so that the reference taken is to the array the variable
    // holds after it was made writable. Otherwise a write could land in an array that the variable
    // has let go.
    base->MutableArray();
    array = base->ArrayReference();
    offset = offsetOf(*array, values.data(), count);
    return true;
}

// The new value has already been computed when the subscripts run, and the base is looked up after
// them, so a subscript that replaces the variable's array affects where the value goes.
void IndexExpr::Assign(Frame &frame, Value value) const
{
    const std::size_t count = m_args.size();
    SmallBuffer<Value, InlineValues> values(count);
    evaluate(frame, m_args, values.data());
    Value *base = m_base->Reference(frame);
    // An element takes the value itself, as a variable does, whatever it held before.
    if (base && base->IsArray()) {
        ArrayData *array = base->MutableArray();
        array->Items[std::size_t(offsetOf(*array, values.data(), count))] = std::move(value);
        return;
    }
    // A base without a reference, such as a function result, is evaluated instead. The copy holds
    // the object while its default member is set.
    const Value object = base ? *base : m_base->Eval(frame);
    if (!object.IsObject())
        raiseNamed(ErrorNumber::TypeMismatch, m_name);
    SetDefault(ObjectOf(object), values.data(), int(count), value);
}

// ---- object.Name(args) ----

namespace {

// Whether code running in `frame` is inside the class of `instance`, where its private names
// are open.
bool inside(const Frame &frame, const ClassInstance &instance)
{
    // Compares classes and not objects, so a method may use the private names of another instance
    // of its own class. Me is null in code outside a class.
    return frame.Me && &frame.Me->Class() == &instance.Class();
}

} // namespace

// Resolves the object first, then hands it to use with its meta object and, for an instance of a
// script class, the typed pointer; Eval and assign differ only in what they do with these.
template <typename Use> auto MemberCallExpr::call(Frame &frame, Use &&use) const
{
    // The object is held for the call: a method may drop the script's last other reference.
    const Value *constant = m_object->Constant();
    // Must outlive the call to use, as it may be the only thing that keeps the object. A constant
    // is held by its node already and is not copied.
    const Value holder = constant ? Value() : m_object->Eval(frame);
    QObject *object = ObjectOf(constant ? *constant : holder);
    const QMetaObject *meta = object->metaObject();
    // The cast is valid because the meta object has to be exactly that of ClassInstance.
    ClassInstance *instance =
        meta == &ClassInstance::staticMetaObject ? static_cast<ClassInstance *>(object) : nullptr;
    return use(object, meta, instance);
}

Value MemberCallExpr::Eval(Frame &frame) const
{
    return call(frame, [&](QObject *object, const QMetaObject *meta, ClassInstance *instance) {
        // The expressions are passed on unevaluated, so that a method's by-reference parameters
        // can bind to the caller's variables. A host object gets values.
        if (instance)
            return instance->Call(frame, m_name, m_args, inside(frame, *instance));
        const std::size_t count = m_args.size();
        SmallBuffer<Value, InlineValues> values(count);
        evaluate(frame, m_args, values.data());
        return GetMember(object, meta, m_cache, m_name, values.data(), int(count), m_hasArgs);
    });
}

void MemberCallExpr::assign(Frame &frame, Value value, bool set) const
{
    call(frame, [&](QObject *object, const QMetaObject *meta, ClassInstance *instance) {
        const std::size_t count = m_args.size();
        SmallBuffer<Value, InlineValues> values(count);
        // Evaluated here for both kinds of object, so an assignment's arguments reach a script
        // class as values too.
        evaluate(frame, m_args, values.data());
        if (instance)
            instance->Assign(m_name, values.data(), int(count), std::move(value), set,
                             inside(frame, *instance));
        else
            SetMember(object, meta, m_cache, m_name, values.data(), int(count), value);
    });
}

// ---- Names bound late ----

const Expr &LateNameExpr::bound(Frame &frame) const
{
    // The node is built once and kept. It could not be built again, since the arguments are moved
    // into it.
    if (m_bound)
        return *m_bound;
    LateName &name = *m_name;
    // The binding is stored in the LateName, apart from this node, so a name that is already bound
    // is not looked up again.
    if (!name.IsBound) {
        const QString lower = name.Name.toLower();
        Binding binding = LookupName(frame.Module, lower);
        if (binding.What == Binding::Kind::None) {
            // Raised before anything is stored, so a later evaluation looks the name up afresh and
            // can find it if it has been declared by then.
            if (frame.Module.OptionExplicit)
                raiseNamed(ErrorNumber::VariableUndefined, name.Name);
            // Without Option Explicit an unknown name becomes a variable: in the slot set aside
            // for it if there is one, otherwise in a new cell of the module.
            if (name.Slot >= 0) {
                binding.What = Binding::Kind::Slot;
                binding.Index = name.Slot;
            } else {
                binding.What = Binding::Kind::Variable;
                binding.Variable = frame.Module.NewCell();
                // Recorded in the module so that later lookups of the same name reach the same
                // cell and not another new one.
                frame.Module.Declare(lower, binding);
            }
        }
        name.Bound = binding;
        name.IsBound = true;
    }
    m_bound = m_use == Use::Value ? MakeNameNode(name.Bound, name.Name, Line)
                                  : MakeCallNode(name.Bound, name.Name, std::move(m_args), Line,
                                                 m_use == Use::Statement);
    return *m_bound;
}

// ---- What names become ----

ExprPtr MakeNameNode(const Binding &binding, const QString &name, int line)
{
    ExprPtr node;
    switch (binding.What) {
    case Binding::Kind::Slot:
        node = std::make_unique<SlotExpr>(binding.Index);
        break;
    case Binding::Kind::Parameter:
        node = std::make_unique<ParameterExpr>(binding.Index);
        break;
    case Binding::Kind::Variable:
        node = std::make_unique<VariableExpr>(binding.Variable);
        break;
    // A procedure's name on its own is a call without arguments, so one that has parameters raises
    // a wrong argument count when it is evaluated.
    case Binding::Kind::Procedure:
        node = std::make_unique<ProcedureCallExpr>(*binding.Proc, ExprList());
        break;
    case Binding::Kind::Builtin:
        node = std::make_unique<BuiltinCallExpr>(*binding.Function, ExprList(), false);
        break;
    case Binding::Kind::Named:
        // The constant is the value itself, or, when Member is set, the object whose member the
        // name stands for.
        node = std::make_unique<LiteralExpr>(binding.Constant);
        if (!binding.Member.isEmpty())
            node = std::make_unique<MemberCallExpr>(std::move(node), binding.Member, ExprList(),
                                                    false);
        break;
    case Binding::Kind::Field:
        node = std::make_unique<FieldExpr>(binding.Index);
        break;
    case Binding::Kind::Member:
        node = std::make_unique<ClassMemberExpr>(*binding.ClassMember, ExprList());
        break;
    case Binding::Kind::Me:
        node = std::make_unique<MeExpr>();
        break;
    default:
        node = std::make_unique<LiteralExpr>(binding.Constant);
        break;
    }
    node->Line = line;
    return node;
}

// Procedures, built-ins and members take the arguments directly. For any other binding the
// parentheses are left to IndexExpr, which looks at the value when it runs.
ExprPtr MakeCallNode(const Binding &binding, const QString &name, ExprList args, int line,
                     bool statement)
{
    ExprPtr node;
    switch (binding.What) {
    case Binding::Kind::Procedure:
        node = std::make_unique<ProcedureCallExpr>(*binding.Proc, std::move(args));
        break;
    case Binding::Kind::Builtin:
        node = std::make_unique<BuiltinCallExpr>(*binding.Function, std::move(args), statement);
        break;
    case Binding::Kind::Member:
        node = std::make_unique<ClassMemberExpr>(*binding.ClassMember, std::move(args));
        break;
    case Binding::Kind::Named:
        if (!binding.Member.isEmpty()) {
            node = std::make_unique<MemberCallExpr>(std::make_unique<LiteralExpr>(binding.Constant),
                                                    binding.Member, std::move(args), true);
            break;
        }
        // Without a member the name is just a value, to be indexed as a variable would be; args
        // has not been moved from yet.
        [[fallthrough]];
    default:
        // For a local array a, a(1) becomes an IndexExpr around a SlotExpr, with the name kept for
        // error messages.
        node = std::make_unique<IndexExpr>(MakeNameNode(binding, name, line), std::move(args), name,
                                           statement);
        break;
    }
    node->Line = line;
    return node;
}

} // namespace korvale::vbscript

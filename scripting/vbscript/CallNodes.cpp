#include "scripting/vbscript/Builtins.h"
#include "scripting/vbscript/Compiler.h"
#include "scripting/vbscript/Convert.h"
#include "scripting/vbscript/ExprNodes.h"
#include "scripting/vbscript/Runtime.h"
#include "scripting/vbscript/VBErrors.h"

namespace korvale::vbscript {

namespace {

constexpr std::size_t InlineValues = 8;

[[noreturn]] void raiseNamed(long number, const QString &name)
{
    if (name.isEmpty())
        Raise(number);
    Raise(number, ErrorDescription(number) + QStringLiteral(": '") + name + QLatin1Char('\''));
}

// An array element passed by reference: copied into the callee's slot, and back on return
// when the array still exists and still has the element.
struct WriteBack
{
    std::weak_ptr<ArrayData> Array;
    qsizetype Offset;
    Value *Slot;
};

void evaluate(Frame &frame, const ExprList &args, Value *values)
{
    for (std::size_t i = 0; i < args.size(); ++i)
        values[i] = args[i]->Eval(frame);
}

} // namespace

Value CallProcedure(Frame &caller, const Procedure &procedure, const ExprList &args)
{
    const std::size_t count = procedure.Parameters.size();
    if (args.size() != count)
        raiseNamed(ErrorNumber::WrongArgumentCount, procedure.Name);
    SmallBuffer<Value, InlineValues> locals(std::size_t(procedure.SlotCount));
    SmallBuffer<Value *, InlineValues> refs(count);
    std::vector<WriteBack> writeBacks;
    for (std::size_t i = 0; i < count; ++i) {
        Value *own = &locals[i + 1];
        refs[i] = own;
        if (procedure.Parameters[i].ByRef) {
            if (Value *variable = args[i]->Reference(caller)) {
                refs[i] = variable;
                continue;
            }
            std::shared_ptr<ArrayData> array;
            qsizetype offset = 0;
            if (args[i]->Element(caller, array, offset)) {
                *own = array->Items[std::size_t(offset)];
                writeBacks.push_back({array, offset, own});
                continue;
            }
        }
        *own = args[i]->Eval(caller);
    }
    Value result = caller.Rt.Call(procedure, locals.data(), refs.data());
    for (WriteBack &back : writeBacks) {
        const auto array = back.Array.lock();
        if (array && back.Offset < qsizetype(array->Items.size()))
            array->Items[std::size_t(back.Offset)] = std::move(*back.Slot);
    }
    return result;
}

Value ProcedureCallExpr::Eval(Frame &frame) const
{
    return CallProcedure(frame, m_procedure, m_args);
}

BuiltinCallExpr::BuiltinCallExpr(const Builtin &builtin, ExprList args, bool statement)
    : m_builtin(builtin), m_args(std::move(args)), m_refused(statement && builtin.ValueOnly)
{
}

Value BuiltinCallExpr::Eval(Frame &frame) const
{
    if (m_refused)
        Raise(ErrorNumber::UnsupportedType);
    const int count = int(m_args.size());
    if (count < m_builtin.MinArgs || count > m_builtin.MaxArgs)
        raiseNamed(ErrorNumber::WrongArgumentCount, QString::fromLatin1(m_builtin.Name));
    SmallBuffer<Value, InlineValues> values(m_args.size());
    evaluate(frame, m_args, values.data());
    return m_builtin.Function(frame.Rt, values.data(), count);
}

bool BuiltinCallExpr::CallsOut() const
{
    for (const ExprPtr &arg : m_args)
        if (arg->CallsOut())
            return true;
    return false;
}

// ---- base(args) ----

qsizetype IndexExpr::offsetIn(Frame &frame, const ArrayData &array) const
{
    const std::size_t count = m_args.size();
    SmallBuffer<qint32, InlineValues> subscripts(count);
    for (std::size_t i = 0; i < count; ++i)
        subscripts[i] = ToLong(m_args[i]->Eval(frame));
    const qsizetype offset = array.Offset(subscripts.data(), qsizetype(count));
    if (offset < 0)
        Raise(ErrorNumber::SubscriptOutOfRange);
    return offset;
}

Value IndexExpr::Eval(Frame &frame) const
{
    const Value *base = m_base->Reference(frame);
    Value holder;
    if (!base) {
        holder = m_base->Eval(frame);
        base = &holder;
    }
    if (base->IsArray()) {
        if (m_args.empty())
            return *base;
        // The subscripts may run code that changes the variable: look at it again after them.
        const std::shared_ptr<ArrayData> array = base->ArrayReference();
        return array->Items[std::size_t(offsetIn(frame, *array))];
    }
    if (base->IsObject()) {
        const Value object = *base;
        SmallBuffer<Value, InlineValues> values(m_args.size());
        evaluate(frame, m_args, values.data());
        return GetDefault(ObjectOf(object), values.data(), int(m_args.size()));
    }
    if (m_args.empty() && !m_statement)
        return *base;
    raiseNamed(ErrorNumber::TypeMismatch, m_name);
}

Value *IndexExpr::Reference(Frame &frame) const
{
    Value *base = m_base->Reference(frame);
    if (!base || !base->IsArray() || m_args.empty())
        return nullptr;
    const std::shared_ptr<ArrayData> array = base->ArrayReference();
    const qsizetype offset = offsetIn(frame, *array);
    if (!base->IsArray() || base->AsArray() != array.get())
        Raise(ErrorNumber::ArrayLocked);
    return &array->Items[std::size_t(offset)];
}

bool IndexExpr::Element(Frame &frame, std::shared_ptr<ArrayData> &array, qsizetype &offset) const
{
    const Value *base = m_base->Reference(frame);
    if (!base || !base->IsArray() || m_args.empty())
        return false;
    array = base->ArrayReference();
    offset = offsetIn(frame, *array);
    return true;
}

void IndexExpr::Assign(Frame &frame, Value value) const
{
    Value *base = m_base->Reference(frame);
    if (base && base->IsArray()) {
        const std::shared_ptr<ArrayData> array = base->ArrayReference();
        Value &element = array->Items[std::size_t(offsetIn(frame, *array))];
        // An element that holds an object takes a value through the object's default member.
        if (element.IsObject()) {
            const Value object = element;
            SetDefault(ObjectOf(object), nullptr, 0, value);
            return;
        }
        element = std::move(value);
        return;
    }
    const Value object = base ? *base : m_base->Eval(frame);
    if (!object.IsObject())
        raiseNamed(ErrorNumber::TypeMismatch, m_name);
    SmallBuffer<Value, InlineValues> values(m_args.size());
    evaluate(frame, m_args, values.data());
    SetDefault(ObjectOf(object), values.data(), int(m_args.size()), value);
}

// ---- object.Name(args) ----

template <typename Use> auto MemberCallExpr::call(Frame &frame, Use &&use) const
{
    // The object is held for the call: a method may drop the script's last other reference.
    const Value *constant = m_object->Constant();
    const Value holder = constant ? Value() : m_object->Eval(frame);
    QObject *object = ObjectOf(constant ? *constant : holder);
    const std::size_t count = m_args.size();
    SmallBuffer<Value, InlineValues> values(count);
    evaluate(frame, m_args, values.data());
    return use(object, values.data(), int(count));
}

Value MemberCallExpr::Eval(Frame &frame) const
{
    return call(frame, [this](QObject *object, const Value *args, int count) {
        return GetMember(object, m_cache, m_name, args, count, m_hasArgs);
    });
}

void MemberCallExpr::Assign(Frame &frame, Value value) const
{
    call(frame, [&](QObject *object, const Value *args, int count) {
        SetMember(object, m_cache, m_name, args, count, value);
    });
}

// ---- Names bound late ----

const Expr &LateNameExpr::bound(Frame &frame) const
{
    if (m_bound)
        return *m_bound;
    LateName &name = *m_name;
    if (!name.IsBound) {
        const QString lower = name.Name.toLower();
        Binding binding = LookupName(frame.Module, lower);
        if (binding.What == Binding::Kind::None) {
            if (frame.Module.OptionExplicit)
                raiseNamed(ErrorNumber::VariableUndefined, name.Name);
            if (name.Slot >= 0) {
                binding.What = Binding::Kind::Slot;
                binding.Index = name.Slot;
            } else {
                binding.What = Binding::Kind::Variable;
                binding.Variable = frame.Module.NewCell();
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
    case Binding::Kind::Procedure:
        node = std::make_unique<ProcedureCallExpr>(*binding.Proc, ExprList());
        break;
    case Binding::Kind::Builtin:
        node = std::make_unique<BuiltinCallExpr>(*binding.Function, ExprList(), false);
        break;
    case Binding::Kind::Named:
        node = std::make_unique<LiteralExpr>(binding.Constant);
        if (!binding.Member.isEmpty())
            node = std::make_unique<MemberCallExpr>(std::move(node), binding.Member, ExprList(),
                                                    false);
        break;
    default:
        node = std::make_unique<LiteralExpr>(binding.Constant);
        break;
    }
    node->Line = line;
    return node;
}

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
    case Binding::Kind::Named:
        if (!binding.Member.isEmpty()) {
            node = std::make_unique<MemberCallExpr>(std::make_unique<LiteralExpr>(binding.Constant),
                                                    binding.Member, std::move(args), true);
            break;
        }
        [[fallthrough]];
    default:
        node = std::make_unique<IndexExpr>(MakeNameNode(binding, name, line), std::move(args), name,
                                           statement);
        break;
    }
    node->Line = line;
    return node;
}

} // namespace korvale::vbscript

/*
 * Runs the objects that scripts create from their own classes: making them, reading and writing
 * their members, and running their Class_Initialize and Class_Terminate. Call and Assign take a
 * member by name and GetDefault and SetDefault take the default one, and all four end in Read or
 * Write, which treat fields and procedures differently. An instance shares ownership of its class
 * definition, and access to a member is refused once that definition is no longer marked alive.
 */
#include "scripting/vbscript/ClassDef.h"

#include "scripting/vbscript/Convert.h"
#include "scripting/vbscript/ExprNodes.h"
#include "scripting/vbscript/HostCall.h"
#include "scripting/vbscript/Runtime.h"
#include "scripting/vbscript/VBErrors.h"

namespace korvale::vbscript {

namespace {

constexpr std::size_t InlineValues = 8;

[[noreturn]] void raiseNamed(long number, const QString &name)
{
    Raise(number, ErrorDescription(number) + QStringLiteral(": '") + name + QLatin1Char('\''));
}

} // namespace

// Members is keyed by lower-case name, so the caller must lower the name first. Null means the
// class has no such member.
const ClassDef::Member *ClassDef::Find(const QString &lower) const
{
    const auto it = Members.find(lower);
    return it == Members.end() ? nullptr : &it->second;
}

ClassInstance::ClassInstance(std::shared_ptr<const ClassDef> definition, Runtime &rt)
    : m_class(std::move(definition)), m_rt(rt)
{
    // Fields are created in declaration order, because a member's Field number indexes both
    // m_fields and the definition's Fields. Those declared with bounds start as arrays.
    m_fields.reserve(m_class->Fields.size());
    for (const ClassDef::Field &field : m_class->Fields)
        m_fields.push_back(field.Bounds ? DeclaredArray(*field.Bounds) : Value());
}

// The counted reference exists before Class_Initialize runs, so that Me can be handed out from
// inside it.
Value ClassInstance::Make(const std::shared_ptr<const ClassDef> &definition, Runtime &rt)
{
    auto *instance = new ClassInstance(definition, rt);
    auto reference = std::make_shared<ObjectRef>(instance, true);
    instance->m_self = reference;
    Value object = Value::Object(std::move(reference));
    if (definition->Initialize)
        instance->run(*definition->Initialize, nullptr, 0);
    // Not reached when Class_Initialize raises, and the destructor then leaves out
    // Class_Terminate.
    instance->m_initialized = true;
    return object;
}

// Gives null for a null pointer and for an object of another class; only an exact match of the
// meta object makes the cast valid.
ClassInstance *ClassInstance::Of(QObject *object)
{
    return object && object->metaObject() == &staticMetaObject
               ? static_cast<ClassInstance *>(object)
               : nullptr;
}

ClassInstance::~ClassInstance()
{
    // Class_Terminate runs once, as the last reference goes; not for an object whose
    // Class_Initialize failed, nor once its script is being taken down.
    if (m_initialized && m_class->Terminate && m_class->Alive && !m_rt.Closing())
        m_rt.RunQuietly([this] { run(*m_class->Terminate, nullptr, 0); });
}

Value ClassInstance::Me()
{
    // m_self does not own the object, otherwise an instance would keep itself alive. The lock
    // fails once the last counted reference is going.
    if (auto reference = m_self.lock())
        return Value::Object(std::move(reference));
    // Inside Class_Terminate: a reference that doesn't keep the object.
    return Value::Object(static_cast<QObject *>(this));
}

// The flag and the class name can still be read after a reset, since the instance holds the
// definition itself.
void ClassInstance::checkAlive() const
{
    if (!m_class->Alive)
        Raise(ErrorNumber::ObjectRequired,
              QStringLiteral("Object required: the script that defined class '%1' was reset")
                  .arg(m_class->Name));
}

// Hides only private fields here. The accessors of one property can differ in visibility, so Read
// and Write check the procedure they pick. A hidden name gives the same error as a missing one.
const ClassDef::Member &ClassInstance::Member(const QString &name, bool inside) const
{
    checkAlive();
    const ClassDef::Member *member = m_class->Find(name.toLower());
    if (!member || (!inside && member->Field >= 0 && !m_class->Fields[member->Field].Public))
        raiseNamed(ErrorNumber::NoSuchMember, name);
    return *member;
}

// Runs a procedure on values already computed. Each is copied into slot i + 1 and the parameters
// point at those copies, so a by-reference parameter changes nothing for the caller here.
Value ClassInstance::run(const Procedure &procedure, const Value *args, int count)
{
    const std::size_t parameters = procedure.Parameters.size();
    if (std::size_t(count) != parameters)
        raiseNamed(ErrorNumber::WrongArgumentCount, procedure.Name);
    SmallBuffer<Value, InlineValues> locals(std::size_t(procedure.SlotCount));
    SmallBuffer<Value *, InlineValues> refs(parameters);
    for (std::size_t i = 0; i < parameters; ++i) {
        locals[i + 1] = args[i];
        refs[i] = &locals[i + 1];
    }
    return m_rt.Call(procedure, locals.data(), refs.data(), this);
}

// Arguments come either as exprs, still to be evaluated in caller, or as count ready values in
// args. With exprs, caller must not be null and count must equal their number.
Value ClassInstance::Read(Frame *caller, const ClassDef::Member &member, const ExprList *exprs,
                          const Value *args, int count, bool inside)
{
    checkAlive();
    // Declared out here because args may be pointed at it below and is used after that block has
    // ended.
    SmallBuffer<Value, InlineValues> values(exprs ? exprs->size() : 0);
    if (member.Field >= 0) {
        if (count == 0)
            return m_fields[std::size_t(member.Field)];
        if (exprs) {
            for (std::size_t i = 0; i < exprs->size(); ++i)
                values[i] = (*exprs)[i]->Eval(*caller);
            args = values.data();
        }
        // The field may have changed while the arguments ran.
        const Value field = m_fields[std::size_t(member.Field)];
        return Indexed(field, args, count);
    }
    // A property's Get is preferred to a method, and the visibility checked is that of the
    // procedure chosen.
    const Procedure *procedure = member.Get ? member.Get : member.Method;
    if (!procedure || (!inside && !procedure->Public))
        raiseNamed(ErrorNumber::NoSuchMember, member.Name);
    // Passing the expressions on lets by-reference parameters reach the caller's variables, which
    // run cannot do.
    if (exprs)
        return CallProcedure(*caller, *procedure, *exprs, this);
    return run(*procedure, args, count);
}

// Stores into a field, into an element or the default member of what a field holds, or calls the
// property's Let or Set, depending on the member and the argument count.
void ClassInstance::Write(const ClassDef::Member &member, const Value *args, int count, Value value,
                          bool set, bool inside)
{
    checkAlive();
    if (member.Field >= 0) {
        Value &field = m_fields[std::size_t(member.Field)];
        if (count == 0) {
            // A variable of an object is its property: a Let goes to the default member of an
            // object it holds.
            if (set)
                field = std::move(value);
            else
                LetInto(field, std::move(value));
            return;
        }
        if (field.IsObject()) {
            // Copied so that the object stays held if the code setting its default member assigns
            // to this same field.
            const Value object = field;
            // Qualified because the class's own SetDefault would otherwise hide the free function.
            vbscript::SetDefault(ObjectOf(object), args, count, value);
            return;
        }
        if (!field.IsArray())
            raiseNamed(ErrorNumber::TypeMismatch, member.Name);
        // Converted before the array is made writable, so a subscript that is no number fails
        // without touching it.
        std::vector<qint32> subscripts;
        for (int i = 0; i < count; ++i)
            subscripts.push_back(ToLong(args[i]));
        ArrayData *array = field.MutableArray();
        const qsizetype offset = array->Offset(subscripts.data(), count);
        if (offset < 0)
            Raise(ErrorNumber::SubscriptOutOfRange);
        array->Items[std::size_t(offset)] = std::move(value);
        return;
    }
    // One does not stand in for the other: a property with only a Let refuses a Set assignment.
    const Procedure *procedure = set ? member.Set : member.Let;
    // A member that can be called or read reports a wrong argument count when assigned to; one
    // that has neither a method nor a Get is reported as missing.
    if (!procedure)
        raiseNamed(member.Method || member.Get ? ErrorNumber::WrongArgumentCount
                                               : ErrorNumber::NoSuchMember,
                   member.Name);
    if (!inside && !procedure->Public)
        raiseNamed(ErrorNumber::NoSuchMember, member.Name);
    // The assigned value goes last, after the index arguments: obj.Item(3) = "x" runs the Let
    // procedure with the two arguments 3 and "x", so it must declare two parameters.
    SmallBuffer<Value, InlineValues> values(std::size_t(count) + 1);
    for (int i = 0; i < count; ++i)
        values[std::size_t(i)] = args[i];
    values[std::size_t(count)] = std::move(value);
    run(*procedure, values.data(), count + 1);
}

Value ClassInstance::Call(Frame &caller, const QString &name, const ExprList &args, bool inside)
{
    return Read(&caller, Member(name, inside), &args, nullptr, int(args.size()), inside);
}

void ClassInstance::Assign(const QString &name, const Value *args, int count, Value value, bool set,
                           bool inside)
{
    Write(Member(name, inside), args, count, std::move(value), set, inside);
}

// No expressions are given, so Read does not use the null caller. Access is as from outside the
// class, which refuses a private procedure.
Value ClassInstance::GetDefault(const Value *args, int count)
{
    return Read(nullptr, defaultMember(), nullptr, args, count, false);
}

// Goes through Let and not Set, also when the value is an object.
void ClassInstance::SetDefault(const Value *args, int count, Value value)
{
    Write(defaultMember(), args, count, std::move(value), false, false);
}

// The class is checked first, so after a reset the error names the reset and not a missing default
// member.
const ClassDef::Member &ClassInstance::defaultMember() const
{
    checkAlive();
    if (!m_class->Default)
        Raise(ErrorNumber::NoSuchMember,
              QStringLiteral("Object doesn't support this property or method: class '%1' has "
                             "no default member")
                  .arg(m_class->Name));
    return *m_class->Default;
}

} // namespace korvale::vbscript

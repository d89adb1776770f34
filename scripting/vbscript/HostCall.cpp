#include "scripting/vbscript/HostCall.h"

#include "platform/VB.h"
#include "scripting/vbscript/ClassDef.h"
#include "scripting/vbscript/Convert.h"
#include "scripting/vbscript/VBErrors.h"

#include <QDateTime>
#include <QMetaObject>
#include <QMetaProperty>
#include <cmath>

namespace korvale::vbscript {

namespace {

// Calls with more arguments than this keep them on the heap.
constexpr int InlineArguments = 8;

Value adopt(QObject *object)
{
    if (ClassInstance *instance = ClassInstance::Of(object))
        return instance->Me();
    if (IsScriptOwned(object))
        return Value::Object(std::make_shared<ObjectRef>(object, true));
    return Value::Object(object);
}

[[noreturn]] void raiseNoMember(const QString &name)
{
    Raise(ErrorNumber::NoSuchMember, ErrorDescription(ErrorNumber::NoSuchMember) +
                                         QStringLiteral(": '") + name + QLatin1Char('\''));
}

[[noreturn]] void raiseWrongArguments(const QString &name)
{
    Raise(ErrorNumber::WrongArgumentCount, ErrorDescription(ErrorNumber::WrongArgumentCount) +
                                               QStringLiteral(": '") + name + QLatin1Char('\''));
}

QVariant dateVariant(const Value &value)
{
    return vb::DayNumberToDateTime(ToDate(value));
}

// A whole number rounded as the runtime rounds, for the program's other whole-number types.
qint64 wholeNumber(const Value &value)
{
    const double rounded = vb::Round(ToDouble(value));
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
        Raise(ErrorNumber::Overflow);
    return qint64(rounded);
}

// A value converted to a program type through QVariant; Type mismatch when Qt can't.
QVariant convertedVariant(QMetaType type, const Value &value)
{
    QVariant variant;
    switch (type.id()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        variant = dateVariant(value);
        break;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        variant = wholeNumber(value);
        break;
    default:
        variant = ToVariant(value);
        break;
    }
    if (variant.metaType() != type && !variant.convert(type))
        Raise(ErrorNumber::TypeMismatch);
    return variant;
}

QObject *objectArgument(const Value &value, const QMetaObject *expected)
{
    if (value.IsEmpty())
        return nullptr;
    if (!value.IsObject())
        Raise(ErrorNumber::TypeMismatch);
    QObject *object = value.AsObject();
    if (object && expected && !object->metaObject()->inherits(expected))
        Raise(ErrorNumber::TypeMismatch);
    return object;
}

// The storage of one argument or result of a call, in the type the method declares.
class Argument
{
public:
    Argument() : m_long(0) {}

    void *Set(QMetaType type, const Value &value)
    {
        switch (type.id()) {
        case QMetaType::Int:
            m_int = ToLong(value);
            return &m_int;
        case QMetaType::Short:
            m_short = ToInteger(value);
            return &m_short;
        case QMetaType::Double:
            m_double = ToDouble(value);
            return &m_double;
        case QMetaType::Float:
            m_float = ToSingle(value);
            return &m_float;
        case QMetaType::Bool:
            m_bool = ToBoolean(value);
            return &m_bool;
        case QMetaType::QString:
            m_string = ToString(value);
            return &m_string;
        case QMetaType::QVariant:
            m_variant = ToVariant(value);
            return &m_variant;
        default:
            break;
        }
        if (type.flags() & QMetaType::PointerToQObject) {
            m_object = objectArgument(value, type.metaObject());
            return &m_object;
        }
        m_variant = convertedVariant(type, value);
        return m_variant.data();
    }

    void *Prepare(QMetaType type)
    {
        switch (type.id()) {
        case QMetaType::UnknownType:
        case QMetaType::Void:
            return nullptr;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Bool:
            return &m_long;
        case QMetaType::QString:
            return &m_string;
        case QMetaType::QVariant:
            return &m_variant;
        default:
            if (type.flags() & QMetaType::PointerToQObject)
                return &m_object;
            m_variant = QVariant(type);
            return m_variant.data();
        }
    }

    Value Take(QMetaType type)
    {
        switch (type.id()) {
        case QMetaType::UnknownType:
        case QMetaType::Void:
            return {};
        case QMetaType::Int:
            return Value::Long(m_int);
        case QMetaType::Short:
            return Value::Integer(m_short);
        case QMetaType::Double:
            return Value::Double(m_double);
        case QMetaType::Float:
            return Value::Single(m_float);
        case QMetaType::Bool:
            return Value::Boolean(m_bool);
        case QMetaType::QString:
            return Value::String(std::move(m_string));
        default:
            if (type.flags() & QMetaType::PointerToQObject)
                return adopt(m_object);
            return FromVariant(m_variant);
        }
    }

private:
    union {
        qint64 m_long;
        int m_int;
        qint16 m_short;
        double m_double;
        float m_float;
        bool m_bool;
        QObject *m_object;
    };
    QString m_string;
    QVariant m_variant;
};

// Runs a call into a program object: an exception of its own that is not the program's error
// type becomes a script error instead of tearing through the interpreter.
template <typename Call> auto intoProgram(Call &&call)
{
    try {
        return call();
    } catch (const korvale::Error &) {
        throw;
    } catch (const std::bad_alloc &) {
        Raise(ErrorNumber::OutOfMemory);
    } catch (const std::exception &e) {
        Raise(ErrorNumber::ObjectError, QString::fromLocal8Bit(e.what()));
    }
}

Value invoke(QObject *object, const QMetaMethod &method, const Value *args, int count)
{
    Argument inlineArguments[InlineArguments + 1];
    void *inlineLocals[InlineArguments + 1];
    std::unique_ptr<Argument[]> heapArguments;
    std::unique_ptr<void *[]> heapLocals;
    Argument *arguments = inlineArguments;
    void **locals = inlineLocals;
    if (count > InlineArguments) {
        heapArguments = std::make_unique<Argument[]>(std::size_t(count) + 1);
        heapLocals = std::make_unique<void *[]>(std::size_t(count) + 1);
        arguments = heapArguments.get();
        locals = heapLocals.get();
    }
    for (int i = 0; i < count; ++i)
        locals[i + 1] = arguments[i + 1].Set(method.parameterMetaType(i), args[i]);
    const QMetaType result = method.returnMetaType();
    locals[0] = arguments[0].Prepare(result);
    intoProgram([&] {
        return QMetaObject::metacall(object, QMetaObject::InvokeMetaMethod, method.methodIndex(),
                                     locals);
    });
    return arguments[0].Take(result);
}

const HostClass::Member &memberOf(const QMetaObject *meta, MemberCache &cache, const QString &name)
{
    if (cache.Meta != meta) {
        const HostClass::Member *member = HostClass::Of(meta).Find(name);
        if (!member)
            raiseNoMember(name);
        cache.Meta = meta;
        cache.Member = member;
    }
    return *cache.Member;
}

Value readProperty(QObject *object, int index)
{
    return FromVariant(
        intoProgram([&] { return object->metaObject()->property(index).read(object); }));
}

Value getMember(QObject *object, const HostClass::Member &member, const Value *args, int count,
                bool hasArgs)
{
    if (member.Property >= 0 && count == 0 && (!hasArgs || member.Methods.isEmpty()))
        return readProperty(object, member.Property);
    if (const QMetaMethod *method = member.Overload(count))
        return invoke(object, *method, args, count);
    if (member.Property >= 0)
        return Indexed(readProperty(object, member.Property), args, count);
    raiseWrongArguments(member.Name);
}

void setMember(QObject *object, const HostClass::Member &member, int count, const Value &value)
{
    if (member.Property < 0 || count > 0)
        raiseWrongArguments(member.Name);
    const QMetaProperty property = object->metaObject()->property(member.Property);
    if (!property.isWritable())
        raiseWrongArguments(member.Name);
    Argument argument;
    const QMetaType type = property.metaType();
    const QVariant written = type.id() == QMetaType::QVariant
                                 ? ToVariant(value)
                                 : QVariant(type, argument.Set(type, value));
    if (!intoProgram([&] { return property.write(object, written); }))
        Raise(ErrorNumber::TypeMismatch);
}

const HostClass::Member &defaultMember(QObject *object)
{
    const HostClass::Member *member = HostClass::Of(object->metaObject()).Default();
    if (!member)
        Raise(ErrorNumber::NoSuchMember,
              QStringLiteral("Object doesn't support this property or method: it has no "
                             "default member"));
    return *member;
}

// What handing arrays to the program may take: nested arrays become nested lists, each
// level a call deeper, and shared arrays are written out once for every place that holds them.
constexpr int MaxNesting = 1000;

// Raises the error a value can't be handed over for, before any of it is written out: the
// elements it holds, counted into `elements`, or its nesting.
void checkHandOver(const Value &value, qsizetype &elements, int depth)
{
    if (!value.IsArray())
        return;
    if (depth > MaxNesting)
        Raise(ErrorNumber::OutOfStackSpace,
              QStringLiteral("Out of stack space: arrays nested too deeply to hand over"));
    elements += qsizetype(value.AsArray()->Items.size());
    if (elements > MaxArrayElements)
        Raise(ErrorNumber::OutOfMemory);
    for (const Value &item : value.AsArray()->Items)
        checkHandOver(item, elements, depth + 1);
}

QVariant toVariant(const Value &value, const Keep &keep);

QVariantList listOf(const ArrayData &array, std::size_t dimension, qsizetype base, qsizetype stride,
                    const Keep &keep)
{
    QVariantList list;
    const qsizetype count = qsizetype(array.Upper[dimension]) + 1;
    const qsizetype inner = stride * count;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype at = base + i * stride;
        if (dimension + 1 < array.Upper.size())
            list.append(listOf(array, dimension + 1, at, inner, keep));
        else
            list.append(toVariant(array.Items[std::size_t(at)], keep));
    }
    return list;
}

QVariant toVariant(const Value &value, const Keep &keep)
{
    switch (value.type()) {
    case Type::Empty:
        return {};
    case Type::Null:
        return QVariant::fromValue(nullptr);
    case Type::Boolean:
        return value.AsBoolean();
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
        return value.AsLong();
    case Type::Single:
        return value.AsSingle();
    case Type::Double:
    case Type::Currency:
        return value.Number();
    case Type::Date:
        return vb::DayNumberToDateTime(value.AsDouble());
    case Type::String:
        return value.AsString();
    case Type::Object:
        if (keep && value.ObjectReference() && value.ObjectReference()->Owned)
            keep(value.ObjectReference());
        return QVariant::fromValue(value.AsObject());
    case Type::Array: {
        const ArrayData &array = *value.AsArray();
        if (array.Upper.empty())
            return QVariantList();
        return listOf(array, 0, 0, 1, keep);
    }
    }
    return {};
}

} // namespace

Value Indexed(const Value &value, const Value *args, int count)
{
    if (value.IsArray()) {
        std::vector<qint32> subscripts;
        for (int i = 0; i < count; ++i)
            subscripts.push_back(ToLong(args[i]));
        const qsizetype offset = value.AsArray()->Offset(subscripts.data(), count);
        if (offset < 0)
            Raise(ErrorNumber::SubscriptOutOfRange);
        return value.AsArray()->Items[std::size_t(offset)];
    }
    if (value.IsObject())
        return GetDefault(ObjectOf(value), args, count);
    Raise(ErrorNumber::TypeMismatch);
}

void LetInto(Value &target, Value value)
{
    if (!target.IsObject()) {
        target = std::move(value);
        return;
    }
    // Held while its member runs, which may change what the target holds.
    const Value object = target;
    SetDefault(ObjectOf(object), nullptr, 0, value);
}

QObject *ObjectOf(const Value &value)
{
    if (!value.IsObject())
        Raise(ErrorNumber::ObjectRequired);
    QObject *object = value.AsObject();
    if (!object)
        Raise(ErrorNumber::ObjectVariableNotSet);
    return object;
}

Value GetMember(QObject *object, const QMetaObject *meta, MemberCache &cache, const QString &name,
                const Value *args, int count, bool hasArgs)
{
    return getMember(object, memberOf(meta, cache, name), args, count, hasArgs);
}

void SetMember(QObject *object, const QMetaObject *meta, MemberCache &cache, const QString &name,
               const Value *args, int count, const Value &value)
{
    setMember(object, memberOf(meta, cache, name), count, value);
}

Value GetDefault(QObject *object, const Value *args, int count)
{
    if (ClassInstance *instance = ClassInstance::Of(object))
        return instance->GetDefault(args, count);
    return getMember(object, defaultMember(object), args, count, count > 0);
}

void SetDefault(QObject *object, const Value *args, int count, const Value &value)
{
    if (ClassInstance *instance = ClassInstance::Of(object))
        return instance->SetDefault(args, count, value);
    setMember(object, defaultMember(object), count, value);
}

Value DefaultValue(QObject *object)
{
    return GetDefault(object, nullptr, 0);
}

bool HasDefault(QObject *object)
{
    if (const ClassInstance *instance = ClassInstance::Of(object))
        return instance->Class().Default != nullptr;
    return HostClass::Of(object->metaObject()).Default() != nullptr;
}

int CollectionCount(QObject *object)
{
    if (const auto *collection = dynamic_cast<const ScriptCollection *>(object))
        return collection->Count();
    const HostClass &host = HostClass::Of(object->metaObject());
    if (!host.IsCollection())
        Raise(ErrorNumber::NotACollection);
    return ToLong(getMember(object, *host.Count(), nullptr, 0, false));
}

Value CollectionItem(QObject *object, int position)
{
    if (const auto *collection = dynamic_cast<const ScriptCollection *>(object))
        return collection->At(position - 1);
    const Value argument = Value::Long(position);
    return getMember(object, *HostClass::Of(object->metaObject()).Item(), &argument, 1, true);
}

Value FromVariant(const QVariant &value)
{
    if (!value.isValid())
        return {};
    const QMetaType type = value.metaType();
    if (type.flags() & QMetaType::PointerToQObject)
        return adopt(*static_cast<QObject *const *>(value.constData()));
    if (value.isNull())
        return Value::Null();
    switch (type.id()) {
    case QMetaType::Bool:
        return Value::Boolean(value.toBool());
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Value::Whole(value.toInt());
    case QMetaType::Int:
        return Value::Long(value.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return WholeNumber(value.toDouble());
    case QMetaType::Float:
        return Value::Single(value.toFloat());
    case QMetaType::Double:
        return Value::Double(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QChar:
        return Value::String(value.toString());
    case QMetaType::QDate:
        return Value::Date(vb::DateToDayNumber(value.toDate()));
    case QMetaType::QDateTime:
        return Value::Date(vb::DateTimeToDayNumber(value.toDateTime()));
    case QMetaType::QTime:
        return Value::Date(value.toTime().msecsSinceStartOfDay() / 86400000.0);
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        auto array = std::make_shared<ArrayData>();
        array->Upper = {qint32(list.size()) - 1};
        array->Items.reserve(std::size_t(list.size()));
        for (const QVariant &item : list)
            array->Items.push_back(FromVariant(item));
        return Value::Array(std::move(array));
    }
    default:
        if (value.canConvert<QString>())
            return Value::String(value.toString());
        Raise(ErrorNumber::TypeMismatch);
    }
}

QVariant ToVariant(const Value &value, const Keep &keep)
{
    qsizetype elements = 0;
    checkHandOver(value, elements, 0);
    return toVariant(value, keep);
}

} // namespace korvale::vbscript

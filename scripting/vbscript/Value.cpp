#include "scripting/vbscript/Value.h"

#include "scripting/vbscript/VBErrors.h"

namespace korvale::vbscript {

ObjectRef::~ObjectRef()
{
    // An object the program adopted in the meantime is the program's again.
    if (Owned && Object && !Object->parent())
        delete Object.data();
}

qsizetype ArrayData::Offset(const qint32 *subscripts, qsizetype count) const
{
    if (count != qsizetype(Upper.size()))
        return -1;
    qsizetype offset = 0;
    qsizetype stride = 1;
    for (qsizetype i = 0; i < count; ++i) {
        if (subscripts[i] < 0 || subscripts[i] > Upper[i])
            return -1;
        offset += subscripts[i] * stride;
        stride *= qsizetype(Upper[i]) + 1;
    }
    return offset;
}

qsizetype ArraySize(const std::vector<qint32> &upper)
{
    constexpr qsizetype MaxElements = qsizetype(1) << 22;
    if (upper.empty())
        return 0;
    qsizetype count = 1;
    for (qint32 bound : upper) {
        if (bound < -1)
            Raise(ErrorNumber::SubscriptOutOfRange);
        count *= qsizetype(bound) + 1;
        if (count > MaxElements)
            Raise(ErrorNumber::OutOfMemory);
    }
    return count;
}

std::shared_ptr<ArrayData> NewArray(const std::vector<qint32> &upper, bool fixed)
{
    const qsizetype count = ArraySize(upper);
    auto array = std::make_shared<ArrayData>();
    array->Upper = upper;
    array->Items.resize(std::size_t(count));
    array->Fixed = fixed;
    return array;
}

Value DeclaredArray(const std::vector<qint32> &upper)
{
    return Value::Array(NewArray(upper, !upper.empty()));
}

Value Value::String(QString text)
{
    Value v;
    v.m_type = Type::String;
    new (&v.m_string) QString(std::move(text));
    return v;
}

Value Value::Object(std::shared_ptr<ObjectRef> object)
{
    Value v;
    v.m_type = Type::Object;
    new (&v.m_object) std::shared_ptr<ObjectRef>(std::move(object));
    return v;
}

Value Value::Object(QObject *object)
{
    return Object(object ? std::make_shared<ObjectRef>(object, false) : nullptr);
}

Value Value::Array(std::shared_ptr<ArrayData> array)
{
    Value v;
    v.m_type = Type::Array;
    new (&v.m_array) std::shared_ptr<ArrayData>(std::move(array));
    return v;
}

double Value::Number() const
{
    switch (m_type) {
    case Type::Boolean:
    case Type::Integer:
    case Type::Long:
        return m_long;
    case Type::Single:
        return m_single;
    case Type::Double:
    case Type::Date:
        return m_double;
    default:
        return 0;
    }
}

void Value::release() noexcept
{
    switch (m_type) {
    case Type::String:
        m_string.~QString();
        break;
    case Type::Object:
        m_object.~shared_ptr();
        break;
    case Type::Array:
        m_array.~shared_ptr();
        break;
    default:
        break;
    }
    m_type = Type::Empty;
    m_bits = 0;
}

void Value::copyFrom(const Value &other)
{
    m_type = other.m_type;
    switch (m_type) {
    case Type::String:
        new (&m_string) QString(other.m_string);
        break;
    case Type::Object:
        new (&m_object) std::shared_ptr<ObjectRef>(other.m_object);
        break;
    case Type::Array:
        // Arrays are values: an assignment copies every element.
        new (&m_array) std::shared_ptr<ArrayData>(std::make_shared<ArrayData>(*other.m_array));
        break;
    default:
        m_bits = other.m_bits;
        break;
    }
}

void Value::moveFrom(Value &other) noexcept
{
    m_type = other.m_type;
    switch (m_type) {
    case Type::String:
        new (&m_string) QString(std::move(other.m_string));
        other.m_string.~QString();
        break;
    case Type::Object:
        new (&m_object) std::shared_ptr<ObjectRef>(std::move(other.m_object));
        other.m_object.~shared_ptr();
        break;
    case Type::Array:
        new (&m_array) std::shared_ptr<ArrayData>(std::move(other.m_array));
        other.m_array.~shared_ptr();
        break;
    default:
        m_bits = other.m_bits;
        break;
    }
    other.m_type = Type::Empty;
    other.m_bits = 0;
}

} // namespace korvale::vbscript

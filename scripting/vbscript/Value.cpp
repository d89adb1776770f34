#include "scripting/vbscript/Value.h"

#include "scripting/vbscript/Limits.h"
#include "scripting/vbscript/VBErrors.h"

namespace korvale::vbscript {

namespace {

// Values that held the last reference to an array or to an object the scripts own, waiting to
// be freed. Freeing one may free what it holds in turn: done one at a time from this list
// rather than one inside the other, however deeply arrays and objects nest.
struct Graveyard
{
    std::vector<std::shared_ptr<ArrayData>> Arrays;
    std::vector<std::shared_ptr<ObjectRef>> Objects;
    bool Freeing = false;
};

thread_local Graveyard graveyard;

template <typename T> void freeLast(std::shared_ptr<T> &last, std::vector<std::shared_ptr<T>> &list)
{
    if (graveyard.Freeing) {
        try {
            list.push_back(std::move(last));
            return;
        } catch (const std::bad_alloc &) {
            last.reset(); // no room to wait: freed where it is
            return;
        }
    }
    graveyard.Freeing = true;
    last.reset();
    while (!graveyard.Arrays.empty() || !graveyard.Objects.empty()) {
        if (!graveyard.Objects.empty()) {
            std::shared_ptr<ObjectRef> object = std::move(graveyard.Objects.back());
            graveyard.Objects.pop_back();
        } else {
            std::shared_ptr<ArrayData> array = std::move(graveyard.Arrays.back());
            graveyard.Arrays.pop_back();
        }
    }
    graveyard.Freeing = false;
}

} // namespace

ObjectRef::~ObjectRef()
{
    // An object the program adopted in the meantime is the program's again.
    if (Owned && Object && !Object->parent())
        delete Object.data();
}

ArrayData::ArrayData(const ArrayData &other)
    : Upper(other.Upper), Items(other.Items), Fixed(other.Fixed)
{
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
    if (upper.empty())
        return 0;
    qsizetype count = 1;
    for (qint32 bound : upper) {
        if (bound < -1)
            Raise(ErrorNumber::SubscriptOutOfRange);
        count *= qsizetype(bound) + 1;
        if (count > MaxArrayElements)
            Raise(ErrorNumber::OutOfMemory);
    }
    return count;
}

std::shared_ptr<ArrayData> NewArray(const std::vector<qint32> &upper, bool fixed)
{
    const qsizetype count = ArraySize(upper);
    MemoryBound::Reserve(count * qsizetype(sizeof(Value)));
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

ArrayData *Value::MutableArray()
{
    // References that pin elements for a call share the array without being values.
    if (m_array.use_count() - m_array->Locks > 1) {
        MemoryBound::Reserve(qint64(m_array->Items.size() * sizeof(Value)));
        m_array = std::make_shared<ArrayData>(*m_array);
    }
    return m_array.get();
}

double Value::Number() const
{
    switch (m_type) {
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
        return m_long;
    case Type::Currency:
        return double(m_currency) / CurrencyScale;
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
    if (m_type == Type::String)
        m_string.~QString();
    else
        releaseShared();
    m_type = Type::Empty;
    m_bits = 0;
}

void Value::releaseShared() noexcept
{
    if (m_type == Type::Object) {
        if (m_object.use_count() == 1 && m_object->Owned)
            freeLast(m_object, graveyard.Objects);
        m_object.~shared_ptr();
    } else {
        if (m_array.use_count() == 1)
            freeLast(m_array, graveyard.Arrays);
        m_array.~shared_ptr();
    }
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
        new (&m_array) std::shared_ptr<ArrayData>(other.m_array);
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

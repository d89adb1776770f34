#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <bit>
#include <memory>
#include <vector>

// The values VBScript code computes with: a Variant of one of the subtypes below. Numbers,
// Booleans and dates are held inline; text, objects and arrays by reference.
namespace korvale::vbscript {

class Value;

// A program object as scripts hold it. Objects the program owns are only watched (a deleted
// one reads as Nothing); an object a program method handed over without an owner belongs to
// the scripts and is deleted with its last reference.
struct ObjectRef
{
    ObjectRef(QObject *object, bool owned) : Object(object), Owned(owned) {}
    ~ObjectRef();
    ObjectRef(const ObjectRef &) = delete;
    ObjectRef &operator=(const ObjectRef &) = delete;

    QPointer<QObject> Object;
    bool Owned;
};

// A script array: every dimension counts from 0; the first subscript varies fastest, so that
// ReDim Preserve of the last dimension keeps every element where it is. Arrays are values:
// values share one ArrayData until one of them changes it (Value::MutableArray), so that
// copying an array, however deeply nested, costs nothing. Items never grows or shrinks in
// place: a pointer to an element stays valid as long as its ArrayData lives.
struct ArrayData
{
    ArrayData() = default;
    ArrayData(const ArrayData &other);
    ArrayData &operator=(const ArrayData &) = delete;

    std::vector<qint32> Upper; // upper bound of each dimension, -1 for an empty one
    std::vector<Value> Items;
    bool Fixed = false; // declared with its size: ReDim refuses it
    int Locks = 0;      // elements passed by reference to running procedures

    // The position in Items of a subscript list; -1 when a subscript is out of range.
    qsizetype Offset(const qint32 *subscripts, qsizetype count) const;
};

// The most elements one array may have.
constexpr qsizetype MaxArrayElements = qsizetype(1) << 22;
// The number of elements of an array with these upper bounds: Subscript out of range for a
// bound below -1, Out of memory beyond MaxArrayElements; none without dimensions.
qsizetype ArraySize(const std::vector<qint32> &upper);
// A new array of Empty elements with these upper bounds (refused as ArraySize refuses).
std::shared_ptr<ArrayData> NewArray(const std::vector<qint32> &upper, bool fixed = false);
// The array a Dim declares: with its size it is fixed; "Dim a()" gives one without dimensions,
// whose every subscript is out of range until ReDim sizes it.
Value DeclaredArray(const std::vector<qint32> &upper);

// The subtypes; Boolean to Date are numbers.
enum class Type : quint8
{
    Empty,
    Null,
    Boolean,
    Byte,
    Integer,
    Long,
    Single,
    Double,
    Currency,
    Date,
    String,
    Object,
    Array,
};

// Currency counts ten-thousandths in a 64-bit whole number.
constexpr qint64 CurrencyScale = 10000;

class Value
{
public:
    Value() noexcept : m_type(Type::Empty), m_bits(0) {}
    ~Value()
    {
        if (isHeld())
            release();
    }
    Value(const Value &other)
    {
        if (other.isHeld()) {
            copyFrom(other);
        } else {
            m_type = other.m_type;
            m_bits = other.m_bits;
        }
    }
    Value(Value &&other) noexcept
    {
        if (other.isHeld()) {
            moveFrom(other);
        } else {
            m_type = other.m_type;
            m_bits = other.m_bits;
        }
    }
    Value &operator=(const Value &other)
    {
        if (this != &other) {
            Value copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    Value &operator=(Value &&other) noexcept
    {
        if (this == &other)
            return *this;
        if (isHeld())
            release();
        if (other.isHeld()) {
            moveFrom(other);
        } else {
            m_type = other.m_type;
            m_bits = other.m_bits;
        }
        return *this;
    }

    static Value Null() { return Value(Type::Null, 0); }
    static Value Boolean(bool b) { return Value(Type::Boolean, b ? quint32(-1) : 0); }
    static Value Byte(quint8 b) { return Value(Type::Byte, b); }
    // A Currency of this many ten-thousandths.
    static Value Currency(qint64 units) { return Value(Type::Currency, quint64(units)); }
    static Value Integer(qint16 i) { return Value(Type::Integer, quint32(qint32(i))); }
    static Value Long(qint32 i) { return Value(Type::Long, quint32(i)); }
    // Integer when the number fits 16 bits, else Long.
    static Value Whole(qint32 i)
    {
        return Value(i >= -32768 && i <= 32767 ? Type::Integer : Type::Long, quint32(i));
    }
    static Value Single(float f) { return Value(Type::Single, std::bit_cast<quint32>(f)); }
    static Value Double(double d) { return Value(Type::Double, std::bit_cast<quint64>(d)); }
    static Value Date(double dayNumber)
    {
        return Value(Type::Date, std::bit_cast<quint64>(dayNumber));
    }
    static Value String(QString text);
    static Value Object(std::shared_ptr<ObjectRef> object);
    // A reference to an object the program keeps.
    static Value Object(QObject *object);
    static Value Nothing() { return Object(std::shared_ptr<ObjectRef>()); }
    static Value Array(std::shared_ptr<ArrayData> array);

    Type type() const { return m_type; }
    bool IsEmpty() const { return m_type == Type::Empty; }
    bool IsNull() const { return m_type == Type::Null; }
    bool IsObject() const { return m_type == Type::Object; }
    bool IsArray() const { return m_type == Type::Array; }
    bool IsString() const { return m_type == Type::String; }
    // Boolean, Integer, Long, Single, Double or Date.
    bool IsNumber() const { return m_type >= Type::Boolean && m_type <= Type::Date; }

    bool AsBoolean() const { return m_long != 0; }
    qint32 AsLong() const { return m_long; }         // Boolean, Byte, Integer and Long
    qint64 AsCurrency() const { return m_currency; } // in ten-thousandths
    float AsSingle() const { return m_single; }
    double AsDouble() const { return m_double; } // Double and Date
    // The number of a Boolean, Byte, Integer, Long, Single, Double, Currency or Date.
    double Number() const;
    const QString &AsString() const { return m_string; }
    QString &MutableString() { return m_string; }
    // The object, or nullptr for Nothing and for a deleted object.
    QObject *AsObject() const { return m_object ? m_object->Object.data() : nullptr; }
    const std::shared_ptr<ObjectRef> &ObjectReference() const { return m_object; }
    const ArrayData *AsArray() const { return m_array.get(); }
    // The array to change: this value's own, copied first when other values share it.
    ArrayData *MutableArray();
    // The array held, kept alive; only MutableArray's may be changed through it.
    const std::shared_ptr<ArrayData> &ArrayReference() const { return m_array; }

private:
    bool isHeld() const { return m_type >= Type::String; }
    void release() noexcept;
    // An object or array: the last reference to it is freed without recursion.
    [[gnu::noinline]] void releaseShared() noexcept;
    void copyFrom(const Value &other);
    void moveFrom(Value &other) noexcept;

    Type m_type;
    // Scalars are written as all eight bytes at once, so that reading them back never waits
    // for a partial store.
    Value(Type type, quint64 bits) noexcept : m_type(type), m_bits(bits) {}

    union {
        quint64 m_bits;
        qint32 m_long; // Boolean (0 or -1), Byte, Integer, Long
        qint64 m_currency;
        float m_single;
        double m_double; // Double, Date (a day number)
        QString m_string;
        std::shared_ptr<ObjectRef> m_object;
        std::shared_ptr<ArrayData> m_array;
    };
};

} // namespace korvale::vbscript

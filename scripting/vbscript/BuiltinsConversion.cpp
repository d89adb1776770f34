/*
 * Turns one argument into a given subtype, or tells which subtype it has. The conversions hand the
 * argument to shared helpers and only wrap the result. The tests go by the stored subtype, except
 * that IsDate also tries to parse a string, and IsNumeric and TypeName look into an object,
 * through its default member or its class. Each function reads args[0] without looking at the
 * count, relying on the table at the end, which asks for exactly one argument.
 */
#include "platform/VB.h"
#include "scripting/vbscript/Builtins.h"
#include "scripting/vbscript/ClassDef.h"
#include "scripting/vbscript/Convert.h"
#include "scripting/vbscript/HostCall.h"

#include <QMetaClassInfo>

// Conversions (CStr, CInt ...) and the tests of a value's subtype.
namespace korvale::vbscript {

namespace {

Value CStr(Runtime &, const Value *args, int)
{
    return Value::String(ToString(args[0]));
}

Value CInt(Runtime &, const Value *args, int)
{
    return Value::Integer(ToInteger(args[0]));
}

Value CLng(Runtime &, const Value *args, int)
{
    return Value::Long(ToLong(args[0]));
}

Value CSng(Runtime &, const Value *args, int)
{
    return Value::Single(ToSingle(args[0]));
}

Value CDbl(Runtime &, const Value *args, int)
{
    return Value::Double(ToDouble(args[0]));
}

Value CByte(Runtime &, const Value *args, int)
{
    return Value::Byte(ToByte(args[0]));
}

Value CCur(Runtime &, const Value *args, int)
{
    return Value::Currency(ToCurrency(args[0]));
}

// Hex and Oct: the digits of the number rounded to a whole one; a negative Integer (or Byte,
// or Boolean) as its 16 bits, any other negative number as its 32 bits.
template <int Base> Value digits(Runtime &, const Value *args, int)
{
    const Value &value = args[0];
    // Null is passed through here, before ToLong has to convert it.
    if (value.IsNull())
        return Value::Null();
    const qint32 number = ToLong(value);
    // The width follows the subtype passed in, not the size of the number: Hex of -1 is FFFF for
    // an Integer, but FFFFFFFF for a Long or a Double.
    const bool sixteen = value.type() == Type::Integer || value.type() == Type::Boolean ||
                         value.type() == Type::Byte || value.IsEmpty();
    const quint32 bits = sixteen && number < 0 ? quint32(number) & 0xFFFFu : quint32(number);
    return Value::String(QString::number(bits, Base).toUpper());
}

Value CBool(Runtime &, const Value *args, int)
{
    return Value::Boolean(ToBoolean(args[0]));
}

Value CDate(Runtime &, const Value *args, int)
{
    return Value::Date(ToDate(args[0]));
}

// IsNumeric: of an object, whether its default member's value is a number.
Value IsNumeric(Runtime &, const Value *args, int)
{
    Value value = args[0];
    if (value.IsObject()) {
        QObject *object = value.AsObject();
        // Nothing, or an object without a default member, gives False.
        if (!object || !HasDefault(object))
            return Value::Boolean(false);
        value = DefaultValue(object);
    }
    // A Date is refused by its subtype, and an object that came out of the default member is not
    // followed any further.
    const bool numeric = value.type() != Type::Date && !value.IsObject() && NumberOf(value);
    return Value::Boolean(numeric);
}

Value IsDate(Runtime &, const Value *args, int)
{
    const Value &value = args[0];
    // A plain number gives False; a string passes when ParseDate can read it.
    return Value::Boolean(value.type() == Type::Date ||
                          (value.IsString() && vb::ParseDate(value.AsString())));
}

Value IsEmpty(Runtime &, const Value *args, int)
{
    return Value::Boolean(args[0].IsEmpty());
}

Value IsNull(Runtime &, const Value *args, int)
{
    return Value::Boolean(args[0].IsNull());
}

Value IsObject(Runtime &, const Value *args, int)
{
    // Nothing counts too, being an object value with a null pointer.
    return Value::Boolean(args[0].IsObject());
}

Value IsArray(Runtime &, const Value *args, int)
{
    return Value::Boolean(args[0].IsArray());
}

Value TypeName(Runtime &, const Value *args, int)
{
    // Indexed by the value's type, so the order has to follow the Type enumeration.
    static const char *const names[] = {"Empty",  "Null",   "Boolean",  "Byte",     "Integer",
                                        "Long",   "Single", "Double",   "Currency", "Date",
                                        "String", "Object", "Variant()"};
    const Value &value = args[0];
    if (!value.IsObject())
        return Value::String(QString::fromLatin1(names[int(value.type())]));
    QObject *object = value.AsObject();
    // Has to come before the steps below, which read from the object.
    if (!object)
        return Value::String(QStringLiteral("Nothing"));
    // An instance of a script class goes by the name of that class, not of the C++ class behind
    // it.
    if (const ClassInstance *instance = ClassInstance::Of(object))
        return Value::String(instance->Class().Name);
    // An object that stands in for another gives that one's name; any other its class name
    // without its namespace.
    const QMetaObject *meta = object->metaObject();
    if (const int info = meta->indexOfClassInfo("TypeName"); info >= 0)
        return Value::String(QString::fromLatin1(meta->classInfo(info).value()));
    const QString name = QString::fromLatin1(meta->className());
    // Without a colon lastIndexOf gives -1, so mid(0) keeps the whole name.
    return Value::String(name.mid(name.lastIndexOf(QLatin1Char(':')) + 1));
}

Value VarType(Runtime &, const Value *args, int)
{
    // Same order as the names in TypeName: Boolean is at index 2 and gives 11. An array gives
    // 8204.
    static const qint16 numbers[] = {0, 1, 11, 17, 2, 3, 4, 5, 6, 7, 8, 9, 8192 + 12};
    return Value::Integer(numbers[int(args[0].type())]);
}

} // namespace

// The conversions are marked as used for their value; the rest keep the default form and may also
// stand as statements.
const Builtin ConversionBuiltins[] = {
    {"CStr", 1, 1, CStr, CallForm::Value},
    {"CInt", 1, 1, CInt, CallForm::Value},
    {"CLng", 1, 1, CLng, CallForm::Value},
    {"CSng", 1, 1, CSng, CallForm::Value},
    {"CDbl", 1, 1, CDbl, CallForm::Value},
    {"CBool", 1, 1, CBool, CallForm::Value},
    {"CDate", 1, 1, CDate, CallForm::Value},
    {"CByte", 1, 1, CByte, CallForm::Value},
    {"CCur", 1, 1, CCur, CallForm::Value},
    {"Hex", 1, 1, digits<16>},
    {"Oct", 1, 1, digits<8>},
    {"IsNumeric", 1, 1, IsNumeric},
    {"IsDate", 1, 1, IsDate},
    {"IsEmpty", 1, 1, IsEmpty},
    {"IsNull", 1, 1, IsNull},
    {"IsObject", 1, 1, IsObject},
    {"IsArray", 1, 1, IsArray},
    {"TypeName", 1, 1, TypeName},
    {"VarType", 1, 1, VarType},
    {nullptr, 0, 0, nullptr},
};

} // namespace korvale::vbscript

/*
 * Evaluates the class-related expressions and leaves the work on objects to ClassInstance. New
 * resolves its class to a weak reference and makes an object from it, while the other nodes act on
 * frame.Me, the object whose procedure is running. MeExpr allows for an empty frame.Me; the field
 * and member nodes need it set.
 */
#include "scripting/vbscript/ClassNodes.h"

#include "scripting/vbscript/Compiler.h"
#include "scripting/vbscript/RegExp.h"
#include "scripting/vbscript/Runtime.h"
#include "scripting/vbscript/VBErrors.h"

namespace korvale::vbscript {

namespace {

constexpr std::size_t InlineValues = 8;

std::weak_ptr<const ClassDef> classOf(const Binding &binding)
{
    return binding.What == Binding::Kind::Class ? binding.Class : std::weak_ptr<const ClassDef>();
}

} // namespace

ExprPtr NewExpr::Compile(Compiler &compiler, ExprPtr self)
{
    m_class = classOf(compiler.Lookup(m_name));
    return self;
}

std::shared_ptr<const ClassDef> NewExpr::definition(Frame &frame) const
{
    if (auto known = m_class.lock())
        return known;
    // The weak reference is empty when the class was unknown at compile time or has since gone, so
    // the name is looked up again and the result kept for the next run.
    m_class = classOf(LookupName(frame.Module, m_name.toLower()));
    return m_class.lock();
}

Value NewExpr::Eval(Frame &frame) const
{
    // The language's RegExp, even where the scripts define a class of that name.
    if (m_name.compare(QLatin1String("RegExp"), Qt::CaseInsensitive) == 0)
        return NewRegExp(frame.Rt);
    if (const auto found = definition(frame))
        return ClassInstance::Make(found, frame.Rt);
    Raise(ErrorNumber::ClassNotDefined, ErrorDescription(ErrorNumber::ClassNotDefined) +
                                            QStringLiteral(": '") + m_name + QLatin1Char('\''));
}

Value MeExpr::Eval(Frame &frame) const
{
    return frame.Me ? frame.Me->Me() : frame.Rt.GlobalObject();
}

Value *FieldExpr::Reference(Frame &frame) const
{
    return &frame.Me->Fields()[std::size_t(m_index)];
}

Value ClassMemberExpr::Eval(Frame &frame) const
{
    // Arguments go as expressions with the caller's frame, not as values, so that ByRef parameters
    // can reach the caller's variables.
    return frame.Me->Read(&frame, m_member, &m_args, nullptr, int(m_args.size()), true);
}

void ClassMemberExpr::assign(Frame &frame, Value value, bool set) const
{
    const std::size_t count = m_args.size();
    SmallBuffer<Value, InlineValues> values(count);
    for (std::size_t i = 0; i < count; ++i)
        values[i] = m_args[i]->Eval(frame);
    frame.Me->Write(m_member, values.data(), int(count), std::move(value), set, true);
}

} // namespace korvale::vbscript

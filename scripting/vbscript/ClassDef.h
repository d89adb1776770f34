#pragma once

#include "scripting/vbscript/Nodes.h"

#include <QObject>
#include <optional>
#include <unordered_map>

// Classes the scripts define (Class ... End Class) and their objects. An object is a program
// object like any other to the code that holds it: counted references keep it, and the last
// one to go runs its Class_Terminate and frees it.
namespace korvale::vbscript {

// A class: its variables, its procedures and what each name of it stands for.
struct ClassDef
{
    struct Field
    {
        QString Name;
        bool Public = true;
        std::optional<std::vector<qint32>> Bounds; // of an array: Dim a(3) or Dim a()
    };
    // One name of the class: a variable, a Sub or Function, or a property's procedures (each
    // Public or Private on its own).
    struct Member
    {
        QString Name;
        int Field = -1;
        const Procedure *Method = nullptr;
        const Procedure *Get = nullptr;
        const Procedure *Let = nullptr;
        const Procedure *Set = nullptr;
    };

    QString Name;
    std::vector<Field> Fields;
    std::unordered_map<QString, Member> Members; // by lower-case name
    const Member *Default = nullptr;
    const Procedure *Initialize = nullptr;
    const Procedure *Terminate = nullptr;
    std::vector<std::unique_ptr<Procedure>> Procedures;
    // False once the module that defined the class is gone: its objects can do nothing more.
    bool Alive = true;

    const Member *Find(const QString &lower) const;
};

class ClassInstance final : public QObject
{
    Q_OBJECT

public:
    // A new object of the class, its Class_Initialize run.
    static Value Make(const std::shared_ptr<const ClassDef> &definition, Runtime &rt);
    // The object a program object is, or nullptr for any other.
    static ClassInstance *Of(QObject *object);
    ~ClassInstance() override;

    const ClassDef &Class() const { return *m_class; }
    std::vector<Value> &Fields() { return m_fields; }
    // The object as a script value: a counted reference while one exists.
    Value Me();

    // object.name(args) read or called, with the caller's argument expressions (ByRef
    // arguments are passed as such); `inside`, from a procedure of the class, lets its private
    // names through.
    Value Call(Frame &caller, const QString &name, const ExprList &args, bool inside);
    // object.name(args) = value, and Set object.name(args) = value.
    void Assign(const QString &name, const Value *args, int count, Value value, bool set,
                bool inside);
    // The default member, read with arguments and assigned.
    Value GetDefault(const Value *args, int count);
    void SetDefault(const Value *args, int count, Value value);

    // The member a name stands for, or raises Object doesn't support this property or method.
    const ClassDef::Member &Member(const QString &name, bool inside) const;
    // A member read or called: with argument expressions evaluated in the caller's frame, or
    // with argument values.
    Value Read(Frame *caller, const ClassDef::Member &member, const ExprList *exprs,
               const Value *args, int count, bool inside);
    void Write(const ClassDef::Member &member, const Value *args, int count, Value value, bool set,
               bool inside);

private:
    ClassInstance(std::shared_ptr<const ClassDef> definition, Runtime &rt);
    // Runs one of the class's procedures for this object with argument values.
    Value run(const Procedure &procedure, const Value *args, int count);
    void checkAlive() const;
    const ClassDef::Member &defaultMember() const;

    std::shared_ptr<const ClassDef> m_class;
    Runtime &m_rt;
    std::vector<Value> m_fields;
    std::weak_ptr<ObjectRef> m_self;
    bool m_initialized = false;
};

} // namespace korvale::vbscript

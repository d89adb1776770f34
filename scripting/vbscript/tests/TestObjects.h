#pragma once

#include "core/ScriptOwnership.h"
#include "platform/Error.h"

#include <QObject>
#include <QVariant>
#include <stdexcept>
#include <vector>

namespace korvale::testing {

// A program object with a property, methods and a method that fails.
class Counter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Total MEMBER Total)
    Q_PROPERTY(QString Label MEMBER Label)
    Q_PROPERTY(int Twice READ Twice)

public:
    explicit Counter(QObject *parent = nullptr) : QObject(parent) {}
    int Total = 0;
    QString Label = QStringLiteral("counter");
    int Twice() const { return Total * 2; }

    Q_INVOKABLE int Add(int amount) { return Total += amount; }
    Q_INVOKABLE double Scale(double value, double factor) const { return value * factor; }
    Q_INVOKABLE QString Describe(const QString &prefix, bool loud = false) const
    {
        const QString text = prefix + QLatin1Char(' ') + Label;
        return loud ? text.toUpper() : text;
    }
    Q_INVOKABLE void Fail() const
    {
        throw korvale::Error(5, QStringLiteral("The counter refused."));
    }
};

// A series of values read through its default member Item (1-based) and Count: a collection.
class Quotes : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    std::vector<double> Values;
    int Count() const { return int(Values.size()); }
    Q_INVOKABLE double Item(int position) const
    {
        if (position < 1 || position > Count())
            throw korvale::Error(9, QStringLiteral("Subscript out of range"));
        return Values[std::size_t(position - 1)];
    }
    // Fails with an exception that is not the program's error type.
    Q_INVOKABLE double Broken() const { throw std::runtime_error("no quotes today"); }
};

// A collection of program objects, and a maker of objects the scripts own.
class Basket : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(int Alive MEMBER Alive)

public:
    std::vector<Counter *> Items;
    int Made = 0;
    int Count() const { return int(Items.size()); }
    Q_INVOKABLE QObject *Item(int position) const { return Items.at(std::size_t(position - 1)); }
    // A new counter that belongs to the scripts; `alive` counts the ones not deleted yet.
    Q_INVOKABLE QObject *Make(int total)
    {
        auto *counter = new Counter;
        counter->Total = total;
        ++Made;
        ++Alive;
        connect(counter, &QObject::destroyed, this, [this] { --Alive; });
        SetScriptOwned(counter);
        return counter;
    }
    Q_INVOKABLE int Sum(QObject *counter) const
    {
        auto *c = qobject_cast<Counter *>(counter);
        return c ? c->Total : -1;
    }
    int Alive = 0;
};

// A price whose default member is a writable property.
class Price : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Value")
    Q_PROPERTY(double Value MEMBER Value)

public:
    double Value = 0;
};

} // namespace korvale::testing

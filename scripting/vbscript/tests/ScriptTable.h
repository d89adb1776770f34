#pragma once

// Tables of scripts with their exact output. A script prints with the immediate form "?expr";
// a failure ends it and prints "Error <number>: <description>". Lines of output are joined
// with "|". The engine has the program objects of TestObjects.h: Counter (its members made
// global), Quotes, Basket and Price.
#include "platform/Error.h"
#include "platform/TestDialogs.h"
#include "scripting/ScriptEngine.h"
#include "scripting/vbscript/tests/TestObjects.h"

#include <gtest/gtest.h>

namespace korvale::testing {

struct Script
{
    const char *name;
    const char *code;
    const char *output;
    QVariantList answers = {}; // for the dialogs the script shows
};

class ScriptTable : public ::testing::TestWithParam<Script>
{
protected:
    ScriptTable()
    {
        quotes.Values = {1.5, 2.5, 4};
        first.Total = 3;
        second.Total = 4;
        basket.Items = {&first, &second};
        engine->AddObject("Counter", &counter, true);
        engine->AddObject("Quotes", &quotes);
        engine->AddObject("Basket", &basket);
        engine->AddObject("Price", &price);
        QObject::connect(engine.get(), &ScriptEngine::Printed,
                         [this](const QString &text) { printed << text; });
    }

    QString run(const Script &script)
    {
        for (const QVariant &answer : script.answers)
            dialogs.Answer(answer);
        try {
            engine->AddCode(QString::fromUtf8(script.code));
        } catch (const korvale::Error &e) {
            printed << QStringLiteral("Error %1: %2").arg(e.Number).arg(e.Description);
        }
        return printed.join(QLatin1Char('|'));
    }

    TestDialogs dialogs;
    std::unique_ptr<ScriptEngine> engine = CreateScriptEngine("VBScript");
    Counter counter;
    Quotes quotes;
    Counter first;
    Counter second;
    Basket basket;
    Price price;
    QStringList printed;
};

// A case shows by its name in the test's messages.
inline void PrintTo(const Script &script, std::ostream *out)
{
    *out << script.name;
}

// The name of a table's case, for INSTANTIATE_TEST_SUITE_P.
inline std::string ScriptName(const ::testing::TestParamInfo<Script> &info)
{
    return info.param.name;
}

} // namespace korvale::testing

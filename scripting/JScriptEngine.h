#pragma once

#include "scripting/ScriptEngine.h"

namespace korvale {

// The "JScript" language on Qt's ECMAScript engine. Each module runs in an engine of its own,
// so that modules keep their declarations apart; the named objects are published in each.
// No extensions are installed: scripts see the language's built-ins and the named objects.
class JScriptEngine final : public ScriptEngine
{
    Q_OBJECT

public:
    JScriptEngine();
    QString Language() const override { return QStringLiteral("JScript"); }

protected:
    std::unique_ptr<ScriptModule> newModule(const QString &name) override;
    void publish(ScriptModule &module, const NamedObject &object) override;
    void raiseInScript(const korvale::Error &error, void *context) override;
};

} // namespace korvale

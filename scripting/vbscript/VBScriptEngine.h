#pragma once

#include "scripting/ScriptEngine.h"

#include <memory>

namespace korvale {

namespace vbscript {
class Runtime;
}

// The "VBScript" language on the program's own interpreter (scripting/vbscript/). Every module
// is a scope of its own that also sees the "Global" module's declarations; all share the
// named objects, the Err object and the call-depth bound.
class VBScriptEngine final : public ScriptEngine
{
    Q_OBJECT

public:
    VBScriptEngine();
    ~VBScriptEngine() override;
    QString Language() const override { return QStringLiteral("VBScript"); }
    void SetPulse(std::function<void()> pulse) override;

protected:
    std::unique_ptr<ScriptModule> newModule(const QString &name) override;
    void publish(ScriptModule &module, const NamedObject &object) override;
    void clear() override;

private:
    std::unique_ptr<vbscript::Runtime> m_runtime;
};

} // namespace korvale

#pragma once

#include "scripting/ScriptEngine.h"
#include "scripting/vbscript/Limits.h"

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
    // The bounds scripts run within (the defaults of Limits unless set).
    void SetLimits(const vbscript::Limits &limits);

protected:
    std::unique_ptr<ScriptModule> newModule(const QString &name) override;
    void publish(ScriptModule &module, const NamedObject &object) override;
    void clear() override;

private:
    // Shared with the modules, which may outlive this part of the engine while it is taken down.
    std::shared_ptr<vbscript::Runtime> m_runtime;
};

} // namespace korvale

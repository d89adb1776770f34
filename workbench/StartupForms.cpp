#include "workbench/StartupForms.h"

#include "platform/Error.h"

#include <QLoggingCategory>

namespace korvale {

namespace {
Q_LOGGING_CATEGORY(startupLog, "korvale.startup")
}

QStringList SplitOpenForms(const QString &openForms)
{
    if (openForms.isEmpty())
        return {};
    QStringList names = openForms.split(QLatin1Char(','));
    if (openForms.endsWith(QLatin1Char(',')))
        names.removeLast();
    return names;
}

void StartupForms::Register(const QString &name, std::function<void()> open)
{
    m_openers.insert(name, std::move(open));
}

void StartupForms::Open(const QString &openForms) const
{
    for (const QString &name : SplitOpenForms(openForms)) {
        const auto opener = m_openers.constFind(name);
        if (opener == m_openers.constEnd())
            continue;
        try {
            (*opener)();
        } catch (const Error &e) {
            qCInfo(startupLog) << "The window" << name << "was not reopened:" << e.Description;
        }
    }
}

} // namespace korvale

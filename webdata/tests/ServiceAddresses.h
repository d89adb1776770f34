#pragma once

#include "core/Database.h"

#include <QSettings>

namespace korvale::testing {

// Sets a service's base address in the program folder's Korvale.ini, as the person would.
inline void SetServiceAddress(const QString &key, const QString &address)
{
    QSettings(ProgramConfigFile(), QSettings::IniFormat)
        .setValue(QStringLiteral("Services/") + key, address);
}

} // namespace korvale::testing

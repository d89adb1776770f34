#include "platform/ProgramIcon.h"

namespace korvale {

QIcon ProgramIcon()
{
    return QIcon(QStringLiteral(":/korvale/korvale.svg"));
}

} // namespace korvale

#include "platform/Check.h"

#include <QtGlobal>

namespace korvale {

bool CheckFailed(const char *condition, const char *what, const char *file, int line)
{
    if (what)
        qCritical("Check failed: %s (%s) at %s:%d", condition, what, file, line);
    else
        qCritical("Check failed: %s at %s:%d", condition, file, line);
    return false;
}

} // namespace korvale

#include "testing/TestHome.h"

namespace korvale::testing {

TestHome::TestHome() : m_previousHome(qgetenv("KORVALE_HOME"))
{
    qputenv("KORVALE_HOME", Home.path().toUtf8());
}

TestHome::~TestHome()
{
    qputenv("KORVALE_HOME", m_previousHome);
}

QString TestHome::Path(const QString &name) const
{
    return Home.path() + QLatin1Char('/') + name;
}

} // namespace korvale::testing

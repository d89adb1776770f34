#include "portfolio/model/Portfolio.h"

#include "core/Globals.h"
#include "platform/DialogService.h"
#include "portfolio/model/Portfolios.h"

namespace korvale {

Portfolio::Portfolio() = default;

Portfolio::~Portfolio() = default;

void Portfolio::SetName(const QString &name)
{
    m_storedName.Renaming(RecId != 0, m_name);
    Globals *g = GlobalsOrNull();
    korvale::Portfolios *portfolios = g ? g->Portfolios.get() : nullptr;
    if (!portfolios) {
        m_name = name;
        return;
    }
    if (portfolios->IsNameTaken(name, *this)) {
        MsgBoxShow(QStringLiteral("Name is already in use."));
        return;
    }
    const auto filed = m_name.isEmpty() ? nullptr : portfolios->Item(m_name);
    if (filed != this) {
        m_name = name;
        return;
    }
    const QString former = m_name;
    m_name = name;
    portfolios->Refile(shared_from_this(), former);
}

} // namespace korvale

#include "workbench/ObjectCommandHost.h"

#include "market/View.h"

namespace korvale {

void ObjectCommandHost::SwitchView(const std::shared_ptr<View> &view)
{
    if (!view)
        return;
    view->Read();
    SetSymbol(Symbol());
}

} // namespace korvale

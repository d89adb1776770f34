#pragma once

#include "workflow/model/Forward.h"

#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace plxr {

// "Firing Stack": the transitions waiting on the firing stack of the workflow that the
// context's current diagram control shows, oldest first; "Fire Next" fires the oldest.
class FiringForm : public QWidget
{
    Q_OBJECT
public:
    explicit FiringForm(std::shared_ptr<Context> context, QWidget *parent = nullptr);

    // Lists the stack anew.
    void RefreshStack();

    QTreeWidget *lvwStack;
    QPushButton *btnFireNext;
    QPushButton *btnRefresh;

private:
    std::shared_ptr<plxr::Workflow> workflow() const;

    std::shared_ptr<Context> m_context;
};

} // namespace plxr

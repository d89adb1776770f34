#pragma once

#include <QObject>
#include <QStringList>

namespace korvale::testing {

// While it lives, cancels each file dialog that is shown, once the dialog has listed the folder
// it shows and drawn that list: by then Qt has typed each file of the folder, as it does for a
// person looking at it. `Listed` names those folders, in order; a dialog that lists nothing
// (a platform's own) is cancelled at once and named "no list".
class CancelOnceListed final : public QObject
{
public:
    CancelOnceListed();
    ~CancelOnceListed() override;
    CancelOnceListed(const CancelOnceListed &) = delete;
    CancelOnceListed &operator=(const CancelOnceListed &) = delete;

    QStringList Listed;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace korvale::testing

#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace korvale {

// "Progress": a borderless box with a message line and a progress bar, shown by the return
// reports while they run. It keeps no state beyond its controls.
class frmProgress : public QDialog
{
    Q_OBJECT

public:
    explicit frmProgress(QWidget *owner = nullptr);

    // The bar's maximum; 100 until it is set.
    qint32 MaxValue() const;
    void SetMaxValue(qint32 value);
    // The bar's position; a value outside the bar's range leaves it where it was.
    void Update(qint32 value);
    // The message line.
    void TextMessage(const QString &text);

    QLabel *lblMessage;
    QProgressBar *ProgressBar;
};

} // namespace korvale

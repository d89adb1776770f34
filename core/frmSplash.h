#pragma once

#include <QWidget>

class QLabel;

namespace korvale {

// The start-up window "Welcome": a picture with a one-line progress message.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    void SetMessage(const QString &text);
    QString Message() const;

    QWidget *Background;
    QLabel *lblMessage;
    QLabel *lblVersion;
    QLabel *lblCopyright;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutControls();
};

} // namespace korvale

#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace korvale {

// "Internet Timeout": asks whether to keep waiting for a web request. Both buttons unload
// the window; it records no answer.
class zfrmTimeout : public QDialog
{
    Q_OBJECT
public:
    explicit zfrmTimeout(QWidget *parent = nullptr);

    QLabel *Label1;
    QPushButton *Command1;
    QPushButton *Command2;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace korvale

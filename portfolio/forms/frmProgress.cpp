#include "portfolio/forms/frmProgress.h"

#include "core/FormSupport.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace korvale {

frmProgress::frmProgress(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), lblMessage(new QLabel),
      ProgressBar(new QProgressBar)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Progress"));
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    lblMessage->setWordWrap(true);
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    auto *inner = new QVBoxLayout(frame);
    inner->setContentsMargins(36, 24, 36, 24);
    inner->addWidget(lblMessage);
    inner->addWidget(ProgressBar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    FixDesignedOrContentSize(*this, QSizeF(5160, 2205));
}

qint32 frmProgress::MaxValue() const
{
    return ProgressBar->maximum();
}

void frmProgress::SetMaxValue(qint32 value)
{
    ProgressBar->setMaximum(value);
}

void frmProgress::Update(qint32 value)
{
    if (value >= ProgressBar->minimum() && value <= ProgressBar->maximum())
        ProgressBar->setValue(value);
}

void frmProgress::TextMessage(const QString &text)
{
    lblMessage->setText(text);
}

} // namespace korvale

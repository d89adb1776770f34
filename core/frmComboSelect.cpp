#include "core/frmComboSelect.h"

#include "core/FormSupport.h"
#include "platform/FormRegistry.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace korvale {

frmComboSelect::frmComboSelect(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ComboBox(new QComboBox(this))
{
    setObjectName(QStringLiteral("frmComboSelect"));
    setWindowTitle(QStringLiteral("Select"));
    ComboBox->setObjectName(QStringLiteral("ComboBox"));
    // The list fills the window, whose size is as designed or as tall as the list needs.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ComboBox);
    FixDesignedOrContentSize(*this, QSizeF(2070, 315));
    // A typed text stays text: it neither adds an entry nor completes to one.
    ComboBox->setEditable(true);
    ComboBox->setInsertPolicy(QComboBox::NoInsert);
    ComboBox->setCompleter(nullptr);
    ComboBox->setEditText(QStringLiteral("<Select>"));
    ComboBox->view()->installEventFilter(this);
    ComboBox->view()->viewport()->installEventFilter(this);
    connect(ComboBox->lineEdit(), &QLineEdit::textEdited, this, [this] { m_picked = false; });
    connect(ComboBox, &QComboBox::activated, this, &frmComboSelect::ComboBox_Click);
    // The first entries added to an empty list leave its text alone ("<select>" stays until
    // an entry is picked), where the list would otherwise show the first entry.
    connect(ComboBox->model(), &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
        if (ComboBox->count() == 0)
            m_textBeforeEntries = ComboBox->currentText();
    });
    connect(ComboBox->model(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (!m_textBeforeEntries)
            return;
        const QString text = *std::exchange(m_textBeforeEntries, std::nullopt);
        ComboBox->setCurrentIndex(-1);
        ComboBox->setEditText(text);
    });
    RegisterForm(this);
}

bool frmComboSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        m_picked = true;
    else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        m_picked = m_picked || key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    return QDialog::eventFilter(watched, event);
}

void frmComboSelect::ComboBox_Click()
{
    if (!m_picked)
        return;
    m_picked = false;
    hide();
}

} // namespace korvale

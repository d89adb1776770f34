#pragma once

#include "core/PropertySheet.h"

#include <QDialog>
#include <optional>

class QFrame;
class QPushButton;

namespace korvale {

class PropertyGrid;

// "Properties": one object in a property grid with Okay and Cancel. Edits go into the object
// at once; Cancel (and closing the window otherwise) writes the values from before the edits
// back, so the object is as it was. Action tells the caller whether to go on ("Okay",
// "Cancel", or left as the caller set it when the window is closed otherwise). The window
// stays loaded and is reused.
class PropertiesForm : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Action MEMBER Action)
public:
    // The border and caption the layout allows for: the window's outer size is its inner
    // size plus these twips, so the button bar meets the bottom edge on every desktop.
    static constexpr float FrameWidth = 125;
    static constexpr float FrameHeight = 400;

    // Where the button bar and the grid go for a window's outer size (twips). A step that
    // cannot be done (a negative width or height) is nullopt: that control keeps its place.
    struct Layout
    {
        std::optional<QRectF> ButtonBar;
        std::optional<QRectF> Grid;
    };
    static Layout ComputeLayout(const QSizeF &window, const QRectF &buttonBar);

    explicit PropertiesForm(QWidget *parent = nullptr);
    // The loaded window, or a new one.
    static PropertiesForm *Instance();

    PropertySheetPtr Subject() const;
    void SetSubject(PropertySheetPtr subject);

    QString Action;

    PropertyGrid *ctlProperties;
    QFrame *ButtonBar;
    QPushButton *btnOkay;
    QPushButton *btnCancel;

    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void btnOkay_Click();
    void btnCancel_Click();
    void revertEdits();

    // The values the edits replaced, oldest first, and the subject's Dirty before them.
    QList<std::pair<QString, QVariant>> m_replaced;
    bool m_dirtyBefore = false;
};

} // namespace korvale

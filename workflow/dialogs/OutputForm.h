#pragma once

#include "workflow/dialogs/DialogLayouts.h"
#include "workflow/dialogs/OutputChoice.h"

#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace korvale {
class PropertyGrid;
}

namespace plxr {

class PaneDivider;

// "Transiton Output": completes a transition by hand. Lists the places the transition puts
// tokens into, with one new token each made in advance; the person edits the tag and custom
// properties of the token of the place selected; Okay puts the tokens into their places (a
// select-type transition only the selected place's), Cancel (or closing the window) throws
// them away. A caller sets Workflow, WorkCase and Transition in that order, shows it modally
// and reads Action. The window stays loaded between uses.
class OutputForm : public QDialog
{
    Q_OBJECT
public:
    // The caption and borders the layout allows for.
    static constexpr float FrameWidth = DialogBorderWidth;
    static constexpr float FrameHeight = 625;

    explicit OutputForm(QWidget *parent = nullptr);
    static OutputForm *Instance();

    OutputChoice &Choice() { return m_choice; }
    const QString &Action() const { return m_choice.Action; }
    // True when the last Okay put a token into a place.
    bool Placed() const { return m_placed; }

    void SetWorkflow(plxr::Workflow *workflow);
    void SetWorkCase(std::shared_ptr<plxr::WorkCase> workCase);
    void SetTransition(plxr::Transition *transition);
    void SetPlace(plxr::Place *place);

    QFrame *Header;
    QLineEdit *txtTransition;
    QLineEdit *txtCase;
    QGroupBox *LeftFrame;
    QListWidget *lstPlaces;
    QFrame *VDivider;
    QGroupBox *RightFrame;
    QLineEdit *txtTag;
    korvale::PropertyGrid *ctlProperties;
    QFrame *Footer;
    QPushButton *btnOkay;
    QPushButton *btnCancel;

    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showToken();
    void layOut();
    QSizeF outerSize() const;
    void btnOkay_Click();
    void btnCancel_Click();

    OutputChoice m_choice;
    PaneDivider *m_divider;
    bool m_placed = false;
};

} // namespace plxr

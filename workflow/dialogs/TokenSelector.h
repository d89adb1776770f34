#pragma once

#include "workflow/dialogs/DialogLayouts.h"
#include "workflow/dialogs/TokenList.h"

#include <QDialog>

class QAction;
class QComboBox;
class QFrame;
class QMenuBar;
class QToolButton;
class QTreeWidget;
class QPushButton;

namespace korvale {
class PropertyGrid;
}

namespace plxr {

class PaneDivider;

// "Token Selector": the tokens of a workflow during a test, filtered by view (queued or
// history), transition, place and work case; the custom properties of the token clicked; and
// Complete, which finishes a transition by hand in the output dialog. Callers set Workflow
// (after the context whose test cases it offers) and the filters, and show it modally. The
// window stays loaded, with its filters, between uses.
class TokenSelector : public QDialog
{
    Q_OBJECT
public:
    static constexpr float FrameWidth = DialogBorderWidth;
    static constexpr float FrameHeight = 625;

    explicit TokenSelector(QWidget *parent = nullptr);
    static TokenSelector *Instance();

    TokenList &List() { return m_list; }
    const QString &Action() const { return m_list.Action; }
    // True when a Complete since the window was last shown put output into a place.
    bool OutputPlaced() const { return m_outputPlaced; }

    void SetContext(std::shared_ptr<Context> context);
    void SetWorkflow(plxr::Workflow *workflow);
    void SetTransition(plxr::Transition *transition);
    void SetPlace(plxr::Place *place);
    void SetWorkCase(std::shared_ptr<plxr::WorkCase> workCase);
    bool ShowCustomProperties() const { return m_showCustomProperties; }
    void SetShowCustomProperties(bool show);
    void PopulateComboLists();

    // Rebuilds the token list from the filters and the view list.
    void RefreshList();
    // Opens the output dialog for the case of the selected row and the transition of the
    // transition list; then refreshes the list. Nothing without a selected row.
    void Complete();

    QMenuBar *MenuBar;
    QAction *mnuCustomProperties;
    QAction *mnuRefresh;
    QAction *mnuComplete;
    QWidget *Client;
    QFrame *Header;
    QComboBox *cboView;
    QComboBox *cboTransition;
    QComboBox *cboPlace;
    QComboBox *cboCase;
    QToolButton *picRefresh;
    QTreeWidget *lvwTokens;
    QFrame *VDivider;
    korvale::PropertyGrid *ctlProperties;
    QFrame *Footer;
    QPushButton *btnOkay;
    QPushButton *btnCancel;

    void reject() override;
    int exec() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildMenus();
    void layOut();
    QSizeF outerSize() const;
    void showFilters();
    void close(const QString &action);

    TokenList m_list{nullptr};
    PaneDivider *m_divider;
    bool m_showCustomProperties = true;
    bool m_outputPlaced = false;
};

} // namespace plxr

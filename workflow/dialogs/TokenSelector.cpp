/*
 * Puts a TokenList on screen: m_list holds the filters, the rows and the sort order, and the
 * widgets show its state and pass the person's choices to it. A choice in a filter box is looked
 * up by name and handed to a setter, which updates m_list, rebuilds the tree through RefreshList
 * and writes the accepted text back into the box. SetWorkflow refills the boxes but leaves the
 * tree alone until the next RefreshList. Positions are worked out in twips by layOut, from the
 * panes' present geometry.
 */
#include "workflow/dialogs/TokenSelector.h"

#include "core/FormSupport.h"
#include "core/PropertyGrid.h"
#include "core/TwipRect.h"
#include "workflow/dialogs/OutputForm.h"
#include "workflow/dialogs/PaneDivider.h"
#include "workflow/dialogs/TokenSheet.h"
#include "workflow/model/Workflow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace plxr {

namespace {

QComboBox *filterList(QWidget *parent, QHBoxLayout *row, const QString &caption)
{
    row->addWidget(new QLabel(caption, parent));
    auto *list = new QComboBox(parent);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(list);
    return list;
}

void fill(QComboBox *list, const QStringList &entries, const QString &shown)
{
    // Signals stay blocked while the box passes through its empty state. addItems makes the first
    // entry current, and setCurrentText moves on only if an entry has exactly that text.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(entries);
    list->setCurrentText(shown);
}

} // namespace

TokenSelector::TokenSelector(QWidget *parent)
    : QDialog(parent), MenuBar(new QMenuBar(this)), Client(new QWidget(this)),
      Header(new QFrame(Client)), lvwTokens(new QTreeWidget(Client)), VDivider(new QFrame(Client)),
      ctlProperties(new korvale::PropertyGrid(Client)), Footer(new QFrame(Client)),
      btnOkay(new QPushButton(QStringLiteral("Okay"))),
      btnCancel(new QPushButton(QStringLiteral("Cancel")))
{
    setObjectName(QStringLiteral("TokenSelector"));
    setWindowTitle(QStringLiteral("Token Selector"));
    buildMenus();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setMenuBar(MenuBar);
    column->addWidget(Client);

    auto *row = new QHBoxLayout(Header);
    cboView = filterList(Header, row, QStringLiteral("View: "));
    // RefreshList passes these texts to m_list.View as they are, so they must stay the words
    // TokenList knows. Picking one takes effect at the next refresh.
    fill(cboView, {QStringLiteral("History"), QStringLiteral("Queued")}, QStringLiteral("Queued"));
    cboTransition = filterList(Header, row, QStringLiteral("Transition: "));
    cboPlace = filterList(Header, row, QStringLiteral("Place: "));
    cboCase = filterList(Header, row, QStringLiteral("Case: "));
    picRefresh = new QToolButton(Header);
    picRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    picRefresh->setAutoRaise(true);
    row->addWidget(picRefresh);
    row->addStretch();

    lvwTokens->setHeaderLabels(TokenList::ColumnCaptions);
    lvwTokens->setRootIsDecorated(false);
    lvwTokens->header()->setSectionsClickable(true);
    lvwTokens->header()->setSortIndicatorShown(true);
    ctlProperties->SetDialogStyle(true);
    korvale::ArrangeButtonRow(Footer, 0, {btnOkay, btnCancel});
    btnOkay->setDefault(true);
    // Tab goes through the window as it reads: the filters, the list, the grid, the buttons.
    setTabOrder(picRefresh, lvwTokens);
    setTabOrder(lvwTokens, ctlProperties);
    setTabOrder(ctlProperties, btnOkay);

    const auto pixels = [](double l, double t, double w, double h) {
        return korvale::TwipsToPixelRect(QRectF(l, t, w, h));
    };
    // The bars are as tall as designed, or as their controls need at the person's font.
    for (auto [bar, twips] : {std::pair{Header, 645}, std::pair{Footer, 525}})
        korvale::SetDesignedOrContentGeometry(*bar, pixels(0, 0, 9000, twips));
    // Only the widths of 45 and 2835 twips matter here: layOut carries them over and replaces the
    // heights and positions once the window is large enough to arrange.
    VDivider->setGeometry(pixels(0, 0, 45, 1000));
    ctlProperties->setGeometry(pixels(0, 0, 2835, 1000));
    // The grid must take its new width from the moved divider before layOut runs, because the
    // layout places the divider by the grid's left edge. Without that step the divider would go
    // back.
    m_divider = new PaneDivider(
        VDivider, [this] { return float(outerSize().width()); },
        [this] {
            const QRectF grid =
                RightPaneAfterDrag(float(outerSize().width()), TokenSelectorMargin,
                                   korvale::PixelsToTwipRect(VDivider->geometry()),
                                   korvale::PixelsToTwipRect(ctlProperties->geometry()));
            ctlProperties->setGeometry(korvale::TwipsToPixelRect(grid));
            layOut();
        });

    // activated reports only the person's choice, so the setters can write the box text without
    // being called again. The entry "All" finds null, which removes the filter.
    connect(cboTransition, &QComboBox::activated, this,
            [this] { SetTransition(m_list.FindTransition(cboTransition->currentText())); });
    connect(cboPlace, &QComboBox::activated, this,
            [this] { SetPlace(m_list.FindPlace(cboPlace->currentText())); });
    connect(cboCase, &QComboBox::activated, this,
            [this] { SetWorkCase(m_list.FindCase(cboCase->currentText())); });
    connect(picRefresh, &QToolButton::clicked, this, &TokenSelector::RefreshList);
    // The tree does no sorting of its own: m_list orders the rows, and RefreshList then sets the
    // header arrow to match.
    connect(lvwTokens->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        m_list.SortBy(section);
        RefreshList();
    });
    connect(lvwTokens, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // The key stored in column 0 leads back to the token. An unknown key keeps the earlier
        // token, so the grid goes on showing that one.
        m_list.ClickRow(item->data(0, Qt::UserRole).toString());
        ctlProperties->SetSubject(SheetOf(m_list.Token()));
    });
    connect(btnOkay, &QPushButton::clicked, this, [this] { close(QStringLiteral("Okay")); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { close(QStringLiteral("Cancel")); });
    // As wide as the filter lists need at the person's font.
    resize(korvale::TwipsToPixelRect(QRectF(0, 0, 10500 - FrameWidth, 5400 - FrameHeight))
               .size()
               .expandedTo(QSize(Header->layout()->minimumSize().width(), 0)));
    korvale::RegisterForm(this);
}

TokenSelector *TokenSelector::Instance()
{
    return korvale::LoadedOrNewForm<TokenSelector>(QStringLiteral("TokenSelector"));
}

void TokenSelector::buildMenus()
{
    MenuBar->addMenu(QStringLiteral("&File"));
    MenuBar->addMenu(QStringLiteral("&Edit"))->addAction(QStringLiteral("&Delete"));
    mnuComplete =
        MenuBar->addMenu(QStringLiteral("&Transact"))->addAction(QStringLiteral("&Complete"));
    QMenu *view = MenuBar->addMenu(QStringLiteral("&View"));
    mnuCustomProperties = view->addAction(QStringLiteral("Custom &Properties"));
    mnuCustomProperties->setCheckable(true);
    mnuCustomProperties->setChecked(m_showCustomProperties);
    view->addSeparator();
    mnuRefresh = view->addAction(QStringLiteral("&Refresh"));
    MenuBar->addMenu(QStringLiteral("&Help"));
    connect(mnuComplete, &QAction::triggered, this, &TokenSelector::Complete);
    connect(mnuRefresh, &QAction::triggered, this, &TokenSelector::RefreshList);
    // The entry's check mark has flipped by the time it reports the click.
    connect(mnuCustomProperties, &QAction::triggered, this,
            [this](bool checked) { SetShowCustomProperties(checked); });
}

void TokenSelector::SetContext(std::shared_ptr<Context> context)
{
    m_list.SetContext(std::move(context));
}

void TokenSelector::SetWorkflow(plxr::Workflow *workflow)
{
    m_list.SetWorkflow(workflow);
    PopulateComboLists();
}

void TokenSelector::PopulateComboLists()
{
    // m_list goes first because it decides which filters survive: one whose name is missing from
    // the new list becomes null, and its box then shows "All".
    m_list.PopulateComboLists();
    fill(cboCase, m_list.CaseEntries(), m_list.CaseText());
    fill(cboPlace, m_list.PlaceEntries(), m_list.PlaceText());
    fill(cboTransition, m_list.TransitionEntries(), m_list.TransitionText());
}

void TokenSelector::SetTransition(plxr::Transition *transition)
{
    m_list.SetTransition(transition);
    // m_list has refreshed its rows already, but with the View it last got; RefreshList reads the
    // view box and rebuilds them. The text is written back because Complete takes the transition
    // from this box.
    RefreshList();
    cboTransition->setCurrentText(m_list.TransitionText());
}

void TokenSelector::SetPlace(plxr::Place *place)
{
    m_list.SetPlace(place);
    RefreshList();
    cboPlace->setCurrentText(m_list.PlaceText());
}

void TokenSelector::SetWorkCase(std::shared_ptr<plxr::WorkCase> workCase)
{
    m_list.SetWorkCase(std::move(workCase));
    RefreshList();
    cboCase->setCurrentText(m_list.CaseText());
}

void TokenSelector::SetShowCustomProperties(bool show)
{
    m_showCustomProperties = show;
    mnuCustomProperties->setChecked(show);
    VDivider->setVisible(show);
    ctlProperties->setVisible(show);
    layOut();
}

void TokenSelector::RefreshList()
{
    m_list.View = cboView->currentText();
    m_list.Refresh();
    lvwTokens->clear();
    for (const TokenRow &row : m_list.Rows()) {
        auto *item = new QTreeWidgetItem(lvwTokens, row.Cells);
        item->setData(0, Qt::UserRole, row.Key);
    }
    if (m_list.SortColumn() >= 0)
        lvwTokens->header()->setSortIndicator(
            m_list.SortColumn(), m_list.SortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TokenSelector::Complete()
{
    const QTreeWidgetItem *row = lvwTokens->currentItem();
    if (!row)
        return;
    OutputForm *output = OutputForm::Instance();
    output->SetWorkflow(m_list.Workflow());
    // Column 1 has to hold the case name, so a change in the column order must be made here too.
    // The row is read before RefreshList, which deletes it.
    output->SetWorkCase(m_list.FindCase(row->text(1)));
    output->SetTransition(m_list.FindTransition(cboTransition->currentText()));
    output->exec();
    // Set but not cleared here, so one Complete that placed output counts even if a later one
    // places nothing; exec clears it.
    if (output->Placed())
        m_outputPlaced = true;
    RefreshList();
}

// The layout functions take the window's outer size and subtract the frame again. With a Client
// 5375 twips high this gives 6000; a footer of 525 then starts at 6000 - 525 - 625 = 4850 and ends
// at 5375, the bottom of Client.
QSizeF TokenSelector::outerSize() const
{
    return korvale::PixelsToTwipSize(Client->size()) + QSizeF(FrameWidth, FrameHeight);
}

void TokenSelector::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void TokenSelector::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    lvwTokens->setFocus();
}

void TokenSelector::layOut()
{
    // The bar heights and the grid's width are kept nowhere but in the widgets' geometry, so each
    // pass starts from the result of the last one.
    PaneLayout current{korvale::PixelsToTwipRect(Header->geometry()),
                       korvale::PixelsToTwipRect(Footer->geometry()),
                       korvale::PixelsToTwipRect(VDivider->geometry()),
                       korvale::PixelsToTwipRect(lvwTokens->geometry()),
                       korvale::PixelsToTwipRect(ctlProperties->geometry())};
    current.RightPaneVisible = m_showCustomProperties;
    const PaneLayout layout = ArrangeTokenSelector(outerSize(), current);
    Header->setGeometry(korvale::TwipsToPixelRect(layout.Header));
    Footer->setGeometry(korvale::TwipsToPixelRect(layout.Footer));
    VDivider->setGeometry(korvale::TwipsToPixelRect(layout.Divider));
    lvwTokens->setGeometry(korvale::TwipsToPixelRect(layout.LeftPane));
    ctlProperties->setGeometry(korvale::TwipsToPixelRect(layout.RightPane));
}

int TokenSelector::exec()
{
    m_outputPlaced = false;
    return QDialog::exec();
}

// Hiding ends the modal loop without a result code that tells the buttons apart, so Action is what
// callers read.
void TokenSelector::close(const QString &action)
{
    m_list.Action = action;
    hide();
}

// Escape and the title bar's close button arrive here; without this override Action would keep the
// value of an earlier use.
void TokenSelector::reject()
{
    close(QStringLiteral("Cancel"));
}

} // namespace plxr

/*
 * Edits clones of a collection of property definitions, held in m_definitions in the same order as
 * the rows of the list, so that one row number serves both. Selecting a row wraps that definition
 * in a new PropertyDefinitionSheet for the grid, and edits go into the clone at once. Adding and
 * removing change the vector first and then rebuild the list through fillList. OK offers the
 * result to Take.
 */
#include "core/PropertyDefinitionsForm.h"

#include "core/Global.h"
#include "core/PropertyDefinitionSheet.h"
#include "core/PropertyGrid.h"
#include "platform/FormRegistry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace korvale {

PropertyDefinitionsForm::PropertyDefinitionsForm(QWidget *parent)
    : QDialog(parent), lstDefinitions(new QListWidget(this)),
      btnAdd(new QPushButton(QStringLiteral("Add"), this)),
      btnRemove(new QPushButton(QStringLiteral("Remove"), this)),
      ctlProperties(new PropertyGrid(this)), btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("PropertyDefinitionsForm"));
    setWindowTitle(QStringLiteral("Property Definitions"));
    ctlProperties->SetDialogStyle(true);
    btnOK->setDefault(true);

    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(btnAdd);
    listButtons->addWidget(btnRemove);
    auto *dialogButtons = new QHBoxLayout;
    dialogButtons->addStretch();
    dialogButtons->addWidget(btnOK);
    dialogButtons->addWidget(btnCancel);
    auto *layout = new QGridLayout(this);
    layout->addWidget(lstDefinitions, 0, 0);
    layout->addLayout(listButtons, 1, 0);
    layout->addWidget(ctlProperties, 0, 1, 2, 1);
    layout->addLayout(dialogButtons, 2, 0, 1, 2);
    layout->setColumnStretch(1, 2);
    resize(560, 360);

    connect(lstDefinitions, &QListWidget::currentRowChanged, this,
            &PropertyDefinitionsForm::showDefinition);
    connect(ctlProperties, &PropertyGrid::PropertyChanged, this, [this](const QString &name) {
        // The text is read back from the definition because setName trims what was typed. The row
        // lookup relies on the grid having a subject only while a row is current.
        if (name == QLatin1String("Name"))
            lstDefinitions->currentItem()->setText(
                m_definitions[size_t(lstDefinitions->currentRow())]->Name);
    });
    connect(btnAdd, &QPushButton::clicked, this, &PropertyDefinitionsForm::AddDefinition);
    connect(btnRemove, &QPushButton::clicked, this, &PropertyDefinitionsForm::RemoveDefinition);
    connect(btnOK, &QPushButton::clicked, this, &PropertyDefinitionsForm::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    RegisterForm(this);
}

void PropertyDefinitionsForm::SetDefinitions(const PropertyItems &definitions)
{
    m_definitions.clear();
    const PropertyItemsPtr copy = CloneItems(definitions);
    for (const auto &entry : *copy)
        m_definitions.push_back(entry.value);
    // With no definitions there is no row 0: the current row stays -1 and showDefinition clears
    // the grid.
    fillList(0);
}

PropertyItemsPtr PropertyDefinitionsForm::Definitions() const
{
    auto items = std::make_shared<PropertyItems>();
    for (const auto &definition : m_definitions) {
        // Count is read before Add, so the first item gets 1. The number goes into the window's
        // own items, although the method is const.
        definition->Index = items->Count() + 1;
        items->Add(definition, definition->Name);
    }
    return items;
}

void PropertyDefinitionsForm::AddDefinition()
{
    QStringList names;
    for (const auto &definition : m_definitions)
        names << definition->Name;
    const QString name = NewUniqueName(names, QStringLiteral("Property"));
    auto definition = NewPropertyItem(name, PropertyType::Text, QString());
    // The caption only starts out as the name; a later rename leaves it alone.
    definition->Caption = name;
    m_definitions.push_back(definition);
    fillList(int(m_definitions.size()) - 1);
}

void PropertyDefinitionsForm::RemoveDefinition()
{
    const int row = lstDefinitions->currentRow();
    if (row < 0)
        return;
    m_definitions.erase(m_definitions.begin() + row);
    // Selects the definition that moved up, or else the new last one: removing row 2 of three
    // gives min(2, 1) = 1. Removing the only one gives -1, no selection.
    fillList(std::min(row, int(m_definitions.size()) - 1));
}

void PropertyDefinitionsForm::btnOK_Click()
{
    // Without a Take the window simply closes as accepted.
    if (Take && !Take(Definitions()))
        return;
    accept();
}

void PropertyDefinitionsForm::fillList(int selectRow)
{
    {
        // Clearing and refilling would otherwise fire currentRowChanged and run showDefinition for
        // passing rows; the single call after this block stands in for them.
        const QSignalBlocker blocker(lstDefinitions);
        lstDefinitions->clear();
        for (const auto &definition : m_definitions)
            lstDefinitions->addItem(definition->Name);
        lstDefinitions->setCurrentRow(selectRow);
    }
    showDefinition(lstDefinitions->currentRow());
}

void PropertyDefinitionsForm::showDefinition(int row)
{
    btnRemove->setEnabled(row >= 0);
    if (row < 0) {
        ctlProperties->Clear();
        return;
    }
    const std::shared_ptr<PropertyItem> shown = m_definitions[size_t(row)];
    auto nameTaken = [this, shown](const QString &name) {
        // The definition itself is skipped by pointer, so "size" can become "Size", while another
        // one named "SIZE" blocks it.
        for (const auto &definition : m_definitions)
            if (definition != shown && definition->Name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    ctlProperties->SetSubject(std::make_shared<PropertyDefinitionSheet>(shown, nameTaken));
}

} // namespace korvale

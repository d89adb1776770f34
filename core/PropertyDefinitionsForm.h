#pragma once

#include "core/PropertyItem.h"

#include <QDialog>
#include <functional>
#include <vector>

class QListWidget;
class QPushButton;

namespace korvale {

class PropertyGrid;

// "Property Definitions": edits a copy of a collection of property definitions (the value
// of a nested-list item): the list of definitions on the left, the selected one in a
// property grid on the right, Add and Remove under the list, OK and Cancel at the bottom.
// OK hands the edited definitions to Take, when set, and closes only when it took them: a
// refusal (it has said why) keeps the window up with what was typed, for OK again or Cancel.
class PropertyDefinitionsForm : public QDialog
{
    Q_OBJECT
public:
    explicit PropertyDefinitionsForm(QWidget *parent = nullptr);

    // Takes a copy of the definitions to edit and selects the first.
    void SetDefinitions(const PropertyItems &definitions);
    // The edited definitions keyed by name, numbered 1, 2, ... in list order.
    PropertyItemsPtr Definitions() const;

    // A new definition named "Property", "Property1", ..., of type text, selected.
    void AddDefinition();
    // Removes the selected definition.
    void RemoveDefinition();

    // Takes the definitions as OK is pressed (stores them); false when it refused them.
    std::function<bool(const PropertyItemsPtr &definitions)> Take;

    QListWidget *lstDefinitions;
    QPushButton *btnAdd;
    QPushButton *btnRemove;
    PropertyGrid *ctlProperties;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    void btnOK_Click();
    void fillList(int selectRow);
    void showDefinition(int row);

    std::vector<std::shared_ptr<PropertyItem>> m_definitions;
};

} // namespace korvale

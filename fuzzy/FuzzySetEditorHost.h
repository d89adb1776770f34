#pragma once

#include <QString>

namespace korvale {

class DataSeries;
class FuzzySet;

// What the fuzzy-set editor needs of the main window around it: the chart's selection and
// the explorer. The main window implements it and hands it to the editor it opens.
class FuzzySetEditorHost
{
public:
    virtual ~FuzzySetEditorHost() = default;
    // The series chosen in the editor's View menu: the chart clears its selections, makes the
    // series its current series, marks it Selected and redraws.
    virtual void SelectSeries(DataSeries &series) = 0;
    // A set stored under a new name: a node under the explorer node of the view's fuzzy sets,
    // keyed by the set's object path, with its caption and picture; that node's children are
    // sorted and the new node is selected.
    virtual void AddFuzzySetNode(FuzzySet &set) = 0;
    // Selects the explorer node with the key.
    virtual void SelectTreeViewNode(const QString &key) = 0;
};

} // namespace korvale

#pragma once

#include <QString>
#include <memory>

class QObject;

namespace korvale {

class FuzzySet;
class ObjectCommandHost;
class View;

// One File > New command of a class whose objects the person names: the prompt, the base of
// the proposed name and where the new node goes. The class's collection is found through the
// registry of object classes; it makes the object with its published CreateNew(name).
struct NewObjectKind
{
    QString MenuItem;
    QString ClassName;
    QString Prompt;
    QString BaseName;
    QString FolderKey;
    // The picture of the new node; empty: the object's own ImageKey.
    QString ImageKey;
    // Written at once with the object's Save.
    bool SaveAtOnce = false;
};

// The New commands of the macros, reports and portfolios.
const QList<NewObjectKind> &NewObjectKinds();

// The File menu's commands over the person's objects, without the window: saving the current
// view, copying it under a new name, and making new views, follow items, web links, fuzzy
// sets and objects of the other subsystems' classes.
class FileCommands
{
public:
    explicit FileCommands(ObjectCommandHost &host) : m_host(host) {}

    // File > Save: writes the current view (on the strategy page a refusal names the strategy).
    void Save();
    // File > Save As: on the strategy page the strategy's copy, else the view's.
    void SaveAs();
    // A copy of the current view named `name`, written in one transaction: the view row, its
    // overlays, data series and fuzzy sets as they are in memory (saved or not). The source
    // view's objects stay its own. Null, after a message, for an empty or taken name or a
    // failed write (which leaves no row of the copy).
    std::shared_ptr<View> SaveViewAs(const QString &name);
    // File > New > View: a new view, written, made current and selected in the explorer.
    std::shared_ptr<View> NewView();
    // Follows a ticker (asked for when empty), shows it in the explorer and charts it. The
    // result is "Imported" once the offer to download its history exists; empty until then.
    QString NewSymbol(const QString &ticker = {});
    // File > New > Web Link: a new link with the next default name, in the explorer and the
    // Links menu.
    void NewWebLink();
    // File > New > Fuzzy Set: asks for the name, then NewFuzzySet.
    void NewFuzzySetCommand();
    // A new fuzzy set of the current view (named from "FuzzySet" when `name` is empty),
    // written, shown in the explorer and opened in the editor.
    std::shared_ptr<FuzzySet> NewFuzzySet(const QString &name = {});
    // True when the class of the kind is registered with a collection that makes objects.
    static bool CanCreate(const NewObjectKind &kind);
    // A prompted New command: nullptr when nothing was made.
    QObject *NewObject(const NewObjectKind &kind);
    // File > Open: opens the current object.
    void Open();

private:
    void selectNew(const QString &path, QObject *object);

    ObjectCommandHost &m_host;
};

} // namespace korvale

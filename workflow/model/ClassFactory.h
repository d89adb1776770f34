#pragma once

#include "workflow/PlexaranExport.h"
#include "workflow/model/Forward.h"

#include <QHash>
#include <QString>
#include <functional>

namespace plxr {

class Object;

// Resolves class identifiers ("PLXR.Place.1") to new objects of the library. It knows the
// model's creatable classes (Workflow, Place, Transition, Arc, Token, WorkCase, PLXRDB);
// further classes of the library (the diagram control) register their own.
// Identifiers compare without letter case.
class PLEXARAN_EXPORT ClassFactory
{
public:
    using Creator = std::function<std::shared_ptr<Object>(const std::shared_ptr<Context> &)>;

    ClassFactory();
    void Register(const QString &classId, Creator creator);
    // A new object of the class, belonging to the context; null for an unknown identifier.
    std::shared_ptr<Object> Create(const QString &classId,
                                   const std::shared_ptr<Context> &context) const;

private:
    QHash<QString, Creator> m_creators; // by case-folded identifier
};

} // namespace plxr

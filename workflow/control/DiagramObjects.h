#pragma once

#include "platform/KeyedCollection.h"
#include "workflow/PlexaranExport.h"
#include "workflow/model/Object.h"

#include <memory>

// The model objects the diagram control handles alike, whatever their kind: places,
// transitions, arcs, segments, bend points and notes.
namespace plxr {

// Model objects of any kind, with or without a key: the control's selection and clipboard.
using ObjectCollection = korvale::KeyedCollection<std::shared_ptr<Object>>;
using ObjectCollectionPtr = std::shared_ptr<ObjectCollection>;

// The bare class of an object: "Place" for "PLXR.Place.1".
PLEXARAN_EXPORT QString KindOf(const Object &object);
// The object's Key; empty for a kind that has none.
PLEXARAN_EXPORT QString KeyOf(const Object &object);
// The object's Selected flag (a segment's is its arc's); false for a kind that has none.
PLEXARAN_EXPORT bool IsSelected(const Object &object);
// Sets the object's Selected flag, which also shows it; a kind without one is left alone.
PLEXARAN_EXPORT void MarkSelected(Object &object, bool selected);

} // namespace plxr

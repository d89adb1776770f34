#pragma once

#include "platform/KeyedCollection.h"
#include "workflow/model/KeyedQueue.h"
#include "workflow/model/MemberCollection.h"
#include "workflow/model/NodeRef.h"
#include "workflow/model/TokenRef.h"

#include <memory>

// The classes of the workflow net and the collections that hold them, for headers that only
// name them.
namespace plxr {

class Arc;
class Context;
class Diagram;
class Elbow;
class Notation;
class Place;
class Token;
class TokenPool;
class Transition;
class Vector;
class WorkCase;
class Workflow;

// Members of a workflow keyed by their Key; an object is shared by every collection that
// holds it.
using ArcCollection = MemberCollection<std::shared_ptr<Arc>>;
using ElbowCollection = MemberCollection<std::shared_ptr<Elbow>>;
using NotationCollection = korvale::KeyedCollection<std::shared_ptr<Notation>>;
using PlaceCollection = korvale::KeyedCollection<std::shared_ptr<Place>>;
using TransitionCollection = korvale::KeyedCollection<std::shared_ptr<Transition>>;
using VectorCollection = MemberCollection<std::shared_ptr<Vector>>;
using WorkCaseCollection = korvale::KeyedCollection<std::shared_ptr<WorkCase>>;
// Tokens and the firing queue change with every firing: they take the queue form. The firing
// queue holds its transitions without owning them (they leave it when they go), so that
// joining and leaving it counts no shared ownership at every firing.
using TokenCollection = KeyedQueue<TokenRef>;
using TransitionQueue = KeyedQueue<NodeRef<Transition>>;

} // namespace plxr

/*
 * Works out which colliders overlap as triggers and tells both objects of a pair when an overlap
 * starts or ends. UpdateTriggers queries the world for the colliders of each mover, builds a
 * sorted list of pairs without duplicates and compares it with pairs_, the list kept from before.
 * The differences go to Deliver, which queues them in pending_ and reaches the components through
 * Notify. pairs_ has to stay sorted by (a, b), because both the comparison and the lookup in
 * Deliver rely on it.
 */
#include "engine/physics/bullet/BulletPhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace nl {

namespace {

// Finds what one collider of a mover overlaps for trigger purposes: triggers, or anything when the
// collider is itself a trigger. Colliders of the same object never pair, nor do layers the level's
// collision matrix keeps apart.
struct TriggerCallback : btCollisionWorld::ContactResultCallback {
  TriggerCallback(const btCollisionObject* self, const ColliderProxy& proxy, const BulletPhysicsWorld& world,
                  std::vector<ColliderProxy*>& out)
      : self_(self), proxy_(proxy), world_(world), out_(out) {}
  bool needsCollision(btBroadphaseProxy* bp) const override {
    if (bp->m_collisionFilterGroup == 0) return false;  // body placeholders
    auto* obj = static_cast<const btCollisionObject*>(bp->m_clientObject);
    if (obj == self_) return false;
    // A body's user pointer is an ObjectEntry, not a ColliderProxy, so the tag decides the cast.
    // Which collider of the body was touched is settled later, by ProxyOfShape.
    if (obj->getUserIndex() == kTagBody) {
      auto* entry = static_cast<const ObjectEntry*>(obj->getUserPointer());
      return proxy_.IsTrigger() && entry != proxy_.entry && world_.LayersCollide(proxy_.entry->layer, entry->layer);
    }
    auto* other = static_cast<const ColliderProxy*>(obj->getUserPointer());
    if (!other || other->entry == proxy_.entry) return false;
    if (!world_.LayersCollide(proxy_.entry->layer, other->entry->layer)) return false;
    return proxy_.IsTrigger() || other->IsTrigger();
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0) return 0;
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == self_ ? w1 : w0;
    ColliderProxy* p = BulletPhysicsWorld::ProxyOfShape(other);
    if (p && p->entry != proxy_.entry && std::find(out_.begin(), out_.end(), p) == out_.end()) out_.push_back(p);
    return 0;
  }
  const btCollisionObject* self_;
  const ColliderProxy& proxy_;
  const BulletPhysicsWorld& world_;
  std::vector<ColliderProxy*>& out_;
};

void Notify(SceneObject& receiver, Collider& other, bool enter) {
  // A handler may add components and so reallocate the receiver's list, hence the copy. The
  // enabled test comes right before each call, so a component switched off by an earlier one is
  // skipped.
  std::vector<Component*> targets;
  targets.reserve(receiver.Components().size());
  for (auto& c : receiver.Components()) targets.push_back(c.get());
  for (Component* c : targets) {
    if (!c->IsActiveAndEnabled()) continue;
    if (enter) c->OnTriggerEnter(other);
    else c->OnTriggerExit(other);
  }
}

}  // namespace

void BulletPhysicsWorld::UpdateTriggers() {
  scratchPairs_.clear();
  std::vector<ColliderProxy*> found;
  for (ObjectEntry* e : movers_) {
    for (ColliderProxy* p : e->colliders) {
      if (!p->object) continue;
      found.clear();
      TriggerCallback cb(p->object.get(), *p, *this, found);
      world_->contactTest(p->object.get(), cb);
      for (ColliderProxy* q : found) {
        PairRecord r;
        // Putting the lower id first gives a pair one key from whichever side it is found:
        // colliders 7 and 3 become (3, 7) both times, and the sort and unique below leave one
        // record.
        bool pFirst = p->id < q->id;
        r.a = pFirst ? p->id : q->id;
        r.b = pFirst ? q->id : p->id;
        r.pa = pFirst ? p : q;
        r.pb = pFirst ? q : p;
        scratchPairs_.push_back(r);
      }
    }
  }
  auto less = [](const PairRecord& x, const PairRecord& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
  std::sort(scratchPairs_.begin(), scratchPairs_.end(), less);
  scratchPairs_.erase(std::unique(scratchPairs_.begin(), scratchPairs_.end(),
                                  [](const PairRecord& x, const PairRecord& y) { return x.a == y.a && x.b == y.b; }),
                      scratchPairs_.end());

  std::vector<TriggerEvent> leaves, enters;
  std::vector<PairRecord> merged;
  merged.reserve(scratchPairs_.size());
  size_t i = 0, j = 0;
  // Walks both sorted lists together. With old (1,4), (2,5) and new (2,5), (3,6), pair (1,4)
  // leaves, (2,5) stays and (3,6) enters.
  while (i < pairs_.size() || j < scratchPairs_.size()) {
    if (j == scratchPairs_.size() || (i < pairs_.size() && less(pairs_[i], scratchPairs_[j]))) {
      const PairRecord& old = pairs_[i++];
      if (old.reported) leaves.push_back({false, old.a, old.b, old.pa->collider, old.pb->collider});
    } else if (i == pairs_.size() || less(scratchPairs_[j], pairs_[i])) {
      const PairRecord& now = scratchPairs_[j++];
      merged.push_back(now);
      enters.push_back({true, now.a, now.b, now.pa->collider, now.pb->collider});
    } else {
      // The old record is the one kept because it carries the reported flag.
      merged.push_back(pairs_[i++]);
      ++j;
    }
  }
  // pairs_ must hold the new state before Deliver runs, since each enter is looked up there.
  pairs_.swap(merged);
  if (leaves.empty() && enters.empty()) return;
  leaves.insert(leaves.end(), enters.begin(), enters.end());
  Deliver(leaves);
}

void BulletPhysicsWorld::DropPairsOf(ColliderProxy& p, bool report, std::vector<TriggerEvent>& events) {
  auto it = std::remove_if(pairs_.begin(), pairs_.end(), [&](const PairRecord& r) {
    if (r.pa != &p && r.pb != &p) return false;
    // A pair whose enter was not delivered goes silently, so no leave is heard without an enter.
    if (report && r.reported) events.push_back({false, r.a, r.b, r.pa->collider, r.pb->collider});
    return true;
  });
  pairs_.erase(it, pairs_.end());
}

void BulletPhysicsWorld::Deliver(const std::vector<TriggerEvent>& events) {
  pending_.insert(pending_.end(), events.begin(), events.end());
  // A report that switches a collider off queues its leave reports behind the one being delivered, so
  // both objects of a pair always hear enter before leave.
  if (delivering_) return;
  delivering_ = true;
  for (size_t i = 0; i < pending_.size(); ++i) {
    // Copied, and looped by index, because a handler can append to pending_ and move its storage.
    TriggerEvent ev = pending_[i];
    if (ev.enter) {
      // A report earlier in this pass may have disabled one side: then the pair is gone, unreported.
      auto it = std::lower_bound(pairs_.begin(), pairs_.end(), ev, [](const PairRecord& r, const TriggerEvent& k) {
        return r.a != k.a ? r.a < k.a : r.b < k.b;
      });
      if (it == pairs_.end() || it->a != ev.a || it->b != ev.b || it->reported) continue;
      // Set before the handlers run: if one of them drops this pair, DropPairsOf then sees it as
      // reported and can queue the leave.
      it->reported = true;
    }
    Notify(ev.ca->Object(), *ev.cb, ev.enter);
    Notify(ev.cb->Object(), *ev.ca, ev.enter);
  }
  pending_.clear();
  delivering_ = false;
}

}  // namespace nl

#include "engine/render/MovingGroups.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/StaticBatches.h"

namespace nl {

void MovingGroups::Add(MeshRenderer& r) {
  r.groupIndex = -1;
  Queue(r);
}

void MovingGroups::Queue(MeshRenderer& r) {
  if (r.pendingGroup) return;
  r.pendingGroup = true;
  pending_.push_back(&r);
}

void MovingGroups::Remove(MeshRenderer& r) {
  if (r.groupIndex >= 0 && static_cast<size_t>(r.groupIndex) < groups_.size() && groups_[static_cast<size_t>(r.groupIndex)]) {
    Group& g = *groups_[static_cast<size_t>(r.groupIndex)];
    std::erase_if(g.parts, [&r](const Part& p) { return p.renderer == &r; });
    g.dirty = true;  // an empty group is dropped at the next Refresh, without looking at its root
  } else if (r.pendingGroup) {
    std::erase(pending_, &r);
    r.pendingGroup = false;
  }
  r.groupIndex = -1;
}

void MovingGroups::Clear(RenderBackend* backend) {
  for (auto& g : groups_) {
    if (!g) continue;
    for (Part& p : g->parts) p.renderer->groupIndex = -1;
    if (backend) {
      for (Piece& piece : g->pieces) backend->ReleaseMesh(piece.mesh.id);
      backend->ReleaseMesh(g->shadow.id);
    }
  }
  for (MeshRenderer* r : pending_) {
    r->groupIndex = -1;
    r->pendingGroup = false;
  }
  groups_.clear();
  free_.clear();
  byRoot_.clear();
  pending_.clear();
  movers_.clear();
  holdersStale_ = true;
  startStill_ = true;
}

bool MovingGroups::Refresh(const std::vector<MeshRenderer*>& renderers, const MaterialLibrary& library,
                           RenderBackend& backend, StaticBatches* batches) {
  bool aloneChanged = false;
  std::vector<size_t> regroup;
  for (size_t i = 0; i < groups_.size(); ++i) {
    if (!groups_[i]) continue;
    if (groups_[i]->parts.empty()) {
      Dissolve(i, backend, batches);
      continue;
    }
    CheckGroup(i, regroup, aloneChanged);
  }
  for (size_t i : regroup) Dissolve(i, backend, batches);  // their parts are placed again, under the new roots
  if (!pending_.empty()) {
    Place(renderers, library);
    aloneChanged = true;
  }
  startStill_ = false;
  for (size_t i = 0; i < groups_.size(); ++i) {
    if (!groups_[i]) continue;
    Group& g = *groups_[i];
    if (g.parts.empty()) {  // every part left to be drawn alone
      Dissolve(i, backend, batches);
      continue;
    }
    if (g.dirty) {
      Leave(g, batches);  // the batches must not read meshes being remade
      Remake(g, library);
    }
    // The root is alive here: every part is its descendant (checked above, or placed under it just now).
    const Transform& t = g.root->GetTransform();
    if (t.Version() != g.rootVersion) {
      if (g.rootVersion != 0) {  // moved (not only remade)
        g.stillPlans = 0;
        const bool wasGuest = !g.guestOf.empty();
        Leave(g, batches);
        // Out of the batches it draws itself: it needs its contents again (the pose is set just below).
        // One that drew itself already moves with the copy the GPU keeps.
        if (wasGuest && Dropped(g)) Remake(g, library);
      }
      g.rootWorld = t.LocalToWorld();
      g.rootVersion = t.Version();
      for (Piece& piece : g.pieces) piece.world = piece.mesh.bounds.Transformed(g.rootWorld);
      g.shadowWorld = g.shadow.bounds.Transformed(g.rootWorld);
    } else if (g.stillPlans < kRestPlans) {
      ++g.stillPlans;
    }
    if (batches && g.guestOf.empty() && g.stillPlans >= kRestPlans) Join(g, *batches);
  }
  return aloneChanged;
}

void MovingGroups::Join(Group& g, StaticBatches& batches) {
  // Contents dropped while it drew itself are made again before the batches read them (RefillGuests).
  for (const Piece& piece : g.pieces)
    if (!piece.mesh.Empty())
      g.guestOf.push_back({batches.AddGuest(piece.mesh, g.rootWorld, piece.material, piece.world), &piece.mesh});
  if (!g.shadow.Empty())
    g.guestOf.push_back({batches.AddGuest(g.shadow, g.rootWorld, -1, g.shadowWorld), &g.shadow});
}

bool MovingGroups::Dropped(const Group& g) {
  if (g.shadow.Dropped()) return true;
  return std::any_of(g.pieces.begin(), g.pieces.end(), [](const Piece& p) { return p.mesh.Dropped(); });
}

void MovingGroups::Refill(Group& g, const MaterialLibrary& library) {
  // The same parts at the same pose: the same meshes and bounds, so the pose and bounds stay.
  const uint32_t rootVersion = g.rootVersion;
  Remake(g, library);
  g.rootVersion = rootVersion;
}

void MovingGroups::RefillGuests(const std::vector<size_t>& batches, const MaterialLibrary& library) {
  if (batches.empty()) return;
  for (auto& g : groups_) {
    if (!g || g->guestOf.empty() || !Dropped(*g)) continue;
    const bool read = std::any_of(g->guestOf.begin(), g->guestOf.end(), [&batches](const auto& guest) {
      return std::find(batches.begin(), batches.end(), guest.first) != batches.end();
    });
    if (read) Refill(*g, library);
  }
}

void MovingGroups::HandOver(RenderBackend& backend) {
  for (auto& g : groups_) {
    if (!g) continue;
    const bool resting = !g->guestOf.empty();
    auto handOver = [&](MeshData& mesh) {
      if (mesh.Dropped() || mesh.Empty()) return;
      if (resting) backend.ReleaseMesh(mesh.id);  // not drawn by itself while in the batches
      else if (!backend.KeepMesh(mesh)) return;
      mesh.DropContents();
    };
    for (Piece& piece : g->pieces) handOver(piece.mesh);
    handOver(g->shadow);
  }
}

void MovingGroups::Leave(Group& g, StaticBatches* batches) {
  if (batches)
    for (auto& [batch, mesh] : g.guestOf) batches->RemoveGuest(batch, *mesh);
  g.guestOf.clear();
}

void MovingGroups::CheckGroup(size_t index, std::vector<size_t>& regroup, bool& aloneChanged) {
  Group& g = *groups_[index];
  bool moved = false;
  for (size_t k = 0; k < g.parts.size();) {
    Part& p = g.parts[k];
    MeshRenderer& r = *p.renderer;
    if (r.FieldKey() != p.fieldKey || !(r.center == p.center) || !(r.color == p.color) || r.material.name != p.material ||
        r.castShadows != p.castShadows) {
      // Changed on its own: drawn alone from now on, so a part that keeps changing remakes nothing.
      r.drawAlone = true;
      r.groupIndex = -1;
      g.parts.erase(g.parts.begin() + static_cast<std::ptrdiff_t>(k));
      g.dirty = true;
      aloneChanged = true;
      continue;
    }
    const Transform& t = r.GetTransform();
    if (t.Version() != p.version) {
      if (!ChainHolds(p, g.root)) {
        moved = true;
      } else {
        t.LocalToWorld();  // fresh again, so the next change anywhere above bumps the version
        p.version = t.Version();
        if (!(t.LossyScale() == p.scale)) g.dirty = true;  // the shape's pattern coordinates follow the scale
      }
    }
    ++k;
  }
  if (moved) regroup.push_back(index);
}

bool MovingGroups::ChainHolds(const Part& part, const SceneObject* root) {
  // Walks the live parents (the snapshot's pointers are only compared: their objects may be gone).
  const SceneObject* o = &part.renderer->Object();
  const SceneObject* moved = nullptr;
  for (const Link& l : part.chain) {
    const Transform& t = o->GetTransform();
    if (o != l.object || o->Parent() != l.parent) {
      moved = o;
      break;
    }
    if (!(t.LocalPosition() == l.position) || !(t.LocalRotation() == l.rotation) || !(t.LocalScale() == l.scale))
      moved = o;  // the highest that changed wins: the whole subtree under it moves with it
    o = o->Parent();
  }
  if (!moved && o != root) moved = &part.renderer->Object();
  if (!moved) return true;
  movers_.insert(moved);
  return false;
}

void MovingGroups::Dissolve(size_t index, RenderBackend& backend, StaticBatches* batches) {
  Group& g = *groups_[index];
  Leave(g, batches);
  for (Part& p : g.parts) {
    p.renderer->groupIndex = -1;
    Queue(*p.renderer);
  }
  for (Piece& piece : g.pieces) backend.ReleaseMesh(piece.mesh.id);
  backend.ReleaseMesh(g.shadow.id);
  if (auto it = byRoot_.find(g.root); it != byRoot_.end() && it->second == index) byRoot_.erase(it);
  groups_[index].reset();
  free_.push_back(index);
}

const SceneObject* MovingGroups::RootOf(const SceneObject& object) const {
  const SceneObject* root = &object;
  while (!movers_.count(root)) {
    const SceneObject* up = root->Parent();
    if (!up || holders_.count(up)) break;
    root = up;
  }
  return root;
}

bool MovingGroups::MakePart(MeshRenderer& r, const SceneObject& root, const MaterialLibrary& library, Part& part) const {
  if (r.isStatic || r.drawAlone) return false;
  const Material* m = library.Find(r.material.name);
  if (!m) m = &library.Default();
  if (m->transparent || r.color.a < 1.0f) return false;
  if (r.Mesh().Empty()) return false;
  part = Part{};
  part.renderer = &r;
  Mat4 toRoot;
  for (const SceneObject* o = &r.Object(); o != &root; o = o->Parent()) {
    const Transform& t = o->GetTransform();
    part.chain.push_back({o, o->Parent(), t.LocalPosition(), t.LocalScale(), t.LocalRotation()});
    toRoot = t.LocalMatrix() * toRoot;
  }
  if (!(r.center == Vec3::Zero())) toRoot = toRoot * Mat4::Translation(r.center);
  if (IsMirroring(toRoot)) return false;
  part.toRoot = toRoot;
  const Transform& t = r.GetTransform();
  t.LocalToWorld();
  part.version = t.Version();
  part.scale = t.LossyScale();
  part.fieldKey = r.FieldKey();
  part.center = r.center;
  part.color = r.color;
  part.material = r.material.name;
  part.castShadows = r.castShadows;
  return true;
}

void MovingGroups::Place(const std::vector<MeshRenderer*>& renderers, const MaterialLibrary& library) {
  if (holdersStale_) {
    holders_.clear();
    for (MeshRenderer* r : renderers) {
      if (!r->isStatic) continue;
      for (const SceneObject* o = &r->Object(); o && holders_.insert(o).second;) o = o->Parent();
    }
    holdersStale_ = false;
  }
  // The queue by root, in the order renderers came (their order inside a mesh is their draw order).
  std::vector<std::pair<const SceneObject*, std::vector<MeshRenderer*>>> buckets;
  std::unordered_map<const SceneObject*, size_t> bucketOf;
  for (MeshRenderer* r : pending_) {
    r->pendingGroup = false;
    if (r->isStatic || r->drawAlone) continue;
    const SceneObject* root = RootOf(r->Object());
    auto [it, added] = bucketOf.try_emplace(root, buckets.size());
    if (added) buckets.push_back({root, {}});
    buckets[it->second].second.push_back(r);
  }
  pending_.clear();
  for (auto& [root, members] : buckets) {
    auto existing = byRoot_.find(root);
    std::vector<Part> parts;
    for (MeshRenderer* r : members) {
      Part p;
      if (MakePart(*r, *root, library, p)) parts.push_back(std::move(p));
    }
    if (existing == byRoot_.end() && parts.size() < 2) continue;  // one part alone gains nothing merged
    if (parts.empty()) continue;
    const size_t index = existing != byRoot_.end() ? existing->second : NewGroup(root);
    Group& g = *groups_[index];
    if (startStill_) g.stillPlans = kRestPlans;
    for (Part& p : parts) {
      p.renderer->groupIndex = static_cast<int>(index);
      g.parts.push_back(std::move(p));
    }
    g.dirty = true;
  }
}

size_t MovingGroups::NewGroup(const SceneObject* root) {
  auto g = std::make_unique<Group>();
  g->root = root;
  size_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
    groups_[index] = std::move(g);
  } else {
    index = groups_.size();
    groups_.push_back(std::move(g));
  }
  byRoot_[root] = index;
  return index;
}

void MovingGroups::Remake(Group& g, const MaterialLibrary& library) {
  for (Piece& piece : g.pieces) {
    const uint64_t id = piece.mesh.id;
    const uint32_t version = piece.mesh.version;
    piece.mesh = MeshData{};
    piece.mesh.id = id;
    piece.mesh.version = version + 1;
  }
  {
    const uint64_t id = g.shadow.id ? g.shadow.id : NewMeshId();
    const uint32_t version = g.shadow.version;
    g.shadow = MeshData{};
    g.shadow.id = id;
    g.shadow.version = version + 1;
  }
  PositionWelds welds;
  for (Part& p : g.parts) {
    MeshRenderer& r = *p.renderer;
    const MeshData& mesh = r.Mesh();
    p.scale = r.GetTransform().LossyScale();
    const Material* m = library.Find(p.material);
    if (!m) m = &library.Default();
    auto piece = std::find_if(g.pieces.begin(), g.pieces.end(), [m](const Piece& x) { return x.material == m->index; });
    if (piece == g.pieces.end()) {
      Piece fresh;
      fresh.material = m->index;
      fresh.doubleSided = m->doubleSided;
      fresh.mesh.id = NewMeshId();
      fresh.mesh.version = 1;
      g.pieces.push_back(std::move(fresh));
      piece = g.pieces.end() - 1;
    }
    AppendMoved(piece->mesh, mesh, p.toRoot, r.color);
    if (p.castShadows) AppendPositions(g.shadow, mesh, p.toRoot, welds);
    r.DropMesh();  // the group holds the copy; a remake makes the shape again
  }
  for (Piece& piece : g.pieces) piece.mesh.ShrinkToFit();
  g.shadow.ShrinkToFit();
  g.dirty = false;
  g.rootVersion = 0;  // bounds changed with the meshes
}

}  // namespace nl

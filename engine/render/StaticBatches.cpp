#include "engine/render/StaticBatches.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"

namespace nl {

StaticBatches::Key StaticBatches::KeyOf(MeshRenderer& r, const Material& material) const {
  Vec3 c = r.WorldBounds().Center();
  return {material.index, static_cast<int>(std::floor(c.x / cellSize_)), static_cast<int>(std::floor(c.z / cellSize_))};
}

StaticBatches::Key StaticBatches::ShadowKeyOf(MeshRenderer& r) const {
  Vec3 c = r.WorldBounds().Center();
  return {-1, static_cast<int>(std::floor(c.x / shadowCellSize_)), static_cast<int>(std::floor(c.z / shadowCellSize_))};
}

size_t StaticBatches::BatchFor(const Key& key) {
  auto it = byKey_.find(key);
  if (it != byKey_.end()) return it->second;
  auto b = std::make_unique<Batch>();
  std::tie(b->material, b->cellX, b->cellZ) = key;
  b->shadow = b->material < 0;
  b->mesh.id = NewMeshId();
  batches_.push_back(std::move(b));
  return byKey_.emplace(key, batches_.size() - 1).first->second;
}

void StaticBatches::Join(MeshRenderer& r, const MaterialLibrary& library) {
  const Material* m = library.Find(r.material.name);
  if (!m) m = &library.Default();
  size_t index = BatchFor(KeyOf(r, *m));
  batches_[index]->members.push_back(&r);
  r.batchIndex = static_cast<int>(index);
  changed_.push_back(index);
  r.shadowBatchIndex = -1;
  if (r.castShadows && !m->transparent) {
    index = BatchFor(ShadowKeyOf(r));
    batches_[index]->members.push_back(&r);
    r.shadowBatchIndex = static_cast<int>(index);
    changed_.push_back(index);
  }
}

void StaticBatches::Build(const std::vector<MeshRenderer*>& renderers, const MaterialLibrary& library,
                          RenderBackend& backend, bool remakeNow) {
  for (auto& b : batches_) backend.ReleaseMesh(b->mesh.id);
  Clear();
  for (MeshRenderer* r : renderers) {
    r->batchIndex = -1;
    r->shadowBatchIndex = -1;
    if (r->isStatic) Join(*r, library);
  }
  if (remakeNow) RefreshChanged(backend);
  built_ = true;
}

void StaticBatches::Add(MeshRenderer& r, const MaterialLibrary& library) { Join(r, library); }

void StaticBatches::Remove(MeshRenderer& r) {
  for (int* index : {&r.batchIndex, &r.shadowBatchIndex}) {
    if (*index >= 0 && static_cast<size_t>(*index) < batches_.size()) {
      auto& members = batches_[static_cast<size_t>(*index)]->members;
      members.erase(std::remove(members.begin(), members.end(), &r), members.end());
      changed_.push_back(static_cast<size_t>(*index));
    }
    *index = -1;
  }
}

size_t StaticBatches::AddGuest(const MeshData& mesh, const Mat4& model, int material, const Bounds& world) {
  const float cell = material < 0 ? shadowCellSize_ : cellSize_;
  const Vec3 c = world.Center();
  const size_t index =
      BatchFor({material, static_cast<int>(std::floor(c.x / cell)), static_cast<int>(std::floor(c.z / cell))});
  batches_[index]->guests.push_back({&mesh, model});
  changed_.push_back(index);
  return index;
}

void StaticBatches::RemoveGuest(size_t batch, const MeshData& mesh) {
  if (batch >= batches_.size()) return;
  std::erase_if(batches_[batch]->guests, [&mesh](const Batch::Guest& g) { return g.mesh == &mesh; });
  changed_.push_back(batch);
}

void StaticBatches::RefreshChanged(RenderBackend& backend) {
  std::sort(changed_.begin(), changed_.end());
  changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
  std::erase_if(changed_, [this](size_t i) { return i >= batches_.size(); });
  std::vector<char> remade(batches_.size(), 0);
  for (size_t i : changed_) {
    remade[i] = 1;
    Restart(*batches_[i], backend);
  }
  // Member by member: each shape is made, appended to its colour batch and its shadow batch and freed
  // before the next, so the shapes of no more than one member are in memory at once. The colour
  // batches keep their members' order (the draw order inside a batch); the shadow batches, which only
  // write depth, take their members in any order.
  std::map<size_t, PositionWelds> welds;  // of the shadow batches remade
  auto shadowOf = [&](const MeshRenderer& r) -> Batch* {
    const int s = r.shadowBatchIndex;
    return s >= 0 && static_cast<size_t>(s) < remade.size() && remade[static_cast<size_t>(s)] ? batches_[static_cast<size_t>(s)].get() : nullptr;
  };
  for (size_t i : changed_) {
    Batch& b = *batches_[i];
    if (b.shadow) continue;
    for (MeshRenderer* r : b.members) {
      const MeshData& mesh = r->Mesh();
      const Mat4 model = r->ModelMatrix();
      AppendTransformed(b.mesh, mesh, model, r->color);
      if (Batch* shadow = shadowOf(*r)) AppendPositions(shadow->mesh, mesh, model, welds[static_cast<size_t>(r->shadowBatchIndex)]);
      r->DropMesh();
    }
    // A guest's mesh is tinted already and keeps its pattern coordinates, as when drawn by itself.
    for (const Batch::Guest& g : b.guests) AppendMoved(b.mesh, *g.mesh, g.model, Color::White());
    Settle(b.mesh, backend);
  }
  for (size_t i : changed_) {
    Batch& b = *batches_[i];
    if (!b.shadow) continue;
    PositionWelds& w = welds[i];
    for (MeshRenderer* r : b.members) {
      const int colour = r->batchIndex;
      if (colour >= 0 && static_cast<size_t>(colour) < remade.size() && remade[static_cast<size_t>(colour)]) continue;
      AppendPositions(b.mesh, r->Mesh(), r->ModelMatrix(), w);
      r->DropMesh();
    }
    for (const Batch::Guest& g : b.guests) AppendPositions(b.mesh, *g.mesh, g.model, w);
    welds.erase(i);
    Settle(b.mesh, backend);
  }
  changed_.clear();
}

void StaticBatches::Settle(MeshData& mesh, RenderBackend& backend) {
  // Handed to the GPU as soon as it is made, so no more than one batch's contents are here at once;
  // a backend that keeps no copy gets the contents without the room growing left, before the next
  // batch grows.
  if (backend.HoldMesh(mesh)) mesh.DropContents();
  else mesh.ShrinkToFit();
}

void StaticBatches::HandOver(RenderBackend& backend) {
  for (auto& b : batches_)
    if (!b->mesh.Dropped() && !b->mesh.Empty() && backend.KeepMesh(b->mesh)) b->mesh.DropContents();
}

void StaticBatches::Restart(Batch& b, RenderBackend& backend) {
  const uint64_t id = b.mesh.id;
  const uint32_t version = b.mesh.version;
  // A kept copy of the contents before would outlive them unused (an empty batch is never drawn).
  if (b.mesh.Dropped()) backend.ReleaseMesh(id);
  b.mesh = MeshData{};
  b.mesh.id = id;
  b.mesh.version = version + 1;
}

void StaticBatches::Clear() {
  batches_.clear();
  byKey_.clear();
  changed_.clear();
}

}  // namespace nl

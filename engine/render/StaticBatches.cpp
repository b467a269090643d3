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
                          RenderBackend& backend) {
  for (auto& b : batches_) backend.ReleaseMesh(b->mesh.id);
  Clear();
  for (MeshRenderer* r : renderers) {
    r->batchIndex = -1;
    r->shadowBatchIndex = -1;
    if (r->isStatic) Join(*r, library);
  }
  changed_.clear();
  for (size_t i = 0; i < batches_.size(); ++i) Remake(i);
  for (auto& b : batches_) DropMemberMeshes(*b);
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

void StaticBatches::RefreshChanged() {
  std::sort(changed_.begin(), changed_.end());
  changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
  for (size_t i : changed_)
    if (i < batches_.size()) Remake(i);
  for (size_t i : changed_)
    if (i < batches_.size()) DropMemberMeshes(*batches_[i]);
  changed_.clear();
}

void StaticBatches::Remake(size_t index) {
  Batch& b = *batches_[index];
  uint64_t id = b.mesh.id;
  uint32_t version = b.mesh.version;
  b.mesh = MeshData{};
  b.mesh.id = id;
  b.mesh.version = version + 1;
  if (b.shadow) {
    PositionWelds welds;
    for (MeshRenderer* r : b.members) AppendPositions(b.mesh, r->Mesh(), r->ModelMatrix(), welds);
    for (const Batch::Guest& g : b.guests) AppendPositions(b.mesh, *g.mesh, g.model, welds);
  } else {
    for (MeshRenderer* r : b.members) AppendTransformed(b.mesh, r->Mesh(), r->ModelMatrix(), r->color);
    // A guest's mesh is tinted already and keeps its pattern coordinates, as when drawn by itself.
    for (const Batch::Guest& g : b.guests) AppendMoved(b.mesh, *g.mesh, g.model, Color::White());
  }
  b.mesh.ShrinkToFit();
}

void StaticBatches::DropMemberMeshes(Batch& b) {
  // The batches hold the copies that are drawn; a remake makes the shapes again from their fields.
  for (MeshRenderer* r : b.members) r->DropMesh();
}

void StaticBatches::Clear() {
  batches_.clear();
  byKey_.clear();
  changed_.clear();
}

}  // namespace nl

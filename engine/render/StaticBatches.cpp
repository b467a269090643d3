#include "engine/render/StaticBatches.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"

namespace nl {

StaticBatches::Key StaticBatches::KeyOf(MeshRenderer& r, const MaterialLibrary& library) const {
  const Material* m = library.Find(r.material.name);
  Vec3 c = r.WorldBounds().Center();
  int cx = static_cast<int>(std::floor(c.x / cellSize_));
  int cz = static_cast<int>(std::floor(c.z / cellSize_));
  return {m ? m->index : 0, cx, cz, r.castShadows};
}

size_t StaticBatches::BatchFor(const Key& key) {
  auto it = byKey_.find(key);
  if (it != byKey_.end()) return it->second;
  auto b = std::make_unique<Batch>();
  std::tie(b->material, b->cellX, b->cellZ, b->castShadows) = key;
  b->mesh.id = NewMeshId();
  batches_.push_back(std::move(b));
  return byKey_.emplace(key, batches_.size() - 1).first->second;
}

void StaticBatches::Build(const std::vector<MeshRenderer*>& renderers, const MaterialLibrary& library,
                          RenderBackend& backend) {
  for (auto& b : batches_) backend.ReleaseMesh(b->mesh.id);
  Clear();
  for (MeshRenderer* r : renderers) {
    r->batchIndex = -1;
    if (!r->isStatic) continue;
    size_t index = BatchFor(KeyOf(*r, library));
    batches_[index]->members.push_back(r);
    r->batchIndex = static_cast<int>(index);
  }
  for (size_t i = 0; i < batches_.size(); ++i) Remake(i);
  built_ = true;
}

void StaticBatches::Add(MeshRenderer& r, const MaterialLibrary& library) {
  size_t index = BatchFor(KeyOf(r, library));
  batches_[index]->members.push_back(&r);
  r.batchIndex = static_cast<int>(index);
  changed_.push_back(index);
}

void StaticBatches::Remove(MeshRenderer& r) {
  if (r.batchIndex >= 0 && static_cast<size_t>(r.batchIndex) < batches_.size()) {
    auto& members = batches_[static_cast<size_t>(r.batchIndex)]->members;
    members.erase(std::remove(members.begin(), members.end(), &r), members.end());
    changed_.push_back(static_cast<size_t>(r.batchIndex));
  }
  r.batchIndex = -1;
}

void StaticBatches::RefreshChanged() {
  std::sort(changed_.begin(), changed_.end());
  changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
  for (size_t i : changed_)
    if (i < batches_.size()) Remake(i);
  changed_.clear();
}

void StaticBatches::Remake(size_t index) {
  Batch& b = *batches_[index];
  uint64_t id = b.mesh.id;
  uint32_t version = b.mesh.version;
  b.mesh = MeshData{};
  b.mesh.id = id;
  b.mesh.version = version + 1;
  for (MeshRenderer* r : b.members) AppendTransformed(b.mesh, r->Mesh(), r->ModelMatrix(), r->color);
}

void StaticBatches::Clear() {
  batches_.clear();
  byKey_.clear();
  changed_.clear();
}

}  // namespace nl

// Static geometry merged for drawing: every static MeshRenderer joins the batch of its material, its
// cell of a square grid on the ground (so culling still helps) and whether it casts shadows, and each
// batch is one mesh in world space. Renderers enabled or disabled after the load join or leave their
// batch, whose mesh is remade before the next frame. Owned by the Renderer; main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/render/MeshData.h"

namespace nl {

class MaterialLibrary;
class MeshRenderer;
class RenderBackend;

class StaticBatches {
 public:
  struct Batch {
    int material = 0;  // index in the material library
    int cellX = 0, cellZ = 0;
    bool castShadows = true;
    std::vector<MeshRenderer*> members;
    MeshData mesh;
  };

  explicit StaticBatches(float cellSize) : cellSize_(cellSize) {}  // metres

  // Regroups the static renderers among `renderers` (the others get batchIndex -1) and remakes every
  // mesh; the meshes of the batches before are released from `backend`.
  void Build(const std::vector<MeshRenderer*>& renderers, const MaterialLibrary& library, RenderBackend& backend);
  bool Built() const { return built_; }
  // A static renderer that appears after Build joins (or starts) its batch.
  void Add(MeshRenderer& r, const MaterialLibrary& library);
  void Remove(MeshRenderer& r);
  // Remakes the meshes of the batches whose members changed since the last call.
  void RefreshChanged();
  const std::vector<std::unique_ptr<Batch>>& All() const { return batches_; }
  void Clear();

 private:
  using Key = std::tuple<int, int, int, bool>;  // material, cell x, cell z, casts shadows
  Key KeyOf(MeshRenderer& r, const MaterialLibrary& library) const;
  size_t BatchFor(const Key& key);  // finds or starts it
  void Remake(size_t index);

  float cellSize_;
  std::vector<std::unique_ptr<Batch>> batches_;
  std::map<Key, size_t> byKey_;
  std::vector<size_t> changed_;
  bool built_ = false;
};

}  // namespace nl

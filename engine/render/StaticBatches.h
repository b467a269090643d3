// Static geometry merged for drawing: every static MeshRenderer joins the batch of its material and its
// cell of a square grid on the ground (so culling still helps), and each batch is one mesh in world space.
// Shadows ignore materials, so every static shadow caster also joins the shadow batch of its cell on a
// coarser grid: positions only, corners at the same place shared. Renderers enabled or disabled after
// the load join or leave their batches, whose meshes are remade before the next frame.
// A batch's mesh is the only copy of its members' shapes (they drop theirs once merged) and, once the
// GPU keeps its own copy, drops its contents too (HandOver): a remake makes every shape again from the
// members' fields and reads the guests' meshes (MovingGroups makes those again first: RefillGuests).
// Guests: the merged meshes of a moving object at rest (MovingGroups) join the batches of their cells
// until it moves again, so a closed door costs no draw of its own. Owned by the Renderer; main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/render/MeshData.h"

namespace nl {

struct Material;
class MaterialLibrary;
class MeshRenderer;
class RenderBackend;

class StaticBatches {
 public:
  struct Batch {
    int material = 0;     // index in the material library; -1 for a shadow batch
    int cellX = 0, cellZ = 0;
    bool shadow = false;  // the casters of a shadow cell (drawn in the shadow pass only)
    std::vector<MeshRenderer*> members;
    struct Guest {
      const MeshData* mesh = nullptr;  // owned by the guest, unchanged while it is here
      Mat4 model;                      // the guest's space to the world
    };
    std::vector<Guest> guests;
    MeshData mesh;
  };

  // Grid cells in metres: of the colour batches, and of the shadow batches.
  StaticBatches(float cellSize, float shadowCellSize) : cellSize_(cellSize), shadowCellSize_(shadowCellSize) {}

  // Regroups the static renderers among `renderers` (the others get batchIndex and shadowBatchIndex -1)
  // and remakes every mesh (or, `remakeNow` false, leaves them to the next RefreshChanged); the meshes
  // of the batches before are released from `backend`.
  void Build(const std::vector<MeshRenderer*>& renderers, const MaterialLibrary& library, RenderBackend& backend,
             bool remakeNow = true);
  bool Built() const { return built_; }
  // A static renderer that appears after Build joins (or starts) its batch.
  void Add(MeshRenderer& r, const MaterialLibrary& library);
  void Remove(MeshRenderer& r);
  // A guest mesh joins the colour batch of `material` (or, with material -1, the shadow batch) of the cell
  // its world bounds' centre lies in; returns that batch's index. Its mesh is read at the next
  // RefreshChanged and must stay unchanged until RemoveGuest.
  size_t AddGuest(const MeshData& mesh, const Mat4& model, int material, const Bounds& world);
  void RemoveGuest(size_t batch, const MeshData& mesh);
  // Remakes the meshes of the batches whose members changed since the last call; the copies `backend`
  // kept of the meshes before are released.
  void RefreshChanged(RenderBackend& backend);
  // The batches RefreshChanged will remake (unsorted, maybe repeated): their guests' meshes must have
  // their contents then.
  const std::vector<size_t>& Changed() const { return changed_; }
  // Drops the contents of every batch mesh `backend` keeps a copy of (RenderBackend::KeepMesh).
  void HandOver(RenderBackend& backend);
  const std::vector<std::unique_ptr<Batch>>& All() const { return batches_; }
  void Clear();

 private:
  using Key = std::tuple<int, int, int>;  // material (-1: shadow), cell x, cell z
  Key KeyOf(MeshRenderer& r, const Material& material) const;
  Key ShadowKeyOf(MeshRenderer& r) const;
  size_t BatchFor(const Key& key);  // finds or starts it
  void Join(MeshRenderer& r, const MaterialLibrary& library);
  void Restart(Batch& b, RenderBackend& backend);  // an empty mesh of the next version
  static void Settle(MeshData& mesh, RenderBackend& backend);  // done: to the backend, or kept tight

  float cellSize_, shadowCellSize_;
  std::vector<std::unique_ptr<Batch>> batches_;
  std::map<Key, size_t> byKey_;
  std::vector<size_t> changed_;
  bool built_ = false;
};

}  // namespace nl

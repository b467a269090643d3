// Moving objects merged for drawing. The dynamic renderers under one object that moves as a whole (a
// door leaf with its planks, handle and hinges; a drawer with its front and knob; the sliding shelf with
// its books) become one mesh per material in that root object's space, drawn with the root's world
// matrix, and one mesh of all their shadow casters (the shadow pass ignores materials).
//
// The root of a renderer: walking up from its object, the highest ancestor whose subtree holds no static
// renderer (a subtree with walls or furniture in it is part of the level, not one moving thing); the walk
// stops early at an object that was seen to move on its own. Nothing here knows what moves things (an
// animator, a rigidbody, game code), so each planned frame every part is checked against what its mesh
// was made from:
//   - its pose relative to the root changed (a child animated or moved by hand, reparented): the highest
//     object on the way up that changed becomes a root of its own and the group is regrouped;
//   - its shape, `center`, material, colour or shadow flag changed: it leaves the group and is drawn
//     alone from then on (`drawAlone`), so something that keeps changing costs no remakes;
//   - switched off or on (it unregisters, or registers again): the group's meshes are remade.
// Parts that could not look the same merged stay alone: transparent ones (they are sorted far to near
// one by one), mirrored ones (a merged mesh would flip their winding), static ones (StaticBatches).
// A root with a single part makes no group.
//
// At rest: a group whose root has not moved for kRestPlans planned frames lends its meshes to the static
// batches of their cells (StaticBatches guests) and draws nothing of its own until the root moves, its
// meshes change or it is dissolved; so the house's closed doors and drawers cost no draws of their own,
// and one that opens costs a remake of a few batches as it starts and once it has stopped.
//
// Copies: a group's meshes are the only copy of its parts' shapes (they drop theirs once merged). Once
// the GPU keeps its own copy of a group drawn by itself, or once a group at rest is inside its batches,
// the group drops their contents too (HandOver); they are made again from the parts when next needed:
// when it moves out of the batches, and before a batch it is a guest of is remade (RefillGuests; its
// joining the batches after drawing itself included).
// Owned by the Renderer; main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"

namespace nl {

class MaterialLibrary;
class MeshRenderer;
class RenderBackend;
class SceneObject;
class StaticBatches;

class MovingGroups {
 public:
  // A transform between a part and its root, as it was when the part joined.
  struct Link {
    const SceneObject* object = nullptr;
    const SceneObject* parent = nullptr;
    Vec3 position, scale;
    Quat rotation;
  };
  struct Part {
    MeshRenderer* renderer = nullptr;
    uint32_t version = 0;  // of the part's transform when last checked
    uint64_t fieldKey = 0;
    Vec3 center, scale;    // `center`; the object's lossy scale (the shape's pattern coordinates follow it)
    Color color;
    std::string material;
    bool castShadows = true;
    Mat4 toRoot;            // the shape's space to the root's (chain of local matrices, then `center`)
    std::vector<Link> chain;  // the part's object first, up to the root's child
  };
  struct Piece {
    int material = 0;  // index in the material library
    bool doubleSided = false;
    MeshData mesh;     // root space
    Bounds world;      // at the root's pose of `rootVersion`
  };
  struct Group {
    const SceneObject* root = nullptr;
    std::vector<Part> parts;
    std::vector<Piece> pieces;  // one per material
    MeshData shadow;            // every part that casts a shadow, positions only
    Bounds shadowWorld;
    Mat4 rootWorld;
    uint32_t rootVersion = 0;  // 0: world matrix and bounds not made yet
    bool dirty = true;         // meshes to be remade
    int stillPlans = 0;        // planned frames since the root last moved
    // While at rest: the batches its meshes are guests of (index, mesh); empty when it draws itself.
    std::vector<std::pair<size_t, const MeshData*>> guestOf;
  };

  static constexpr int kRestPlans = 30;

  // A dynamic renderer that registered: placed at the next Refresh.
  void Add(MeshRenderer& r);
  // A renderer that unregistered leaves its group (or the queue).
  void Remove(MeshRenderer& r);
  // Static renderers came or went: roots found from now on are looked up again.
  void StaticsChanged() { holdersStale_ = true; }
  // Checks every group against its parts, splits and regroups what changed, places the renderers added
  // since, remakes the changed meshes and brings world matrices and bounds up to date. `renderers` are
  // the registered ones (the static among them decide where roots stop). True when the set of renderers
  // in no group changed (the caller's list of renderers drawn alone is then stale).
  // Groups at rest join `batches` (remade at its next RefreshChanged, which must follow) when given.
  bool Refresh(const std::vector<MeshRenderer*>& renderers, const MaterialLibrary& library, RenderBackend& backend,
               StaticBatches* batches);
  // Every group, live or not (a null entry is a free slot); index = MeshRenderer::groupIndex.
  const std::vector<std::unique_ptr<Group>>& All() const { return groups_; }
  // Drops every group (their renderers get groupIndex -1) and the objects seen to move; releases the
  // meshes from `backend` when given. Guests are not taken out of the batches: clear or rebuild those too.
  // The groups found next start at rest (a level that has just loaded is still).
  void Clear(RenderBackend* backend);
  // Makes the contents of the meshes of the groups that are guests of any of `batches` again where
  // they were dropped: the batches are about to be remade (StaticBatches::Changed).
  void RefillGuests(const std::vector<size_t>& batches, const MaterialLibrary& library);
  // Drops the contents held elsewhere: of a group at rest (its batches hold them; a copy the GPU still
  // has of it is released), and of a group drawn by itself whose meshes `backend` keeps.
  void HandOver(RenderBackend& backend);

 private:
  void Queue(MeshRenderer& r);  // into pending_, once
  void CheckGroup(size_t index, std::vector<size_t>& regroup, bool& aloneChanged);
  bool ChainHolds(const Part& part, const SceneObject* root);
  void Dissolve(size_t index, RenderBackend& backend, StaticBatches* batches);
  void Leave(Group& g, StaticBatches* batches);
  void Join(Group& g, StaticBatches& batches);
  static bool Dropped(const Group& g);
  void Refill(Group& g, const MaterialLibrary& library);
  void Place(const std::vector<MeshRenderer*>& renderers, const MaterialLibrary& library);
  const SceneObject* RootOf(const SceneObject& object) const;
  bool MakePart(MeshRenderer& r, const SceneObject& root, const MaterialLibrary& library, Part& part) const;
  void Remake(Group& g, const MaterialLibrary& library);
  size_t NewGroup(const SceneObject* root);

  std::vector<std::unique_ptr<Group>> groups_;
  std::vector<size_t> free_;
  std::unordered_map<const SceneObject*, size_t> byRoot_;
  std::vector<MeshRenderer*> pending_;
  // Objects seen to move relative to the root they were merged under. Only compared, never followed:
  // an entry may outlive its object, which at worst makes a later object at that address a root.
  std::unordered_set<const SceneObject*> movers_;
  // Objects with a static renderer in their subtree (roots stop below them).
  std::unordered_set<const SceneObject*> holders_;
  bool holdersStale_ = true;
  bool startStill_ = true;  // the next groups placed start at rest
};

}  // namespace nl

// Moving objects merged for drawing: whatever the parts do on their own, a frame must show exactly what
// drawing every part by itself would show. The checks compare the plan's triangles (world corners in
// winding order, material, colour; the shadow casters' corners) with the triangles of the renderers in
// the scene, frame after frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "RenderTestScene.h"
#include "engine/render/Material.h"
#include "engine/render/MovingGroups.h"

namespace nl {
namespace {

using test::RenderTestScene;

constexpr int kRest = MovingGroups::kRestPlans;

// A corner: world position in millimetres, pattern coordinates in thousandths.
using Corner = std::array<long, 5>;

struct Triangle {
  std::array<Corner, 3> corners{};
  int material = -1;             // -1: a shadow caster (no material, no pattern)
  std::array<long, 4> colour{};  // vertex colour times tint, thousandths
  auto operator<=>(const Triangle&) const = default;
};

long Milli(float v) { return std::lround(v * 1000.0f); }

void AddTriangles(std::vector<Triangle>& out, const MeshData& mesh, const Mat4& model, int material, const Color& tint) {
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    Triangle t;
    t.material = material;
    for (size_t k = 0; k < 3; ++k) {
      const MeshVertex& v = mesh.vertices[mesh.indices[i + k]];
      const Vec3 p = model.TransformPoint(v.position);
      t.corners[k] = {Milli(p.x), Milli(p.y), Milli(p.z), 0, 0};
      if (material >= 0) {
        t.corners[k][3] = Milli(v.uv.x);
        t.corners[k][4] = Milli(v.uv.y);
        t.colour = {Milli(v.color.r * tint.r), Milli(v.color.g * tint.g), Milli(v.color.b * tint.b),
                    Milli(v.color.a * tint.a)};
      }
    }
    // From the smallest corner on, keeping the winding (a flipped triangle would be culled); a shadow
    // caster's winding does not matter (the shadow pass culls nothing), so its corners are sorted.
    if (material < 0) std::sort(t.corners.begin(), t.corners.end());
    else std::rotate(t.corners.begin(), std::min_element(t.corners.begin(), t.corners.end()), t.corners.end());
    out.push_back(t);
  }
}

// A backend that keeps its own copy of every mesh it draws, as the GPU does, and forgets at once every
// copy nobody asked it to keep that was not drawn this frame (the GL backend waits 600 frames): so the
// renderer drops the contents of merged meshes once they are kept, and every frame must be drawn from
// copies the backend really holds.
class KeepingBackend : public NullRenderBackend {
 public:
  bool IsGpu() const override { return true; }  // the renderer plans every frame and hands meshes over
  void RenderScene(const FramePlan& plan, RenderStats& stats) override {
    NullRenderBackend::RenderScene(plan, stats);
    ++frame_;
    for (const ViewPlan& v : plan.views)
      for (const auto* list : {&v.opaque, &v.transparent})
        for (uint32_t i : *list) Upload(*plan.items[i].mesh);
    for (uint32_t i : plan.shadow.casters) Upload(*plan.items[i].mesh);
    std::erase_if(copies_, [this](const auto& c) { return !c.second.kept && c.second.drawn != frame_; });
  }
  void ReleaseMesh(uint64_t id) override { copies_.erase(id); }
  bool KeepMesh(const MeshData& mesh) override {
    auto it = copies_.find(mesh.id);
    if (it == copies_.end() || it->second.mesh.version != mesh.version) return false;
    it->second.kept = true;
    return true;
  }
  // What it draws for `mesh`: its copy (contents as the backend holds them).
  const MeshData& Drawn(const MeshData& mesh) const {
    auto it = copies_.find(mesh.id);
    return it != copies_.end() && it->second.mesh.version == mesh.version ? it->second.mesh : mesh;
  }
  std::vector<std::string> faults;  // meshes asked for whose contents are gone and that it does not hold

 private:
  struct Copy {
    MeshData mesh;
    bool kept = false;
    int drawn = 0;
  };
  void Upload(const MeshData& mesh) {
    Copy& c = copies_[mesh.id];
    c.drawn = frame_;
    if (c.mesh.version == mesh.version && (!c.mesh.vertices.empty() || mesh.Empty())) return;
    if (mesh.Dropped()) {
      faults.push_back("mesh " + std::to_string(mesh.id) + " version " + std::to_string(mesh.version));
      return;
    }
    c.mesh = mesh;
    c.kept = false;
  }
  std::unordered_map<uint64_t, Copy> copies_;
  int frame_ = 0;
};

struct Shown {
  std::vector<Triangle> surfaces, casters;
  int draws = 0, shadowDraws = 0;
};

Shown FromPlan(Renderer& renderer, const KeepingBackend* keeping = nullptr) {
  const FramePlan& plan = renderer.LastPlan();
  auto drawn = [keeping](const MeshData& m) -> const MeshData& { return keeping ? keeping->Drawn(m) : m; };
  Shown s;
  for (const ViewPlan& v : plan.views)
    for (const auto* list : {&v.opaque, &v.transparent})
      for (uint32_t i : *list) {
        const DrawItem& item = plan.items[i];
        AddTriangles(s.surfaces, drawn(*item.mesh), item.model, item.material, item.tint);
        ++s.draws;
      }
  for (uint32_t i : plan.shadow.casters) {
    AddTriangles(s.casters, drawn(*plan.items[i].mesh), plan.items[i].model, -1, Color::White());
    ++s.shadowDraws;
  }
  std::sort(s.surfaces.begin(), s.surfaces.end());
  std::sort(s.casters.begin(), s.casters.end());
  return s;
}

// What drawing each live renderer by itself shows.
Shown FromRenderers(const std::vector<MeshRenderer*>& renderers) {
  const MaterialLibrary& lib = Materials();
  Shown s;
  for (MeshRenderer* r : renderers) {
    if (!r->IsActiveAndEnabled()) continue;
    const Material* m = lib.Find(r->material.name);
    if (!m) m = &lib.Default();
    if (r->isStatic) {  // batched: patterns mapped in the world, tint in the vertices
      MeshData world;
      AppendTransformed(world, r->Mesh(), r->ModelMatrix(), r->color);
      AddTriangles(s.surfaces, world, Mat4::Identity(), m->index, Color::White());
    } else {
      AddTriangles(s.surfaces, r->Mesh(), r->ModelMatrix(), m->index, r->color);
    }
    if (r->castShadows && !m->transparent) AddTriangles(s.casters, r->Mesh(), r->ModelMatrix(), -1, Color::White());
  }
  std::sort(s.surfaces.begin(), s.surfaces.end());
  std::sort(s.casters.begin(), s.casters.end());
  return s;
}

// Two doors in a folder beside a static wall: each leaf has its own renderer and planks of the same
// material, a handle of another; one leaf's planks do not cast shadows, one of its planks is mirrored
// (a merged mesh would turn its winding; it is drawn by itself). With the wall each leaf is the
// root of its parts; without it the folder is, until a leaf is seen to move.
struct Doors {
  KeepingBackend* keeping = nullptr;  // when the meshes are drawn by a backend that keeps copies
  RenderTestScene t;
  SceneObject* folder = nullptr;
  SceneObject* leaf[2] = {};
  MeshRenderer* board[2] = {};
  MeshRenderer* plank[2][3] = {};
  MeshRenderer* handle[2] = {};
  std::vector<MeshRenderer*> all;
  bool gone = false;  // door 0 destroyed

  explicit Doors(bool staticWall = true, bool keepingBackend = false)
      : t(keepingBackend ? MakeKeeping(keeping) : nullptr) {
    // All inside one cell of the batching grids (x and z from 0 to 16 m).
    t.AddCamera({5, 1.5f, -2});
    t.AddSun().shadows = true;
    folder = &t.scene.CreateObject("Doors");
    folder->GetTransform().SetPosition({5, 0, 4});
    if (staticWall) {
      MeshRenderer& wall = Add(*folder, "Wall", {0, 1, 1}, "wall_plaster", {6, 2, 0.2f});
      wall.isStatic = true;
    }
    for (int d = 0; d < 2; ++d) {
      leaf[d] = &t.scene.CreateObject("Leaf", folder);
      leaf[d]->GetTransform().SetLocalPosition({d == 0 ? -2.0f : 1.0f, 0, 0});
      board[d] = &leaf[d]->AddComponent<MeshRenderer>();
      board[d]->material = "door_wood";
      board[d]->size = {0.9f, 2, 0.05f};
      board[d]->center = {0.45f, 1, 0};
      all.push_back(board[d]);
      for (int k = 0; k < 3; ++k) {
        plank[d][k] = &Add(*leaf[d], "Plank", {0.45f, 0.4f + 0.6f * static_cast<float>(k), -0.04f}, "door_wood",
                           {0.8f, 0.1f, 0.03f});
        plank[d][k]->castShadows = d == 0;
      }
      if (d == 1) plank[d][0]->GetTransform().SetLocalScale({-1, 1, 1});
      handle[d] = &Add(*leaf[d], "Handle", {0.8f, 1, -0.08f}, "dark_metal", {0.04f, 0.04f, 0.1f});
      handle[d]->shape = MeshShape::Cylinder;
      handle[d]->radius = 0.03f;
      handle[d]->height = 0.12f;
    }
    t.renderer->BuildStaticBatches();
  }
  static std::unique_ptr<RenderBackend> MakeKeeping(KeepingBackend*& out) {
    auto b = std::make_unique<KeepingBackend>();
    out = b.get();
    return b;
  }
  MeshRenderer& Add(SceneObject& parent, const char* name, Vec3 at, const char* material, Vec3 size) {
    SceneObject& o = t.scene.CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.material = material;
    r.size = size;
    all.push_back(&r);
    return r;
  }
  // A frame, and whether it showed what the renderers would show drawn one by one.
  ::testing::AssertionResult FrameShowsParts(const std::string& when) {
    t.Frame();
    if (keeping && !keeping->faults.empty())
      return ::testing::AssertionFailure() << when << ": asked to draw " << keeping->faults.front()
                                           << ", whose contents were dropped and which the backend does not hold";
    Shown plan = FromPlan(*t.renderer, keeping), parts = FromRenderers(all);
    if (plan.surfaces != parts.surfaces) {
      auto at = std::mismatch(plan.surfaces.begin(), plan.surfaces.end(), parts.surfaces.begin(), parts.surfaces.end());
      auto show = [](const Triangle& x) {
        std::string s = "material " + std::to_string(x.material);
        for (const Corner& c : x.corners) s += " (" + std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + " uv " + std::to_string(c[3]) + " " + std::to_string(c[4]) + ")";
        return s;
      };
      return ::testing::AssertionFailure()
             << when << ": " << plan.surfaces.size() << " triangles drawn, " << parts.surfaces.size()
             << " in the parts; first difference: drawn "
             << (at.first != plan.surfaces.end() ? show(*at.first) : "none") << ", in the parts "
             << (at.second != parts.surfaces.end() ? show(*at.second) : "none");
    }
    if (plan.casters != parts.casters)
      return ::testing::AssertionFailure() << when << ": " << plan.casters.size() << " shadow triangles drawn, "
                                           << parts.casters.size() << " cast by the parts, or they differ";
    return ::testing::AssertionSuccess();
  }
  void Swing(int d, int frame) {
    if (d == 0 && gone) return;
    leaf[d]->GetTransform().SetLocalEulerAngles({0, 5.0f * static_cast<float>(frame), 0});
  }
  // Destroys door 0; its renderers are gone after the next frame.
  void DestroyDoor() {
    std::vector<MeshRenderer*> doomed{board[0], plank[0][0], plank[0][1], plank[0][2], handle[0]};
    t.scene.Destroy(*leaf[0]);
    t.Frame();
    std::erase_if(all, [&doomed](MeshRenderer* r) { return std::find(doomed.begin(), doomed.end(), r) != doomed.end(); });
    gone = true;
  }
};

TEST(MovingGroups, AnObjectThatMovesAsOneDrawsOncePerMaterialAndJoinsTheBatchesAtRest) {
  for (bool staticWall : {true, false})
  for (bool keeping : {false, true}) {
    SCOPED_TRACE(staticWall ? "doors beside a static wall" : "doors in a folder with nothing static");
    SCOPED_TRACE(keeping ? "drawn from copies the backend keeps" : "drawn from the meshes");
    Doors s(staticWall, keeping);
    ASSERT_TRUE(s.FrameShowsParts("after the load"));
    // At rest everything is in the batches (wood, metal and the plaster wall; one shadow batch) but the
    // mirrored plank, drawn by itself.
    const int still = Shown(FromPlan(*s.t.renderer)).draws;
    EXPECT_EQ(still, (staticWall ? 3 : 2) + 1);
    EXPECT_EQ(s.t.Stats().shadowDrawCalls, 1);

    // One door swings: its wood and its metal are drawn at its pose, with one shadow draw of its own;
    // the other door stays in the batches.
    for (int f = 1; f <= 6; ++f) {
      s.Swing(0, f);
      ASSERT_TRUE(s.FrameShowsParts("door 0 swinging, frame " + std::to_string(f)));
    }
    EXPECT_EQ(s.t.Stats().meshDrawCalls, still + 2);
    EXPECT_EQ(s.t.Stats().shadowDrawCalls, 2);

    // Both swing, then stop: once still for long enough they go back into the batches.
    for (int f = 7; f <= 10; ++f) {
      s.Swing(0, f);
      s.Swing(1, f);
      ASSERT_TRUE(s.FrameShowsParts("both swinging, frame " + std::to_string(f)));
    }
    EXPECT_EQ(s.t.Stats().meshDrawCalls, (staticWall ? 1 : 0) + 4 + 1) << "the batches hold the wall alone";
    for (int f = 0; f <= kRest + 1; ++f) ASSERT_TRUE(s.FrameShowsParts("at rest again, frame " + std::to_string(f)));
    EXPECT_EQ(s.t.Stats().meshDrawCalls, still);
    EXPECT_EQ(s.t.Stats().shadowDrawCalls, 1);
  }
}

TEST(MovingGroups, PartsThatChangeOnTheirOwnAreDrawnAsTheyAre) {
  struct Case {
    const char* what;
    std::function<void(Doors&, int frame)> change;  // called before every frame from the change on
  };
  const Case cases[] = {
      {"a plank switched off disappears", [](Doors& s, int f) { if (f == 0) s.plank[0][1]->SetEnabled(false); }},
      {"a plank switched off and on shows again",
       [](Doors& s, int f) { s.plank[0][1]->SetEnabled(f != 0); }},
      {"a plank switched on and off every frame", [](Doors& s, int f) { s.plank[0][1]->SetEnabled(f % 2 == 1); }},
      {"a plank moved by hand is drawn where it is",
       [](Doors& s, int f) { if (f == 0) s.plank[0][1]->GetTransform().SetLocalPosition({0.3f, 1.2f, -0.2f}); }},
      {"a handle that turns every frame",
       [](Doors& s, int f) { s.handle[0]->GetTransform().SetLocalEulerAngles({0, 0, 9.0f * static_cast<float>(f)}); }},
      {"a plank taken out of the door and carried",
       [](Doors& s, int f) {
         if (f == 0) s.plank[0][2]->Object().SetParent(nullptr);
         s.plank[0][2]->GetTransform().SetPosition({4, 0.5f + 0.02f * static_cast<float>(f), 1});
       }},
      {"a material swapped shows", [](Doors& s, int f) { if (f == 0) s.plank[0][0]->material = "dark_metal"; }},
      {"a colour changed every frame",
       [](Doors& s, int f) { s.plank[0][0]->color = {1, 0.1f * static_cast<float>(f % 10), 0, 1}; }},
      {"a plank resized", [](Doors& s, int f) { if (f == 0) s.plank[0][0]->size = {0.8f, 0.3f, 0.03f}; }},
      {"a board offset", [](Doors& s, int f) { if (f == 0) s.board[0]->center = {0.45f, 1.1f, 0}; }},
      {"a plank made see-through", [](Doors& s, int f) { if (f == 0) s.plank[0][0]->color = {1, 1, 1, 0.5f}; }},
      {"a plank that stops casting a shadow", [](Doors& s, int f) { if (f == 0) s.plank[0][0]->castShadows = false; }},
      {"a plank mirrored", [](Doors& s, int f) { if (f == 0) s.plank[0][0]->GetTransform().SetLocalScale({-1, 1, 1}); }},
      {"a leaf scaled", [](Doors& s, int f) { if (f == 0) s.leaf[0]->GetTransform().SetLocalScale({1, 1.2f, 1}); }},
      {"a new part added to a leaf",
       [](Doors& s, int f) { if (f == 0) s.Add(*s.leaf[0], "Knocker", {0.45f, 1.5f, -0.1f}, "dark_metal", {0.1f, 0.1f, 0.1f}); }},
      {"a whole door hidden", [](Doors& s, int f) { if (f == 0) s.leaf[0]->SetActive(false); }},
      {"a whole door destroyed", [](Doors& s, int f) { if (f == 0) s.DestroyDoor(); }},
  };
  for (const Case& c : cases) {
    for (bool swinging : {false, true})
    for (bool keeping : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (swinging ? ", the door swinging" : ", the door at rest") +
                   (keeping ? ", drawn from copies the backend keeps" : ""));
      Doors s(true, keeping);
      ASSERT_TRUE(s.FrameShowsParts("before"));
      for (int f = 0; f < kRest + 6; ++f) {
        if (swinging && f < kRest / 2) s.Swing(0, f + 1);
        c.change(s, f);
        ASSERT_TRUE(s.FrameShowsParts("frame " + std::to_string(f)));
      }
    }
  }
}

// A part that keeps moving on its own is split off once; the rest of its object is not remade every frame.
TEST(MovingGroups, APartThatKeepsMovingIsSplitOffOnce) {
  Doors s;
  auto versions = [&s] {
    std::vector<std::pair<uint64_t, uint32_t>> v;
    for (const DrawItem& item : s.t.renderer->LastPlan().items) v.push_back({item.mesh->id, item.mesh->version});
    std::sort(v.begin(), v.end());
    return v;
  };
  std::vector<std::pair<uint64_t, uint32_t>> before;
  for (int f = 0; f < kRest - 2; ++f) {
    s.handle[0]->GetTransform().SetLocalEulerAngles({0, 0, 9.0f * static_cast<float>(f)});
    ASSERT_TRUE(s.FrameShowsParts("frame " + std::to_string(f)));
    if (f == 2) before = versions();
  }
  EXPECT_EQ(versions(), before) << "a mesh was remade while only the handle turned";
}

// Once the backend keeps a merged mesh, its contents here are dropped; whatever happens next (a door
// that opens and closes, the view turned away for a long time and back) is drawn from copies the
// backend holds, or from contents made again.
TEST(MovingGroups, MergedMeshesDropTheirContentsOnceTheBackendKeepsThem) {
  Doors s(true, true);
  ASSERT_TRUE(s.FrameShowsParts("after the load"));
  ASSERT_TRUE(s.FrameShowsParts("the frame after"));
  // At rest everything but the mirrored plank is in the batches, whose contents the backend now holds.
  int batches = 0;
  for (const DrawItem& item : s.t.renderer->LastPlan().items) {
    if (item.mesh->Empty()) continue;
    const Mat4 identity = Mat4::Identity();
    const bool inBatch = std::equal(item.model.m, item.model.m + 16, identity.m);  // batches are in world space
    if (!inBatch) continue;
    ++batches;
    EXPECT_TRUE(item.mesh->Dropped()) << "a batch drawn and kept still holds its contents";
    EXPECT_TRUE(item.mesh->vertices.empty() && item.mesh->indices.empty());
  }
  EXPECT_GE(batches, 3);

  // Door 0 opens (it leaves the batches and draws itself), stands open until at rest, then closes.
  for (int f = 1; f <= 8; ++f) {
    s.Swing(0, f);
    ASSERT_TRUE(s.FrameShowsParts("opening, frame " + std::to_string(f)));
  }
  for (int f = 0; f <= kRest + 2; ++f) ASSERT_TRUE(s.FrameShowsParts("open, frame " + std::to_string(f)));
  for (int f = 8; f >= 0; --f) {
    s.Swing(0, f);
    ASSERT_TRUE(s.FrameShowsParts("closing, frame " + std::to_string(f)));
  }
  for (int f = 0; f <= kRest + 2; ++f) ASSERT_TRUE(s.FrameShowsParts("closed, frame " + std::to_string(f)));

  // The camera looks away for long enough that copies nobody keeps are forgotten, and back again; the
  // other door moves meanwhile, out of view.
  Camera* camera = nullptr;
  s.t.scene.ForEachDepthFirst([&camera](SceneObject& o) {
    if (!camera) camera = o.GetComponent<Camera>();
  });
  ASSERT_NE(camera, nullptr);
  camera->GetTransform().SetEulerAngles({0, 180, 0});
  for (int f = 0; f < 10 + kRest + 2; ++f) {
    if (f < 10) s.Swing(1, f + 1);
    s.t.Frame();
    EXPECT_EQ(s.t.renderer->LastPlan().views.at(0).opaque.size(), 0u) << "the doors are behind the camera";
  }
  camera->GetTransform().SetEulerAngles({0, 0, 0});
  for (int f = 0; f < 3; ++f) ASSERT_TRUE(s.FrameShowsParts("looking back, frame " + std::to_string(f)));
}

}  // namespace
}  // namespace nl

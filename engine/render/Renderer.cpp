#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/BloomEffect.h"
#include "engine/render/Frustum.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MovingGroups.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/StaticBatches.h"

namespace nl {

namespace {

template <class T>
void AddUnique(std::vector<T*>& v, T* p) {
  if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
template <class T>
void RemoveValue(std::vector<T*>& v, T* p) {
  v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

Color Premultiply(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }

}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend, const RenderOptions& options)
    : backend_(std::move(backend)),
      options_(options),
      batches_(std::make_unique<StaticBatches>(options.staticCellSize, options.staticShadowCellSize)),
      groups_(std::make_unique<MovingGroups>()) {
  if (!options_.materialsFile.empty()) {
    ownLibrary_ = std::make_unique<MaterialLibrary>();
    if (auto error = ownLibrary_->LoadFile(options_.materialsFile))
      std::fprintf(stderr, "nightlatch: %s\n", error->c_str());
  }
  quality_ = std::clamp(options_.qualityLevel, 0, kQualityLevelCount - 1);
}

Renderer::~Renderer() = default;

const MaterialLibrary& Renderer::Library() const { return ownLibrary_ ? *ownLibrary_ : Materials(); }

void Renderer::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
  quality_ = std::clamp(level, 0, kQualityLevelCount - 1);
}

// --- Registration ---------------------------------------------------------------------------------

void Renderer::Register(Camera* c) { AddUnique(cameras_, c); }
void Renderer::Unregister(Camera* c) { RemoveValue(cameras_, c); }
void Renderer::Register(Light* l) { AddUnique(lights_, l); }
void Renderer::Unregister(Light* l) { RemoveValue(lights_, l); }
void Renderer::Register(ParticleEffect* p) { AddUnique(particles_, p); }
void Renderer::Unregister(ParticleEffect* p) { RemoveValue(particles_, p); }

void Renderer::Register(MeshRenderer* r) {
  if (r->registered) return;
  r->registered = true;
  renderers_.push_back(r);
  unbatchedStale_ = true;
  // A static renderer that appears after the load joins (or starts) the batch of its material and cell;
  // a dynamic one is placed in a moving group (or left alone) before the next plan.
  if (r->isStatic) {
    if (batches_->Built()) batches_->Add(*r, Library());
    groups_->StaticsChanged();
  } else {
    groups_->Add(*r);
  }
}

void Renderer::Unregister(MeshRenderer* r) {
  if (!r->registered) return;
  r->registered = false;
  RemoveValue(renderers_, r);
  unbatchedStale_ = true;
  batches_->Remove(*r);
  groups_->Remove(*r);
  if (r->isStatic) groups_->StaticsChanged();
}

void Renderer::ScanScene(Scene& scene) {
  scanned_ = true;
  scene.ForEachDepthFirst([this](SceneObject& o) {
    if (!o.ActiveInHierarchy()) return;
    for (auto& c : o.Components()) {
      if (!c->Enabled() || !c->EnabledInScene()) continue;
      if (auto* cam = dynamic_cast<Camera*>(c.get())) Register(cam);
      else if (auto* mr = dynamic_cast<MeshRenderer*>(c.get())) Register(mr);
      else if (auto* l = dynamic_cast<Light*>(c.get())) Register(l);
      else if (auto* p = dynamic_cast<ParticleEffect*>(c.get())) Register(p);
    }
  });
}

// --- Static batching ------------------------------------------------------------------------------

void Renderer::BuildStaticBatches(bool remakeNow) {
  batches_->Build(renderers_, Library(), *backend_, remakeNow);
  // The moving groups are found again too: which subtrees hold static renderers may have changed.
  groups_->Clear(backend_.get());
  for (MeshRenderer* r : renderers_)
    if (!r->isStatic) groups_->Add(*r);
  unbatchedStale_ = true;
}

void Renderer::OnLevelLoaded(Scene& scene) {
  if (!scanned_) ScanScene(scene);
  // The batches' meshes are made at the first frame that plans the 3D picture, not as part of the load:
  // the menu's first frame, under its fade, needs none of them.
  BuildStaticBatches(false);
}

// --- Frame ----------------------------------------------------------------------------------------

void Renderer::OnAnimate(Scene&, float dt) {
  float density = Quality().particleDensity;
  for (ParticleEffect* p : particles_) p->Simulate(dt, density);
}

void Renderer::BuildPlan(Scene& scene) {
  plan_.Clear();
  plan_.materials = &Library();
  plan_.quality = Quality();
  plan_.environment = environment_;
  PlanScreen(scene);
  // Under an overlay that hides the whole picture nothing is planned: the batches and groups catch up
  // at the next frame that shows the 3D picture.
  const int liveBatches = viewsCovered_ ? 0 : PlanSurfaces();
  Light* sun = viewsCovered_ ? nullptr : PlanSun();
  std::vector<char> seen(plan_.items.size(), 0);
  std::vector<Camera*> cams = viewsCovered_ ? std::vector<Camera*>{} : PlanViews(seen);
  if (sun && sun->shadows && plan_.quality.shadowMapSize > 0 && !cams.empty()) PlanShadows(*cams.back());

  stats_ = RenderStats{};
  stats_.staticBatches = liveBatches;
  for (auto& b : batches_->All())
    if (b->shadow && !b->mesh.Empty()) ++stats_.shadowBatches;
  for (auto& g : groups_->All())
    if (g) ++stats_.movingGroups;
  stats_.renderWidth = plan_.renderWidth;
  stats_.renderHeight = plan_.renderHeight;
  for (char s : seen)
    if (!s) ++stats_.culled;
}

void Renderer::PlanScreen(Scene& scene) {
  if (Platform* p = scene.Get<Platform>()) {
    plan_.screenWidth = p->ScreenWidth();
    plan_.screenHeight = p->ScreenHeight();
    plan_.drawableWidth = p->DrawableWidth();
    plan_.drawableHeight = p->DrawableHeight();
  } else {
    plan_.screenWidth = plan_.drawableWidth = std::max(1, options_.width);
    plan_.screenHeight = plan_.drawableHeight = std::max(1, options_.height);
  }
  float scale = std::clamp(plan_.quality.renderScale, 0.25f, 1.0f);
  plan_.renderWidth = std::max(1, static_cast<int>(std::lround(plan_.screenWidth * scale)));
  plan_.renderHeight = std::max(1, static_cast<int>(std::lround(plan_.screenHeight * scale)));
}

int Renderer::PlanSurfaces() {
  const MaterialLibrary& lib = *plan_.materials;
  // Groups first: one that moves leaves the batches it was a guest of, which are then remade.
  if (groups_->Refresh(renderers_, lib, *backend_, batches_.get())) unbatchedStale_ = true;
  RefreshBatches(lib);
  // Surfaces: the batches (their shadows cast by the shadow batches), the moving groups, then every
  // renderer drawn on its own.
  int liveBatches = 0;
  for (auto& b : batches_->All()) {
    if (b->mesh.Empty()) continue;
    DrawItem item;
    item.mesh = &b->mesh;
    item.bounds = b->mesh.bounds;
    if (b->shadow) {
      item.shadowOnly = true;
    } else {
      ++liveBatches;
      const Material& m = lib.At(std::min(b->material, lib.Count() - 1));
      item.material = m.index;
      item.castShadows = false;
      item.transparent = m.transparent;
      item.doubleSided = m.doubleSided;
    }
    plan_.items.push_back(item);
  }
  for (auto& g : groups_->All()) {
    if (!g || !g->guestOf.empty()) continue;  // at rest: drawn in the batches
    for (const MovingGroups::Piece& piece : g->pieces) {
      if (piece.mesh.Empty()) continue;
      DrawItem item;
      item.mesh = &piece.mesh;
      item.model = g->rootWorld;
      item.material = piece.material;
      item.castShadows = false;
      item.doubleSided = piece.doubleSided;
      item.bounds = piece.world;
      plan_.items.push_back(item);
    }
    if (!g->shadow.Empty()) {
      DrawItem item;
      item.mesh = &g->shadow;
      item.model = g->rootWorld;
      item.shadowOnly = true;
      item.bounds = g->shadowWorld;
      plan_.items.push_back(item);
    }
  }
  if (unbatchedStale_) {
    std::vector<KeptItem> before = std::move(unbatched_);
    unbatched_.clear();
    size_t b = 0;
    for (MeshRenderer* r : renderers_) {
      if (r->batchIndex >= 0 || r->groupIndex >= 0) continue;
      // Registration order is kept, so most renderers find their item where it was.
      while (b < before.size() && before[b].renderer != r) ++b;
      if (b < before.size()) unbatched_.push_back(std::move(before[b++]));
      else unbatched_.push_back(KeptItem{r});
    }
    unbatchedStale_ = false;
  }
  for (KeptItem& kept : unbatched_) {
    // Registered renderers are enabled and active (they leave in OnDisable); the flag says so cheaply.
    if (!kept.renderer->EnabledInScene()) continue;
    RefreshItem(kept, lib);
    if (kept.item.mesh->Empty()) continue;
    plan_.items.push_back(kept.item);
  }
  for (ParticleEffect* p : particles_) {
    if (p->ParticleCount() == 0 || !p->IsActiveAndEnabled()) continue;
    plan_.particles.push_back({p, p->worldSpace ? Vec3::Zero() : p->GetTransform().Position()});
  }
  return liveBatches;
}

void Renderer::RefreshBatches(const MaterialLibrary& lib) {
  // The batches about to be remade read their guests' meshes: those dropped are made again first.
  groups_->RefillGuests(batches_->Changed(), lib);
  batches_->RefreshChanged(*backend_);
}

void Renderer::RefreshItem(KeptItem& kept, const MaterialLibrary& lib) {
  MeshRenderer& r = *kept.renderer;
  // The mesh follows the shape's fields and the object's scale, the pose the transform's version:
  // while none of them (nor `center`) changed, the item made before still holds.
  const uint64_t fieldKey = r.FieldKey();
  const uint32_t version = r.GetTransform().Version();
  DrawItem& item = kept.item;
  if (kept.library != &lib || kept.materialName != r.material.name) {
    const Material* m = lib.Find(r.material.name);
    if (!m) m = &lib.Default();
    item.material = m->index;
    kept.materialName = r.material.name;
    kept.library = &lib;
  }
  if (fieldKey != kept.fieldKey || version != kept.poseVersion || !(r.center == kept.center) || !item.mesh) {
    item.mesh = &r.MeshAndBounds(item.bounds);
    item.model = r.ModelMatrix();
    kept.fieldKey = fieldKey;
    kept.poseVersion = version;
    kept.center = r.center;
  }
  const Material& m = lib.At(item.material);
  item.tint = r.color;
  item.castShadows = r.castShadows && !m.transparent;
  item.transparent = m.transparent || r.color.a < 1.0f;
  item.doubleSided = m.doubleSided;
}

Light* Renderer::PlanSun() {
  // The sun: the brightest enabled directional light.
  Light* sun = nullptr;
  for (Light* l : lights_)
    if (l->type == LightType::Directional && l->IsActiveAndEnabled() && (!sun || l->intensity > sun->intensity))
      sun = l;
  if (sun) {
    plan_.hasSun = true;
    plan_.sunDirection = sun->GetTransform().Forward().Normalized();
    plan_.sunColor = Premultiply(sun->color, sun->intensity);
  }
  return sun;
}

std::vector<Camera*> Renderer::PlanViews(std::vector<char>& seen) {
  // Views in camera depth order; ties keep registration order.
  std::vector<Camera*> cams;
  for (Camera* c : cameras_)
    if (c->IsActiveAndEnabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  float aspect = static_cast<float>(plan_.screenWidth) / static_cast<float>(plan_.screenHeight);
  for (Camera* cam : cams) {
    ViewPlan v;
    v.view = cam->ViewMatrix();
    v.projection = cam->ProjectionMatrix(aspect);
    const Transform& t = cam->GetTransform();
    v.eye = t.Position();
    v.right = t.Right();
    v.up = t.Up();
    v.clearColor = cam->backgroundColor;
    if (auto* bloom = cam->Object().GetComponent<BloomEffect>(); bloom && bloom->Enabled()) {
      v.bloom = true;
      v.bloomThreshold = bloom->threshold;
      v.bloomIntensity = bloom->intensity;
      v.bloomIterations = std::clamp(bloom->iterations, 1, 4);
    }
    Frustum frustum(v.projection * v.view);
    for (uint32_t i = 0; i < plan_.items.size(); ++i) {
      const DrawItem& item = plan_.items[i];
      if (item.shadowOnly) {
        seen[i] = 1;  // not a surface: it is not counted as culled
        continue;
      }
      if (!frustum.Sees(item.bounds)) continue;
      seen[i] = 1;
      (item.transparent ? v.transparent : v.opaque).push_back(i);
    }
    std::stable_sort(v.opaque.begin(), v.opaque.end(),
                     [this](uint32_t a, uint32_t b) { return plan_.items[a].material < plan_.items[b].material; });
    std::stable_sort(v.transparent.begin(), v.transparent.end(), [this, &v](uint32_t a, uint32_t b) {
      return (plan_.items[a].bounds.Center() - v.eye).SqrLength() > (plan_.items[b].bounds.Center() - v.eye).SqrLength();
    });
    for (uint32_t i = 0; i < plan_.particles.size(); ++i) v.particles.push_back(i);
    PlanLamps(v, frustum);
    plan_.views.push_back(std::move(v));
  }
  return cams;
}

void Renderer::PlanLamps(ViewPlan& v, const Frustum& frustum) const {
  // The nearest lamps whose light reaches into view.
  std::vector<std::pair<float, Light*>> lamps;
  for (Light* l : lights_) {
    if (l->type != LightType::Point || !l->IsActiveAndEnabled() || l->intensity <= 0) continue;
    Vec3 p = l->GetTransform().Position();
    Bounds reach;
    reach.Add(p - Vec3::One() * l->range);
    reach.Add(p + Vec3::One() * l->range);
    if (!frustum.Sees(reach)) continue;
    lamps.push_back({(p - v.eye).Length() - l->range, l});
  }
  std::stable_sort(lamps.begin(), lamps.end(), [](auto& a, auto& b) { return a.first < b.first; });
  int maxLamps = std::clamp(plan_.quality.maxPointLights, 0, 8);
  for (size_t i = 0; i < lamps.size() && static_cast<int>(i) < maxLamps; ++i) {
    Light* l = lamps[i].second;
    v.pointLights.push_back({l->GetTransform().Position(), Premultiply(l->color, l->intensity), l->range});
  }
}

void Renderer::PlanShadows(const Camera& top) {
  // Shadows from the sun around what the last camera (the one on top) looks at.
  const ViewPlan& v = plan_.views.back();
  Vec3 forward = top.GetTransform().Forward();
  const float half = 14.0f, depthRange = 40.0f;
  Vec3 centre = v.eye + forward * (half * 0.5f);
  Quat rot = Quat::LookRotation(plan_.sunDirection, std::fabs(plan_.sunDirection.y) > 0.99f ? Vec3{0, 0, 1} : Vec3::Up());
  Mat4 lightWorld = Mat4::TRS(centre - plan_.sunDirection * (depthRange * 0.5f), rot, Vec3::One());
  Mat4 lightView = Mat4::Scaling({1, 1, -1}) * lightWorld.Inverse();
  // Snap the centre to whole shadow texels so edges do not crawl as the camera moves.
  float texel = 2 * half / static_cast<float>(plan_.quality.shadowMapSize);
  Vec3 origin = lightView.TransformPoint({0, 0, 0});
  Vec3 snapped{std::floor(origin.x / texel) * texel, std::floor(origin.y / texel) * texel, origin.z};
  lightView = Mat4::Translation(snapped - origin) * lightView;
  Mat4 proj = Mat4::Orthographic(-half, half, -half, half, 0.1f, depthRange);
  plan_.shadow.enabled = true;
  plan_.shadow.lightViewProjection = proj * lightView;
  plan_.shadow.mapSize = plan_.quality.shadowMapSize;
  plan_.shadow.soft = plan_.quality.softShadows;
  Frustum lightFrustum(plan_.shadow.lightViewProjection);
  for (uint32_t i = 0; i < plan_.items.size(); ++i)
    if (plan_.items[i].castShadows && lightFrustum.Sees(plan_.items[i].bounds)) plan_.shadow.casters.push_back(i);
}

void Renderer::OnRender(Scene& scene) {
  scene_ = &scene;
  if (!scanned_) ScanScene(scene);
  if (Platform* p = scene.Get<Platform>(); p && p->InBackground()) {
    stats_ = RenderStats{};  // nothing is drawn while hidden
    planPending_ = false;
    return;
  }
  planPending_ = false;
  PlanScreen(scene);
  viewsCovered_ = false;
  const OverlayViewport viewport{plan_.screenWidth, plan_.screenHeight, backend_->IsGpu()};
  for (auto& [order, pass] : overlays_) viewsCovered_ = viewsCovered_ || pass->CoversScreen(viewport);
  if (backend_->IsGpu()) {
    BuildPlan(scene);
    backend_->RenderScene(plan_, stats_);
    // What the GPU now keeps needs no copy here; a backend that keeps none (null) leaves every copy.
    batches_->HandOver(*backend_);
    groups_->HandOver(*backend_);
  } else {
    // Nothing draws the plan: the null backend only needs the image size now, the rest waits until
    // Stats() or LastPlan() asks (Settle).
    plan_.Clear();
    plan_.quality = Quality();
    PlanScreen(scene);
    RefreshBatches(Library());
    stats_ = RenderStats{};
    stats_.renderWidth = plan_.renderWidth;
    stats_.renderHeight = plan_.renderHeight;
    backend_->RenderScene(plan_, stats_);  // an empty plan: the size, no draws
    planPending_ = true;
  }

  overlayViewport_ = {plan_.screenWidth, plan_.screenHeight, backend_->IsGpu()};
  backend_->BeginOverlays(plan_);
  inOverlay_ = true;
  auto overlays = overlays_;  // a pass may remove itself
  for (auto& [order, pass] : overlays) {
    if (std::find(overlays_.begin(), overlays_.end(), std::make_pair(order, pass)) == overlays_.end()) continue;
    pass->DrawOverlay(*this, overlayViewport_);
    if (!clipStack_.empty()) {
      clipStack_.clear();  // an unbalanced pass must not clip the next one
      backend_->SetClipRect(nullptr);
    }
  }
  inOverlay_ = false;
  backend_->EndOverlays();
  backend_->Finish(plan_);
}

void Renderer::Settle() const {
  if (!planPending_ || !scene_) return;
  auto* self = const_cast<Renderer*>(this);
  self->planPending_ = false;
  const RenderStats overlays = stats_;  // what the overlay passes drew so far
  self->BuildPlan(*scene_);
  self->backend_->RenderScene(plan_, self->stats_);  // the null backend counts what it would draw
  self->stats_.overlayDrawCalls += overlays.overlayDrawCalls;
  self->stats_.drawCalls += overlays.drawCalls;
}

void Renderer::OnShutdown(Scene&) {
  Settle();
  backend_->Shutdown();
  cameras_.clear();
  renderers_.clear();
  unbatched_.clear();
  lights_.clear();
  particles_.clear();
  overlays_.clear();
  batches_->Clear();
  groups_->Clear(nullptr);
}

// --- Overlays and 2D ------------------------------------------------------------------------------

void Renderer::AddOverlay(RenderOverlay* pass, int order) {
  RemoveOverlay(pass);
  auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                             [](int o, const std::pair<int, RenderOverlay*>& e) { return o < e.first; });
  overlays_.insert(at, {order, pass});
}

void Renderer::RemoveOverlay(RenderOverlay* pass) {
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [pass](auto& e) { return e.second == pass; }),
                  overlays_.end());
}

TextureId Renderer::CreateTexture(int w, int h, const uint8_t* pixels, const TextureOptions& o) {
  if (w <= 0 || h <= 0) return 0;
  return backend_->CreateTexture(w, h, pixels, o);
}
bool Renderer::UpdateTexture(TextureId id, int w, int h, const uint8_t* pixels) {
  return id != 0 && w > 0 && h > 0 && backend_->UpdateTexture(id, w, h, pixels);
}
bool Renderer::UpdateTextureRegion(TextureId id, int x, int y, int w, int h, const uint8_t* pixels) {
  return id != 0 && w > 0 && h > 0 && backend_->UpdateTextureRegion(id, x, y, w, h, pixels);
}
void Renderer::DestroyTexture(TextureId id) {
  if (id) backend_->DestroyTexture(id);
}
bool Renderer::TextureSize(TextureId id, int& w, int& h) const { return backend_->TextureSize(id, w, h); }

void Renderer::DrawTriangles2D(TextureId texture, const Vertex2D* vertices, size_t count) {
  if (!inOverlay_ || count < 3) return;
  backend_->DrawTriangles2D(texture, vertices, count - count % 3, stats_);
}

void Renderer::DrawQuad2D(TextureId texture, const Rect& r, const Color& tint, const Rect& uv) {
  // uv.y is measured from the texture's top row; the quad's top edge is r.y + r.height.
  Vertex2D v[6];
  Vec2 p0{r.x, r.y}, p1{r.x + r.width, r.y}, p2{r.x + r.width, r.y + r.height}, p3{r.x, r.y + r.height};
  Vec2 t0{uv.x, uv.y + uv.height}, t1{uv.x + uv.width, uv.y + uv.height}, t2{uv.x + uv.width, uv.y}, t3{uv.x, uv.y};
  v[0] = {p0, t0, tint};
  v[1] = {p1, t1, tint};
  v[2] = {p2, t2, tint};
  v[3] = {p0, t0, tint};
  v[4] = {p2, t2, tint};
  v[5] = {p3, t3, tint};
  DrawTriangles2D(texture, v, 6);
}

void Renderer::PushClipRect(const Rect& r) {
  Rect c = r;
  if (!clipStack_.empty()) {
    const Rect& p = clipStack_.back();
    float x0 = std::max(p.x, c.x), y0 = std::max(p.y, c.y);
    float x1 = std::min(p.x + p.width, c.x + c.width), y1 = std::min(p.y + p.height, c.y + c.height);
    c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clipStack_.push_back(c);
  backend_->SetClipRect(&clipStack_.back());
}

void Renderer::PopClipRect() {
  if (clipStack_.empty()) return;
  clipStack_.pop_back();
  backend_->SetClipRect(clipStack_.empty() ? nullptr : &clipStack_.back());
}

// --- Helpers --------------------------------------------------------------------------------------

void SetQualityLevel(Scene& scene, int level, bool applyExpensiveChanges) {
  if (auto* r = scene.Get<Renderer>()) r->SetQualityLevel(level, applyExpensiveChanges);
}

int GetQualityLevel(const Scene& scene) {
  auto* r = scene.Get<Renderer>();
  return r ? r->GetQualityLevel() : 0;
}

}  // namespace nl

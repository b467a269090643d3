// Component methods of the render library that need the Renderer (registration) or math helpers.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/BloomEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace nl {

namespace {
// The result can be null, when the scene has no Renderer, so callers test it.
Renderer* RendererOf(const Component& c) { return c.GetScene().Get<Renderer>(); }

// World to eye: the inverse of the camera's rotation and position, then z flipped, because the scene
// looks along +z and OpenGL's eye space looks along -z.
Mat4 EyeMatrix(const Transform& t) {
  // The scale is fixed at one, so scaling the camera's object does not stretch the picture.
  Mat4 world = Mat4::TRS(t.Position(), t.Rotation(), Vec3::One());
  Mat4 flip = Mat4::Scaling({1, 1, -1});
  return flip * world.Inverse();
}
}  // namespace

// --- Camera ---------------------------------------------------------------------------------------

Mat4 Camera::ViewMatrix() const { return EyeMatrix(GetTransform()); }

Mat4 Camera::ProjectionMatrix(float aspect) const {
  float n = std::max(0.001f, nearClipPlane);
  // Far stays at least 0.01 beyond near, so the depth range never shrinks to zero: near 0 and far
  // 0 become 0.001 and 0.011.
  float f = std::max(n + 0.01f, farClipPlane);
  return Mat4::Perspective(std::clamp(fieldOfView, 1.0f, 179.0f), std::max(0.01f, aspect), n, f);
}

Ray Camera::ScreenPointToRay(Vec2 pixel, Vec2 screen) const {
  float aspect = screen.x / std::max(1.0f, screen.y);
  // Pixels map to -1..1 across the screen: on a width of 1920, 0 gives -1, 960 gives 0 and 1920
  // gives 1.
  float ndcX = pixel.x / std::max(1.0f, screen.x) * 2 - 1;
  float ndcY = pixel.y / std::max(1.0f, screen.y) * 2 - 1;
  float t = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * kDegToRad * 0.5f);
  Vec3 local{ndcX * t * aspect, ndcY * t, 1};
  const Transform& tr = GetTransform();
  return {tr.Position(), (tr.Rotation() * local).Normalized()};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screen) const {
  Vec3 eye = ViewMatrix().TransformPoint(world);  // looking down -z
  float depth = -eye.z;
  float aspect = screen.x / std::max(1.0f, screen.y);
  float t = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * kDegToRad * 0.5f);
  // Keeps the division finite for a point level with the camera. Behind the camera d is negative
  // and mirrors x and y, so callers should check the sign of z before using them.
  float d = std::fabs(depth) < 1e-6f ? 1e-6f : depth;
  float ndcX = eye.x / (d * t * aspect);
  float ndcY = eye.y / (d * t);
  return {(ndcX + 1) * 0.5f * screen.x, (ndcY + 1) * 0.5f * screen.y, depth};
}

void Camera::OnEnable() { if (auto* r = RendererOf(*this)) r->Register(this); }
void Camera::OnDisable() { if (auto* r = RendererOf(*this)) r->Unregister(this); }

Camera* MainCamera(Scene& scene) {
  for (SceneObject* o : scene.FindAllWithTag("MainCamera")) {
    if (!o->ActiveInHierarchy()) continue;
    for (Camera* c : o->GetComponents<Camera>())
      if (c->Enabled()) return c;
  }
  return nullptr;
}

// --- Light ----------------------------------------------------------------------------------------

void Light::OnEnable() { if (auto* r = RendererOf(*this)) r->Register(this); }
void Light::OnDisable() { if (auto* r = RendererOf(*this)) r->Unregister(this); }

// --- RenderSettings -------------------------------------------------------------------------------

void RenderSettings::Apply() {
  Renderer* r = RendererOf(*this);
  if (!r) return;
  // The values are copied, so later changes to this component show only after another Apply. That
  // call also overwrites whatever SetFog has set in between.
  RenderEnvironment& e = r->Environment();
  e.ambientColor = ambientColor;
  e.ambientIntensity = ambientIntensity;
  e.fog = fog;
  e.fogColor = fogColor;
  e.fogMode = fogMode;
  e.fogDensity = fogDensity;
  e.fogStart = fogStart;
  e.fogEnd = fogEnd;
}

void SetFog(Scene& scene, bool on) {
  if (auto* r = scene.Get<Renderer>()) r->Environment().fog = on;
}

bool FogEnabled(const Scene& scene) {
  auto* r = scene.Get<Renderer>();
  return r && r->Environment().fog;
}

// --- MeshRenderer ---------------------------------------------------------------------------------

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : ComponentOf<MeshRenderer>(o),
      shape(o.shape), size(o.size), radius(o.radius), height(o.height), segments(o.segments),
      outline(o.outline), center(o.center), material(o.material), color(o.color),
      castShadows(o.castShadows), isStatic(o.isStatic) {}

uint64_t MeshRenderer::ShapeKey() const {
  // FNV-1a, a 32-bit word at a time, over the fields that shape the mesh and the object's scale
  // (pattern coordinates use it). Every renderer hashes once a frame, so bytes at a time was too slow.
  uint64_t h = 1469598103934665603ull;
  // Reads whole 4-byte words, so n must be a multiple of 4; the assertion below checks the types
  // passed in. memcpy makes the read valid at any alignment.
  auto mix = [&h](const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; i += 4) {
      uint32_t w;
      std::memcpy(&w, b + i, 4);
      h = (h ^ w) * 1099511628211ull;
    }
  };
  static_assert(sizeof(Vec3) % 4 == 0 && sizeof(Vec2) % 4 == 0 && sizeof(float) == 4 && sizeof(int) == 4);
  int s = static_cast<int>(shape);
  mix(&s, sizeof s);
  // Only the fields the current shape uses go in, so changing the radius of a box does not rebuild
  // its mesh. A new field that affects a shape must be added here, or the old mesh stays in use.
  switch (shape) {
    case MeshShape::Box: case MeshShape::Plane: mix(&size, sizeof size); break;
    case MeshShape::Cylinder: mix(&radius, sizeof radius); mix(&height, sizeof height); mix(&segments, sizeof segments); break;
    case MeshShape::Sphere: mix(&radius, sizeof radius); mix(&segments, sizeof segments); break;
    case MeshShape::Extrusion:
      mix(&height, sizeof height);
      if (!outline.empty()) mix(outline.data(), outline.size() * sizeof(Vec2));
      break;
  }
  Vec3 scale = GetTransform().LossyScale();
  mix(&scale, sizeof scale);
  return h;
}

const MeshData& MeshRenderer::Mesh() {
  uint64_t key = ShapeKey();
  if (!mesh_ || key != meshKey_) {
    Vec3 scale = GetTransform().LossyScale();
    MeshData m;
    switch (shape) {
      case MeshShape::Box: m = meshes::Box(size, scale); break;
      case MeshShape::Plane: m = meshes::Plane({size.x, size.z}, scale); break;
      case MeshShape::Cylinder: m = meshes::Cylinder(radius, height, segments, scale); break;
      case MeshShape::Sphere: m = meshes::Sphere(radius, segments, scale); break;
      case MeshShape::Extrusion: m = meshes::Extrusion(outline, height, scale); break;
    }
    // The backend's copy is released by the old mesh's id, which is lost once mesh_ is replaced.
    if (mesh_) {
      if (auto* r = RendererOf(*this)) r->Backend().ReleaseMesh(mesh_->id);
    }
    // References returned earlier may dangle after this, so callers should not hold one across a
    // change of shape.
    mesh_ = std::make_shared<MeshData>(std::move(m));
    meshKey_ = key;
  }
  return *mesh_;
}

void MeshRenderer::RefreshPose() const {
  const Transform& t = GetTransform();
  const uint32_t version = t.Version();
  // The transform's version stands in for comparing the whole pose; center is a public field with
  // no version, so it is compared by value.
  if (version == poseVersion_ && center == poseCenter_) return;
  model_ = t.LocalToWorld();
  // Multiplied on the right, the offset applies in the object's own space, so it turns and scales
  // with the object.
  if (!(center == Vec3::Zero())) model_ = model_ * Mat4::Translation(center);
  poseVersion_ = version;
  poseCenter_ = center;
  // Zero marks the cached world bounds as stale; WorldBounds then computes them again.
  boundsMeshKey_ = 0;
}

Mat4 MeshRenderer::ModelMatrix() const {
  RefreshPose();
  return model_;
}

Bounds MeshRenderer::WorldBounds() {
  // Mesh comes first because it brings meshKey_ up to date, and RefreshPose may then reset
  // boundsMeshKey_. The comparison below needs both.
  const MeshData& mesh = Mesh();
  RefreshPose();
  // Since 0 means stale, a mesh whose key happened to be 0 could not be told apart, so its bounds
  // are computed on every call.
  if (boundsMeshKey_ != meshKey_ || meshKey_ == 0) {
    worldBounds_ = mesh.bounds.Transformed(model_);
    boundsMeshKey_ = meshKey_;
  }
  return worldBounds_;
}

void MeshRenderer::OnEnable() { if (auto* r = RendererOf(*this)) r->Register(this); }
void MeshRenderer::OnDisable() { if (auto* r = RendererOf(*this)) r->Unregister(this); }

// --- ParticleEffect -------------------------------------------------------------------------------

ParticleEffect::ParticleEffect(const ParticleEffect& o)
    : ComponentOf<ParticleEffect>(o),
      playOnAwake(o.playOnAwake), looping(o.looping), duration(o.duration), rate(o.rate), burst(o.burst),
      maxParticles(o.maxParticles), lifetime(o.lifetime), startSpeed(o.startSpeed), startSize(o.startSize),
      endSize(o.endSize), startColor(o.startColor), endColor(o.endColor), shapeRadius(o.shapeRadius),
      gravity(o.gravity), worldSpace(o.worldSpace) {}

void ParticleEffect::Awake() {
  // Each effect gets its own sequence, so effects never draw from the game's random source.
  rng_ ^= static_cast<uint32_t>(CreationOrder() * 2654435761u) | 1u;
  // Play comes after the seeding, because a burst draws random numbers at once.
  if (playOnAwake) Play();
}

void ParticleEffect::OnEnable() { if (auto* r = RendererOf(*this)) r->Register(this); }
void ParticleEffect::OnDisable() { if (auto* r = RendererOf(*this)) r->Unregister(this); }

void ParticleEffect::Play() {
  // Calling Play on a running effect does not restart its clock, but it does emit the burst again.
  if (!playing_) {
    playTime_ = 0;
    emitCarry_ = 0;
  }
  playing_ = true;
  if (burst > 0) Emit(burst);
}

// Only emission ends; Simulate keeps moving the living particles until they expire. Clear is the
// reverse: it removes them but leaves the effect playing.
void ParticleEffect::Stop() { playing_ = false; }

void ParticleEffect::Clear() { particles_.clear(); }

float ParticleEffect::Next01() {
  // A 32-bit xorshift step. It would stay at zero forever if the state were ever zero.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result reaches at most 16777215 / 16777216 and
  // never 1.
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleEffect::Emit(int count) {
  if (count <= 0) return;
  Vec3 origin = worldSpace ? GetTransform().Position() : Vec3::Zero();
  for (int i = 0; i < count; ++i) {
    // A uniform direction, then a point inside the sphere along it.
    float z = Next01() * 2 - 1;
    float a = Next01() * 2 * kPi;
    // A uniform height z with a uniform angle gives directions spread evenly over the sphere. The
    // max guards the root against a slightly negative value from rounding.
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    Vec3 dir{r * std::cos(a), z, r * std::sin(a)};
    // Volume grows with the cube of the radius, so the cube root spreads points evenly inside the
    // sphere: a draw of 0.5 lands at about 0.79 of the radius, not at half.
    float dist = shapeRadius * std::cbrt(Next01());
    Particle p;
    p.position = origin + dir * dist;
    p.velocity = dir * startSpeed;
    // Lifetimes vary by a quarter either way: a setting of 2 gives 1.5 to 2.5 seconds. The floor
    // keeps them above zero.
    p.lifetime = std::max(0.01f, lifetime * (0.75f + 0.5f * Next01()));
    particles_.push_back(p);
  }
}

void ParticleEffect::Simulate(float dt, float density) {
  density = std::clamp(density, 0.0f, 1.0f);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Expired particles go before the budget is worked out, so their places can be filled in this
  // same step.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!playing_) return;
  playTime_ += dt;
  if (!looping && playTime_ >= duration) {
    playing_ = false;
    return;
  }
  int budget = static_cast<int>(std::lround(static_cast<float>(maxParticles) * density));
  // Carries fractions of a particle between steps. At rate 10, full density and a dt of 0.016,
  // each step adds 0.16; the seventh reaches 1.12, emits one particle and keeps 0.12.
  emitCarry_ += rate * density * dt;
  int count = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(count);
  // The budget can be below the number alive, for example after density drops; the count is then
  // negative and Emit ignores it. Particles cut here are dropped, not carried over. The burst in
  // Play does not pass through this limit.
  count = std::min(count, budget - static_cast<int>(particles_.size()));
  Emit(count);
}

// Blends linearly from the start colour at t = 0 to the end colour at t = 1. t is not clamped, so
// values outside that range extrapolate.
Color ParticleEffect::ColorAt(float t) const {
  return {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
          startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
}

}  // namespace nl

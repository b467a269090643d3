#include "game/movement/MouseLook.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/common/LevelNames.h"
#include "game/common/StoredKeys.h"
#include "game/movement/Controls.h"

namespace nl::game {

namespace {
const std::string kSensitivityKey{keys::kSensitivity};
}

void MouseLook::Init(Transform& character, Transform& camera) {
  scene_ = &character.Owner().GetScene();
  m_CharacterTargetRot = character.LocalRotation();
  m_CameraTargetRot = camera.LocalRotation();
  SceneObject* internal = scene_->FindWithTag(names::kInternal);
  control = internal ? internal->GetComponent<Controls>() : nullptr;
  Prefs& prefs = scene_->GetPrefs();
  if (!prefs.HasKey(kSensitivityKey)) prefs.SetFloat(kSensitivityKey, kDefaultSensitivity);
  SetSensitivity(prefs.GetFloat(kSensitivityKey));
  yRot = xRot = 0;
  firstpoint = secondpoint = Vec3{};
}

void MouseLook::SetSensitivity(float sensitivity) {
  XSensitivity = YSensitivity = sensitivity;
  if (scene_) scene_->GetPrefs().SetFloat(kSensitivityKey, sensitivity);
}

void MouseLook::SetRotation(const Quat& rot) {
  m_CharacterTargetRot = rot;
  m_CameraTargetRot = Quat::Identity();
}

void MouseLook::LookRotation(Transform& character, Transform& camera) {
  Scene& scene = character.Owner().GetScene();
  scene_ = &scene;
  yRot = 0;
  xRot = 0;
  const float dt = scene.GetClock().DeltaTime();
  const Controls* pad = control.Get();
  if (const Input* input = scene.Get<Input>()) {
    for (const Touch& t : input->Touches()) {
      Vec2 p = t.position;
      if (pad && pad->InPadMargin(p)) continue;
      if (pad && pad->BannerContains(p)) continue;
      if (t.phase == TouchPhase::Began) {
        firstpoint = Vec3{p.x, p.y, 0};
      } else if (t.phase == TouchPhase::Moved) {
        secondpoint = Vec3{p.x, p.y, 0};
        // The turn follows the finger, not the clock: the same drag turns the view as far at any frame
        // rate, by as much as it did at 60 frames per second.
        yRot += (secondpoint.x - firstpoint.x) * kTurnFrameTime * XSensitivity * kYawDegrees;
        xRot += (secondpoint.y - firstpoint.y) * kTurnFrameTime * YSensitivity * kPitchDegrees;
        firstpoint = secondpoint;
      }
    }
  }

  m_CharacterTargetRot = m_CharacterTargetRot * Quat::AngleAxis(yRot, Vec3::Up());
  if (clampVerticalRotation) {
    // The limit is applied in steps of at most 45 degrees: one frame with a long drag can ask for
    // more than a half turn, which would wrap past the limit and flip the view from the ceiling to the
    // floor. Ordinary drags take one step, exactly as a single rotation and clamp.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(xRot) / 45.0f)));
    const Quat step = Quat::AngleAxis(-xRot / static_cast<float>(steps), Vec3::Right());
    for (int i = 0; i < steps; ++i) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot * step);
  } else {
    m_CameraTargetRot = m_CameraTargetRot * Quat::AngleAxis(-xRot, Vec3::Right());
  }

  if (smooth) {
    float t = smoothTime * dt;
    character.SetLocalRotation(Quat::Slerp(character.LocalRotation(), m_CharacterTargetRot, t));
    camera.SetLocalRotation(Quat::Slerp(camera.LocalRotation(), m_CameraTargetRot, t));
  } else {
    character.SetLocalRotation(m_CharacterTargetRot);
    camera.SetLocalRotation(m_CameraTargetRot);
  }
}

Quat MouseLook::ClampRotationAroundXAxis(Quat q) const {
  // A half turn has w = 0; nudge it so the division below stays finite.
  if (std::fabs(q.w) < 1e-6f) q.w = std::signbit(q.w) ? -1e-6f : 1e-6f;
  q.x /= q.w;
  q.y /= q.w;
  q.z /= q.w;
  q.w = 1.0f;
  float angle = 2.0f * kRadToDeg * std::atan(q.x);
  angle = Clamp(angle, MinimumX, MaximumX);
  q.x = std::tan(0.5f * kDegToRad * angle);
  // Only the direction matters; keep the stored target at unit length so it cannot grow frame by frame.
  return q.Normalized();
}

}  // namespace nl::game

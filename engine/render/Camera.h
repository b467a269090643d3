// A camera renders the scene from its object's pose: looking along the object's forward (+z), with +y
// up. Every enabled camera on an active object draws, in order of `depth` (lower first), each over the
// whole screen. The main camera is the enabled camera on the object tagged "MainCamera".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nl {

class Scene;

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

class Camera : public ComponentOf<Camera> {
 public:
  float fieldOfView = 60.0f;    // vertical, degrees
  float nearClipPlane = 0.05f;  // metres
  float farClipPlane = 100.0f;  // metres
  Color backgroundColor{0.02f, 0.025f, 0.045f, 1};
  float depth = 0;              // drawing order among cameras

  // View (world to eye, OpenGL convention) and projection for an aspect ratio width / height.
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // A ray through a screen pixel (origin bottom-left) on a screen of the given size.
  Ray ScreenPointToRay(Vec2 pixel, Vec2 screenSize) const;
  // Where a world point lands on the screen (pixels, origin bottom-left); z is the distance in front of
  // the camera (negative behind it).
  Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const;

  void OnEnable() override;
  void OnDisable() override;
};

// The enabled camera on an active object tagged "MainCamera", or nullptr.
Camera* MainCamera(Scene& scene);

}  // namespace nl

// The ghost's body language and voice, on the object named "Enemy" beside EnemyManager. It only reads
// the ghost: its speed and turning set the figure's animator bools ("Walk", "Turn"; the walk cadence
// follows the speed), the presence loop grows louder as the ghost nears the gameplay camera, a sting
// plays when a chase begins, and on a catch the figure reaches for the player with its face in the
// camera's view. The figure is shown and hidden with the ghost's own renderer. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nl {
class Animator;
class AudioSource;
class SceneObject;
template <class T>
class ClassBuilder;
}  // namespace nl

namespace nl::game {

class EnemyManager;
class PlayerManager;

class GhostFigure : public ComponentOf<GhostFigure> {
 public:
  static void Describe(ClassBuilder<GhostFigure>& b);

  float walkSpeed = 0.12f;      // m/s above which it walks
  float walkCadenceSpeed = 0.9f; // m/s at which the walk plays at its authored pace
  float turnRate = 50;          // degrees/s of turning on the spot that show as a turn
  float presenceVolume = 0.9f;  // the loop's volume at `presenceNear` and closer
  float presenceNear = 1.5f;    // metres
  float presenceFar = 14;       // metres; silent beyond
  float faceDistance = 0.34f;   // metres from the camera to the face in the catch
  float reachSeconds = 0.45f;   // how long the figure lunges in before holding in front of the camera

  // Run-time state, read by the scene dump and the tests.
  float speed = 0;       // m/s over the last frame, on the floor plane
  float yawRate = 0;     // degrees/s over the last frame
  bool shown = false;    // the figure is out (the ghost's renderer is on)
  bool chasing = false;  // the chase flag as of the last frame
  bool reaching = false; // the catch is under way
  float reachTime = 0;   // seconds since the catch
  // Its footsteps, from the child "EnemySteps": one each stepLength metres walked.
  float stepLength = 0.8f;
  float stepTravel = 0;  // metres walked since the last step

  void Start() override;
  void LateUpdate() override;

  // Loudness of the presence at `distance` metres from the ear.
  float PresenceVolumeAt(float distance) const;

 private:
  void Bind();
  void Follow(float dt);
  void Reach(float dt);
  void EndReach();
  void Footsteps(float dt, bool live);

  EnemyManager* enemy_ = nullptr;
  PlayerManager* player_ = nullptr;
  SceneObject* figure_ = nullptr;
  Animator* animator_ = nullptr;
  AudioSource* presence_ = nullptr;
  AudioSource* sting_ = nullptr;
  AudioSource* steps_ = nullptr;
  Vec3 lastPos_{};
  float lastYaw_ = 0;
  bool bound_ = false;
  bool wasGameOver_ = false;
};

}  // namespace nl::game

// A walker on the navigation mesh: given a destination it plans a path, walks it at `speed` with
// `acceleration`, turns its object towards where it goes at `angularSpeed`, and stops within
// `stoppingDistance` of the end, where its velocity becomes zero and its path is cleared. The object
// stands `baseOffset` above the mesh. Moving the object by its transform places the agent there (and
// keeps its destination). It counts as an entering object for trigger volumes. Main thread only.
#pragma once

#include "engine/core/BackendLink.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace nl {

class NavMesh;
struct NavAgentState;

class NavMeshAgent : public ComponentOf<NavMeshAgent> {
 public:
  float speed = 3.5f;             // metres / s
  float acceleration = 8.0f;      // metres / s^2
  float angularSpeed = 120.0f;    // degrees / s
  float stoppingDistance = 0.0f;  // metres
  float baseOffset = 0.0f;        // metres from the mesh up to the object's position
  bool isStopped = false;         // stands still but keeps its path
  bool autoBraking = true;        // slows down before the end of the path

  // Plans a path to the point on the mesh nearest `target`. False (the old path kept) when the agent
  // is disabled or off the mesh, or the target is off the mesh or cannot be reached.
  bool SetDestination(const Vec3& target);
  // Forgets the path; the agent stops where it is.
  void ResetPath();
  // Places the agent on the mesh at the point nearest `position` at once, without a path. False when
  // no mesh is near.
  bool Warp(const Vec3& position);
  void SetStopped(bool stopped) { isStopped = stopped; }

  bool HasPath() const;
  bool PathPending() const { return false; }  // paths are planned at once
  float RemainingDistance() const;             // metres along the path to its end; 0 without a path
  Vec3 Velocity() const;                       // metres / s
  Vec3 Destination() const;                    // the end of the current or last path
  bool IsOnNavMesh() const;

  void OnEnable() override;
  void OnDisable() override;
  ~NavMeshAgent() override;

  // Backend bookkeeping (engine/core/BackendLink.h); not for game code.
  BackendLink<NavAgentState, NavMesh> link_;
};

}  // namespace nl

// What the automatic player knows of the house, read from the scene: the navigation mesh it plans on,
// and the passages a path can run through that a player has to open first (room doors and gates, the
// attic hatch, the bookshelf before the hidden room) or must never take (doors that never open, the
// cellar hatch over the trap corridor). The mesh knows none of them: doors are not obstacles to it.
// Main thread only; built once per level, passages re-read as the run changes them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace nl {
class NavMesh;
class Scene;
class SceneObject;
}  // namespace nl

namespace nl::game {
class Door;
}

namespace nl::autoplay {

struct Passage {
  enum class Kind { Door, Hatch, CellarHatch, SecretShelf, Boarded };
  Kind kind = Kind::Door;
  std::string name;          // "door 12", "attic hatch", ...
  int number = 0;            // the door's number, 0 for the others
  Vec3 at{};                 // the middle of the opening, on its floor (metres)
  SceneObject* target = nullptr;  // what to look at to open it (the leaf, the hatch, the button)
  game::Door* door = nullptr;     // its mechanism, for doors and hatches
  float width = 0.9f;        // metres across the opening
  Vec3 normal{};             // across the opening (doors), zero where a side cannot be told
};

struct Crossing {
  int passage = -1;  // index into HouseMap::Passages()
  float along = 0;   // metres along the route from its start
  Vec3 point{};      // where the route passes it
};

struct Route {
  std::vector<Vec3> corners;         // [(x, y, z)] on the mesh, start first
  std::vector<Crossing> crossings;   // in route order
  float length = 0;                  // metres
  bool throughCellar = false;        // it goes down to the cellar or the trap corridor
};

class HouseMap {
 public:
  explicit HouseMap(Scene& scene);

  // Reads the passages of the loaded level again (their objects, not their state).
  void Scan();
  const std::vector<Passage>& Passages() const { return passages_; }

  // A complete route from `from` to the mesh point nearest `to`, with the passages it runs through.
  // Nothing when the mesh has no way there.
  std::optional<Route> Plan(const Vec3& from, const Vec3& to) const;
  // The same, but around the passages `usable` refuses and the cellar: when the shortest way is shut
  // it goes through one of the usable doors instead. Nothing when no such way is found.
  std::optional<Route> PlanAround(const Vec3& from, const Vec3& to,
                                  const std::function<bool(const Passage&)>& usable) const;
  // The mesh point nearest `p` within `radius`, if any.
  std::optional<Vec3> OnMesh(const Vec3& p, float radius) const;
  // A point on the mesh from which the player can look at `target`: between `nearest` and `farthest`
  // metres away (horizontally), reachable from `from`, with the shortest route. Nothing if none.
  std::optional<Vec3> StandPoint(const Vec3& from, const Vec3& target, float nearest, float farthest) const;
  // Fills a route's passages, length and cellar flag from its corners.
  void FindCrossings(Route& r) const;
  // A point straight in front of `target` along `facing` (horizontal), the nearest of `distances` that
  // is on the mesh and reachable: where to look down into an open drawer.
  std::optional<Vec3> StandInFront(const Vec3& from, const Vec3& target, Vec3 facing,
                                   const std::vector<float>& distances) const;

 private:
  // The graph detours are searched on, found once per level: a node on each side of every passage
  // (one in the middle of those without sides), the two sides of a doorway joined through it, and
  // direct routes between nodes that go through no other passage. Doorways the mesh does not run
  // through (a threshold too narrow for it) are joined all the same: a player fits.
  void Link();
  struct Node {
    int passage = -1;
    Vec3 at{};
  };
  std::vector<Node> nodes_;
  std::vector<std::vector<float>> links_;  // metres from node i to j, negative when not linked
  Scene& scene_;
  NavMesh* mesh_ = nullptr;
  std::vector<Passage> passages_;
};

// Horizontal distance between two points (metres).
float FlatDistance(const Vec3& a, const Vec3& b);
// The number a name carries after `prefix` ("DurysParent12" -> 12), or -1.
int NumberAfter(const std::string& name, const std::string& prefix);

}  // namespace nl::autoplay

/*
 * Lists the passages of the loaded scene and plans walking routes over the navigation mesh that
 * can avoid some of them. Scan fills passages_ and then has Link build a graph of nodes beside the
 * passages. Plan asks the mesh for a path and FindCrossings marks the passages it runs through;
 * PlanAround uses those marks to refuse a route and search the graph instead. Nodes and crossings
 * hold indices into passages_, and the graph outlives a later Scan, so it relies on the passages
 * keeping their order.
 */
#include "game/autoplay/HouseMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "game/house/Door.h"

namespace nl::autoplay {

namespace {

// A route that comes lower than this is in the cellar (the yard lies at -1.0).
constexpr float kCellarHeight = -1.5f;

// The collider's centre is in the object's own space, so it has to go through the transform.
Vec3 BoxCentre(SceneObject& o) {
  if (auto* box = o.GetComponent<BoxCollider>()) return o.GetTransform().TransformPoint(box->center);
  return o.GetTransform().Position();
}

// Nearest point to `p` on the segment a-b, horizontally, and its fraction along it.
float ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p, Vec3& at) {
  Vec3 d = b - a;
  float len2 = d.x * d.x + d.z * d.z;
  // The fraction comes from x and z alone, but the point is interpolated in all three axes, so
  // at.y is the route's height there. From (0,0,0) to (4,2,0) with p at (1,5,3), t is 4/16 = 0.25
  // and the point is (1,0.5,0). A segment with almost no horizontal length yields its start.
  float t = len2 > 1e-8f ? ((p.x - a.x) * d.x + (p.z - a.z) * d.z) / len2 : 0.0f;
  t = Clamp01(t);
  at = a + d * t;
  return t;
}

}  // namespace

// Height is ignored, so points on different floors can be 0 apart; callers compare y themselves
// where that matters.
float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

int NumberAfter(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
  int n = 0;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    // The size test comes before the multiplication, so n stays at 1000009 or less and cannot
    // overflow. One character that is not a digit refuses the whole name.
    if (name[i] < '0' || name[i] > '9' || n > 100000) return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

HouseMap::HouseMap(Scene& scene) : scene_(scene) { Scan(); }

void HouseMap::Scan() {
  mesh_ = scene_.Get<NavMesh>();
  passages_.clear();
  for (SceneObject* leaf : scene_.FindAllWithTag("door")) {
    SceneObject* parent = leaf->Parent();
    int n = parent ? NumberAfter(parent->Name(), "DurysParent") : -1;
    // A leaf whose parent carries no number is left out, so routes do not report it as a crossing.
    if (n < 0) continue;
    Passage p;
    p.kind = Passage::Kind::Door;
    p.number = n;
    p.name = "door " + std::to_string(n);
    p.at = parent->GetTransform().Position();
    p.target = leaf;
    p.door = leaf->GetComponent<game::Door>();
    p.normal = parent->GetTransform().Forward();
    if (auto* box = leaf->GetComponent<BoxCollider>()) p.width = std::max(box->size.x, 0.6f);
    passages_.push_back(p);
  }
  for (const char* tag : {"liukas", "liukas2"}) {
    for (SceneObject* hatch : scene_.FindAllWithTag(tag)) {
      Passage p;
      p.kind = std::string(tag) == "liukas" ? Passage::Kind::Hatch : Passage::Kind::CellarHatch;
      p.name = p.kind == Passage::Kind::Hatch ? "attic hatch" : "cellar hatch";
      // The normal stays zero here: Link then makes one node in the middle, and FindCrossings
      // skips its test of sides.
      p.at = BoxCentre(*hatch);
      p.target = hatch;
      p.door = hatch->GetComponent<game::Door>();
      p.width = 1.0f;
      passages_.push_back(p);
    }
  }
  // The boarded front door: the mesh runs through it for the ghost, the planks stop the player.
  if (SceneObject* boards = scene_.Find("UzkaltosDurys")) {
    Passage p;
    p.kind = Passage::Kind::Boarded;
    p.name = "the boarded front door";
    p.at = boards->GetTransform().Position();
    p.target = boards;
    p.width = 1.1f;
    p.normal = {0, 0, 1};
    passages_.push_back(p);
  }
  if (SceneObject* shelf = scene_.Find("SlaptaLentyna")) {
    Passage p;
    p.kind = Passage::Kind::SecretShelf;
    p.name = "bookshelf";
    p.at = shelf->GetTransform().Position();
    // What the player has to look at is a separate object found by its tag, not the shelf.
    p.target = scene_.FindWithTag("mygtukas");
    p.width = 0.9f;
    passages_.push_back(p);
  }
  for (Passage& p : passages_) {
    // Flat unit normals make the dot products in FindCrossings horizontal metres from the
    // doorway's plane. A zero normal must stay zero, since it marks a passage without sides.
    p.normal.y = 0;
    p.normal = p.normal.Normalized();
  }
  // Link needs the finished normals and plans over passages_, so it comes last. While the mesh is
  // not built no node is found, and the next Scan tries again.
  if (nodes_.empty()) Link();  // the level's geometry does not change in a run
}

void HouseMap::Link() {
  nodes_.clear();
  for (size_t i = 0; i < passages_.size(); ++i) {
    const Passage& p = passages_[i];
    if (p.normal.x != 0 || p.normal.z != 0) {
      // Each side takes the first distance whose mesh point lies within 15 cm of the spot asked
      // for, which keeps the node in front of the opening. A side where all three fail gets no
      // node.
      for (float side : {-1.0f, 1.0f})
        for (float d : {0.8f, 0.6f, 1.0f})
          if (auto q = OnMesh(p.at + p.normal * (side * d) + Vec3{0, 0.1f, 0}, 0.3f);
              q && FlatDistance(*q, p.at + p.normal * (side * d)) < 0.15f) {
            nodes_.push_back({static_cast<int>(i), *q});
            break;
          }
    } else if (auto q = OnMesh(p.at, 1.0f)) {
      nodes_.push_back({static_cast<int>(i), *q});
    }
  }
  size_t n = nodes_.size();
  links_.assign(n, std::vector<float>(n, -1.0f));
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      const Node& a = nodes_[i];
      const Node& b = nodes_[j];
      if (a.passage == b.passage) {
        // The mesh is not asked here; nodes 0.8 m out on either side of a level doorway are linked
        // with 1.6 m.
        links_[i][j] = links_[j][i] = (b.at - a.at).Length();  // through the doorway
        continue;
      }
      if (FlatDistance(a.at, b.at) > 40.0f) continue;
      auto r = Plan(a.at, b.at);
      if (!r || r->throughCellar) continue;
      // A link may cross the passages of its own two nodes, because PlanAround checks those with
      // `usable`. Any other passage on the way would go unchecked, so such a link is dropped.
      bool direct = true;
      for (const Crossing& c : r->crossings)
        if (c.passage != a.passage && c.passage != b.passage) direct = false;
      if (direct) links_[i][j] = links_[j][i] = r->length;
    }
}

std::optional<Vec3> HouseMap::OnMesh(const Vec3& p, float radius) const {
  if (!mesh_ || !mesh_->IsBuilt()) return std::nullopt;
  return mesh_->SamplePosition(p, radius);
}

std::optional<Route> HouseMap::Plan(const Vec3& from, const Vec3& to) const {
  if (!mesh_ || !mesh_->IsBuilt()) return std::nullopt;
  NavMeshPath path;
  if (!mesh_->CalculatePath(from, to, path) || path.corners.size() < 1) return std::nullopt;
  // An incomplete path still counts when it ends within 0.4 m of the goal horizontally, as for a
  // goal slightly off the mesh.
  if (path.status != NavMeshPath::Status::Complete && FlatDistance(path.corners.back(), to) > 0.4f)
    return std::nullopt;
  Route r;
  r.corners = path.corners;
  FindCrossings(r);
  return r;
}

// Works from the corners alone, so it serves both a path from the mesh and one PlanAround has
// stitched together.
void HouseMap::FindCrossings(Route& r) const {
  r.crossings.clear();
  r.throughCellar = false;
  float along = 0;
  for (size_t i = 0; i + 1 < r.corners.size(); ++i) {
    const Vec3& a = r.corners[i];
    const Vec3& b = r.corners[i + 1];
    float seg = (b - a).Length();
    for (size_t k = 0; k < passages_.size(); ++k) {
      const Passage& p = passages_[k];
      Vec3 at;
      float t = ClosestOnSegment(a, b, p.at, at);
      // Hatches lie flat: the route climbs through them, so any height near the stair counts.
      bool upright = p.kind != Passage::Kind::Hatch && p.kind != Passage::Kind::CellarHatch;
      float reachY = upright ? 1.0f : 1.8f;
      float reachXZ = upright ? 0.5f : 0.9f;
      // The reach grows with the opening: a door 1.4 m wide is matched up to 0.7 m from its
      // middle, one 0.9 m wide up to 0.5 m. The height limit keeps passages on other floors out.
      if (FlatDistance(at, p.at) > std::max(reachXZ, p.width * 0.5f) || std::fabs(at.y - p.at.y) > reachY) continue;
      float s = along + seg * t;
      // A doorway is crossed only when the route goes from one side of it to the other, not when it
      // passes along the wall beside it.
      if (p.normal.x != 0 || p.normal.z != 0) {
        // Signed distances of both ends from the doorway's plane: -0.8 and 0.5 cross it, -0.8 and
        // -0.2 do not. An end exactly on the plane fits either side, so a route that bends in the
        // doorway still counts. The 0.1 m minimum drops segments running along the plane.
        float sa = Dot(a - p.at, p.normal), sb = Dot(b - p.at, p.normal);
        bool crosses = ((sa <= 0 && sb >= 0) || (sa >= 0 && sb <= 0)) && std::fabs(sa - sb) > 0.1f;
        if (!crosses) continue;
      }
      bool seen = false;
      for (auto& c : r.crossings)
        if (c.passage == static_cast<int>(k)) seen = true;
      // A passage is listed once, at the first segment that crosses it.
      if (!seen) r.crossings.push_back({static_cast<int>(k), s, at});
    }
    along += seg;
  }
  r.length = along;
  for (const Vec3& c : r.corners)
    if (c.y < kCellarHeight) r.throughCellar = true;
  // Passages met on the same segment were added in the order of passages_, so they are sorted by
  // distance along the route.
  std::stable_sort(r.crossings.begin(), r.crossings.end(),
                   [](const Crossing& x, const Crossing& y) { return x.along < y.along; });
}

// Tries the mesh's own route first. If that is refused, it runs Dijkstra's search over the nodes,
// starting from every usable node that `from` reaches by a clear leg.
std::optional<Route> HouseMap::PlanAround(const Vec3& from, const Vec3& to,
                                          const std::function<bool(const Passage&)>& usable) const {
  auto clear = [&](const Route& r) {
    if (r.throughCellar) return false;
    for (const Crossing& c : r.crossings)
      if (!usable(passages_[c.passage])) return false;
    return true;
  };
  auto direct = Plan(from, to);
  if (direct && clear(*direct)) return direct;
  // Shortest way over the nodes of usable passages: from -> n1 -> ... -> nk -> to.
  size_t n = nodes_.size();
  // 1e9 stands for not reached; the tests against 1e8 below rely on real lengths staying far under
  // it.
  std::vector<float> dist(n, 1e9f);
  std::vector<int> prev(n, -1);
  std::vector<bool> done(n, false), ok(n, false);
  for (size_t i = 0; i < n; ++i) {
    ok[i] = usable(passages_[nodes_[i].passage]);
    if (!ok[i] || FlatDistance(nodes_[i].at, from) > 40.0f) continue;
    auto leg = Plan(from, nodes_[i].at);
    if (leg && clear(*leg)) dist[i] = leg->length;
  }
  for (;;) {
    int u = -1;
    for (size_t i = 0; i < n; ++i)
      if (ok[i] && !done[i] && dist[i] < 1e8f && (u < 0 || dist[i] < dist[u])) u = static_cast<int>(i);
    if (u < 0) break;
    // The nearest open node is final, as links have no negative length; negative entries in links_
    // mean no link and are skipped.
    done[u] = true;
    for (size_t v = 0; v < n; ++v)
      if (ok[v] && !done[v] && links_[u][v] >= 0 && dist[u] + links_[u][v] < dist[v]) {
        dist[v] = dist[u] + links_[u][v];
        prev[v] = u;
      }
  }
  int last = -1;
  float bestLen = 1e9f;
  for (size_t i = 0; i < n; ++i) {
    if (dist[i] >= 1e8f || FlatDistance(nodes_[i].at, to) > 40.0f) continue;
    auto leg = Plan(nodes_[i].at, to);
    if (!leg || !clear(*leg)) continue;
    // The last node is chosen by the whole way: 12 m to a node and 5 m on from it beats 10 m and 9
    // m.
    if (dist[i] + leg->length < bestLen) bestLen = dist[i] + leg->length, last = static_cast<int>(i);
  }
  if (last < 0) return std::nullopt;
  std::vector<int> chain;
  // Walks back from the last node to the first, whose prev is -1, hence the reversal.
  for (int v = last; v >= 0; v = prev[v]) chain.push_back(v);
  std::reverse(chain.begin(), chain.end());
  Route r;
  r.corners = {from};
  auto append = [&](const Vec3& to2, int passageThrough) -> bool {
    if (passageThrough >= 0) {
      // Straight through the doorway's middle.
      r.corners.push_back(passages_[passageThrough].at + Vec3{0, 0.05f, 0});
      r.corners.push_back(to2);
      return true;
    }
    auto leg = Plan(r.corners.back(), to2);
    if (!leg) return false;
    // The leg's first corner is dropped because the route already ends there. Plan does not return
    // a route without corners, so begin() + 1 is valid.
    r.corners.insert(r.corners.end(), leg->corners.begin() + 1, leg->corners.end());
    return true;
  };
  for (size_t k = 0; k < chain.size(); ++k) {
    // Two nodes of the same passage in a row mean going through its doorway. That step is laid
    // straight, since the mesh may have no way there.
    int through = k > 0 && nodes_[chain[k]].passage == nodes_[chain[k - 1]].passage ? nodes_[chain[k]].passage : -1;
    if (!append(nodes_[chain[k]].at, through)) return std::nullopt;
  }
  if (!append(to, -1)) return std::nullopt;
  FindCrossings(r);
  return r;
}

// First finds the height of the floor near the target, then tries rings of spots on that floor and
// ranks them by walking distance.
std::optional<Vec3> HouseMap::StandPoint(const Vec3& from, const Vec3& target, float nearest, float farthest) const {
  // The floor under the target: the first mesh found going down from it.
  // (Furniture stands on the floor under it, so look beside it too.)
  std::optional<float> floorY;
  for (float r : {0.0f, 0.6f, 1.0f}) {
    for (float dy : {0.0f, -0.4f, -0.8f, -1.2f, -1.6f, -2.0f}) {
      for (int i = 0; i < (r > 0 ? 8 : 1) && !floorY; ++i) {
        float a = static_cast<float>(i) * (kPi / 4.0f);
        Vec3 probe = target + Vec3{std::sin(a) * r, dy, std::cos(a) * r};
        // Mesh more than 0.3 m above the target is refused, so an upper floor or a surface over it
        // is not taken for its floor.
        if (auto p = OnMesh(probe, 0.45f); p && p->y <= target.y + 0.3f) floorY = p->y;
      }
      if (floorY) break;
    }
    if (floorY) break;
  }
  if (!floorY) return std::nullopt;
  std::optional<Vec3> best;
  float bestCost = 1e9f;
  // The middle distance goes first, and the first ring with a reachable spot ends the search: for
  // 0.8 to 1.6 m that is 1.2, then 0.8, then 1.6.
  for (float radius : {(nearest + farthest) * 0.5f, nearest, farthest}) {
    for (int i = 0; i < 16; ++i) {
      float a = static_cast<float>(i) * (2.0f * kPi / 16.0f);
      Vec3 probe{target.x + std::sin(a) * radius, *floorY + 0.1f, target.z + std::cos(a) * radius};
      auto p = OnMesh(probe, 0.3f);
      if (!p || std::fabs(p->y - *floorY) > 0.4f) continue;
      float d = FlatDistance(*p, target);
      // Snapping to the mesh can move a probe by up to 0.3 m, so the distance is checked again.
      if (d < nearest - 0.05f || d > farthest + 0.05f) continue;
      // The shortest way may run through a shut passage or the cellar; the walk itself goes around
      // them, so here it only ranks the spots.
      auto route = Plan(from, *p);
      if (!route) continue;
      // Each metre away from the middle distance weighs as half a metre of walking: 5 m of route
      // and 0.2 m off cost 5.1.
      float cost = route->length + 0.5f * std::fabs(d - (nearest + farthest) * 0.5f);
      if (cost < bestCost) {
        bestCost = cost;
        // The route's last corner is where the walk really ends, which can differ from the probed
        // point.
        best = route->corners.back();
      }
    }
    if (best) break;
  }
  return best;
}

std::optional<Vec3> HouseMap::StandInFront(const Vec3& from, const Vec3& target, Vec3 facing,
                                           const std::vector<float>& distances) const {
  facing.y = 0;
  facing = facing.Normalized();
  // Distances are tried in the order given, so the caller's order is the preference.
  for (float d : distances) {
    Vec3 probe = target + facing * d;
    for (float dy : {-0.4f, -0.8f, -1.2f, 0.0f}) {
      auto p = OnMesh(probe + Vec3{0, dy, 0}, 0.45f);
      if (!p || FlatDistance(*p, probe) > 0.25f || p->y > target.y + 0.3f) continue;
      if (auto route = Plan(from, *p)) return route->corners.back();
      // A spot on the mesh without a route gives up this distance; the remaining heights are not
      // tried.
      break;
    }
  }
  return std::nullopt;
}

}  // namespace nl::autoplay

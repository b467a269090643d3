/*
 * Carries navigation queries and agent steps across to JavaScript: C++ passes heap addresses and
 * counts, and the glue functions copy the inputs and write answers into buffers the caller owns.
 * The result of Build is kept in built_, and queries and agent steps give up while it is false. An
 * agent needs a successful Place before SetDestination accepts a target. From then on UpdateAgent
 * asks for a new straight path each step, steers along it, slides the agent over the mesh and
 * writes the object's transform.
 */
#include "engine/nav/web/WebNavigation.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/nav/AgentSteering.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

namespace nl {

namespace {

// Each call hands numbers to the bridge and reads its answer from `out` (floats).
EM_JS(int, nl_nav_build, (const float* v, int nv, const int* t, int nt, const unsigned char* w, const float* s,
                          char* err, int errLen), {
  const r = globalThis.nlNav.build(HEAPF32.slice(v >> 2, (v >> 2) + nv * 3), HEAP32.slice(t >> 2, (t >> 2) + nt * 3),
                                   HEAPU8.slice(w, w + nt),
                                   { agentRadius: HEAPF32[s >> 2], agentHeight: HEAPF32[(s >> 2) + 1],
                                     agentMaxClimb: HEAPF32[(s >> 2) + 2], agentMaxSlope: HEAPF32[(s >> 2) + 3],
                                     cellSize: HEAPF32[(s >> 2) + 4], cellHeight: HEAPF32[(s >> 2) + 5],
                                     queryExtents: Array.from(HEAPF32.subarray((s >> 2) + 6, (s >> 2) + 9)) });
  stringToUTF8(r, err, errLen);
  return r === "" ? 1 : 0;
});
EM_JS(int, nl_nav_polygon_count, (), { return globalThis.nlNav.polygonCount(); });
// out: ref, x, y, z. ext[0] < 0: the build's query extents.
EM_JS(int, nl_nav_nearest, (const float* p, const float* ext, double* out), {
  const e = HEAPF32[ext >> 2] < 0 ? undefined : Array.from(HEAPF32.subarray(ext >> 2, (ext >> 2) + 3));
  const r = globalThis.nlNav.nearest(Array.from(HEAPF32.subarray(p >> 2, (p >> 2) + 3)), e);
  if (!r) return 0;
  HEAPF64.set(r, out >> 3);
  return 1;
});
// out: up to `max` corners; returns status * 1000 + corner count (status 0: no path).
EM_JS(int, nl_nav_path, (const float* from, const float* to, float* out, int max), {
  const r = globalThis.nlNav.path(Array.from(HEAPF32.subarray(from >> 2, (from >> 2) + 3)),
                                  Array.from(HEAPF32.subarray(to >> 2, (to >> 2) + 3)));
  const n = Math.min(r.corners.length, max);
  for (let i = 0; i < n; ++i) HEAPF32.set(r.corners[i], (out >> 2) + 3 * i);
  return r.status * 1000 + n;
});
// ref and start: where the agent stands; out: the new ref, x, y, z.
EM_JS(int, nl_nav_move, (double ref, const float* start, const float* end, double* out), {
  const r = globalThis.nlNav.move(ref, Array.from(HEAPF32.subarray(start >> 2, (start >> 2) + 3)),
                                  Array.from(HEAPF32.subarray(end >> 2, (end >> 2) + 3)));
  if (!r) return 0;
  HEAPF64.set(r, out >> 3);
  return 1;
});

// Must stay below 1000, because nl_nav_path packs the corner count into the lower three decimal
// digits of its result.
constexpr int kMaxCorners = 256;

// A null `ext` is sent as -1 on each axis, which the glue turns into undefined so that the build's
// own query extents apply. On false, `ref` and `out` are left unwritten.
bool Nearest(const Vec3& p, const float* ext, double& ref, Vec3& out) {
  double r[4];
  const float none[3] = {-1, -1, -1};
  if (!nl_nav_nearest(&p.x, ext ? ext : none, r)) return false;
  ref = r[0];
  out = {static_cast<float>(r[1]), static_cast<float>(r[2]), static_cast<float>(r[3])};
  return true;
}

// JavaScript writes packed floats straight into the vector, so it is first sized to the limit and
// then cut to the count received. A code of 2003 means status 2 with 3 corners; corners past the
// limit are dropped.
int Corners(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) {
  corners.resize(kMaxCorners);
  int code = nl_nav_path(&from.x, &to.x, &corners[0].x, kMaxCorners);
  corners.resize(code % 1000);
  return code / 1000;
}

// Ignores height, so a path corner still matches the agent's position when the two differ only in
// y.
float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

// Sums the segments between neighbouring corners; an empty path or a single corner gives 0.
// Corners (0,0,0), (3,0,4), (3,0,6) give 5 + 2 = 7.
float NavMeshPath::Length() const {
  float sum = 0;
  for (size_t i = 1; i < corners.size(); ++i) sum += Distance(corners[i - 1], corners[i]);
  return sum;
}

bool WebNavigation::Build(const NavGeometry& g, const NavBuildSettings& s, std::string& error) {
  // The order is a contract with nl_nav_build, which reads by index: 0 to 3 the agent, 4 and 5 the
  // cells, 6 to 8 the query extents.
  const float settings[9] = {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize,
                             s.cellHeight, s.queryExtents.x, s.queryExtents.y, s.queryExtents.z};
  char err[256] = {};
  const int nt = static_cast<int>(g.triangles.size() / 3);
  // The glue reads exactly one byte per triangle, so a short flag list is padded with 0 in a copy,
  // leaving the caller's geometry unchanged.
  std::vector<unsigned char> walkable(g.walkable);
  walkable.resize(nt, 0);
  // An empty vertex list has no element 0 to take the address of, so null goes with a count of 0.
  // A failed build also clears the flag left by an earlier success.
  built_ = nl_nav_build(g.vertices.empty() ? nullptr : &g.vertices[0].x, static_cast<int>(g.vertices.size()),
                        g.triangles.data(), nt, walkable.data(), settings, err, sizeof(err)) != 0;
  if (!built_) error = err;
  return built_;
}

int WebNavigation::PolygonCount() const { return built_ ? nl_nav_polygon_count() : 0; }

std::optional<Vec3> WebNavigation::SamplePosition(const Vec3& p, float maxDistance) const {
  // Written as a negation so that a NaN distance is refused along with negative ones.
  if (!built_ || !(maxDistance >= 0)) return std::nullopt;
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  double ref;
  Vec3 out;
  // The search volume is a box, whose corners lie farther away than maxDistance. With a limit of
  // 1, a hit offset by (0.9, 0, 0.9) is inside the box but about 1.27 away, so it is refused here.
  // The small margin absorbs rounding.
  if (!Nearest(p, ext, ref, out) || Distance(out, p) > maxDistance + 1e-4f) return std::nullopt;
  return out;
}

bool WebNavigation::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const {
  // Reset before anything can fail, so a false return leaves an Invalid path without corners
  // rather than the caller's old one.
  path.status = NavMeshPath::Status::Invalid;
  path.corners.clear();
  if (!built_) return false;
  int status = Corners(from, to, path.corners);
  if (status == 0 || path.corners.empty()) {
    path.corners.clear();
    return false;
  }
  // Status 2 means the target was reached; other nonzero values count as Partial, which still
  // returns true with usable corners.
  path.status = status == 2 ? NavMeshPath::Status::Complete : NavMeshPath::Status::Partial;
  return true;
}

std::unique_ptr<NavAgentState> WebNavigation::CreateAgent() const { return std::make_unique<WebAgentState>(); }

// The lookup comes before the first write, so a failure keeps the old position and path. Success
// drops any path, since it began somewhere else.
bool WebNavigation::Place(NavAgentState& state, const Vec3& position) const {
  auto& a = static_cast<WebAgentState&>(state);
  double ref;
  Vec3 p;
  if (!built_ || !Nearest(position, nullptr, ref, p)) return false;  // stays where it was
  a.hasPath = false;
  a.velocity = {};
  a.remaining = 0;
  a.polyRef = ref;
  a.position = p;
  a.onMesh = true;
  return true;
}

// Snaps the target to the mesh and accepts only a complete path. Each refusal happens before the
// state is written, so the agent keeps its former destination.
bool WebNavigation::SetDestination(NavAgentState& state, const Vec3& target) const {
  auto& a = static_cast<WebAgentState&>(state);
  if (!a.onMesh || !built_) return false;
  double ref;
  Vec3 end;
  if (!Nearest(target, nullptr, ref, end)) return false;
  std::vector<Vec3> corners;
  if (Corners(a.position, end, corners) != 2) return false;  // unreachable
  a.destination = end;
  a.hasPath = true;
  // Measured from the agent itself; if the first corner is that same point it adds 0.
  float sum = 0;
  Vec3 prev = a.position;
  for (const Vec3& c : corners) {
    sum += Distance(prev, c);
    prev = c;
  }
  a.remaining = sum;
  return true;
}

void WebNavigation::ResetPath(NavAgentState& state) const {
  state.hasPath = false;
  state.velocity = {};
  state.remaining = 0;
}

void WebNavigation::UpdateAgent(NavMeshAgent& agent, NavAgentState& state, float dt) const {
  auto& a = static_cast<WebAgentState&>(state);
  if (!a.onMesh || !built_) return;
  Transform& t = agent.Object().GetTransform();
  const Vec3 up{0, agent.baseOffset, 0};
  // A game that moved the object has placed the agent; it walks on to where it was going.
  Vec3 objectPos = t.Position();
  // The limit is a squared length, so moves up to 0.1 mm count as rounding and not as a move by
  // the game.
  if ((objectPos - a.lastWritten).SqrLength() > 1e-8f) {
    // Place clears hasPath, so the journey must be remembered before the call.
    bool had = a.hasPath;
    Vec3 dest = a.destination;
    // Off the mesh, the object stays where the game put it. lastWritten is unchanged too, so the
    // next step tries again.
    if (!Place(a, objectPos - up)) return;
    if (had) SetDestination(a, dest);
  }

  if (a.hasPath) {
    std::vector<Vec3> corners;
    // No path leaves the list empty, which makes the remaining distance 0 and lets arrive() end
    // the journey.
    if (Corners(a.position, a.destination, corners) == 0) corners.clear();
    // The straight path starts where the agent stands; its first corner is that point.
    if (!corners.empty() && FlatDistance(corners.front(), a.position) < 1e-4f) corners.erase(corners.begin());
    // Captures `corners` by reference, so the later call measures the list as replaced after the
    // move.
    auto remainingOf = [&](const Vec3& from) {
      float sum = 0;
      Vec3 prev = from;
      for (const Vec3& c : corners) {
        sum += Distance(prev, c);
        prev = c;
      }
      return sum;
    };
    a.remaining = remainingOf(a.position);
    const float stopping = std::max(agent.stoppingDistance, 0.0f);
    // Ends the path once within stopping distance plus 1 mm. With stopping 0.5, a remaining 0.5004
    // arrives and is reported as 0.5.
    auto arrive = [&] {
      if (!corners.empty() && a.remaining > stopping + 1e-3f) return false;
      a.hasPath = false;
      a.velocity = {};
      a.remaining = std::min(a.remaining, stopping);
      return true;
    };
    if (arrive()) {
      // Standing at the end.
    } else if (agent.isStopped || dt <= 0) {
      // A pause only zeroes the velocity; the path is kept, so the agent can go on later.
      a.velocity = {};
    } else {
      // corners[0] exists here, because arrive() returns true for an empty list.
      a.velocity = SteerTowards(agent, a.position, a.velocity, corners[0], a.remaining, stopping, dt);
      // Caps the step at the stopping distance: at 3 m/s with dt 0.1 the step is 0.3 m, but with
      // 0.7 left and stopping 0.5 only 0.2 m is walked.
      const float budget = std::min(a.velocity.Length() * dt, a.remaining - stopping);
      const Vec3 p = WalkAlongCorners(a.position, corners.data(), corners.size(), budget);
      double moved[4];
      // The reference and position change together or not at all, since the next move starts from
      // both.
      if (nl_nav_move(a.polyRef, &a.position.x, &p.x, moved)) {
        a.polyRef = moved[0];
        a.position = {static_cast<float>(moved[1]), static_cast<float>(moved[2]), static_cast<float>(moved[3])};
      }
      std::vector<Vec3> rest;
      // The surface walk may end somewhere other than the requested point, so the rest is measured
      // on a new path. If none is found, the old corners serve.
      if (Corners(a.position, a.destination, rest) != 0) {
        corners = rest;
        if (!corners.empty() && FlatDistance(corners.front(), a.position) < 1e-4f) corners.erase(corners.begin());
      }
      a.remaining = remainingOf(a.position);
      // Checked again so that an agent finishing in this step drops its path now, not one step
      // later.
      arrive();
    }
    FaceTravel(agent, t, a.velocity, dt);
  } else {
    a.velocity = {};
  }
  t.SetPosition(a.position + up);
  // Read back from the transform instead of reusing the sum, so rounding there isn't taken for a
  // game move next step.
  a.lastWritten = t.Position();
}

}  // namespace nl

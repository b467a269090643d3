#include "engine/nav/detour/DetourNavigation.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/nav/AgentSteering.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

namespace nl {

namespace {

constexpr unsigned short kWalkFlag = 1;

// Recast's build objects, freed however the build ends.
struct RecastBuild {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~RecastBuild() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

const float* F(const Vec3& v) { return &v.x; }
Vec3 V(const float* f) { return {f[0], f[1], f[2]}; }
float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Raise when the build's steps change in a way the settings and the parameters below do not show (a
// filter added, another partitioning): baked meshes made by the older steps are then stale.
constexpr uint32_t kBuildSteps = 1;

// Recast's parameters from the settings; bounds and grid size come from the geometry later.
rcConfig MakeConfig(const NavBuildSettings& s) {
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = std::clamp(s.agentMaxSlope, 0.0f, 89.0f);
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch * 1.0f;
  return cfg;
}

template <class T>
void Append(std::string& out, const T& v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// The size tile data with `h`'s counts has, laid out as dtCreateNavMeshData writes it and
// dtNavMesh::addTile reads it (addTile trusts the counts), or -1 when a count is negative.
long long TileDataSize(const dtMeshHeader& h) {
  const int counts[] = {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                        h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
  for (int c : counts)
    if (c < 0) return -1;
  auto align4 = [](long long n) { return (n + 3) & ~3ll; };
  return align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3ll * h.vertCount) +
         align4(static_cast<long long>(sizeof(dtPoly)) * h.polyCount) +
         align4(static_cast<long long>(sizeof(dtLink)) * h.maxLinkCount) +
         align4(static_cast<long long>(sizeof(dtPolyDetail)) * h.detailMeshCount) +
         align4(sizeof(float) * 3ll * h.detailVertCount) + align4(4ll * h.detailTriCount) +
         align4(static_cast<long long>(sizeof(dtBVNode)) * h.bvNodeCount) +
         align4(static_cast<long long>(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
}

}  // namespace

float NavMeshPath::Length() const {
  float sum = 0;
  for (size_t i = 1; i < corners.size(); ++i) sum += Distance(corners[i - 1], corners[i]);
  return sum;
}

DetourNavigation::DetourNavigation() {
  filter_.setIncludeFlags(kWalkFlag);
  filter_.setExcludeFlags(0);
  polys_.resize(kMaxPathPolys);
  straight_.resize(kMaxPathPolys * 3);
}

DetourNavigation::~DetourNavigation() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

int DetourNavigation::PolygonCount() const {
  if (!mesh_) return 0;
  int n = 0;
  const dtNavMesh* m = mesh_;
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* t = m->getTile(i);
    if (t && t->header) n += t->header->polyCount;
  }
  return n;
}

void DetourNavigation::Clear(const NavBuildSettings& s) {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
  query_ = nullptr;
  mesh_ = nullptr;
  extents_[0] = s.queryExtents.x;
  extents_[1] = s.queryExtents.y;
  extents_[2] = s.queryExtents.z;
}

bool DetourNavigation::Build(const NavGeometry& g, const NavBuildSettings& s, std::string& error) {
  Clear(s);

  const int nv = static_cast<int>(g.vertices.size());
  const int nt = static_cast<int>(g.triangles.size() / 3);
  if (nt == 0 || std::find(g.walkable.begin(), g.walkable.end(), 1) == g.walkable.end()) {
    error = "no collider is marked \"walkable\" (navArea)";
    return false;
  }
  if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0) {
    error = "NavMeshSettings: cellSize, cellHeight and agentHeight must be above 0, agentRadius not below 0";
    return false;
  }

  rcConfig cfg = MakeConfig(s);
  rcCalcBounds(F(g.vertices[0]), nv, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  RecastBuild b;
  b.solid = rcAllocHeightfield();
  if (!b.solid || !rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "out of memory for the heightfield";
    return false;
  }
  // Walkable geometry gets its area from its slope; obstacles rasterise as solid, never walkable.
  std::vector<unsigned char> areas(nt, RC_NULL_AREA);
  std::vector<int> walkTris;
  std::vector<int> walkIndex;
  for (int i = 0; i < nt; ++i)
    if (g.walkable[i]) {
      walkIndex.push_back(i);
      walkTris.insert(walkTris.end(), g.triangles.begin() + 3 * i, g.triangles.begin() + 3 * i + 3);
    }
  std::vector<unsigned char> walkAreas(walkIndex.size(), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, F(g.vertices[0]), nv, walkTris.data(),
                          static_cast<int>(walkIndex.size()), walkAreas.data());
  for (size_t k = 0; k < walkIndex.size(); ++k) areas[walkIndex[k]] = walkAreas[k];
  if (!rcRasterizeTriangles(&ctx, F(g.vertices[0]), nv, g.triangles.data(), areas.data(), nt, *b.solid,
                            cfg.walkableClimb)) {
    error = "rasterising the level geometry failed";
    return false;
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);

  b.chf = rcAllocCompactHeightfield();
  if (!b.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.chf) || !rcBuildDistanceField(&ctx, *b.chf) ||
      !rcBuildRegions(&ctx, *b.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "building the walkable regions failed";
    return false;
  }
  b.cset = rcAllocContourSet();
  if (!b.cset || !rcBuildContours(&ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset)) {
    error = "building the region contours failed";
    return false;
  }
  b.pmesh = rcAllocPolyMesh();
  if (!b.pmesh || !rcBuildPolyMesh(&ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh)) {
    error = "building the polygon mesh failed";
    return false;
  }
  b.dmesh = rcAllocPolyMeshDetail();
  if (!b.dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *b.pmesh, *b.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.dmesh)) {
    error = "building the detail mesh failed";
    return false;
  }
  if (b.pmesh->npolys == 0) {
    error = "the walkable geometry leaves no room for the agent (radius, height, climb)";
    return false;
  }
  for (int i = 0; i < b.pmesh->npolys; ++i) b.pmesh->flags[i] = b.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = b.pmesh->verts;
  params.vertCount = b.pmesh->nverts;
  params.polys = b.pmesh->polys;
  params.polyAreas = b.pmesh->areas;
  params.polyFlags = b.pmesh->flags;
  params.polyCount = b.pmesh->npolys;
  params.nvp = b.pmesh->nvp;
  params.detailMeshes = b.dmesh->meshes;
  params.detailVerts = b.dmesh->verts;
  params.detailVertsCount = b.dmesh->nverts;
  params.detailTris = b.dmesh->tris;
  params.detailTriCount = b.dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, b.pmesh->bmin);
  rcVcopy(params.bmax, b.pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    error = "packing the navigation mesh failed (too many vertices for one tile?)";
    return false;
  }
  return Install(data, dataSize, error);
}

bool DetourNavigation::Install(unsigned char* data, int dataSize, std::string& error) {
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh) {
    dtFree(data);
    error = "out of memory for the navigation mesh";
    return false;
  }
  if (dtStatus st = mesh->init(data, dataSize, DT_TILE_FREE_DATA); dtStatusFailed(st)) {
    dtFree(data);  // not taken on failure
    dtFreeNavMesh(mesh);
    error = (st & DT_WRONG_MAGIC)     ? "initialising the navigation mesh failed (not Detour tile data)"
            : (st & DT_WRONG_VERSION) ? "initialising the navigation mesh failed (another Detour data version)"
                                      : "initialising the navigation mesh failed";
    return false;
  }
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  if (!query || dtStatusFailed(query->init(mesh, 2048))) {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    error = "initialising the navigation query failed";
    return false;
  }
  mesh_ = mesh;
  query_ = query;
  return true;
}

std::string DetourNavigation::BuildRecipe(const NavBuildSettings& s) const {
  const rcConfig cfg = MakeConfig(s);
  std::string r;
  Append(r, kBuildSteps);
  Append(r, DT_NAVMESH_MAGIC);
  Append(r, DT_NAVMESH_VERSION);
  Append(r, static_cast<uint32_t>(sizeof(dtPolyRef)));
  Append(r, kWalkFlag);
  for (int v : {cfg.walkableHeight, cfg.walkableClimb, cfg.walkableRadius, cfg.maxEdgeLen, cfg.minRegionArea,
                cfg.mergeRegionArea, cfg.maxVertsPerPoly})
    Append(r, v);
  for (float v : {cfg.cs, cfg.ch, cfg.walkableSlopeAngle, cfg.maxSimplificationError, cfg.detailSampleDist,
                  cfg.detailSampleMaxError})
    Append(r, v);
  return r;
}

std::vector<unsigned char> DetourNavigation::SaveMesh() const {
  if (!mesh_) return {};
  const dtNavMesh* m = mesh_;
  const dtMeshTile* tile = m->getTile(0);
  if (!tile || !tile->header || !tile->data || tile->dataSize <= 0) return {};
  return std::vector<unsigned char>(tile->data, tile->data + tile->dataSize);
}

bool DetourNavigation::LoadMesh(const std::vector<unsigned char>& bytes, const NavBuildSettings& s,
                                std::string& error) {
  Clear(s);
  // Detour reads the counts in the tile's header and lays the arrays out from them without looking at
  // the size: check that they fit before it sees the data.
  if (bytes.size() < sizeof(dtMeshHeader) || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    error = "the navigation library refused the mesh (" + std::to_string(bytes.size()) + " bytes of tile data)";
    return false;
  }
  dtMeshHeader header;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (header.magic == DT_NAVMESH_MAGIC && header.version == DT_NAVMESH_VERSION &&
      TileDataSize(header) != static_cast<long long>(bytes.size())) {
    error = "the navigation library refused the mesh (its counts do not fit its " + std::to_string(bytes.size()) +
            " bytes)";
    return false;
  }
  unsigned char* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
  if (!data) {
    error = "out of memory for the navigation mesh";
    return false;
  }
  std::memcpy(data, bytes.data(), bytes.size());
  if (!Install(data, static_cast<int>(bytes.size()), error)) {
    error = "the navigation library refused the mesh: " + error;
    return false;
  }
  return true;
}

bool DetourNavigation::Nearest(const Vec3& p, const float* halfExtents, dtPolyRef& ref, Vec3& out) const {
  ref = 0;
  if (!query_) return false;
  float nearest[3];
  bool over = false;
  // Success with ref 0 means nothing was found, and the point is then left unset.
  if (dtStatusFailed(query_->findNearestPoly(F(p), halfExtents, &filter_, &ref, nearest, &over)) || ref == 0)
    return false;
  out = V(nearest);
  return true;
}

std::optional<Vec3> DetourNavigation::SamplePosition(const Vec3& p, float maxDistance) const {
  if (!(maxDistance >= 0)) return std::nullopt;
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref;
  Vec3 out;
  if (!Nearest(p, ext, ref, out) || Distance(out, p) > maxDistance + 1e-4f) return std::nullopt;
  return out;
}

bool DetourNavigation::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const {
  path.status = NavMeshPath::Status::Invalid;
  path.corners.clear();
  dtPolyRef startRef, endRef;
  Vec3 start, end;
  if (!Nearest(from, extents_, startRef, start) || !Nearest(to, extents_, endRef, end)) return false;
  int n = 0;
  dtStatus st = query_->findPath(startRef, endRef, F(start), F(end), &filter_, polys_.data(), &n, kMaxPathPolys);
  if (dtStatusFailed(st) || n == 0) return false;
  bool complete = polys_[n - 1] == endRef;
  if (!complete) {
    // The straight path would still end at the unreachable target: end at the nearest reachable point.
    float closest[3];
    if (dtStatusFailed(query_->closestPointOnPoly(polys_[n - 1], F(end), closest, nullptr))) return false;
    end = V(closest);
  }
  int count = 0;
  st = query_->findStraightPath(F(start), F(end), polys_.data(), n, straight_.data(), nullptr, nullptr, &count,
                                kMaxPathPolys);
  if (dtStatusFailed(st) || count == 0) return false;
  path.corners.reserve(count);
  for (int i = 0; i < count; ++i) path.corners.push_back(V(&straight_[3 * i]));
  path.status = complete ? NavMeshPath::Status::Complete : NavMeshPath::Status::Partial;
  return true;
}

std::unique_ptr<NavAgentState> DetourNavigation::CreateAgent() const {
  auto a = std::make_unique<AgentState>();
  a->corridor.init(kMaxPathPolys);
  return a;
}

bool DetourNavigation::Place(NavAgentState& state, const Vec3& position) const {
  AgentState& a = static_cast<AgentState&>(state);
  dtPolyRef ref;
  Vec3 p;
  if (!Nearest(position, extents_, ref, p)) return false;  // stays where it was
  a.hasPath = false;
  a.velocity = {};
  a.remaining = 0;
  a.corridor.reset(ref, F(p));
  a.position = p;
  a.onMesh = true;
  return true;
}

bool DetourNavigation::SetDestination(NavAgentState& state, const Vec3& target) const {
  AgentState& a = static_cast<AgentState&>(state);
  if (!a.onMesh || !query_) return false;
  dtPolyRef endRef;
  Vec3 end;
  if (!Nearest(target, extents_, endRef, end)) return false;
  dtPolyRef startRef = a.corridor.getFirstPoly();
  int n = 0;
  dtStatus st = query_->findPath(startRef, endRef, F(a.position), F(end), &filter_, polys_.data(), &n, kMaxPathPolys);
  if (dtStatusFailed(st) || n == 0 || polys_[n - 1] != endRef) return false;  // unreachable
  a.corridor.setCorridor(F(end), polys_.data(), n);
  a.destination = end;
  a.hasPath = true;
  float corners[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef cpolys[kMaxCorners];
  int count = 0;
  a.remaining = RemainingOf(a, corners, flags, cpolys, count);
  return true;
}

void DetourNavigation::ResetPath(NavAgentState& state) const {
  AgentState& a = static_cast<AgentState&>(state);
  a.hasPath = false;
  a.velocity = {};
  a.remaining = 0;
  if (a.onMesh) a.corridor.reset(a.corridor.getFirstPoly(), F(a.position));
}

float DetourNavigation::RemainingOf(AgentState& a, float* corners, unsigned char* flags, dtPolyRef* polys,
                                    int& count) const {
  count = a.corridor.findCorners(corners, flags, polys, kMaxCorners, query_, &filter_);
  float sum = 0;
  Vec3 prev = a.position;
  for (int i = 0; i < count; ++i) {
    Vec3 c = V(&corners[3 * i]);
    sum += Distance(prev, c);
    prev = c;
  }
  // More corners than we looked at: the rest is at least the straight line to the end.
  if (count > 0 && !(flags[count - 1] & DT_STRAIGHTPATH_END)) sum += Distance(prev, a.destination);
  return sum;
}

void DetourNavigation::UpdateAgent(NavMeshAgent& agent, NavAgentState& state, float dt) const {
  AgentState& a = static_cast<AgentState&>(state);
  if (!a.onMesh || !query_) return;
  Transform& t = agent.Object().GetTransform();
  const Vec3 up{0, agent.baseOffset, 0};
  // A game that moved the object has placed the agent; it walks on to where it was going.
  Vec3 objectPos = t.Position();
  if ((objectPos - a.lastWritten).SqrLength() > 1e-8f) {
    bool had = a.hasPath;
    Vec3 dest = a.destination;
    if (!Place(a, objectPos - up)) return;
    if (had) SetDestination(a, dest);
  }

  if (a.hasPath && !a.corridor.isValid(kMaxCorners, query_, &filter_)) {
    Vec3 dest = a.destination;
    if (!SetDestination(a, dest)) ResetPath(a);
  }

  if (a.hasPath) {
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    int count = 0;
    a.remaining = RemainingOf(a, corners, flags, polys, count);
    const float stopping = std::max(agent.stoppingDistance, 0.0f);
    // Arrived: stand still and let go of the path; the remaining distance says how close we came.
    auto arrive = [&] {
      if (count > 0 && a.remaining > stopping + 1e-3f) return false;
      a.hasPath = false;
      a.velocity = {};
      a.remaining = std::min(a.remaining, stopping);
      a.corridor.reset(a.corridor.getFirstPoly(), F(a.position));
      return true;
    };
    if (arrive()) {
      // Standing at the end.
    } else if (agent.isStopped || dt <= 0) {
      a.velocity = {};
    } else {
      a.velocity = SteerTowards(agent, a.position, a.velocity, V(&corners[0]), a.remaining, stopping, dt);
      Vec3 cornerPoints[kMaxCorners];
      for (int i = 0; i < count; ++i) cornerPoints[i] = V(&corners[3 * i]);
      const float budget = std::min(a.velocity.Length() * dt, a.remaining - stopping);
      const Vec3 p = WalkAlongCorners(a.position, cornerPoints, static_cast<size_t>(count), budget);
      const Vec3 from = a.position;
      a.corridor.movePosition(F(p), query_, &filter_);
      Vec3 moved = V(a.corridor.getPos());
      // Walking along a shared edge towards its end vertex, the step can land exactly on the edge, in
      // neither polygon by the inside test, and the surface walk then clamps it to the nearest wall,
      // which may be a long way across the polygon. Go only the step's length towards where it landed:
      // that stays inside the polygon both points lie in, and the next step heads for the corner again.
      const float wanted = FlatDistance(from, p);
      const float got = FlatDistance(from, moved);
      if (got > wanted + 1e-3f && got > 0) {
        const Vec3 capped = from + (moved - from) * (wanted / got);
        a.corridor.movePosition(F(capped), query_, &filter_);
        moved = V(a.corridor.getPos());
      }
      float h = moved.y;
      if (dtStatusSucceed(query_->getPolyHeight(a.corridor.getFirstPoly(), F(moved), &h))) moved.y = h;
      a.position = moved;
      a.remaining = RemainingOf(a, corners, flags, polys, count);
      arrive();
    }
    FaceTravel(agent, t, a.velocity, dt);
  } else {
    a.velocity = {};
  }
  t.SetPosition(a.position + up);
  a.lastWritten = t.Position();
}

}  // namespace nl

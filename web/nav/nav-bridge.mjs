// The browser's navigation: the engine's navigation front (engine/nav/web/WebNavigation.cpp) calls
// these functions through globalThis.nlNav; they run Recast/Detour from @recast-navigation (compiled
// to wasm) with the same build steps and query rules as the native Detour backend. Numbers only cross
// the bridge: positions are [x, y, z] arrays, polygon references plain numbers.
//   const nav = await createNavBridge(core)   // core: the @recast-navigation/core module, init()ed here
export async function createNavBridge(core) {
  await core.init();
  const WALK = 1;
  let mesh = null, query = null, filter = null;
  let extents = { x: 0.5, y: 1.0, z: 0.5 };
  const v3 = (p) => ({ x: p[0], y: p[1], z: p[2] });
  const a3 = (p) => [p.x, p.y, p.z];

  function free() {
    if (query) query.destroy();
    if (mesh) mesh.destroy();
    query = mesh = null;
  }

  // verts: Float32Array [x, y, z]..., tris: Int32Array, walkable: Uint8Array per triangle,
  // s: {agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, cellSize, cellHeight, queryExtents}.
  // Returns "" or the reason nothing was built.
  function build(verts, tris, walkable, s) {
    free();
    extents = v3(s.queryExtents);
    const nv = verts.length / 3, nt = tris.length / 3;
    if (nt === 0 || !walkable.some((w) => w === 1)) return 'no collider is marked "walkable" (navArea)';
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0)
      return 'NavMeshSettings: cellSize, cellHeight and agentHeight must be above 0, agentRadius not below 0';
    const f = Math.fround;
    const cs = f(s.cellSize), ch = f(s.cellHeight);
    const cfg = {
      cs, ch,
      walkableSlopeAngle: Math.min(Math.max(s.agentMaxSlope, 0), 89),
      walkableHeight: Math.ceil(f(f(s.agentHeight) / ch)),
      walkableClimb: Math.floor(f(f(s.agentMaxClimb) / ch)),
      walkableRadius: Math.ceil(f(f(s.agentRadius) / cs)),
      maxEdgeLen: Math.trunc(f(12 / cs)),
      maxSimplificationError: 1.3,
      minRegionArea: 64, mergeRegionArea: 400, maxVertsPerPoly: 6,
      detailSampleDist: f(cs * 6), detailSampleMaxError: f(ch * 1),
    };
    const bmin = [Infinity, Infinity, Infinity], bmax = [-Infinity, -Infinity, -Infinity];
    for (let i = 0; i < nv; ++i)
      for (let k = 0; k < 3; ++k) {
        bmin[k] = Math.min(bmin[k], verts[3 * i + k]);
        bmax[k] = Math.max(bmax[k], verts[3 * i + k]);
      }
    const grid = core.calcGridSize(bmin, bmax, cs);
    const ctx = new core.RecastBuildContext();
    const va = new core.VerticesArray(); va.copy(verts);
    const ta = new core.TrianglesArray(); ta.copy(tris);
    // Walkable geometry gets its area from its slope; obstacles rasterise as solid, never walkable.
    const walkIdx = [];
    for (let i = 0; i < nt; ++i) if (walkable[i]) walkIdx.push(i);
    const wt = new Int32Array(walkIdx.length * 3);
    walkIdx.forEach((t, k) => wt.set(tris.subarray(3 * t, 3 * t + 3), 3 * k));
    const wta = new core.TrianglesArray(); wta.copy(wt);
    const wareas = new core.TriangleAreasArray(); wareas.resize(walkIdx.length);
    const areas = new core.TriangleAreasArray(); areas.resize(nt);
    const hf = core.allocHeightfield();
    let chf = null, cset = null, pmesh = null, dmesh = null, error = '';
    try {
      if (!core.createHeightfield(ctx, hf, grid.width, grid.height, bmin, bmax, cs, ch))
        return (error = 'out of memory for the heightfield');
      core.markWalkableTriangles(ctx, cfg.walkableSlopeAngle, va, nv, wta, walkIdx.length, wareas);
      const areaView = areas.getHeapView(), wView = wareas.getHeapView();
      areaView.fill(0);
      walkIdx.forEach((t, k) => { areaView[t] = wView[k]; });
      if (!core.rasterizeTriangles(ctx, va, nv, ta, areas, nt, hf, cfg.walkableClimb))
        return (error = 'rasterising the level geometry failed');
      core.filterLowHangingWalkableObstacles(ctx, cfg.walkableClimb, hf);
      core.filterLedgeSpans(ctx, cfg.walkableHeight, cfg.walkableClimb, hf);
      core.filterWalkableLowHeightSpans(ctx, cfg.walkableHeight, hf);
      chf = core.allocCompactHeightfield();
      if (!core.buildCompactHeightfield(ctx, cfg.walkableHeight, cfg.walkableClimb, hf, chf) ||
          !core.erodeWalkableArea(ctx, cfg.walkableRadius, chf) || !core.buildDistanceField(ctx, chf) ||
          !core.buildRegions(ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return (error = 'building the walkable regions failed');
      cset = core.allocContourSet();
      if (!core.buildContours(ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, cset, core.Recast.RC_CONTOUR_TESS_WALL_EDGES))
        return (error = 'building the region contours failed');
      pmesh = core.allocPolyMesh();
      if (!core.buildPolyMesh(ctx, cset, cfg.maxVertsPerPoly, pmesh)) return (error = 'building the polygon mesh failed');
      dmesh = core.allocPolyMeshDetail();
      if (!core.buildPolyMeshDetail(ctx, pmesh, chf, cfg.detailSampleDist, cfg.detailSampleMaxError, dmesh))
        return (error = 'building the detail mesh failed');
      if (pmesh.npolys() === 0) return (error = 'the walkable geometry leaves no room for the agent (radius, height, climb)');
      for (let i = 0; i < pmesh.npolys(); ++i) pmesh.setFlags(i, pmesh.areas(i) === core.Recast.RC_WALKABLE_AREA ? WALK : 0);
      const params = new core.NavMeshCreateParams();
      params.setPolyMeshCreateParams(pmesh);
      params.setPolyMeshDetailCreateParams(dmesh);
      params.setWalkableHeight(s.agentHeight);
      params.setWalkableRadius(s.agentRadius);
      params.setWalkableClimb(s.agentMaxClimb);
      params.setCellSize(cs);
      params.setCellHeight(ch);
      params.setBuildBvTree(true);
      const data = core.createNavMeshData(params);
      params.destroy();
      if (!data.success) return (error = 'packing the navigation mesh failed (too many vertices for one tile?)');
      return (error = install(data.navMeshData));
    } finally {
      core.freeHeightfield(hf);
      if (chf) core.freeCompactHeightfield(chf);
      if (cset) core.freeContourSet(cset);
      if (pmesh) core.freePolyMesh(pmesh);
      if (dmesh) core.freePolyMeshDetail(dmesh);
      [va, ta, wta, wareas, areas].forEach((a) => a.destroy());
      ctx.destroy();
      if (error) free();
    }
  }

  // The mesh on one tile's data (the library takes it over), and its query. "" or why not.
  function install(tileData) {
    mesh = new core.NavMesh();
    if (!mesh.initSolo(tileData)) {
      free();
      return 'initialising the navigation mesh failed (not tile data of this library\'s Detour version)';
    }
    query = new core.NavMeshQuery(mesh, { maxNodes: 2048 });
    filter = query.defaultFilter;
    filter.includeFlags = WALK;
    filter.excludeFlags = 0;
    return '';
  }

  // A mesh saved by the native build's Detour (bytes: its tile data, which the engine has already checked
  // against the level it was baked from), queried with half extents `queryExtents`. Detour lays the
  // tile's arrays out from the counts in its header without looking at the size, so the counts must
  // give exactly this many bytes. Returns "" or the reason it was refused.
  function load(bytes, queryExtents) {
    free();
    extents = v3(queryExtents);
    const HEADER = 100;  // dtMeshHeader: 15 ints, 10 floats
    if (bytes.length < HEADER) return `${bytes.length} bytes are too few for tile data`;
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const int = (k) => view.getInt32(4 * k, true);
    // Sizes with 32-bit polygon references: vertex, dtPoly, dtLink, dtPolyDetail, detail vertex, detail
    // triangle, dtBVNode, dtOffMeshConnection; the counts from polyCount (int 6) on, in the header's order.
    const counts = { vert: int(7), poly: int(6), link: int(8), dmesh: int(9), dvert: int(10), dtri: int(11),
                     bv: int(12), offMesh: int(13) };
    const each = { vert: 12, poly: 32, link: 12, dmesh: 12, dvert: 12, dtri: 4, bv: 16, offMesh: 36 };
    if (Object.values(counts).some((c) => c < 0)) return 'tile data with a negative count';
    const a4 = (n) => (n + 3) & ~3;
    const size = Object.keys(each).reduce((sum, k) => sum + a4(each[k] * counts[k]), a4(HEADER));
    if (size !== bytes.length) return `tile data whose counts do not fit its ${bytes.length} bytes`;
    const data = new core.UnsignedCharArray();
    data.copy(bytes);
    return install(data);
  }

  function polygonCount() {
    if (!mesh) return 0;
    let n = 0;
    for (let i = 0; i < mesh.getMaxTiles(); ++i) {
      const t = mesh.getTile(i);
      const h = t && t.header();
      if (h) n += h.polyCount();
    }
    return n;
  }

  // [ref, x, y, z] of the nearest walkable point within half extents `ext` ([x, y, z]; default: the
  // build's query extents), or null.
  function nearest(p, ext) {
    if (!query) return null;
    const r = query.findNearestPoly(v3(p), { halfExtents: ext ? v3(ext) : extents, filter });
    if (!r.success || r.nearestRef === 0) return null;
    return [r.nearestRef, ...a3(r.nearestPoint)];
  }

  function findPolys(startRef, endRef, start, end) {
    const r = query.findPath(startRef, endRef, v3(start), v3(end), { filter, maxPathPolys: 256 });
    if (!r.success) { r.polys.destroy(); return null; }
    const polys = Array.from(r.polys.getHeapView());
    r.polys.destroy();
    return polys.length ? polys : null;
  }

  function straight(start, end, polys) {
    const r = query.findStraightPath(v3(start), v3(end), polys, { maxStraightPathPoints: 256 });
    const out = [];
    if (r.success)
      for (let i = 0; i < r.straightPathCount; ++i) out.push([r.straightPath.get(3 * i), r.straightPath.get(3 * i + 1), r.straightPath.get(3 * i + 2)]);
    r.straightPath.destroy(); r.straightPathFlags.destroy(); r.straightPathRefs.destroy();
    return out;
  }

  // {status: 0 invalid, 1 partial, 2 complete, corners: [[x, y, z]...]}; a path that cannot reach the
  // target ends at the reachable point nearest it.
  function path(from, to) {
    const invalid = { status: 0, corners: [] };
    const a = nearest(from), b = nearest(to);
    if (!a || !b) return invalid;
    const polys = findPolys(a[0], b[0], a.slice(1), b.slice(1));
    if (!polys) return invalid;
    const complete = polys[polys.length - 1] === b[0];
    let end = b.slice(1);
    if (!complete) {
      const c = query.closestPointOnPoly(polys[polys.length - 1], v3(end));
      if (!c.success) return invalid;
      end = a3(c.closestPoint);
    }
    const corners = straight(a.slice(1), end, polys);
    if (!corners.length) return invalid;
    return { status: complete ? 2 : 1, corners };
  }

  // [ref, x, y, z]: a step from `start` (on polygon `ref`) towards `end` kept on the mesh, at its height.
  function move(ref, start, end) {
    const r = query.moveAlongSurface(ref, v3(start), v3(end), { filter, maxVisitedSize: 16 });
    if (!r.success || !r.visited.length) return null;
    const last = r.visited[r.visited.length - 1];
    const p = a3(r.resultPosition);
    const h = query.getPolyHeight(last, r.resultPosition);
    if (h.success) p[1] = h.height;
    return [last, ...p];
  }

  return { build, load, polygonCount, nearest, path, move, isBuilt: () => mesh !== null };
}

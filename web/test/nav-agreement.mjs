// The browser's navigation against Debian's Detour on the house: builds the mesh through the bridge
// (web/nav/nav-bridge.mjs over @recast-navigation) from the very triangles and settings the native
// test wrote (tests/web/NavReferenceTest.cpp), runs the same nearest-point queries, paths between the
// checkpoints and agent walks, and checks the answers agree within a few centimetres; then the same on
// the mesh the native build baked beside the house (assets/levels/house.navmesh), loaded through the
// bridge as the browser loads it, and a cut copy of that mesh refused.
//   node web/test/nav-agreement.mjs BUILD/nav-reference.json
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as core from '@recast-navigation/core';
import { createNavBridge } from '../nav/nav-bridge.mjs';

const TOLERANCE = 0.05;  // metres
const file = process.argv[2];
if (!file || !fs.existsSync(file)) {
  console.error(`usage: node web/test/nav-agreement.mjs NAV_REFERENCE_JSON (written by the native test ` +
                `test_web_nav_reference: ctest -R test_web_nav_reference in the native build)`);
  process.exit(2);
}
const ref = JSON.parse(fs.readFileSync(file, 'utf8'));
const nav = await createNavBridge(core);
let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++; else failed++;
  if (!ok || process.env.VERBOSE) console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}
const dist = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
const pathLength = (c) => c.slice(1).reduce((s, p, i) => s + dist(c[i], p), 0);
// The distance from p to the nearest point of the polyline `line`.
function toLine(p, line) {
  let best = line.length ? dist(p, line[0]) : Infinity;
  for (let i = 1; i < line.length; ++i) {
    const a = line[i - 1], b = line[i];
    const ab = [b[0] - a[0], b[1] - a[1], b[2] - a[2]];
    const len2 = ab[0] ** 2 + ab[1] ** 2 + ab[2] ** 2;
    const t = len2 > 0 ? Math.max(0, Math.min(1, ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1] + (p[2] - a[2]) * ab[2]) / len2)) : 0;
    best = Math.min(best, dist(p, [a[0] + t * ab[0], a[1] + t * ab[1], a[2] + t * ab[2]]));
  }
  return best;
}

const g = ref.geometry;
const error = nav.build(new Float32Array(g.vertices), new Int32Array(g.triangles), new Uint8Array(g.walkable), ref.settings);
check('the house builds', error === '', error);
check('the same number of polygons', nav.polygonCount() === ref.polygons, `${nav.polygonCount()} vs Detour's ${ref.polygons}`);

function agree(label) {
  // Nearest points within a distance: the native front asks with cubic half extents and drops answers
  // farther than the distance.
  for (const q of ref.nearest) {
    const r = nav.nearest(q.at, [q.max, q.max, q.max]);
    const p = r && dist(r.slice(1), q.at) <= q.max + 1e-4 ? r.slice(1) : null;
    const ok = q.point === null ? p === null : p !== null && dist(p, q.point) <= TOLERANCE;
    check(`${label}nearest point to ${q.at.map((v) => v.toFixed(2))}`, ok, `${JSON.stringify(p)} vs Detour's ${JSON.stringify(q.point)}`);
  }

  for (const want of ref.paths) {
    const got = nav.path(want.from, want.to);
    const ok = got.status === want.status &&
      (want.status === 0 || (dist(got.corners[0], want.corners[0]) <= TOLERANCE &&
                             dist(got.corners[got.corners.length - 1], want.corners[want.corners.length - 1]) <= TOLERANCE &&
                             Math.abs(pathLength(got.corners) - want.length) <= TOLERANCE + 0.01 * want.length &&
                             want.corners.every((c) => toLine(c, got.corners) <= TOLERANCE)));
    check(`${label}path ${want.name}`, ok, `status ${got.status} vs ${want.status}, ${pathLength(got.corners).toFixed(3)} m vs ${want.length.toFixed(3)} m`);
  }

  // Agent walks as the browser's agent makes them: the straight path again at each step, a step along
  // its corners, kept on the mesh by a surface walk; where it ends must be where Detour's agent ended.
  function walk(from, to, speed = 3.5, dt = 1 / 60) {
    let [ref, ...pos] = nav.nearest(from);
    const end = nav.nearest(to).slice(1);
    for (let step = 0; step < 60 * 60; ++step) {
      const corners = nav.path(pos, end).corners;
      if (corners.length && dist(corners[0], pos) < 1e-4) corners.shift();
      if (!corners.length || pathLength([pos, ...corners]) < 1e-3) return { end: pos, seconds: step * dt };
      let budget = speed * dt, p = pos;
      for (const c of corners) {
        const d = dist(p, c);
        if (d >= budget) { p = p.map((v, k) => v + (c[k] - v) * (budget / d)); break; }
        p = c; budget -= d;
      }
      const moved = nav.move(ref, pos, p);
      if (!moved) return { end: pos, seconds: step * dt, stuck: true };
      [ref, ...pos] = moved;
    }
    return { end: pos, seconds: 60, stuck: true };
  }
  for (const w of ref.walks) {
    const got = walk(w.from, w.to);
    check(`${label}walk to ${w.name}`, !got.stuck && w.arrived && dist(got.end, w.end) <= TOLERANCE,
          `ends ${dist(got.end, w.end).toFixed(3)} m from Detour's agent, ${got.seconds.toFixed(1)} s vs ${w.seconds.toFixed(1)} s`);
  }
}
agree('');

// The baked mesh: the payload behind the file's 32-byte header (engine/nav/BakedNavMesh.h).
const baked = fs.readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), '../../assets/levels/house.navmesh'));
check('the baked mesh is ours', baked.subarray(0, 8).toString('latin1') === 'NLNAVMSH');
const tile = new Uint8Array(baked.subarray(32));
const cut = nav.load(tile.subarray(0, tile.length - 4), ref.settings.queryExtents);
check('a cut mesh is refused, and no mesh is left', cut !== '' && !nav.isBuilt(), cut);
const loaded = nav.load(tile, ref.settings.queryExtents);
check('the baked mesh loads', loaded === '', loaded);
check('the baked mesh has as many polygons', nav.polygonCount() === ref.polygons, `${nav.polygonCount()} vs ${ref.polygons}`);
agree('baked: ');
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

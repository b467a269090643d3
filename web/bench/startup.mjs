// The browser's start-up, measured outside the test (make web-test writes the same figures to
// startup.json): headless Chromium as the test's phone loads a bare WebGL2 page and the game in turn,
// each in a fresh tab, a returning player's preferences stored; prints every load's moments and the medians.
// Given more than one site folder (builds to compare), it loads them in turn in each round, so a machine
// whose load changes over the run weighs on them alike.
// With --profile FILE it then loads the game once more under the CPU profiler and writes the profile
// (open it in Chromium's DevTools) and prints the functions that took the most time: link the game with
// --profiling-funcs to see their names. With --trace FILE it loads it once more under Chromium's tracing
// and prints what the page's main thread spent compiling wasm functions at their first call (the
// browser compiles each one then, on that thread) beside the wasm instantiation.
//   node web/bench/startup.mjs SITE_DIR [SITE_DIR...] [--runs N] [--profile FILE.cpuprofile] [--top N]
//                              [--trace FILE.json]
import fs from 'node:fs';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';
import { storeLaunch } from '../test/stored-launch.mjs';

const argv = process.argv.slice(2);
const opt = (name, def) => { const i = argv.indexOf(name); return i >= 0 ? argv[i + 1] : def; };
const sites = argv.filter((a, i) => !a.startsWith('--') && !(i > 0 && argv[i - 1].startsWith('--')));
if (!sites.length || sites.some((s) => !fs.existsSync(`${s}/index.html`))) {
  console.error('usage: node web/bench/startup.mjs SITE_DIR [SITE_DIR...] [--runs N] [--profile FILE.cpuprofile] [--top N]');
  process.exit(2);
}
const runs = Number(opt('--runs', 3));
const profileFile = opt('--profile', '');
const traceFile = opt('--trace', '');
const top = Number(opt('--top', 40));

// One server per site: each is an origin of its own, with its own stored preferences.
const servers = await Promise.all(sites.map((s) => serve(s)));
const origins = servers.map((s) => `http://127.0.0.1:${s.address().port}`);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--autoplay-policy=document-user-activation-required',
         ...(process.env.CHROMIUM_ARGS ? process.env.CHROMIUM_ARGS.split(' ') : [])],
});
const context = await browser.newContext({ viewport: { width: 780, height: 360 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
for (const origin of origins) {
  const first = await context.newPage();
  await first.goto(`${origin}/bare/index.html`);
  await storeLaunch(first);
  await first.close();
}

const errors = [];
async function load(url, game, profile) {
  const tab = await context.newPage();
  tab.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  let cdp;
  if (profile) {
    cdp = await context.newCDPSession(tab);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
  }
  await tab.goto(url);
  const probe = game ? () => window.nlMarks && window.nlMarks['first menu frame'] !== undefined
                     : () => window.nlFirstFrameMs !== undefined;
  await tab.waitForFunction(probe, null, { timeout: 600000 });
  const times = await tab.evaluate((g) => (g ? window.nlMarks : { 'first frame': window.nlFirstFrameMs }), game);
  let result = { times };
  if (profile) result.profile = (await cdp.send('Profiler.stop')).profile;
  await tab.close();
  return result;
}

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const bare = [], games = sites.map(() => []);
for (let i = 0; i < runs; ++i) {
  bare.push((await load(`${origins[0]}/bare/index.html`, false)).times['first frame']);
  for (let k = 0; k < sites.length; ++k) games[k].push((await load(`${origins[k]}/index.html`, true)).times);
}
const names = ['first frame', 'runtime ready', 'level loaded', 'first menu frame'];
console.log(`bare page's clear: ${bare.map((t) => t.toFixed(0)).join('/')} ms (median ${median(bare).toFixed(0)})`);
games.forEach((game, k) => {
  if (sites.length > 1) console.log(sites[k]);
  for (const n of names) {
    const s = game.map((g) => g[n]).filter((t) => t !== undefined);
    if (s.length) console.log(`game ${n}: ${s.map((t) => t.toFixed(0)).join('/')} ms (median ${median(s).toFixed(0)}, x${(median(s) / median(bare)).toFixed(2)})`);
  }
  // Each step on its own (a load's moments minus the one before): steady where the moments drift.
  for (let j = 1; j < names.length; ++j) {
    const d = game.filter((g) => g[names[j]] !== undefined && g[names[j - 1]] !== undefined).map((g) => g[names[j]] - g[names[j - 1]]);
    if (d.length) console.log(`  ${names[j - 1]} to ${names[j]}: ${d.map((t) => t.toFixed(0)).join('/')} ms (median ${median(d).toFixed(0)})`);
  }
});

if (profileFile) {
  const { times, profile } = await load(`${origins[0]}/index.html`, true, true);
  fs.writeFileSync(profileFile, JSON.stringify(profile));
  console.log(`profiled load: ${names.map((n) => `${n} ${times[n]?.toFixed(0)}`).join(', ')} ms`);
  // Self and total time of each function (a function's total counts a recursive call once).
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const self = new Map(), total = new Map();
  const key = (n) => n.callFrame.functionName || `(anonymous ${n.callFrame.url.split('/').pop()}:${n.callFrame.lineNumber})`;
  for (let i = 0; i < profile.samples.length; ++i) {
    const dt = (profile.timeDeltas[i + 1] ?? 0) / 1000;
    let n = byId.get(profile.samples[i]);
    self.set(key(n), (self.get(key(n)) || 0) + dt);
    const seen = new Set();
    for (; n; n = byId.get(parent.get(n.id))) {
      const k = key(n);
      if (seen.has(k)) continue;
      seen.add(k);
      total.set(k, (total.get(k) || 0) + dt);
    }
  }
  const show = (m, title) => {
    console.log(`\n${title} (ms)`);
    for (const [k, v] of [...m].sort((a, b) => b[1] - a[1]).slice(0, top)) console.log(`${v.toFixed(1).padStart(8)}  ${k.slice(0, 150)}`);
  };
  show(self, 'self time');
  show(total, 'total time');
}
if (traceFile) {
  const tab = await context.newPage();
  await browser.startTracing(tab, { path: traceFile, categories: ['devtools.timeline', 'v8', 'v8.wasm', 'loading', 'blink.user_timing'] });
  await tab.goto(`${origins[0]}/index.html`);
  await tab.waitForFunction(() => window.nlMarks && window.nlMarks['first menu frame'] !== undefined, null, { timeout: 600000 });
  const times = await tab.evaluate(() => window.nlMarks);
  await browser.stopTracing();
  await tab.close();
  const trace = JSON.parse(fs.readFileSync(traceFile, 'utf8'));
  const events = trace.traceEvents || trace;
  const threads = new Map();
  for (const e of events) if (e.ph === 'M' && e.name === 'thread_name') threads.set(`${e.pid}:${e.tid}`, e.args.name);
  const nav = events.find((e) => e.name === 'navigationStart');
  const end = nav.ts + times['first menu frame'] * 1000;
  const sum = (name, onMain) => {
    let ms = 0, n = 0;
    for (const e of events)
      if (e.name === name && e.ph === 'X' && e.pid === nav.pid && e.ts >= nav.ts && e.ts <= end &&
          (threads.get(`${e.pid}:${e.tid}`) === 'CrRendererMain') === onMain) { ms += e.dur / 1000; ++n; }
    return `${ms.toFixed(0)} ms (${n})`;
  };
  console.log(`traced load: first menu frame ${times['first menu frame'].toFixed(0)} ms; until then on the page's main ` +
              `thread: wasm functions compiled at their first call ${sum('wasm.CompileLazy', true)}, instantiation ` +
              `${sum('wasm.SyncInstantiate', true)}; optimised recompiles on workers ${sum('wasm.ExecuteCompilationUnits', false)}`);
}
if (errors.length) console.log('console errors:', errors.slice(0, 5).join(' | '));
await browser.close();
for (const s of servers) s.close();

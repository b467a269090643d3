// The browser build's test (make web-test): headless Chromium as a landscape phone (780 x 360, device-
// pixel ratio 1, touch) plays the site folder the way a player does, with real touch and key events:
//   loads the page and waits for the menu by frame count; sound waits for the first touch (the browser
//   starts with audio blocked until a gesture, and the test reads the page without lending it one);
//   Escape is the back key (it closes the settings dialog and opens and closes the quit question); taps
//   Play and the task screen's Play, holds the pad forward (the player must move), drags across the view
//   (it must turn); the full-screen button enters and leaves full screen; reloads (a preference the game
//   saved must still be there); a first launch in a fresh browser profile reaches the age question,
//   whose field brings up the phone's keyboard (the page's hidden text field focused) and takes the
//   year typed there; fails on any console error or page error, saves screenshots, and measures the
//   time to the loading card and to the menu's first frame against a bare WebGL2 page's first clear
//   (startup.json).
//   node web/test/web-test.mjs SITE_DIR SHOTS_DIR
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';
import { storeLaunch } from './stored-launch.mjs';

const [siteDir, shotsDir] = process.argv.slice(2);
if (!siteDir || !shotsDir) {
  console.error('usage: node web/test/web-test.mjs SITE_DIR SHOTS_DIR');
  process.exit(2);
}
fs.mkdirSync(shotsDir, { recursive: true });
const W = 780, H = 360;
const FRAME_LIMIT_MS = 600000;  // a stalled page, not a slow one: the waits below count frames

const results = [];
let failed = 0;
function check(name, ok, detail = '') {
  results.push(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  console.log(results[results.length - 1]);
  if (!ok) failed++;
}

const server = await serve(siteDir);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  // Audio as on a phone: no sound until the player touches the page.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--autoplay-policy=document-user-activation-required'],
});
const consoleErrors = [];
const navMessages = [];  // the engine's word that the baked navigation mesh could not be used
const phoneContext = () => browser.newContext({ viewport: { width: W, height: H }, deviceScaleFactor: 1, hasTouch: true,
                                                isMobile: true });
const context = await phoneContext();

// One tab of the game. Everything the test reads goes through the debugging protocol's plain evaluate,
// which (unlike Playwright's own) is no user gesture: a page read that way has never been touched.
async function openPhone(ctx) {
  const page = await ctx.newPage();
  page.on('console', (m) => {
    if (m.type() === 'error') consoleErrors.push(m.text());
    if (m.text().startsWith('navigation mesh')) navMessages.push(m.text());
  });
  page.on('response', (r) => { if (r.status() >= 400) consoleErrors.push(`${r.status()} ${r.url()}`); });
  page.on('pageerror', (e) => consoleErrors.push('page error: ' + e.message));
  const cdp = await ctx.newCDPSession(page);
  const peek = async (expression) => {
    const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  };
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
  const frames = () => peek('window.Module && Module._nl_web_frames ? Module._nl_web_frames() : 0');
  async function waitFrames(n, what) {
    const start = await frames();
    const t0 = Date.now();
    for (;;) {
      const f = await frames();
      if (f - start >= n) return f;
      if (Date.now() - t0 > FRAME_LIMIT_MS) throw new Error(`no progress waiting for ${what} (frame ${f})`);
      await page.waitForTimeout(50);
    }
  }
  async function waitFor(expression, what) {
    const t0 = Date.now();
    while (!(await peek(expression))) {
      if (Date.now() - t0 > FRAME_LIMIT_MS) throw new Error(`waited too long for ${what}`);
      await page.waitForTimeout(50);
    }
  }
  const scene = async () => JSON.parse(await peek("Module.ccall('nl_web_dump_scene', 'string', [], [])"));
  // A widget's centre in page pixels (the game counts from the bottom-left corner), or null.
  async function where(name) {
    const r = await peek(`Module.ccall('nl_web_locate', 'string', ['string'], [${JSON.stringify(name)}])`);
    if (r.startsWith('error')) return null;
    const [x, y] = r.split(' ').map(Number);
    return { x, y: H - y };
  }
  async function locate(name) {
    const p = await where(name);
    if (!p) throw new Error(`${name} cannot be tapped`);
    return p;
  }
  async function tapAt(p, what) {
    await touch('touchStart', p.x, p.y);
    await waitFrames(2, `${what} pressed`);
    await touch('touchEnd', p.x, p.y);
    await waitFrames(2, `${what} released`);
  }
  const tapWidget = async (name) => tapAt(await locate(name), name);
  async function key(name) {
    await page.keyboard.press(name);
    await waitFrames(3, `${name} pressed`);
  }
  return { page, cdp, peek, touch, frames, waitFrames, waitFor, scene, where, locate, tapAt, tapWidget, key };
}
const phone = await openPhone(context);
const { page, peek, touch, waitFrames, scene, locate, tapWidget } = phone;

// The first object the predicate picks from the scene dump, and a component's fields on it.
function findObject(dump, pred) {
  const stack = [...(dump.objects || dump.roots || [])];
  while (stack.length) {
    const o = stack.shift();
    if (pred(o)) return o;
    stack.push(...(o.children || []));
  }
  return null;
}
function fieldsOf(dump, cls, name) {
  const o = findObject(dump, (x) => (!name || x.name === name || x.path === name) && x.components.some((c) => c.class === cls));
  return o ? o.components.find((c) => c.class === cls).fields : null;
}

try {
  // 1. Start-up against a bare WebGL2 page clearing once: each loaded three times in turn in fresh tabs of
  // this browser, timed from the navigation to the first frame; the medians are compared (a loaded
  // machine makes single loads noisy).
  // The bare page marks its clear (nlFirstFrameMs); the game marks each moment of its start (nlMarks:
  // "first frame" is its loading card, "first menu frame" the menu drawn).
  const startTimes = async (url, game) => {
    const tab = await context.newPage();
    tab.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
    await tab.goto(url);
    const probe = game ? () => window.nlMarks && window.nlMarks['first menu frame'] !== undefined
                       : () => window.nlFirstFrameMs !== undefined;
    await tab.waitForFunction(probe, null, { timeout: FRAME_LIMIT_MS });
    const times = await tab.evaluate((g) => (g ? window.nlMarks : { 'first frame': window.nlFirstFrameMs }), game);
    await tab.close();
    return times;
  };
  const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
  const bareRuns = [], gameRuns = [];
  await page.goto(`${origin}/bare/index.html`);  // the origin, for the stored launch below
  // The stored launch, written where the game's file system keeps it (IndexedDB, same origin).
  await storeLaunch(page);

  for (let i = 0; i < 3; ++i) {
    bareRuns.push(await startTimes(`${origin}/bare/index.html`, false));
    gameRuns.push(await startTimes(`${origin}/index.html`, true));
  }
  // A measurement, not a pass or fail: speed is judged from numbers kept over time, never by a timed
  // test. Written beside the pictures; the target is a ratio of at most 3 for the menu.
  const series = (runs, name) => runs.map((r) => r[name]);
  const bareMs = series(bareRuns, 'first frame');
  const startup = { bareMs, cardMs: series(gameRuns, 'first frame'), menuMs: series(gameRuns, 'first menu frame'),
                    runtimeReadyMs: series(gameRuns, 'runtime ready'), levelLoadedMs: series(gameRuns, 'level loaded') };
  startup.cardRatio = median(startup.cardMs) / median(bareMs);
  startup.menuRatio = median(startup.menuMs) / median(bareMs);
  startup.target = 3;
  fs.writeFileSync(path.join(shotsDir, 'startup.json'), JSON.stringify(startup, null, 2) + '\n');
  const list = (a) => a.map((t) => t.toFixed(0)).join('/');
  console.log(`start-up (ms since navigation): a bare WebGL2 page's clear ${list(bareMs)}; the game's loading card ` +
              `${list(startup.cardMs)} (x${startup.cardRatio.toFixed(2)}), its runtime ${list(startup.runtimeReadyMs)}, ` +
              `the level ${list(startup.levelLoadedMs)}, the menu's first frame ${list(startup.menuMs)} ` +
              `(x${startup.menuRatio.toFixed(2)}; target x3)`);

  // 2. The game: the menu some frames after its first, not touched yet.
  await page.goto(`${origin}/index.html`);
  await phone.waitFor("window.nlMarks && nlMarks['first menu frame'] !== undefined", 'the menu');
  await waitFrames(Number(process.env.NL_MENU_FRAMES || 30), 'the menu');
  await page.screenshot({ path: path.join(shotsDir, 'web-menu.png') });
  check('the menu shows Play', !!(await phone.where('ButtonPlay')));
  // The mesh baked beside the house matches the level and the browser's library: loaded, not built.
  check('the baked navigation mesh is loaded', navMessages.length === 0, navMessages.join(' | '));

  // 3. Sound starts at the first touch: before it every audio context the game made is suspended, after
  // it (a tap on Settings) they run.
  const audioStates = () => peek('window.nlAudioStates ? nlAudioStates() : []');
  const before = await audioStates();
  check('the game makes its audio context before any touch, and it waits', before.length > 0 &&
        before.every((st) => st === 'suspended'), JSON.stringify(before));
  await tapWidget('ButtonSettings');
  await waitFrames(5, 'the audio resumed');
  const after = await audioStates();
  check('the first touch starts the sound', after.length > 0 && after.every((st) => st === 'running'), JSON.stringify(after));

  // 4. Escape is the back key: it closes the open dialog, and on the bare menu it asks whether to quit
  // (Escape again answers no).
  const menuFlags = async () => fieldsOf(await scene(), 'MenuManager');
  const settingsOpen = (await menuFlags()).settingsDialogActive;
  await phone.key('Escape');
  const settingsAfter = (await menuFlags()).settingsDialogActive;
  check('Escape closes the settings dialog', settingsOpen === true && settingsAfter === false,
        `open ${settingsOpen}, after Escape ${settingsAfter}`);
  await phone.key('Escape');
  const quitAsked = (await menuFlags()).quitDialogActive;
  await phone.key('Escape');
  const quitAfter = (await menuFlags()).quitDialogActive;
  check('Escape on the menu asks to quit, and again takes the question away', quitAsked === true && quitAfter === false,
        `asked ${quitAsked}, after the second Escape ${quitAfter}`);

  // 5. Into a run: Play, then Play under the task list.
  await tapWidget('ButtonPlay');
  await waitFrames(10, 'the task screen');
  await page.screenshot({ path: path.join(shotsDir, 'web-task.png') });
  await tapWidget('ButtonTaskPlay');
  await waitFrames(30, 'the first room');
  await page.screenshot({ path: path.join(shotsDir, 'web-first-room.png') });

  // 6. The pad held forward: the player walks.
  const player = (d) => findObject(d, (o) => o.path === 'Player');
  let dump = await scene();
  const controls = fieldsOf(dump, 'Controls');
  const pad = { x: controls.controllerCenter[0], y: H - controls.controllerCenter[1] };
  const start = player(dump);
  await touch('touchStart', pad.x, pad.y);
  await waitFrames(2, 'the pad touched');
  await touch('touchMove', pad.x, pad.y - controls.controllerHeight * 0.35);
  await waitFrames(40, 'walking');
  await page.screenshot({ path: path.join(shotsDir, 'web-walking.png') });
  await touch('touchEnd', pad.x, pad.y);
  await waitFrames(5, 'stopping');
  dump = await scene();
  const walked = Math.hypot(player(dump).position[0] - start.position[0], player(dump).position[2] - start.position[2]);
  check('holding the pad forward moves the player', walked > 0.3, `${walked.toFixed(2)} m`);

  // 7. A drag across the right of the screen: the view turns.
  const yaw0 = player(dump).rotation[1];
  let x = W * 0.75;
  const y = H * 0.45;
  await touch('touchStart', x, y);
  await waitFrames(2, 'the look touch');
  for (let i = 0; i < 8; ++i) {
    x -= 15;
    await touch('touchMove', x, y);
    await waitFrames(2, 'the drag');
  }
  await touch('touchEnd', x, y);
  await waitFrames(5, 'the drag released');
  dump = await scene();
  const turned = Math.abs(((player(dump).rotation[1] - yaw0 + 540) % 360) - 180);
  check('a drag turns the view', turned > 5, `${turned.toFixed(1)} degrees`);

  // 8. The full-screen button, tapped: the page goes full screen; tapped again, it comes back.
  const button = await peek("(() => { const r = document.getElementById('fullscreen').getBoundingClientRect(); " +
                            'return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()');
  const fullscreen = () => peek('document.fullscreenElement ? document.fullscreenElement.tagName : null');
  await phone.tapAt(button, 'the full-screen button');
  await waitFrames(5, 'full screen');
  const entered = await fullscreen();
  await phone.tapAt(button, 'the full-screen button');
  await waitFrames(5, 'leaving full screen');
  const left = await fullscreen();
  check('the full-screen button enters full screen and leaves it', entered === 'HTML' && left === null,
        `in: ${entered}, out: ${left}`);

  // 9. Reload: what the game saved comes back from IndexedDB.
  const readPrefs = () => peek("(() => { try { return new TextDecoder().decode(FS.readFile('/prefs/prefs.json')); } " +
                               "catch { return ''; } })()");
  const saved = await readPrefs();
  await waitFrames(10, 'the preferences stored');
  await page.reload();
  await phone.waitFor('window.nlFirstFrameMs !== undefined', 'the menu after the reload');
  const reloaded = await readPrefs();
  let stored = {};
  try { stored = JSON.parse(reloaded); } catch { /* checked below */ }
  // "orvik_playClicked" is written by the game when Play is tapped, never by this test.
  check('a preference the game saved survives a reload', reloaded === saved && stored.int?.orvik_playClicked === 1,
        reloaded === saved ? '' : 'the file after the reload differs from the one before');

  // 10. A first launch, in a browser profile of its own: the quality check runs, then the age question
  // comes. Its field, tapped, focuses the page's hidden text field (what brings up a phone's keyboard);
  // text typed there (as the on-screen keyboard sends it: input events, no keys) fills the field.
  const fresh = await openPhone(await phoneContext());
  await fresh.page.goto(`${origin}/index.html`);
  await fresh.waitFor("window.nlMarks && nlMarks['first menu frame'] !== undefined", 'the first launch');
  const shown = (dump, name, cls) => findObject(dump, (o) => o.name === name)?.components.some((c) => c.class === cls && c.enabled);
  for (let waited = 0; ; waited += 20) {
    const d = await fresh.scene();
    if (shown(d, 'AgeDialog', 'Image') && shown(d, 'InputFieldYear', 'InputField')) break;
    if (waited > 20000) throw new Error('no age question after the first launch\'s quality check');
    await fresh.waitFrames(20, 'the age question');
  }
  await fresh.page.screenshot({ path: path.join(shotsDir, 'web-age.png') });
  const focusedId = () => fresh.peek('document.activeElement ? document.activeElement.id : ""');
  const focusBefore = await focusedId();
  await fresh.tapWidget('InputFieldYear');
  await fresh.waitFrames(3, 'the keyboard');
  const focusTyping = await focusedId();
  await fresh.page.keyboard.insertText('1990');
  await fresh.waitFrames(3, 'the year typed');
  const typed = fieldsOf(await fresh.scene(), 'InputField', 'InputFieldYear')?.text;
  check('the age field brings up the phone keyboard (the hidden field focused)', focusBefore !== 'kbd' && focusTyping === 'kbd',
        `focused before "${focusBefore}", after the tap "${focusTyping}"`);
  check('what is typed on the phone keyboard reaches the age field', typed === '1990', `the field holds "${typed}"`);
  await fresh.tapWidget('ConfirmButton');
  await fresh.waitFrames(3, 'the year confirmed');
  const age = fieldsOf(await fresh.scene(), 'Age');
  const focusAfter = await focusedId();
  check('the year is taken and the keyboard goes away', age?.selectedYear === 1990 && focusAfter !== 'kbd',
        `selectedYear ${age?.selectedYear}, focused "${focusAfter}"`);
} catch (e) {
  check('the run went through', false, e.message);
} finally {
  check('no console errors', consoleErrors.length === 0, consoleErrors.slice(0, 5).join(' | '));
  await browser.close();
  server.close();
}
const passed = results.length - failed;
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

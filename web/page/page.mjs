// Starts the game in the page: the emscripten module, the navigation bridge and the preferences from
// IndexedDB load at once; main() runs as soon as the module is in, and its later start steps wait for
// the other two. Also: audio after the first touch,
// full screen on the button, the phone's keyboard while the game asks for text.
// Nothing is imported up front: a module's imports load and run before its first line, and the game's
// own script (which then fetches its wasm and data) must not wait for the navigation library's.

const canvas = document.getElementById('canvas');
const status = document.getElementById('status');
const kbd = document.getElementById('kbd');

// Browsers start audio only after a gesture: every context the game makes is resumed on the first one.
const audioContexts = [];
for (const name of ['AudioContext', 'webkitAudioContext']) {
  const Base = window[name];
  if (!Base) continue;
  window[name] = class extends Base {
    constructor(...args) { super(...args); audioContexts.push(this); }
  };
}
const resumeAudio = () => { for (const c of audioContexts) if (c.state !== 'running') c.resume(); };
window.nlAudioStates = () => audioContexts.map((c) => c.state);
// Touches count as a gesture only when they end: both ends try.
for (const ev of ['pointerdown', 'pointerup', 'touchstart', 'touchend', 'click', 'keydown']) {
  window.addEventListener(ev, resumeAudio, { capture: true });
}

document.getElementById('fullscreen').addEventListener('click', async () => {
  try {
    if (document.fullscreenElement) await document.exitFullscreen();
    else {
      await document.documentElement.requestFullscreen();
      if (screen.orientation && screen.orientation.lock) await screen.orientation.lock('landscape').catch(() => {});
    }
  } catch (e) { console.warn('full screen refused:', e.message); }
  canvas.focus();
});

let syncing = false, again = false;
function syncPrefs() {
  if (syncing) { again = true; return; }
  syncing = true;
  FS.syncfs(false, (err) => {
    if (err) console.warn('preferences not stored:', err);
    syncing = false;
    if (again) { again = false; syncPrefs(); }
  });
}

// What main's start steps wait for (app/main.cpp asks through nl_page_ready): main itself needs only the
// wasm and its data, so the window's loading card shows before these are in.
const ready = { prefs: false, navigation: false };

window.Module = {
  canvas,
  arguments: ['--size', `${Math.max(64, innerWidth)}x${Math.max(64, innerHeight)}`],
  preRun: [() => {
    FS.mkdir('/prefs');
    FS.mount(IDBFS, {}, '/prefs');
    FS.syncfs(true, (err) => {
      if (err) console.warn('preferences not loaded:', err);
      ready.prefs = true;
    });
  }],
  print: (t) => console.log(t),
  printErr: (t) => console.warn(t),
  nlReady: (what) => ready[what] === true,
  nlSyncPrefs: syncPrefs,
  // The start's moments ("first frame": the loading card; "first menu frame"), in ms since navigation.
  nlLaunchMark(name, ms) { (window.nlMarks ||= {})[name] = ms; },
  nlOnFirstFrame() { window.nlFirstFrameMs = performance.now(); status.remove(); },
  // The phone's keyboard follows the game's text input; what is typed there goes to the game.
  nlTyping(on) { if (on) kbd.focus(); else { kbd.blur(); canvas.focus(); } },
};
kbd.addEventListener('input', () => {
  if (kbd.value) Module.ccall('nl_web_type', null, ['string'], [kbd.value]);
  kbd.value = '';
});
// Keys typed on a real keyboard reach the game as key events already.
kbd.addEventListener('keydown', (e) => { if (e.key.length === 1) e.preventDefault(); });

const script = document.createElement('script');
script.src = 'nightlatch.js';
script.onerror = () => console.error('nightlatch.js did not load');
document.body.appendChild(script);

// The navigation library loads while the game downloads; the level's start step waits for it.
Promise.all([import('./nav/core.mjs'), import('./nav/nav-bridge.mjs')])
  .then(([core, bridge]) => bridge.createNavBridge(core))
  .then((nav) => { globalThis.nlNav = nav; ready.navigation = true; },
        (e) => console.error('the navigation library did not load:', e && e.message));

#!/usr/bin/env python3
"""Takes pictures of the house and its screens with the game's own renderer.

Each shot is a small level that includes the house and patches it: which camera looks from where,
which UI layers draw and which dialog's widgets are shown. Needs a display (Xvfb is fine):

  DISPLAY=:99 python3 tools/house/shots.py [--app build-x/app/nightlatch] [--out docs/screenshots] [name ...]
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import ui  # noqa: E402

HOUSE = os.path.join(ROOT, "assets", "levels", "house.json")
CANVASES = ["CanvasMenu", "Canvas", "CanvasSeifas", "CanvasTask", "CanvasSuccess", "CanvasFail", "CanvasOverlay"]


def layers(*on):
    return {c: {"components": {"Canvas": {"drawing": c in on, "scaling": True, "hitTesting": c in on}}}
            for c in CANVASES}


def look_from(pos, rot):
    """The player's camera at a world pose (the menu camera off)."""
    return {
        "CameraMenu": {"components": {"Camera": {"enabled": False}}},
        "Player": {"position": [pos[0], pos[1] - 0.8, pos[2]], "rotation": [0, rot[1], 0]},
        "PlayerCamera": {"rotation": [rot[0], 0, 0]},
    }


def menu_view():
    return {"PlayerCamera": {"components": {"Camera": {"enabled": False}}}, "FadeImageMenu": {"components": {"Image": {"enabled": False}}}}


def show(*names, texts=None):
    """Enables every UI component of the named objects and of their descendants."""
    out = {}
    for n in names:
        out[n] = {"_show": True}
    for k, v in (texts or {}).items():
        out.setdefault(k, {})["_text"] = v
    return out


def dialog(*roots):
    """All the widgets below the given group objects of the UI files."""
    names = []
    for screen in ui.build_screens().values():
        for c in screen:
            for o in c.walk():
                if o.name in roots:
                    names += [n.name for n in o.walk()]
    return names


UI_CLASSES = ["Image", "Text", "Button", "Toggle", "Slider", "InputField", "ScrollRect", "Scrollbar"]


def ui_patch(names, texts):
    """Patches enabling the widgets' components (by their class, as the game's show operations do)."""
    objs = {}
    for screen in ui.build_screens().values():
        for c in screen:
            for o in c.walk():
                objs[o.name] = o
    out = {}
    for n in names:
        o = objs.get(n)
        if not o:
            continue
        comps = {}
        for cls in UI_CLASSES:
            if cls in o.components:
                comps[cls] = {"enabled": True}
        if comps:
            out[n] = {"components": comps}
    for n, t in texts.items():
        out.setdefault(n, {"components": {}})["components"].setdefault("Text", {})["text"] = t
        out[n]["components"]["Text"]["enabled"] = True
    return out


SHOTS = {
    # name: (frames, patches, ui widgets to show, texts)
    "menu": (200, lambda: {**layers("CanvasMenu", "CanvasOverlay"), **menu_view()}, [], {"TextGold": "1400",
                                                                                        "TextTrapCountMenu": "2"}),
    "room_living": (30, lambda: {**layers(), **look_from((-2.3, 1.05, 2.1), (8, 300, 0))}, [], {}),
    "room_kitchen": (30, lambda: {**layers(), **look_from((6.8, 1.05, 2.2), (10, 290, 0))}, [], {}),
    "room_bedroom": (30, lambda: {**layers(), **look_from((7.3, 1.05, -1.4), (12, 225, 0))}, [], {}),
    "upper_corridor": (30, lambda: {**layers("Canvas"), **look_from((-7.3, 4.05, 0.5), (6, 90, 0))},
                       [], {"TextInfo": "Find a safe code.", "ButtonOpen": ""}),
    "yard": (30, lambda: {**layers(), **look_from((11.6, 0.65, -13.5), (4, 320, 0))}, [], {}),
    "front": (30, lambda: {**layers(), **look_from((9.0, 0.7, 12.8), (2, 235, 0))}, [], {}),
    "cellar": (30, lambda: {**layers(), **look_from((8.8, -1.55, 4.0), (8, 265, 0))}, [], {}),
    "attic": (30, lambda: {**layers(), **look_from((1.7, 6.95, -1.9), (10, 270, 0))}, [], {}),
}


def run(app, name, out_dir, tmp):
    frames, patches, widgets, texts = SHOTS[name]
    p = patches()
    p.update(ui_patch(widgets, texts))
    lvl = {"include": [HOUSE], "patches": p}
    path = os.path.join(tmp, name + ".json")
    with open(path, "w") as f:
        json.dump(lvl, f)
    png = os.path.join(out_dir, name + ".png")
    r = subprocess.run([app, "--level", path, "--frames", str(frames), "--screenshot", png, "--prefs", tmp],
                       capture_output=True, text=True)
    print(name, r.returncode, (r.stdout + r.stderr).strip()[-300:])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--app", default=os.path.join(ROOT, "build-house", "app", "nightlatch"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "screenshots"))
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for n in a.names or SHOTS:
            run(a.app, n, a.out, tmp)


if __name__ == "__main__":
    main()

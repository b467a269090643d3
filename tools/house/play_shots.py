#!/usr/bin/env python3
"""Pictures from real play at chosen screen shapes: the game runs in a window of the shape on SDL's
offscreen driver (no display needed), from a stored launch (or a first one), driven only by the input
script kept beside the picture (docs/screenshots/<name>.txt). Nothing is switched on by hand.

  python3 tools/house/play_shots.py [--app build/app/nightlatch] [--out docs/screenshots] [name ...]
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# a launch after the first: calibrated, the age question answered, some gold and traps
STORED = {"int": {"orvik_firstTime": 1, "orvik_QualityTested": 1, "orvik_qsLevel": 3, "orvik_qsLevelMax": 5,
                  "orvik_SoundEnabled": 1, "orvik_difficulty": 1, "orvik_trapCount": 2, "orvik_npa": 0,
                  "zent2_goldAll": 1400},
          "float": {"orvik_sensitivity": 0.5},
          "string": {"orvik_language": "en", "orvik_max_ad_content_rating": "MA"}}
FIRST = {"int": {}, "float": {}, "string": {}}  # nothing stored: the very first launch

PLAY = "# into a run the way a player goes: Play, then Play under the task list\n" \
       "0.5 click ButtonPlay\n1.5 click ButtonTaskPlay\n"

SHOTS = {
    # the HUD of a run on a 19.5:9 phone and on a 4:3 tablet
    "hud-1560x720": dict(size=(1560, 720), prefs=STORED, frames=240, script=PLAY),
    "hud-1024x768": dict(size=(1024, 768), prefs=STORED, frames=240, script=PLAY),
    "menu-1560x720": dict(size=(1560, 720), prefs=STORED, frames=150, script=""),
    # the very first launch, while the calibration measures behind the title card
    "first-launch-progress": dict(size=(1280, 720), prefs=FIRST, frames=30, script=""),
}


def run(app, name, out_dir, tmp):
    s = SHOTS[name]
    prefs = os.path.join(tmp, name + "-prefs")
    os.makedirs(prefs, exist_ok=True)
    with open(os.path.join(prefs, "prefs.json"), "w") as f:
        json.dump(s["prefs"], f)
    script = os.path.join(out_dir, name + ".txt")
    with open(script, "w") as f:
        f.write(s["script"] or "# no input: the picture is taken after %d frames\n" % s["frames"])
    w, h = s["size"]
    args = [app, "--size", "%dx%d" % (w, h), "--prefs", prefs, "--frames", str(s["frames"]),
            "--screenshot", os.path.join(out_dir, name + ".png"), "--input-script", script]
    env = {**os.environ, "SDL_VIDEODRIVER": "offscreen", "ALSOFT_DRIVERS": "null"}
    r = subprocess.run(args, capture_output=True, text=True, env=env)
    lines = [l for l in (r.stdout + r.stderr).splitlines() if "ALSA" not in l and "AL lib" not in l]
    print(name, r.returncode, " | ".join(lines)[-300:])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--app", default=os.path.join(ROOT, "build", "app", "nightlatch"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "screenshots"))
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for n in a.names or SHOTS:
            run(a.app, n, a.out, tmp)


if __name__ == "__main__":
    sys.exit(main())

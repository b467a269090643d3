"""What the two screenshot scripts share: starting the real game for one picture, and the command line
that takes a few pictures at once (each picture is its own launch)."""

import argparse
import concurrent.futures
import os
import subprocess
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def launch(name, args):
    """Runs the game with `args` on the offscreen driver and prints one line: the name, the exit code and
    the end of what it said (without the audio library's chatter)."""
    env = {**os.environ, "SDL_VIDEODRIVER": os.environ.get("SDL_VIDEODRIVER", "offscreen"), "ALSOFT_DRIVERS": "null",
           "LP_NUM_THREADS": os.environ.get("LP_NUM_THREADS", "2")}  # the software renderer, two threads a picture
    r = subprocess.run(args, capture_output=True, text=True, env=env)
    lines = [l for l in (r.stdout + r.stderr).splitlines() if "ALSA" not in l and "AL lib" not in l]
    print(name, r.returncode, " | ".join(lines)[-300:])


def main(shots, run, out=os.path.join(ROOT, "docs", "screenshots")):
    """Takes the pictures named on the command line (all of `shots` when none) into `out` unless --out
    says otherwise, `run(app, name, out, tmp)` making each."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--app", default=os.path.join(ROOT, "build", "app", "nightlatch"))
    ap.add_argument("--out", default=out)
    ap.add_argument("--jobs", type=int, default=int(os.environ.get("JOBS") or 4))
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
            list(pool.map(lambda n: run(a.app, n, a.out, tmp), a.names or shots))

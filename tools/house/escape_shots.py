#!/usr/bin/env python3
"""Pictures of the escape taken from real play: each run starts from the menu with the real taps of
shots.PLAY, stands the player somewhere in the house and goes on with taps, held fingers and walking
keys through the input script. Needs a display or SDL_VIDEODRIVER=offscreen.

  SDL_VIDEODRIVER=offscreen python3 tools/house/escape_shots.py --app build/app/nightlatch [name ...]
"""

import argparse
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import shots  # noqa: E402
from shots import PLAY, play_from, shot  # noqa: E402

# Seed 1 at difficulty 0 puts the note in drawer 1 (the hall console) and the safe in the study.
SAFE_VIEW = play_from((-4.75, 1.04, -4.35), (52, 180, 0))
UNLOCK = (820, 330)  # the unlock button, screen pixels
TRAPING = (460, 330)  # the trap-setting button


HASH_KEY = (770, 134)  # the keypad's "#": a script's click would read "#" as the start of a comment


def code_taps(start, digits):
    return ["%.2f click Button%s" % (start + 0.5 * i, d) if d != "#" else
            "%.2f tap %d %d" % (start + 0.5 * i, HASH_KEY[0], HASH_KEY[1]) for i, d in enumerate(digits)]


def escape_shots(code):
    return {
        # standing at the safe: Open brings the keypad, three digits typed
        "escape_keypad": shot(110, SAFE_VIEW, script=PLAY + ["2.0 click ButtonOpen"] + code_taps(3.0, code[:3])),
        # the whole code and "#": the safe door swings open on the key
        "escape_safe_open": shot(150, SAFE_VIEW,
                                 script=PLAY + ["2.0 click ButtonOpen"] + code_taps(3.0, code + "#")),
        # the trap button in the ground floor corridor: the trap follows the view on the floor
        "escape_trap_aim": shot(60, play_from((1.6, 1.04, 0.35), (48, 90, 0)),
                                script=PLAY + ["2.0 click ButtonTrap"]),
        # laid across the ghost's way out of the bedroom; it walks in and the jaws snap
        "escape_trap_sprung": shot(200, play_from((1.6, 1.04, 0.35), (48, 90, 0)),
                                   script=PLAY + ["1.5 click ButtonTrap", "2.0 down 0 %d %d" % TRAPING, "4.8 up 0"],
                                   prefs={"orvik_difficulty": 1}),
        # down the cellar corridor, a step into the release volume: the crates come down
        "escape_corridor": shot(90, play_from((1.45, -1.56, 3.6), (12, 270, 0)),
                                script=PLAY + ["2.0 keydown w", "2.35 keyup w"]),
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--app", default=os.path.join(shots.ROOT, "build", "app", "nightlatch"))
    ap.add_argument("--out", default=os.path.join(shots.ROOT, "docs", "screenshots"))
    ap.add_argument("--code", default="0000", help="the safe code seed 1 draws (read from the note shot)")
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    shots.SHOTS.update(escape_shots(a.code))
    with tempfile.TemporaryDirectory() as tmp:
        for n in a.names or escape_shots(a.code):
            shots.run(a.app, n, a.out, tmp)


if __name__ == "__main__":
    main()

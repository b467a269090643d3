#!/usr/bin/env python3
"""Every picture of docs/screenshots from real play, at chosen screen shapes: the game runs in a window of
the shape on SDL's offscreen driver (no display needed), from a stored launch (or a first one), driven
only by the input script kept beside the picture (docs/screenshots/<name>.txt: taps, drags, walking keys,
the look stick). Nothing is switched on by hand and nothing in the house is moved. Each frame is a fixed
step of game time (--step), so a picture comes out the same on any machine.

  python3 tools/house/play_shots.py [--app build/app/nightlatch] [--out docs/screenshots] [name ...]
  python3 tools/house/play_shots.py --where name ...   # headless: where the player and the ghost end
"""

import json
import os

import shot_runner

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


def stored(**ints):
    """The stored launch with some integer keys changed."""
    out = json.loads(json.dumps(STORED))
    out["int"].update(ints)
    return out


def lang(code, **ints):
    out = stored(**ints)
    out["string"]["orvik_language"] = code
    return out


# Every frame is a thirtieth of a second of game time, however long the software renderer takes to draw it
# (--step): the times in the scripts and the frame counts say the same on any machine.
STEP = 1 / 30
GHOST_STEP = 1 / 15


def shot(script="", seconds=5, prefs=None, size=(1280, 720), step=STEP):
    """A picture taken `seconds` of game time after the launch, `step` seconds a frame."""
    return dict(size=size, prefs=prefs or STORED, frames=round(seconds / step), script=script, step=step)


# The first launch: the calibration (a few seconds at a steady frame rate) and then the age question. The
# birth-year field is tapped and the year typed once it shows.
FIRST_CALM = {"int": {"orvik_qsLevel": 2}, "float": {}, "string": {}}
TYPE_YEAR = "11 click InputFieldYear\n11.5 type 1994\n"


def with_quality(level):
    return {**STORED, "int": {**STORED["int"], "orvik_qsLevel": level}}


# Out of the first bedroom (opening its door is a noise the ghost hears) and east along the upper corridor,
# where the player waits: the ghost comes up the stair and along the corridor and catches the player about
# 36 seconds after the launch.
MEET_GHOST = PLAY + "# through the bedroom door and east along the corridor, then turn to face the way the ghost comes\n" \
    "2.5 keydown w\n3.7 keyup w\n3.8 key e\n5.0 keydown w\n5.6 keyup w\n5.8 look -1 0\n6.25 look 0 0\n"

# a turn towards the double bed of the first bedroom, the view lowered a little
BED_VIEW = PLAY + "# a step back, a turn towards the bed and a look down at it\n2.6 keydown s\n2.9 keyup s\n" \
    "3.0 look -1 0\n3.5 look 0 0\n3.6 look 0 -0.7\n3.9 look 0 0\n"

# The recorded escape at difficulty 0 (tests/fixtures/game/run/escape_difficulty0.txt), up to the open safe
# with the key inside in view, just before the key is taken; its own step of a sixty-fourth of a second.
ESCAPE_STEP = 1 / 64


def escape_prefix(until):
    with open(os.path.join(ROOT, "tests", "fixtures", "game", "run", "escape_difficulty0.txt")) as f:
        return "".join(l for l in f if float(l.split()[0]) <= until)


# From the first bedroom to the trap corridor at difficulty 0: the hall console's drawer holds the handle
# that opens the pantry's hatch over the cellar stair; door 28 leads from the cellar into the corridor.
TO_TRAP_CORRIDOR = PLAY + (
    "# out of the bedroom and east along the upper corridor, south of the stairwell\n"
    "2.5 keydown w\n3.7 keyup w\n3.8 key e\n5.0 keydown w\n5.6 keyup w\n5.8 look -1 0\n6.25 look 0 0\n"
    "6.4 keydown d\n6.9 keyup d\n7.0 keydown w\n11.9 keyup w\n12.0 keydown a\n12.55 keyup a\n"
    "# backwards down the main stair, then north into the hall\n"
    "12.6 keydown s\n15.85 keyup s\n15.9 keydown a\n18.4 keyup a\n"
    "# the hall's console: open its top drawer and take the handle lying in it\n"
    "18.5 look -1 0\n19.78 look 0 0\n19.9 keydown w\n20.15 keyup w\n20.2 look 0 -0.7\n20.7 look 0 0\n"
    "20.8 look 1 -0.3\n21.0 look 0 0\n21.2 look 0 -0.7\n21.35 look 0 0\n21.6 click ButtonOpen\n"
    "22.7 look 1 -0.7\n22.84 look 0 0\n23.0 click ButtonOpen\n"
    "# east through the kitchen door and the kitchen to the pantry's door\n"
    "23.2 look 1 0.7\n23.95 look 0 0\n24.3 keydown d\n24.8 keyup d\n24.9 keydown w\n25.9 keyup w\n"
    "26.0 click ButtonOpen\n27.5 keydown w\n30.35 keyup w\n30.5 look -1 0\n31.1 keydown w\n"
    "31.17 look 0 0\n31.45 keyup w\n31.6 click ButtonOpen\n33.1 keydown w\n33.6 keyup w\n"
    "# in the pantry: the handle opens the hatch in its floor\n"
    "33.7 look -1 0\n34.38 look 0 0\n34.5 keydown w\n34.75 keyup w\n34.9 look 0 -0.7\n35.6 look 0 0\n"
    "35.8 click ButtonOpen\n"
    "# down the cellar stair, across the cellar to door 28 and into the trap corridor\n"
    "37.3 look 0 0.8\n37.93 look 0 0\n38.0 keydown w\n39.9 keyup w\n40.0 keydown a\n41.2 keyup a\n"
    "41.3 keydown w\n41.55 keyup w\n41.7 click ButtonOpen\n"
)


SHOTS = {
    # the HUD of a run on a 19.5:9 phone and on a 4:3 tablet, and the menu on the phone
    "hud-1560x720": shot(PLAY, 4, size=(1560, 720)),
    "hud-1024x768": shot(PLAY, 4, size=(1024, 768)),
    "menu-1560x720": shot("", 5, size=(1560, 720)),
    # the very first launch, while the calibration measures behind the title card
    "first-launch-progress": shot("", 2.5, FIRST),
    # the menu over the gliding camera and the moon, at the best quality
    "house-menu": shot("", 6, stored(orvik_qsLevel=5)),
    "house-task": shot("0.3 click ButtonPlay\n", 3),
    # the menu's dialogs, opened by taps on the real buttons
    "house-dialog-settings": shot("0.5 click ButtonSettings\n", 2.5, stored(orvik_darkMode=1)),
    "house-dialog-quality": shot("0.5 click ButtonSettings\n1.0 click ButtonBatterySaver\n", 2.5),
    "house-dialog-language": shot("0.5 click ButtonSettings\n1.0 click ButtonLanguage\n", 2.5),
    # a language chosen in its dialog, then the quality dialog's labels in it
    "quality-labels-japanese": shot("1.0 click ButtonSettings\n2.0 click ButtonLanguage\n3.0 click ButtonJapan\n"
                                    "4.0 click ButtonBatterySaver\n", 5),
    "quality-labels-russian": shot("1.0 click ButtonSettings\n2.0 click ButtonLanguage\n3.0 click ButtonRussian\n"
                                   "4.0 click ButtonBatterySaver\n", 5),
    "house-dialog-difficulty": shot("0.5 click ButtonDifficulty\n1.0 click ButtonEasy\n", 2.5,
                                    stored(orvik_difficulty=2)),
    # scrolled by a slow drag up the list
    "house-dialog-more-games": shot("0.5 click ButtonMoreGames\n1.0 down 0 560 200\n1.5 move 0 560 260\n"
                                    "2.0 move 0 560 330\n2.5 move 0 560 400\n3.0 move 0 560 440\n3.5 up 0\n", 4.5),
    "house-dialog-quit": shot("0.5 click ButtonQuit\n", 2),
    "house-play-rate": shot("0.5 click ButtonRate\n", 2, stored(orvik_qsLevel=2)),
    "house-play-wheel-turning": shot("0.5 click ButtonWheel\n1.2 click WheelSpinButton\n", 2.2,
                                     stored(orvik_qsLevel=2)),
    "house-play-prize": shot("0.5 click ButtonWheel\n1.2 click WheelSpinButton\n", 40, stored(orvik_qsLevel=2)),
    "house-play-watch-ad": shot("2.0 click ButtonTrapAd\n", 3, stored(orvik_qsLevel=2)),
    "house-play-house-advert": shot("1.5 click ButtonTrapAd\n2.0 click ButtonWatchAdYes\n", 3,
                                    stored(orvik_qsLevel=2)),
    "house-play-age-typed": shot(TYPE_YEAR, 13, FIRST_CALM),
    "house-play-consent": shot(TYPE_YEAR + "13 click ConfirmButton\n", 15, FIRST_CALM),
    # a run: its first room at the lowest and the best quality, its own dialogs
    "house-gameplay": shot(PLAY, 4),
    "house-room-quality-0": shot(BED_VIEW, 4.5, stored(orvik_qsLevel=0)),
    "house-room-quality-5": shot(BED_VIEW, 4.5, stored(orvik_qsLevel=5)),
    # the hiding places of the first bedroom, walked to and entered with Hide
    "house-inside-wardrobe": shot(PLAY + "# turn to the wardrobe, walk up to it and hide\n2.5 look 1 0\n3.35 look 0 0\n"
                                  "4.0 keydown w\n4.6 keyup w\n5.5 click ButtonHide\n", 8),
    "house-under-the-bed": shot(PLAY + "# turn to the bed, a step to it and hide\n2.5 look -1 0\n3.0 look 0 0\n"
                                "3.5 keydown w\n3.8 keyup w\n4.5 click ButtonHide\n", 7),
    # the trap button: the trap follows the view on the floor
    "house-trap-aimed": shot(PLAY + "# a step back from the chest of drawers, a look down at the open floor, then the trap button\n"
                             "2.5 keydown s\n2.9 keyup s\n3.0 look 0 -0.7\n3.5 look 0 0\n3.8 click ButtonTrap\n", 5),
    # the walk to meet the ghost, a trap laid on the corridor's floor ahead (Set trap held down until it is
    # laid) and the ghost held in it as it comes
    "house-trap-sprung": shot(MEET_GHOST + "# look down at the floor ahead, take out a trap and hold Set trap until it is laid\n"
                              "7.0 look 0 -0.7\n7.5 look 0 0\n8.0 click ButtonTrap\n8.6 down 1 460 390\n11.4 up 1\n"
                              "11.8 look 0 0.7\n12.3 look 0 0\n", 36, with_quality(3), step=GHOST_STEP),
    "house-play-safe-open": shot(escape_prefix(36.63), 36.64, stored(orvik_difficulty=0), step=ESCAPE_STEP),
    # the trap corridor from its open door, the crates held up over it, and a step in, which lets them fall
    "house-trap-corridor": shot(TO_TRAP_CORRIDOR, 44.5, stored(orvik_difficulty=0), step=GHOST_STEP),
    "house-trap-corridor-crates-fallen": shot(TO_TRAP_CORRIDOR + "# a step into the corridor\n43.2 keydown w\n"
                                              "43.5 keyup w\n", 44.5, stored(orvik_difficulty=0), step=GHOST_STEP),
    "house-dialog-quit-to-menu": shot(PLAY + "3.0 click ButtonQuitToMenu\n", 4),
    "house-dialog-sensitivity": shot(PLAY + "3.0 click ButtonSensitivity\n", 4),
    # F3 over the menu: the frame time, the draw calls, the quality level
    "frame-stats-overlay": shot("0.5 key f3\n", 3),
    # the settings' second page, the left-handed layout switched on there and then a run in it, and the
    # keys page with a row waiting for its new key
    "house-dialog-settings-more": shot("0.5 click ButtonSettings\n1.0 click ButtonSettingsMore\n", 2.5),
    "house-play-left-handed": shot("0.5 click ButtonSettings\n1.2 click ButtonSettingsMore\n"
                                   "1.9 click ToggleLeftHanded\n2.6 click ButtonSettingsMoreNo\n"
                                   "3.3 click ButtonPlay\n4.0 click ButtonTaskPlay\n", 6.5),
    "house-dialog-keys": shot("0.5 click ButtonSettings\n1.0 click ButtonSettingsMore\n1.5 click ButtonKeys\n"
                              "2.0 click ButtonKey2\n", 3),
    # the ghost coming along the upper corridor for the player, its capture and the failure screen after it
    # (a frame is a fifteenth of a second here: the wait is long)
    "ghost-close-quality0": shot(MEET_GHOST, 35.3, with_quality(0), step=GHOST_STEP),
    "ghost-close-quality5": shot(MEET_GHOST, 35.3, with_quality(5), step=GHOST_STEP),
    "ghost-capture": shot(MEET_GHOST, 36.6, with_quality(5), step=GHOST_STEP),
    "house-failure-caught": shot(MEET_GHOST, 40, with_quality(3), step=GHOST_STEP),
    # the same walk with sound captions on, while the ghost comes for the player: what it is and where
    "captions-during-chase": shot(MEET_GHOST, 34.6, stored(orvik_qsLevel=3, orvik_captions=1, orvik_autoQuality=0),
                                  step=GHOST_STEP),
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
    with open(os.path.join(out_dir, name + ".prefs.json"), "w") as f:  # the launch it starts from
        json.dump(s["prefs"], f, indent=1, sort_keys=True)
        f.write("\n")
    w, h = s["size"]
    args = [app, "--size", "%dx%d" % (w, h), "--step", "%.6f" % s["step"], "--prefs", prefs, "--frames", str(s["frames"]),
            "--screenshot", os.path.join(out_dir, name + ".png"), "--input-script", script]
    shot_runner.launch(name, args)



def where(app, name):
    """Plays the shot headless with the same step, launch and script, and prints where the player and the
    ghost are at its last frame and which layers draw: for planning a walk without waiting for pictures."""
    import subprocess
    import tempfile
    s = SHOTS[name]
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "prefs.json"), "w") as f:
            json.dump(s["prefs"], f)
        script = os.path.join(tmp, "script.txt")
        with open(script, "w") as f:
            f.write(s["script"] or "# nothing\n")
        dump = os.path.join(tmp, "scene.json")
        subprocess.run([app, "--headless", "--step", "%.6f" % s["step"], "--frames", str(s["frames"]), "--prefs", tmp,
                        "--input-script", script, "--dump-scene", dump], check=True, capture_output=True)
        with open(dump) as f:
            objs = {o["path"]: o for o in json.load(f)["objects"]}
    p, e = objs["Player"], objs["Enemy"]
    cam = objs["Player/PlayerCamera"]
    d = sum((a - b) ** 2 for a, b in zip(p["position"], e["position"])) ** 0.5
    canv = [o["name"] for o in objs.values() for c in o["components"] if c.get("class") == "Canvas"
            and c.get("fields", c).get("drawing")]
    panels = [o["name"] for o in objs.values() for c in o["components"] if c.get("class") == "Image"
              and c.get("enabled") and ("Dialog" in o["name"] or "Loading" in o["name"])]
    print("%s: player %s yaw %.1f pitch %.1f | ghost %s | %.2f m | drawing %s | shown %s" % (
        name, [round(v, 2) for v in p["position"]], p["rotation"][1], cam["rotation"][0],
        [round(v, 2) for v in e["position"]], d, canv, panels))


if __name__ == "__main__":
    import sys
    if len(sys.argv) > 1 and sys.argv[1] == "--where":
        for n in sys.argv[2:]:
            where(os.path.join(ROOT, "build", "app", "nightlatch"), n)
    else:
        shot_runner.main(SHOTS, run)

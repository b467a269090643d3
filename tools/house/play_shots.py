#!/usr/bin/env python3
"""Pictures from real play at chosen screen shapes: the game runs in a window of the shape on SDL's
offscreen driver (no display needed), from a stored launch (or a first one), driven only by the input
script kept beside the picture (docs/screenshots/<name>.txt). Nothing is switched on by hand.

  python3 tools/house/play_shots.py [--app build/app/nightlatch] [--out docs/screenshots] [name ...]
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


def shot(script="", frames=150, prefs=None, size=(1280, 720)):
    return dict(size=size, prefs=prefs or STORED, frames=frames, script=script)


# The first launch: the calibration and the age question to come. Its length in game time follows the
# frame rate, so the birth-year field is tapped and the year typed every ten seconds (the loading screen
# takes the taps until then, and the field keeps four digits).
FIRST_CALM = {"int": {"orvik_qsLevel": 2}, "float": {}, "string": {}}
TYPE_YEAR = "".join("%d click InputFieldYear\n%d.5 type 1994\n" % (t, t) for t in range(20, 71, 10))


def with_quality(level):
    return {**STORED, "int": {**STORED["int"], "orvik_qsLevel": level}}


MEET_GHOST = PLAY + "# through the bedroom door (opening it is a noise the ghost hears) and east along the corridor\n" \
    "2.5 keydown w\n3.7 keyup w\n3.8 key e\n5.0 keydown w\n5.6 keyup w\n5.8 look -1 0\n6.55 look 0 0\n"

SHOTS = {
    # the HUD of a run on a 19.5:9 phone and on a 4:3 tablet
    "hud-1560x720": shot(PLAY, 240, size=(1560, 720)),
    "hud-1024x768": shot(PLAY, 240, size=(1024, 768)),
    "menu-1560x720": shot("", 150, size=(1560, 720)),
    # the very first launch, while the calibration measures behind the title card
    "first-launch-progress": shot("", 30, FIRST),
    # the menu over the gliding camera and the moon, at the best quality
    "house-menu": shot("", 150, stored(orvik_qsLevel=5)),
    "house-task": shot("0.3 click ButtonPlay\n", 120),
    # the menu's dialogs, opened by taps on the real buttons
    "house-dialog-settings": shot("0.5 click ButtonSettings\n", 150, stored(orvik_darkMode=1)),
    "house-dialog-quality": shot("0.5 click ButtonSettings\n1.0 click ButtonBatterySaver\n"),
    "house-dialog-language": shot("0.5 click ButtonSettings\n1.0 click ButtonLanguage\n"),
    # a language chosen in its dialog, then the quality dialog's labels in it
    "quality-labels-japanese": shot("1.0 click ButtonSettings\n2.0 click ButtonLanguage\n3.0 click ButtonJapan\n"
                                    "4.0 click ButtonBatterySaver\n", 400),
    "quality-labels-russian": shot("1.0 click ButtonSettings\n2.0 click ButtonLanguage\n3.0 click ButtonRussian\n"
                                    "4.0 click ButtonBatterySaver\n", 400),
    "house-dialog-difficulty": shot("0.5 click ButtonDifficulty\n1.0 click ButtonEasy\n", 150,
                                    stored(orvik_difficulty=2)),
    # scrolled by a slow drag up the list (a step per half second, whatever the frame rate)
    "house-dialog-more-games": shot("0.5 click ButtonMoreGames\n1.0 down 0 560 200\n1.5 move 0 560 260\n"
                                    "2.0 move 0 560 330\n2.5 move 0 560 400\n3.0 move 0 560 440\n3.5 up 0\n", 240),
    "house-dialog-quit": shot("0.5 click ButtonQuit\n"),
    "house-play-rate": shot("0.5 click ButtonRate\n", 30, stored(orvik_qsLevel=2)),
    "house-play-wheel-turning": shot("0.5 click ButtonWheel\n1.2 click WheelSpinButton\n", 40,
                                     stored(orvik_qsLevel=2)),
    "house-play-prize": shot("0.5 click ButtonWheel\n1.2 click WheelSpinButton\n", 700, stored(orvik_qsLevel=2)),
    "house-play-watch-ad": shot("2.0 click ButtonTrapAd\n", 40, stored(orvik_qsLevel=2)),
    "house-play-house-advert": shot("1.5 click ButtonTrapAd\n2.0 click ButtonWatchAdYes\n", 30,
                                    stored(orvik_qsLevel=2)),
    "house-play-age-typed": shot(TYPE_YEAR, 600, FIRST_CALM),
    "house-play-consent": shot(TYPE_YEAR + "62 click ConfirmButton\n", 900, FIRST_CALM),
    # a run: its first room at the lowest and the best quality, its own dialogs
    "house-gameplay": shot(PLAY, 240),
    "house-room-quality-0": shot(PLAY, 240, stored(orvik_qsLevel=0)),
    "house-room-quality-5": shot(PLAY, 240, stored(orvik_qsLevel=5)),
    "house-dialog-quit-to-menu": shot(PLAY + "3.0 click ButtonQuitToMenu\n", 300),
    "house-dialog-sensitivity": shot(PLAY + "3.0 click ButtonSensitivity\n", 300),
    # The ends of a run. A catch or an escape is not reached in the few seconds a picture takes, so the
    # script ends the run with the operation the ghost (or the picked gate) calls; the screens are the
    # game's own from there.
    # F3 over the menu: the frame time, the draw calls, the quality level
    "frame-stats-overlay": shot("0.5 key f3\n", 90),
    # the settings' second page, the left-handed layout switched on there and then a run in it (with
    # the ghost away, at a light quality: the picture is of the controls), and the keys page with a row
    # waiting for its new key
    "house-dialog-settings-more": shot("0.5 click ButtonSettings\n1.0 click ButtonSettingsMore\n", 150),
    "house-play-left-handed": shot("0.5 click ButtonSettings\n1.2 click ButtonSettingsMore\n"
                                   "1.9 click ToggleLeftHanded\n2.6 click ButtonSettingsMoreNo\n"
                                   "3.3 click ButtonPlay\n4.0 click ButtonTaskPlay\n", 240,
                                   stored(orvik_difficulty=0, orvik_qsLevel=1)),
    "house-dialog-keys": shot("0.5 click ButtonSettings\n1.5 click ButtonSettingsMore\n2.5 click ButtonKeys\n"
                              "3.5 click ButtonKey2\n", 270),
    # out of the first bedroom into the upper corridor, looking east, until the ghost comes for the
    # player (the window's frames run in real time, so the moment varies a little from run to run)
    "ghost-close-quality0": dict(size=(1280, 720), prefs=with_quality(0), frames=1012, script=MEET_GHOST),
    "ghost-close-quality5": dict(size=(1280, 720), prefs=with_quality(5), frames=400, script=MEET_GHOST),
    "ghost-capture": dict(size=(1280, 720), prefs=with_quality(5), frames=385, script=MEET_GHOST),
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
    args = [app, "--size", "%dx%d" % (w, h), "--prefs", prefs, "--frames", str(s["frames"]),
            "--screenshot", os.path.join(out_dir, name + ".png"), "--input-script", script]
    shot_runner.launch(name, args)



if __name__ == "__main__":
    shot_runner.main(SHOTS, run)

#!/usr/bin/env python3
"""Views of the house for whoever builds it: each is a small level that includes the house and patches
where the camera or the player stands, run from a stored launch, optionally driven further by an input
script. A patched viewpoint is not play, so these views go to build/views, never to docs/screenshots
(whose pictures all come from tools/house/play_shots.py).

  python3 tools/house/shots.py [--app build-x/app/nightlatch] [--out build/views] [name ...]
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import shot_runner  # noqa: E402
import ui  # noqa: E402

HOUSE = os.path.join(ROOT, "assets", "levels", "house.json")
CANVASES = ["CanvasMenu", "Canvas", "CanvasSeifas", "CanvasTask", "CanvasSuccess", "CanvasFail"]
UI_CLASSES = ["Image", "Text", "Button", "Toggle", "Slider", "InputField", "ScrollRect", "Scrollbar"]

# a launch after the first: calibrated, the age question answered
PREFS = {"int": {"orvik_firstTime": 1, "orvik_QualityTested": 1, "orvik_qsLevel": 5, "orvik_qsLevelMax": 5,
                 "orvik_SoundEnabled": 1, "orvik_difficulty": 0, "orvik_trapCount": 2, "orvik_npa": 0,
                 "zent2_goldAll": 1400},
         "float": {"orvik_sensitivity": 0.5},
         "string": {"orvik_language": "en", "orvik_max_ad_content_rating": "MA"}}


def objects():
    out = {}
    for screen in ui.build_screens().values():
        for c in screen:
            for o in c.walk():
                out.setdefault(o.name, o)
    return out


def group(*roots):
    """Every widget below the named group objects of the screens."""
    objs = objects()
    names = []
    for r in roots:
        names += [n.name for n in objs[r].walk()]
    return names


def layers(*on):
    return {c: {"components": {"Canvas": {"drawing": c in on, "scaling": True, "hitTesting": c in on}}} for c in CANVASES}


def view_from(pos, rot):
    """The menu camera held still at a world pose (pitch, yaw, roll), with the player's field of view."""
    return {"CameraMenu": {"position": list(pos), "rotation": list(rot),
                           "components": {"CameraMenu": {"enabled": False}, "Camera": {"fieldOfView": 62}}}}


def play_from(pos, rot):
    """Where a run started by the input script begins: the player's eye at `pos`, looking along `rot`."""
    return {"Player": {"position": [pos[0], pos[1] - 0.8, pos[2]], "rotation": [0, rot[1], 0]},
            "PlayerCamera": {"rotation": [rot[0], 0, 0]}}


NO_MENU = {"Internal": {"components": {"MenuManager": {"enabled": False}}}}
NO_FADES = {n: {"components": {"Image": {"color": [0, 0, 0, 0]}}} for n in ("FadeImage", "FadeImageMenu")}


def ui_patch(names, texts):
    """Enables the widgets' components as the game's show operations do, and writes texts."""
    objs = objects()
    out = {}
    for n in names:
        o = objs.get(n)
        comps = {cls: {"enabled": True} for cls in UI_CLASSES if o and cls in o.components}
        if comps:
            out[n] = {"components": comps}
    for n, t in texts.items():
        out.setdefault(n, {"components": {}})["components"].setdefault("Text", {})["text"] = t
        out[n]["components"]["Text"]["enabled"] = True
    return out


PLAY = ["0.3 click ButtonPlay", "0.8 click ButtonTaskPlay"]  # the real way into a run


def shot(frames=240, patches=None, widgets=(), texts=None, script=(), menu=True, prefs=None, stored=None):
    """`prefs` adds integer keys to the stored launch; `stored` replaces the whole store."""
    return dict(frames=frames, patches=patches or {}, widgets=list(widgets), texts=texts or {}, script=list(script),
                menu=menu, prefs=prefs or {}, stored=stored)


def menu_view(**kw):
    return shot(patches={"PlayerCamera": {"components": {"Camera": {"enabled": False}}}}, **kw)


def dialog_shot(roots, texts=None, extra=(), leave=()):
    return menu_view(widgets=[n for n in group(*roots) if n not in leave] + list(extra), texts=texts, frames=150)


WHEEL = {"Prize%dText" % k: str(v) for k, v in zip(range(1, 9), (200, 100, 400, 200, 1000, 100, 2000, 600))}


SHOTS = {
    "menu": menu_view(frames=400, texts={"TextGold": "1400"}),
    "menu_loading": shot(frames=20, patches={**NO_MENU, **layers("CanvasMenu")},
                         widgets=["LoadingUzsklanda", "LoadingText"]),
    "room_living": shot(30, {**layers(), **NO_MENU, **view_from((-2.3, 1.05, 2.1), (8, 300, 0))}, menu=False),
    "room_kitchen": shot(30, {**layers(), **NO_MENU, **view_from((6.9, 1.05, 1.9), (10, 292, 0))}, menu=False),
    "room_bedroom": shot(30, {**layers(), **NO_MENU, **view_from((6.9, 1.05, -0.85), (12, 222, 0))}, menu=False),
    # the lowest quality level: half the pixels, two lamps, no shadows (the menu applies the stored level)
    "room_living_fastest": shot(60, {**layers(), **view_from((-2.3, 1.05, 2.1), (8, 300, 0)),
                                     "CanvasMenu": {"active": False}},
                                prefs={"orvik_qsLevel": 0}),
    "upper_corridor": shot(300, {**play_from((-7.3, 4.05, 0.5), (6, 90, 0))}, ["ButtonOpen"],
                           {"TextInfo": "Find a safe code.", "TextOpenClose": ""}, script=PLAY),
    "yard": shot(30, {**layers(), **NO_MENU, **view_from((11.6, 0.65, -13.5), (4, 320, 0))}, menu=False),
    "front": shot(30, {**layers(), **NO_MENU, **view_from((8.0, 0.7, 12.6), (2, 225, 0))}, menu=False),
    "cellar": shot(30, {**layers(), **NO_MENU, **view_from((6.9, -1.5, 3.2), (8, 260, 0))}, menu=False),
    "attic": shot(30, {**layers(), **NO_MENU, **view_from((6.5, 6.95, 1.0), (10, 250, 0))}, menu=False),
    "ghost": shot(30, {**layers(), **NO_MENU, **view_from((7.2, 1.0, -2.7), (12, 222, 0))}, menu=False),
    # the menu's own dialogs, opened by taps on the real buttons
    "dialog_settings": menu_view(frames=150, script=["0.5 click ButtonSettings"], prefs={"orvik_darkMode": 1}),
    "dialog_quality": dialog_shot(["QualityDialog"]),
    "dialog_language": dialog_shot(["LanguageDialog"]),
    "dialog_difficulty": menu_view(frames=150, script=["0.5 click ButtonDifficulty", "1.0 click ButtonEasy"],
                                   prefs={"orvik_difficulty": 2}),
    # scrolled by a drag up the list, past the first titles
    # scrolled by a slow drag up the list (a step per half second, whatever the frame rate)
    "dialog_more_games": menu_view(frames=240, script=["0.5 click ButtonMoreGames", "1.0 down 0 560 200",
                                                       "1.5 move 0 560 260", "2.0 move 0 560 330",
                                                       "2.5 move 0 560 400", "3.0 move 0 560 440", "3.5 up 0"]),
    "dialog_rate": dialog_shot(["RateDialog"]),
    "dialog_wheel": dialog_shot(["PrizeWheel"], WHEEL,
                                leave=["PrizeDialog", "PrizeImage", "PrizeText", "PrizeCancelButton", "WheelText"]),
    "dialog_prize": dialog_shot(["PrizeWheel"], {"PrizeText": "400", **WHEEL}, leave=["WheelText"]),
    "dialog_watch_ad": dialog_shot(["WatchAdDialog"]),
    "dialog_quit": menu_view(frames=150, script=["0.5 click ButtonQuit"]),
    "dialog_age": dialog_shot([], extra=["AgeDialog", "InputFieldYear", "AgeQuestion", "BirthYearText",
                                         "PlaceholderYear", "ConfirmButton", "ConfirmText"]),
    "dialog_invalid_year": dialog_shot([], extra=["DialogInvalidYear", "TextInvalidYear", "ButtonInvalidYearCancel"]),
    "dialog_consent": dialog_shot([], {"EuConsentGameTitle": "Nightlatch"},
                                  extra=["EuConsentDialog", "EuConsentImage", "EuConsentGameTitle",
                                         "EuConsentQuestion1", "EuConsentQuestion2", "EuConsentQuestion3",
                                         "EuConsentYesButton", "EuConsentNoButton", "EuConsentYesText",
                                         "EuConsentNoText"]),
    "task": menu_view(frames=120, script=["0.3 click ButtonPlay"]),
    "gameplay": shot(240, {**play_from((-3.3, 1.05, -4.1), (24, 180, 0))}, ["ButtonOpen"],
                     {"TextOpenClose": "See the note.", "TextInfo": "Find a safe code."}, script=PLAY),
    "dialog_note": shot(300, {**play_from((-3.2, 1.05, -3.9), (16, 120, 0))}, group("Rastelis"),
                        {"PopierelisText": "0472#"}, script=PLAY),
    "dialog_quit_to_menu": shot(300, {**play_from((-5.2, 1.05, 0.4), (8, 90, 0))}, group("QuitToMenuDialog"),
                                script=PLAY),
    "dialog_sensitivity": shot(300, {**play_from((-5.2, 1.05, 0.4), (8, 90, 0))},
                               script=PLAY + ["3.0 click ButtonSensitivity"]),
    "lockpicking": shot(300, {**play_from((0.0, 0.7, 11.9), (6, 0, 0)),
                              "UnlockProgessImage": {"components": {"Image": {"fillAmount": 0.62}}}},
                        group("Atrakinimas"), script=PLAY),
    "trap_setting": shot(300, {**play_from((4.0, 1.05, 2.6), (30, 20, 0)),
                               "TrapProgessImage": {"components": {"Image": {"fillAmount": 0.35}}}},
                         group("SpastoStatymas"), script=PLAY),
    "keypad": shot(60, {**NO_MENU, **layers("CanvasSeifas"), **view_from((-6.5, 1.05, 3.9), (20, 310, 0))},
                   texts={"TextSeifoKodas": "047"}, menu=False),
    # looking, acting and hiding, played: the drawer opened with Open, the hiding places entered with Hide
    "look_note": shot(26, play_from((-4.3, 1.04, 2.43), (67, 180, 0)), script=PLAY + ["2.2 click ButtonOpen"]),
    "look_handle_in_drawer": shot(26, play_from((3.795, 1.04, 4.79), (60.3, 0, 0)),
                                  script=PLAY + ["2.2 click ButtonOpen"]),
    # the hiding places are walked into: a run starts with both buttons hidden
    "look_handle_in_drawer_fastest": shot(150, play_from((3.795, 1.04, 4.79), (60.3, 0, 0)),
                                          script=PLAY + ["2.2 click ButtonOpen"], prefs={"orvik_qsLevel": 0}),
    "bedroom_open_and_hide": shot(30, play_from((5.0, 1.04, -1.15), (8, 0, 0)),
                                  script=PLAY + ["2.0 keydown s", "3.2 keyup s"]),  # back to the bed, facing the door
    "inside_wardrobe": shot(30, play_from((5.9, 1.04, -1.2), (4, 90, 0)),
                            script=PLAY + ["2.0 keydown w", "3.4 keyup w", "4.2 click ButtonHide"]),
    "under_table": shot(30, play_from((-3.4, 1.04, -3.9), (8, 180, 0)),
                        script=PLAY + ["2.0 keydown w", "3.4 keyup w", "3.8 key c", "4.6 click ButtonHide"]),
    # the real ends of a run, a few seconds after Play
    "success": shot(420, play_from((0.0, 0.7, 12.4), (8, 0, 0)),
                    script=PLAY + ["3.0 call Player PlayerManager.CompleteEscape"], prefs={"orvik_bestTime": 215}),
    "failure": shot(300, play_from((5.4, 1.0, -2.9), (0, 180, 0)),
                    script=PLAY + ["3.0 call Player PlayerManager.GameOver"], prefs={"orvik_difficulty": 1}),
}


# The services from real play: taps through the input layer on the real menu, nothing patched on.
# The times are the game clock's; each picture is taken well after its state is reached, as the frame
# rate under a software renderer varies.
FIRST_LAUNCH = {"int": {"orvik_qsLevel": 2}, "float": {}, "string": {}}  # the calibration and age gate to come
CALM = {"orvik_qsLevel": 2}
# The age dialog comes when the calibration ends, whose length in game time follows the frame rate: the
# field is tapped and the year typed every ten seconds (the loading screen takes the taps until then, and
# the field keeps four digits).
TYPE_YEAR = [line for t in range(20, 71, 10) for line in ("%d click InputFieldYear" % t, "%d.5 type 1994" % t)]
SERVICE_SHOTS = {
    "play_wheel_turning": shot(40, script=["0.5 click ButtonWheel", "1.2 click WheelSpinButton"], prefs=CALM),
    "play_prize": shot(700, script=["0.5 click ButtonWheel", "1.2 click WheelSpinButton"], prefs=CALM),
    "play_watch_ad": shot(40, script=["2.0 click ButtonTrapAd"], prefs=CALM),
    "play_house_advert": shot(30, script=["1.5 click ButtonTrapAd", "2.0 click ButtonWatchAdYes"], prefs=CALM),
    "play_age_typed": shot(600, script=TYPE_YEAR, stored=FIRST_LAUNCH),
    "play_consent": shot(900, script=TYPE_YEAR + ["62 click ConfirmButton"], stored=FIRST_LAUNCH),
    "play_rate": shot(30, script=["0.5 click ButtonRate"], prefs=CALM),
}
SHOTS.update(SERVICE_SHOTS)

# The lived-in, haunted house from a run: a room at the richest and the plainest quality, the upper
# corridor, and halfway down the main stair, walked down from the landing.
HOUSE_SHOTS = {
    "room_fantastic": shot(240, play_from((-2.3, 1.05, 2.2), (14, 300, 0)), script=PLAY, prefs={"orvik_qsLevel": 5}),
    "room_fastest": shot(240, play_from((-2.3, 1.05, 2.2), (14, 300, 0)), script=PLAY, prefs={"orvik_qsLevel": 0}),
    "upper_corridor": shot(240, play_from((-7.2, 4.05, 0.5), (6, 90, 0)), script=PLAY, prefs={"orvik_qsLevel": 5}),
    "stair_halfway": shot(260, play_from((7.0, 4.05, 0.97), (18, 270, 0)),
                          script=PLAY + ["2.0 keydown w", "2.75 keyup w"], prefs={"orvik_qsLevel": 5}),
}
SHOTS.update(HOUSE_SHOTS)
# Only the views remain here: each sets where the camera or the player stands by a level patch and switches
# no widget on. Every screen and dialog is taken from real play by play_shots.py.
VIEWS = ['room_living', 'room_kitchen', 'room_bedroom', 'room_living_fastest', 'yard', 'front', 'cellar', 'attic', 'ghost', 'look_note', 'look_handle_in_drawer', 'look_handle_in_drawer_fastest', 'bedroom_open_and_hide', 'inside_wardrobe', 'under_table',
         'room_fantastic', 'room_fastest', 'upper_corridor', 'stair_halfway']
SHOTS = {n: s for n, s in SHOTS.items() if n in VIEWS and not s["widgets"] and not s["texts"]}


def picture_name(name):
    return "house-" + name.replace("_", "-")


def run(app, name, out_dir, tmp):
    s = SHOTS[name]
    pic = picture_name(name)
    patches = dict(s["patches"])
    for k, v in ui_patch(s["widgets"], s["texts"]).items():
        comps = patches.setdefault(k, {}).setdefault("components", {})
        for cls, fields in v["components"].items():
            comps.setdefault(cls, {}).update(fields)
    path = os.path.join(tmp, name + ".json")
    with open(path, "w") as f:
        json.dump({"include": [HOUSE], "patches": patches}, f)
    with open(os.path.join(out_dir, pic + ".patch.json"), "w") as f:  # the viewpoint, kept beside the picture
        json.dump(patches, f, indent=1, sort_keys=True)
        f.write("\n")
    prefs = os.path.join(tmp, name + "-prefs")
    os.makedirs(prefs, exist_ok=True)
    stored = json.loads(json.dumps(s["stored"] if s.get("stored") is not None else PREFS))
    stored["int"].update(s["prefs"])
    with open(os.path.join(prefs, "prefs.json"), "w") as f:
        json.dump(stored, f)
    args = [app, "--level", path, "--frames", str(s["frames"]), "--screenshot", os.path.join(out_dir, pic + ".png"),
            "--prefs", prefs]
    if os.environ.get("SHOTS_DUMP"):  # the scene after the last frame, to check what the shot shows
        args += ["--dump-scene", os.path.join(out_dir, name + ".dump.json")]
    script = os.path.join(out_dir, pic + ".txt")
    with open(script, "w") as f:
        f.write("\n".join(s["script"] or ["# no input: the picture is taken after %d frames" % s["frames"]]) + "\n")
    args += ["--input-script", script]
    shot_runner.launch(name, args)



if __name__ == "__main__":
    shot_runner.main(SHOTS, run, out=os.path.join(ROOT, "build", "views"))

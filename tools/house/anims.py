"""Animation controllers of the house's moving parts (the engine's Animator format).

Every openable thing follows one contract: the trigger "OpenDoor" plays the opening, which ends with
the door's end-of-opening operation (the door then halts its animator); enabled again, the animator
plays the closing, which ends with the end-of-closing operation, and waits for the next "OpenDoor".
The end events name operations of the game's components, so they are written only for operations the
game registers (KNOWN: every known "Class.Operation", or None to write them all).
"""

KNOWN = None


def _known(op):
    return KNOWN is None or op in KNOWN


def _swing(track_open, track_close, t_open, t_close):
    open_clip = {"length": t_open, "tracks": [track_open]}
    close_clip = {"length": t_close, "tracks": [track_close]}
    if _known("Door.PauseDoorAnimation") and _known("Door.CloseDoorAnimationState"):
        open_clip["events"] = [{"time": t_open, "call": "Door.PauseDoorAnimation"}]
        close_clip["events"] = [{"time": t_close, "call": "Door.CloseDoorAnimationState"}]
    return {
        "parameters": {"OpenDoor": "trigger"},
        "clips": {"Open": open_clip, "Close": close_clip},
        "states": [
            {"name": "Closed", "transitions": [{"to": "Opening", "trigger": "OpenDoor"}]},
            {"name": "Opening", "clip": "Open", "transitions": [{"to": "Closing", "onEnd": True}]},
            {"name": "Closing", "clip": "Close", "transitions": [{"to": "Closed", "onEnd": True}]},
        ],
        "default": "Closed",
    }


def rotation(axis, degrees, t_open=1.0, t_close=0.8):
    """A hinge: turns about a local axis ('x' or 'y') by `degrees` and back."""
    v = [0, 0, 0]
    v["xyz".index(axis)] = degrees
    return _swing(
        {"target": "", "rotation": [[0, 0, 0, 0], [t_open] + v], "interp": "smooth", "relative": True},
        {"target": "", "rotation": [[0] + v, [t_close, 0, 0, 0]], "interp": "smooth", "relative": True},
        t_open, t_close)


def slide(dz, t_open=0.5, t_close=0.4):
    """A drawer: slides along its local z by `dz` metres and back."""
    return _swing(
        {"target": "", "position": [[0, 0, 0, 0], [t_open, 0, 0, dz]], "interp": "smooth", "relative": True},
        {"target": "", "position": [[0, 0, 0, dz], [t_close, 0, 0, 0]], "interp": "smooth", "relative": True},
        t_open, t_close)


def capture():
    """The camera's end of a caught run: a jolt, a turn and a fall to the floor, held at the end."""
    clip = {
        "length": 1.6,
        "tracks": [{
            "target": "",
            "position": [[0, 0, 0, 0], [0.15, 0.03, 0.05, -0.05], [0.5, -0.05, -0.15, -0.2], [1.1, -0.1, -0.55, -0.35],
                         [1.6, -0.12, -0.62, -0.4]],
            "rotation": [[0, 0, 0, 0], [0.15, -12, 8, 6], [0.5, -28, 30, 12], [1.1, 10, 42, 70], [1.6, 14, 45, 78]],
            "interp": "smooth", "relative": True}],
    }
    if _known("TriggerPauseEndAnimation.PauseAnimation"):
        clip["events"] = [{"time": 1.6, "call": "TriggerPauseEndAnimation.PauseAnimation"}]
    return {
        "parameters": {"EndAnim": "bool"},
        "clips": {"Capture": clip},
        "states": [
            {"name": "Idle", "transitions": [{"to": "Capture", "bools": {"EndAnim": True}}]},
            {"name": "Capture", "clip": "Capture"},
        ],
        "default": "Idle",
    }


def trap_jaws(degrees, seconds):
    """A jaw trap: lying open until the trigger "Spring", then both jaws swing up about the hinge line
    (x) to meet over the middle, and stay shut."""
    clip = {"length": seconds, "tracks": [
        {"target": "Nasrai1", "rotation": [[0, 0, 0, 0], [seconds, degrees, 0, 0]], "interp": "linear",
         "relative": True},
        {"target": "Nasrai2", "rotation": [[0, 0, 0, 0], [seconds, -degrees, 0, 0]], "interp": "linear",
         "relative": True}]}
    return {
        "parameters": {"Spring": "trigger"},
        "clips": {"Snap": clip},
        "states": [
            {"name": "Set", "transitions": [{"to": "Snapped", "trigger": "Spring"}]},
            {"name": "Snapped", "clip": "Snap"},
        ],
        "default": "Set",
    }

"""The ghost's figure: a tall shrouded woman-shape hovering a hand above the floor, pale face with two
dark sockets, pinpoint eyes and a gaping mouth, long dark hair, thin arms with long fingers, and a
tattered hem of strips that sway. Everything is built from the engine's shapes (spheres and boxes
stretched by their object's scale), so no model file is needed.

The figure hangs below "Figura", whose Animator plays the states Idle (a slow float), Walk (leaning
in, the hem trailing), Turn (the head leads, the body follows) and Reach (arms up and out, head
thrust forward, mouth wide: the catch). The game sets the bools "Walk", "Turn" and "Reach" from the
ghost's movement; nothing in the figure moves the ghost itself.

At the lowest quality the figure must read without bloom, mist or translucency, so the shroud is
opaque and lit by its own glow; the veil over it and the eyes' glow carry the eeriness at the higher
levels (bloom turns the eyes into points of light, the mist trails off the hem).
"""

import math

from level import Obj

# heights above the ghost's feet (its object's position is on the floor)
HOVER = 0.12
SHOULDER = 1.58
HEAD = 1.83
HEM_TOP = 0.62
HEM_STRIPS = 9

PRESENCE_CLIP = "ghost_presence"
STING_CLIP = "ghost_sting"
STEP_CLIP = "footstep_wood2"


def _part(name, pos, scale, material, shape="sphere", rot=(0, 0, 0), radius=0.5, size=None, color=None):
    o = Obj(name, pos, rot=rot, scale=scale)
    fields = {"shape": shape, "material": material, "castShadows": False}
    if shape == "sphere":
        fields.update({"radius": radius, "segments": 16})
    elif shape == "box":
        fields["size"] = list(size or (1, 1, 1))
    if color:
        fields["color"] = list(color)
    o.add("MeshRenderer", fields)
    return o


def _head():
    g = Obj("Galva", (0, HEAD - HOVER, 0.02))
    g.child(_part("Veidas", (0, 0, 0), (0.27, 0.34, 0.26), "ghost_skin"))
    # the sockets and mouth sit proud of the face's curve, so they read from the side too
    for side, x in (("L", -0.055), ("R", 0.055)):
        g.child(_part("Akiduobe" + side, (x, 0.03, 0.105), (0.075, 0.06, 0.05), "ghost_void"))
        g.child(_part("Akis" + side, (x, 0.028, 0.128), (0.022, 0.022, 0.012), "ghost_eye"))
    g.child(_part("Burna", (0, -0.085, 0.108), (0.055, 0.09, 0.04), "ghost_void"))
    # hair: a cap over the crown and the back, and long strands falling past the shoulders
    g.child(_part("Plaukai", (0, 0.035, -0.025), (0.3, 0.33, 0.28), "ghost_hair"))
    for i, (x, z, length, tilt) in enumerate([(-0.12, 0.03, 0.55, -6), (0.12, 0.03, 0.55, 6), (-0.07, -0.09, 0.7, -3),
                                              (0.07, -0.09, 0.7, 3), (0.0, -0.12, 0.75, 0)]):
        g.child(_part("Sruoga%d" % i, (x, -length / 2 + 0.05, z), (0.075, length, 0.035), "ghost_hair",
                      rot=(0, 0, tilt)))
    return g


def _arm(side):
    s = -1 if side == "L" else 1
    a = Obj("Petys" + side, (s * 0.2, SHOULDER - HOVER, 0.0), rot=(0, 0, s * 7))
    a.child(_part("Rankove", (0, -0.3, 0), (0.12, 0.62, 0.12), "ghost_shroud"))
    h = Obj("Plastaka", (0, -0.63, 0.0))
    h.child(_part("Delnas", (0, -0.03, 0), (0.06, 0.09, 0.035), "ghost_skin"))
    for i, x in enumerate((-0.02, 0.0, 0.02)):
        h.child(_part("Pirstas%d" % i, (x, -0.12, 0), (0.012, 0.13, 0.012), "ghost_skin"))
    a.child(h)
    return a


def _hem():
    hem = Obj("Apacia", (0, HEM_TOP - HOVER, 0))
    for i in range(HEM_STRIPS):
        ang = 2 * math.pi * i / HEM_STRIPS
        x, z = 0.25 * math.sin(ang), 0.21 * math.cos(ang)
        length = 0.5 + 0.08 * ((i * 5) % 3)
        k = Obj("Kutas%d" % i, (x, 0, z), rot=(0, math.degrees(ang), 0))
        k.child(_part("Skiaute%d" % i, (0, -length / 2, 0.02), (0.17, length, 0.03),
                      "ghost_shroud", shape="box"))
        hem.child(k)
    return hem


def figure():
    f = Obj("Figura")
    body = Obj("Kunas", (0, HOVER, 0))
    body.child(_part("Krutine", (0, 1.3 - HOVER, 0), (0.44, 0.62, 0.3), "ghost_shroud"))
    body.child(_part("Liemuo", (0, 0.88 - HOVER, 0), (0.5, 0.8, 0.38), "ghost_shroud"))
    body.child(_part("Kaklas", (0, 1.66 - HOVER, 0.01), (0.1, 0.16, 0.1), "ghost_skin"))
    # the veil: a translucent shroud over the body, wider, that glows in the bloom
    body.child(_part("Skraiste", (0, 1.1 - HOVER, -0.02), (0.6, 1.35, 0.45), "ghost"))
    body.child(_head())
    body.child(_arm("L"))
    body.child(_arm("R"))
    body.child(_hem())
    f.child(body)
    f.add("Animator", {"controller": controller()})
    return f


# --- animation ----------------------------------------------------------------------------------------

def _track(target, interp="smooth", **channels):
    t = {"target": target, "interp": interp, "relative": True}
    t.update(channels)
    return t


def _loop(length, keys_of):
    """Keys at 0, 1/4 ... of a loop that ends where it starts: keys_of(phase) -> [x, y, z]."""
    out = []
    for i in range(5):
        t = length * i / 4
        out.append([round(t, 3)] + [round(v, 4) for v in keys_of(i % 4)])
    return out


def _hem_tracks(length, swing, trail):
    tracks = []
    for i in range(HEM_STRIPS):
        lag = i % 4
        tracks.append(_track("Kunas/Apacia/Kutas%d" % i, rotation=_loop(
            length, lambda p, lag=lag: [trail + swing * math.sin(math.pi / 2 * (p + lag)), 0,
                                        swing * 0.6 * math.cos(math.pi / 2 * (p + lag))])))
    return tracks


def _idle():
    L = 3.2
    return {"length": L, "loop": True, "tracks": [
        _track("Kunas", position=_loop(L, lambda p: [0, [0, 0.05, 0, -0.05][p], 0]),
               rotation=_loop(L, lambda p: [0, 0, [0, 2, 0, -2][p]])),
        _track("Kunas/Galva", rotation=_loop(L, lambda p: [[4, 6, 4, 2][p], [0, 6, 0, -6][p], [8, 10, 8, 6][p]])),
        _track("Kunas/PetysL", rotation=_loop(L, lambda p: [[0, 5, 0, -5][p], 0, [0, -3, 0, 3][p]])),
        _track("Kunas/PetysR", rotation=_loop(L, lambda p: [[0, -5, 0, 5][p], 0, [0, 3, 0, -3][p]])),
    ] + _hem_tracks(L, 6, 0)}


def _walk():
    L = 1.4
    return {"length": L, "loop": True, "tracks": [
        _track("Kunas", position=_loop(L, lambda p: [0, [0, 0.04, 0, 0.04][p], 0]),
               rotation=_loop(L, lambda p: [10, [0, 4, 0, -4][p], [3, 0, -3, 0][p]])),
        _track("Kunas/Galva", rotation=_loop(L, lambda p: [[-6, -4, -6, -8][p], 0, [6, 4, 6, 8][p]])),
        # arms drift forward, half raised, as if feeling for the player
        _track("Kunas/PetysL", rotation=_loop(L, lambda p: [[-40, -48, -40, -32][p], 0, -4])),
        _track("Kunas/PetysR", rotation=_loop(L, lambda p: [[-36, -28, -36, -44][p], 0, 4])),
    ] + _hem_tracks(L, 12, -16)}


def _turn():
    L = 0.9
    return {"length": L, "loop": True, "tracks": [
        _track("Kunas", rotation=_loop(L, lambda p: [4, [0, -6, -10, -6][p], [0, 4, 6, 4][p]])),
        _track("Kunas/Galva", rotation=_loop(L, lambda p: [-4, [0, 20, 28, 20][p], [0, -8, -12, -8][p]])),
        _track("Kunas/PetysL", rotation=_loop(L, lambda p: [-14, 0, -8])),
        _track("Kunas/PetysR", rotation=_loop(L, lambda p: [-10, 0, 8])),
    ] + _hem_tracks(L, 16, -6)}


def _reach():
    L = 0.5
    return {"length": L, "loop": False, "tracks": [
        _track("Kunas", position=[[0, 0, 0, 0], [L, 0, 0.06, 0.12]], rotation=[[0, 0, 0, 0], [L, 14, 0, 0]]),
        _track("Kunas/Galva", rotation=[[0, 0, 0, 0], [L, -10, 0, -14]], position=[[0, 0, 0, 0], [L, 0, -0.02, 0.08]]),
        _track("Kunas/Galva/Burna", scale=[[0, 1, 1, 1], [L, 1.3, 1.9, 1]]),
        _track("Kunas/Galva/AkisL", scale=[[0, 1, 1, 1], [L, 1.6, 1.6, 1]]),
        _track("Kunas/Galva/AkisR", scale=[[0, 1, 1, 1], [L, 1.6, 1.6, 1]]),
        _track("Kunas/PetysL", rotation=[[0, 0, 0, 0], [L, -95, 0, 22]]),
        _track("Kunas/PetysR", rotation=[[0, 0, 0, 0], [L, -95, 0, -22]]),
    ] + _hem_tracks(L, 20, -25)}


def controller():
    to_reach = {"to": "Reach", "bools": {"Reach": True}}
    return {
        "parameters": {"Walk": "bool", "Turn": "bool", "Reach": "bool"},
        "clips": {"Idle": _idle(), "Walk": _walk(), "Turn": _turn(), "Reach": _reach()},
        "states": [
            {"name": "Idle", "clip": "Idle", "transitions": [
                to_reach, {"to": "Walk", "bools": {"Walk": True}}, {"to": "Turn", "bools": {"Turn": True}}]},
            {"name": "Walk", "clip": "Walk", "transitions": [to_reach, {"to": "Idle", "bools": {"Walk": False}}]},
            {"name": "Turn", "clip": "Turn", "transitions": [
                to_reach, {"to": "Walk", "bools": {"Walk": True}}, {"to": "Idle", "bools": {"Turn": False}}]},
            {"name": "Reach", "clip": "Reach", "transitions": [{"to": "Idle", "bools": {"Reach": False}}]},
        ],
        "default": "Idle",
    }


# --- sound --------------------------------------------------------------------------------------------

def sounds():
    """Its presence, a breathing whisper looped from where it stands (the game sets its volume by the
    distance to the ear, the device's own fall-off stays mild), and the sting when it sees the player."""
    p = Obj("EnemyPresence", (0, HEAD, 0))
    p.add("AudioSource", {"clip": PRESENCE_CLIP, "loop": True, "volume": 0.0, "spatial": True,
                          "minDistance": 4, "maxDistance": 24})
    s = Obj("EnemySting", (0, HEAD, 0))
    s.add("AudioSource", {"clip": STING_CLIP, "volume": 0.95})
    # its steps: the wooden floor's step, lower and heavier than the player's (the game plays one a stride)
    f = Obj("EnemySteps", (0, 0.05, 0))
    f.add("AudioSource", {"clip": STEP_CLIP, "volume": 0.5, "pitch": 0.7, "spatial": True,
                          "minDistance": 2, "maxDistance": 18})
    return [p, s, f]

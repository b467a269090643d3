"""Scene objects and the engine components of the level format, as plain Python data.

Every builder in this folder makes `Obj` trees; `Obj.json()` turns them into the level format the
engine loads (name, tag, layer, transform, components, children). Component field names live here and
nowhere else, so a renamed engine field is one edit.
"""

import math

# Layer numbers of the house (names are in the level's layer table).
DEFAULT = 0
INTERACTIVE = 8
PLAYER = 9
ENEMY = 10
NOT_INTERACT = 12
TRAP_FLOOR = 13
NAV_BLOCKER = 15
PLAYER_ZONE = 16   # volumes only the player reaches: hiding places, the safe, the hatch zones
ENEMY_ZONE = 17    # volumes only the ghost reaches: its crossing between inside and outside
UI = 5

LAYERS = {
    "5": "UI",
    "8": "Interactive",
    "9": "Player",
    "10": "Enemy",
    "12": "NotInteractWithPlayer",
    "13": "TrapFloor",
    "15": "NavBlocker",
    "16": "PlayerZone",
    "17": "EnemyZone",
}


def r3(v):
    """Rounds a vector to millimetres (keeps the JSON short and diff-friendly)."""
    out = []
    for x in v:
        x = round(float(x), 4)
        if x == 0:
            x = 0.0
        if x == int(x):
            x = int(x)
        out.append(x)
    return out


class Obj:
    def __init__(self, name, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), tag=None, layer=None,
                 active=True, children=None):
        self.name = name
        self.pos = tuple(pos)
        self.rot = tuple(rot)
        self.scale = tuple(scale)
        self.tag = tag
        self.layer = layer
        self.active = active
        self.components = {}  # class -> dict or list of dicts
        self.children = list(children or [])
        self.prefab = None      # start from a prefab of house.json
        self.overrides = {}     # path below the prefab -> partial object

    def add(self, cls, fields=None):
        fields = dict(fields or {})
        if cls in self.components:
            prev = self.components[cls]
            if isinstance(prev, list):
                prev.append(fields)
            else:
                self.components[cls] = [prev, fields]
        else:
            self.components[cls] = fields
        return self

    def child(self, o):
        self.children.append(o)
        return o

    def kids(self, *objs):
        for o in objs:
            self.children.append(o)
        return self

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()

    def json(self):
        j = {"name": self.name}
        if self.prefab:
            j["prefab"] = self.prefab
        if self.tag:
            j["tag"] = self.tag
        if self.layer:
            j["layer"] = self.layer
        if not self.active:
            j["active"] = False
        if any(self.pos):
            j["position"] = r3(self.pos)
        if any(self.rot):
            j["rotation"] = r3(self.rot)
        if self.scale != (1, 1, 1):
            j["scale"] = r3(self.scale)
        if self.components:
            j["components"] = self.components
        if self.children:
            j["children"] = [c.json() for c in self.children]
        if self.overrides:
            j["overrides"] = self.overrides
        return j


def clean(d):
    """Rounds every float list in a component dict."""
    out = {}
    for k, v in d.items():
        if isinstance(v, (list, tuple)) and v and all(isinstance(x, (int, float)) for x in v):
            out[k] = r3(v)
        elif isinstance(v, float):
            out[k] = round(v, 4)
        else:
            out[k] = v
    return out


# --- rendering ---------------------------------------------------------------------------------------

def mesh_box(size, material, color=None, center=None, static=True, shadows=True):
    d = {"shape": "box", "size": size, "material": material}
    if color is not None:
        d["color"] = color
    if center is not None and any(center):
        d["center"] = center
    if static:
        d["static"] = True
    if not shadows:
        d["castShadows"] = False
    return clean(d)


def mesh_cyl(radius, height, material, color=None, center=None, segments=16, static=True, shadows=True):
    d = {"shape": "cylinder", "radius": radius, "height": height, "segments": segments, "material": material}
    if color is not None:
        d["color"] = color
    if center is not None and any(center):
        d["center"] = center
    if static:
        d["static"] = True
    if not shadows:
        d["castShadows"] = False
    return clean(d)


def mesh_sphere(radius, material, color=None, center=None, segments=12, static=True, shadows=True):
    d = {"shape": "sphere", "radius": radius, "segments": segments, "material": material}
    if color is not None:
        d["color"] = color
    if center is not None and any(center):
        d["center"] = center
    if static:
        d["static"] = True
    if not shadows:
        d["castShadows"] = False
    return clean(d)


def mesh_plane(size_x, size_z, material, color=None, center=None, static=True):
    d = {"shape": "plane", "size": [size_x, 0, size_z], "material": material, "castShadows": False}
    if color is not None:
        d["color"] = color
    if center is not None and any(center):
        d["center"] = center
    if static:
        d["static"] = True
    return clean(d)


def mesh_extrusion(outline, height, material, color=None, center=None, static=True):
    d = {"shape": "extrusion", "outline": [r3(p) for p in outline], "height": round(height, 4),
         "material": material}
    if color is not None:
        d["color"] = color
    if center is not None and any(center):
        d["center"] = center
    if static:
        d["static"] = True
    return clean(d)


# --- physics ------------------------------------------------------------------------------------------

def box_collider(size, center=None, nav=None, trigger=False):
    d = {"size": size}
    if center is not None and any(center):
        d["center"] = center
    if nav:
        d["navArea"] = nav
    if trigger:
        d["isTrigger"] = True
    return clean(d)


# --- shorthands ---------------------------------------------------------------------------------------

def block(name, center, size, material, color=None, nav="obstacle", layer=None, solid=True, static=True,
          rot=(0, 0, 0), shadows=True):
    """A box of `size` centred at `center` (world or parent space): a mesh and, when solid, a collider."""
    o = Obj(name, center, rot=rot, layer=layer)
    o.add("MeshRenderer", mesh_box(size, material, color, static=static, shadows=shadows))
    if solid:
        o.add("BoxCollider", box_collider(size, nav=nav))
    return o


def span(lo, hi):
    """Centre and size of an interval."""
    return (lo + hi) / 2.0, hi - lo


def aabb(name, x0, x1, y0, y1, z0, z1, material, color=None, nav="obstacle", layer=None, solid=True,
         static=True, shadows=True):
    cx, sx = span(min(x0, x1), max(x0, x1))
    cy, sy = span(min(y0, y1), max(y0, y1))
    cz, sz = span(min(z0, z1), max(z0, z1))
    return block(name, (cx, cy, cz), (sx, sy, sz), material, color, nav, layer, solid, static, shadows=shadows)


def yaw_dir(deg):
    """Forward (x, z) of a yaw in degrees: yaw 0 looks along +z, 90 along +x."""
    a = math.radians(deg)
    return math.sin(a), math.cos(a)


def rotate_xz(x, z, deg):
    """Rotates a local (x, z) offset by a yaw, as the engine does (+z local becomes the forward)."""
    a = math.radians(deg)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)

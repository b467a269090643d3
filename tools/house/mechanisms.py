"""The house's moving and named parts: doors 1 to 30, drawers, hatches, the safe and its places, the
items, hiding zones, the hatch and exterior zones, the trap corridor, the secret button, the trap
template, the ghost's checkpoints, the player, the ghost, the cameras and the lights."""

import math

import anims
import ghost as ghost_figure
import plan as P
from level import (Obj, aabb, block, box_collider, mesh_box, mesh_cyl, mesh_sphere, rotate_xz, DEFAULT,
                   INTERACTIVE, PLAYER, ENEMY, NOT_INTERACT, NAV_BLOCKER, PLAYER_ZONE, ENEMY_ZONE)

# --- doors -----------------------------------------------------------------------------------------

DOOR_STYLES = {
    # prefab base name: (opening width, height, wall depth, leaf thickness, material, tint, open degrees)
    "DurysKambario": (P.DOOR_W, P.DOOR_H, P.INT, 0.045, "door_wood", [1.0, 0.95, 0.9], 95),
    "DurysLauko": (P.DOOR_W + 0.1, P.DOOR_H, P.EXT, 0.06, "door_wood", [0.45, 0.62, 0.5], 95),
    "DurysRusio": (P.DOOR_W + 0.1, P.DOOR_H, 0.3, 0.06, "dark_wood", [1.1, 1.05, 1.0], 95),
    "Vartai": (1.3, 1.6, 0.06, 0.05, "door_wood", [0.6, 0.55, 0.5], 100),
    "VartaiIseiti": (1.3, 1.75, 0.06, 0.04, "dark_metal", [1.0, 1.0, 1.0], 100),
}


def door_prefab(base, hinge):
    """A door parent (at the doorway's centre on the floor, its z axis across the wall) carrying the
    volume the ghost walks through; its first child is the leaf, pivoting at its hinge."""
    w, h, depth, thick, mat, tint, deg = DOOR_STYLES[base]
    gate = base.startswith("Vartai")
    leaf_w = w - 0.04
    leaf_h = h - (0.05 if gate else 0.02)
    y0 = 0.05 if gate else 0.005
    root = Obj("DurysParent")
    vol = [1.4, 2.1, 2.2] if gate else [w + 0.1, 2.0, 1.7]
    root.add("BoxCollider", box_collider(vol, center=[0, 1.0, 0], trigger=True))
    hx = hinge * (w / 2 - 0.01)
    leaf = Obj("Durys", (hx, 0, 0), tag="door", layer=INTERACTIVE)
    cx = -hinge * leaf_w / 2
    leaf.add("BoxCollider", box_collider([leaf_w, leaf_h, thick + 0.01], center=[cx, y0 + leaf_h / 2, 0]))
    if base == "VartaiIseiti":
        # wrought iron: bars between two rails, on a dark frame
        leaf.add("MeshRenderer", mesh_box([leaf_w, 0.06, thick], mat, tint, center=[cx, y0 + 0.1, 0], static=False))
        parts = [((cx, y0 + leaf_h - 0.05, 0), (leaf_w, 0.06, thick)), ((cx, y0 + leaf_h / 2, 0), (leaf_w, 0.05, thick))]
        for i in range(9):
            x = -hinge * (0.06 + i * (leaf_w - 0.12) / 8)
            parts.append(((x, y0 + leaf_h / 2, 0), (0.025, leaf_h, 0.025)))
        for i, (c, s) in enumerate(parts):
            leaf.child(block("Strypas%d" % i, c, s, mat, tint, solid=False, static=False))
        lock = leaf.child(block("Spyna", (-hinge * (leaf_w - 0.1), y0 + 0.95, thick / 2 + 0.05), (0.12, 0.16, 0.06),
                                "brass", [0.8, 0.75, 0.7], solid=False, static=False))
        lock.child(Obj("Lankelis", (0, 0.1, 0)).add("MeshRenderer", mesh_cyl(0.04, 0.012, "dark_metal", None,
                                                                                      static=False)))
    elif gate:
        leaf.add("MeshRenderer", mesh_box([leaf_w, 0.1, thick], mat, tint, center=[cx, y0 + 0.25, 0], static=False))
        for i in range(7):
            x = -hinge * (0.09 + i * (leaf_w - 0.18) / 6)
            leaf.child(block("Lenta%d" % i, (x, y0 + leaf_h / 2, 0), (0.13, leaf_h, thick), mat, tint, solid=False,
                             static=False))
        leaf.child(block("Skersinis", (cx, y0 + leaf_h - 0.3, thick / 2 + 0.02), (leaf_w, 0.1, 0.03), "dark_wood",
                         None, solid=False, static=False))
        leaf.child(block("Velke", (-hinge * (leaf_w - 0.08), y0 + 1.0, thick / 2 + 0.04), (0.1, 0.03, 0.04),
                         "dark_metal", None, solid=False, static=False))
    else:
        leaf.add("MeshRenderer", mesh_box([leaf_w, leaf_h, thick], mat, tint, center=[cx, y0 + leaf_h / 2, 0],
                                          static=False))
        # raised panels on both faces and a knob on each side
        for side in (-1, 1):
            for (py, ph) in ((0.55, 0.75), (1.5, 0.7)):
                leaf.child(block("Plokste", (cx, y0 + py, side * (thick / 2 + 0.006)), (leaf_w - 0.22, ph, 0.012),
                                 mat, [t * 0.85 for t in tint], solid=False, static=False, shadows=False))
            leaf.child(Obj("Rankena", (-hinge * (leaf_w - 0.07), 1.0, side * (thick / 2 + 0.035)))
                       .add("MeshRenderer", mesh_sphere(0.03, "brass", None, static=False)))
    leaf.add("Animator", {"controller": anims.rotation("y", deg * hinge)})
    root.child(leaf)
    # the frame (casing) on both faces of the wall, or the posts of a gate
    frame = Obj("Stakta")
    if gate:
        for x in (-w / 2 - 0.06, w / 2 + 0.06):
            frame.child(block("Stulpas", (x, (h + 0.3) / 2, 0), (0.12, h + 0.3, 0.12), "dark_wood", None,
                              nav="obstacle"))
    else:
        d = depth + 0.04
        for x in (-w / 2 - 0.035, w / 2 + 0.035):
            frame.child(block("Stakta", (x, (h + 0.07) / 2, 0), (0.07, h + 0.07, d), "door_wood", [0.95, 0.92, 0.88],
                              solid=False))
        frame.child(block("StaktaVirsus", (0, h + 0.035, 0), (w + 0.14, 0.07, d), "door_wood", [0.95, 0.92, 0.88],
                          solid=False))
        frame.child(block("Slenkstis", (0, 0.004, 0), (w, 0.008, depth), "dark_wood", None, solid=False,
                          shadows=False))
    root.child(frame)
    return root


def door_orientation(axis, swing, hinge):
    """Which prefab hand (hinge at local -x or +x) and yaw make a door hinge at `hinge` along its wall
    and swing towards `swing` across it."""
    yaws = (0, 180) if axis == "x" else (90, 270)
    for hl in (-1, 1):
        for yaw in yaws:
            lx = rotate_xz(1, 0, yaw)
            lz = rotate_xz(0, 1, yaw)
            if axis == "x":
                hw, sw = hl * round(lx[0]), round(lz[1])
            else:
                hw, sw = hl * round(lx[1]), round(lz[0])
            if hw == hinge and sw == swing:
                return hl, yaw
    raise ValueError("no orientation for a door")


def prefab_name(base, hl):
    return base + ("K" if hl < 0 else "D")


def door_prefabs():
    out = {}
    for base in DOOR_STYLES:
        for hl in (-1, 1):
            out[prefab_name(base, hl)] = door_prefab(base, hl)
    return out


def door_instances():
    root = Obj("Durys")
    for n in sorted(P.DOORS):
        d = P.DOORS[n]
        base = {"room": "DurysKambario", "outer": "DurysLauko", "cellar": "DurysRusio",
                "gate": "VartaiIseiti" if n == 30 else "Vartai"}[d["kind"]]
        hl, yaw = door_orientation(d["axis"], d["swing"], d["hinge"])
        pos = (d["along"], d["y"], d["c"]) if d["axis"] == "x" else (d["c"], d["y"], d["along"])
        o = Obj("DurysParent%d" % n, pos, rot=(0, yaw, 0))
        o.prefab = prefab_name(base, hl)
        o.overrides = {"Durys": {"name": "Durys%d" % n}}
        root.child(o)
    return root


# --- drawers -------------------------------------------------------------------------------------------

DRAWERS = []  # names of every drawer object, for the report


def drawer(name, pos, w, h, d, mat="dark_wood", tint=None, interior=None, pull=None, knob=True):
    """A drawer at `pos` in its furniture's space, front towards local +z: the object is the look target
    (its collider is the front panel, so what lies inside can be seen and taken when it is pulled out),
    with an optional interior marker that receives the note, the handle or the key."""
    o = Obj(name, pos, tag="stalcius", layer=INTERACTIVE)
    DRAWERS.append(name)
    o.add("BoxCollider", box_collider([w, h, 0.03], center=[0, 0, d / 2 - 0.015]))
    o.add("MeshRenderer", mesh_box([w, h, 0.03], mat, tint, center=[0, 0, d / 2 - 0.015], static=False))
    o.add("Animator", {"controller": anims.slide(pull if pull else round(d * 0.75, 3))})
    inner = [t * 0.8 for t in (tint or [1, 1, 1])]
    bottom_y = -h / 2 + 0.015
    for (cn, c, s) in (("Dugnas", (0, bottom_y, 0), (w - 0.04, 0.012, d - 0.04)),
                       ("Sonas1", (-w / 2 + 0.025, 0, 0), (0.012, h - 0.03, d - 0.04)),
                       ("Sonas2", (w / 2 - 0.025, 0, 0), (0.012, h - 0.03, d - 0.04)),
                       ("Galas", (0, 0, -d / 2 + 0.025), (w - 0.04, h - 0.03, 0.012))):
        o.child(block(cn, c, s, mat, inner, solid=False, static=False, shadows=False))
    if knob:
        o.child(Obj("Rankenele", (0, 0, d / 2 + 0.012)).add("MeshRenderer", mesh_sphere(0.018, "brass", None,
                                                                                            static=False)))
    if interior:
        # items placed here sit at (0.3, +-0.004, -0.0013) in this marker's space: the middle of the bottom
        o.child(Obj(interior, (-0.3, bottom_y + 0.0125, 0.0013)))
    return o


# --- items ---------------------------------------------------------------------------------------------

# The items glow faintly (their materials carry emission), so one lying in a dark drawer or on a shelf
# in the yard shows at the lowest quality level, without a lamp. Each item is one object with several
# meshes, so hiding its meshes hides the whole item while its collider stays.

def item(name, tag, meshes, collider, pos=(0, 0, 0), rot=(0, 0, 0)):
    o = Obj(name, pos, rot=rot, tag=tag, layer=INTERACTIVE)
    for m in meshes:
        o.add("MeshRenderer", m)
    o.add("BoxCollider", box_collider(collider))
    return o


def _part(shape, material, color=None, center=(0, 0, 0), **kw):
    if shape == "box":
        return mesh_box(kw["size"], material, color, center=list(center), static=False, shadows=False)
    return mesh_cyl(kw["radius"], kw["height"], material, color, center=list(center), segments=kw.get("segments", 18),
                    static=False, shadows=False)


def key():
    """A bit key lying flat: a round bow with its hole, the shank, and the bit with two teeth."""
    meshes = [
        _part("cyl", "item_brass", None, (-0.042, 0, 0), radius=0.02, height=0.008),
        _part("cyl", "item_dark", None, (-0.042, 0.001, 0), radius=0.009, height=0.008),
        _part("box", "item_brass", None, (0.005, 0, 0), size=[0.075, 0.007, 0.008]),
        _part("box", "item_brass", None, (0.03, 0, 0.011), size=[0.022, 0.006, 0.016]),
        _part("box", "item_brass", None, (0.036, 0, 0.021), size=[0.006, 0.006, 0.006]),
        _part("box", "item_brass", None, (0.024, 0, 0.021), size=[0.006, 0.006, 0.006]),
    ]
    return item("Raktas", "raktas", meshes, [0.12, 0.04, 0.06])


def note():
    """A folded sheet with lines of writing on it."""
    meshes = [_part("box", "item_paper", [1.0, 0.97, 0.88], (0, 0, 0), size=[0.17, 0.003, 0.12]),
              _part("box", "item_paper", [0.85, 0.82, 0.72], (0.0, 0.0012, 0.0), size=[0.002, 0.002, 0.118])]
    for i, (x, w) in enumerate(((-0.03, 0.09), (-0.025, 0.1), (-0.035, 0.08), (-0.05, 0.05))):
        meshes.append(_part("box", "item_ink", None, (x + 0.04, 0.002, -0.035 + i * 0.022), size=[w, 0.001, 0.006]))
    # Paper-thin: the note may share a drawer with the handle, which must stay above it for the look ray.
    return item("Popierelis", "popierelis", meshes, [0.18, 0.004, 0.13])


def handle():
    """A round door handle: a brass ring lying flat on its back plate, with the stem it turns on."""
    meshes = [
        _part("cyl", "item_brass", [1.1, 1.0, 0.9], (0, 0, 0), radius=0.045, height=0.012, segments=24),
        _part("cyl", "item_dark", None, (0, 0.001, 0), radius=0.031, height=0.012, segments=24),
        _part("box", "item_brass", [0.9, 0.8, 0.7], (0.052, 0, 0), size=[0.03, 0.014, 0.03]),
        _part("cyl", "item_iron", None, (0.072, 0, 0), radius=0.012, height=0.016),
    ]
    # Taller than the handle itself, so it rises above a note lying in the same drawer.
    return item("Ziedas", "ziedas", meshes, [0.1, 0.05, 0.1])


def lockpick():
    """A lockpick and its tension wrench, side by side: grips, long thin shanks and the hook."""
    meshes = [
        _part("box", "item_dark", [1.4, 1.1, 0.9], (-0.04, 0, -0.006), size=[0.05, 0.008, 0.012]),
        _part("box", "item_steel", None, (0.025, 0, -0.006), size=[0.08, 0.003, 0.003]),
        _part("box", "item_steel", None, (0.064, 0.003, -0.006), size=[0.004, 0.006, 0.003]),
        _part("box", "item_steel", None, (-0.01, 0, 0.009), size=[0.08, 0.003, 0.004]),
        _part("box", "item_steel", None, (0.03, 0, 0.004), size=[0.004, 0.003, 0.014]),
    ]
    return item("Lockpick", "lockpick", meshes, [0.15, 0.03, 0.05])


def trap_item(pos):
    """A sprung jaw trap, open: the ring of the jaws with its teeth, the pan in the middle, two springs
    and the chain."""
    meshes = [
        _part("cyl", "item_iron", None, (0, 0, 0), radius=0.16, height=0.02, segments=28),
        _part("cyl", "item_dark", None, (0, 0.002, 0), radius=0.14, height=0.02, segments=28),
        _part("cyl", "item_brass", None, (0, 0.006, 0), radius=0.05, height=0.012),
    ]
    import math as _m
    for i in range(14):
        a = 2 * _m.pi * i / 14
        meshes.append(_part("box", "item_steel", None, (0.13 * _m.cos(a), 0.018, 0.13 * _m.sin(a)),
                            size=[0.018, 0.03, 0.018]))
    for side in (-1, 1):
        meshes.append(_part("box", "item_iron", None, (side * 0.23, 0, 0), size=[0.14, 0.022, 0.05]))
    for i in range(3):
        meshes.append(_part("box", "item_iron", None, (0.0, 0, -0.19 - i * 0.035), size=[0.014, 0.012, 0.03]))
    return item("TrapItem", "trapItem", meshes, [0.34, 0.08, 0.34], pos=pos)


# --- the hatches ---------------------------------------------------------------------------------------

def hatches():
    """Hatch 1 (tag "liukas") closes the attic's opening from below; hatch 2 (tag "liukas2") lies in the
    pantry floor over the cellar stair. Each pivots on a hinge along one long edge."""
    root = Obj("Liukai")
    x0, x1, z0, z1 = P.ATTIC_HOLE
    w, l = x1 - x0, z1 - z0
    h1 = Obj("Liukas1", ((x0 + x1) / 2, P.Y2 - 0.03, z0), tag="liukas", layer=INTERACTIVE)
    h1.add("BoxCollider", box_collider([w - 0.02, 0.06, l - 0.02], center=[0, 0, l / 2]))
    h1.add("MeshRenderer", mesh_box([w - 0.02, 0.06, l - 0.02], "dark_wood", [1.1, 1.0, 0.9], center=[0, 0, l / 2],
                                    static=False))
    h1.add("Animator", {"controller": anims.rotation("x", -45, 1.2, 1.0)})
    h1.child(Obj("Ziedas", (0, -0.045, l * 0.8), rot=(0, 0, 0)).add(
        "MeshRenderer", mesh_cyl(0.05, 0.015, "dark_metal", None, segments=16, static=False)))
    for i, zz in enumerate((0.3, l - 0.3)):
        h1.child(block("Apkaustas%d" % i, (0, -0.035, zz), (w - 0.1, 0.012, 0.06), "dark_metal", None, solid=False,
                       static=False))
    root.child(h1)
    x0, x1, z0, z1 = P.CELLAR_HOLE
    w, l = x1 - x0, z1 - z0
    h2 = Obj("Liukas2", ((x0 + x1) / 2, P.Y0 - 0.025, z1), tag="liukas2", layer=INTERACTIVE)
    h2.add("BoxCollider", box_collider([w - 0.02, 0.05, l - 0.02], center=[0, 0, -l / 2]))
    h2.add("MeshRenderer", mesh_box([w - 0.02, 0.05, l - 0.02], "dark_wood", [0.95, 0.85, 0.75],
                                    center=[0, 0, -l / 2], static=False))
    h2.add("Animator", {"controller": anims.rotation("x", 90, 1.3, 1.0)})
    h2.child(Obj("Ziedas", (0, 0.03, -l * 0.75)).add("MeshRenderer", mesh_cyl(0.06, 0.015, "dark_metal", None,
                                                                              segments=16, static=False)))
    for i, xx in enumerate((-w / 3, 0, w / 3)):
        h2.child(block("Lenta%d" % i, (xx, 0.027, -l / 2), (0.02, 0.004, l - 0.06), "dark_wood", [0.6, 0.5, 0.4],
                       solid=False, static=False, shadows=False))
    root.child(h2)
    return root


# --- the safe ------------------------------------------------------------------------------------------

SAFE_SPOTS = [
    # (name, x, z, yaw): on the ground floor, backs to a wall, fronts into the room
    ("SeifoVieta1", -7.45, 5.25, 135),   # living room, north-west corner
    ("SeifoVieta2", -4.75, -5.45, 0),    # study, under the window side
    ("SeifoVieta3", -0.45, -5.45, 0),    # hidden room
    ("SeifoVieta4", 7.45, -3.9, 270),    # ground floor bedroom
    ("SeifoVieta5", 0.95, -1.95, 90),    # laundry
]


def safe():
    """The safe (moved at every reset to one of the places below "SeifoSpots", keeping its height),
    its door "SeifoDureles" tagged "seifas", the key inside and the zone "Seifas" in front of it."""
    x, z, yaw = SAFE_SPOTS[0][1], SAFE_SPOTS[0][2], SAFE_SPOTS[0][3]
    s = Obj("seifas", (x, P.Y0, z), rot=(0, yaw, 0))
    W, H, D, t = 0.62, 0.78, 0.56, 0.06
    body = s.child(Obj("SeifoKorpusas", layer=NOT_INTERACT))
    for (n, c, sz) in (("Dugnas", (0, t / 2 + 0.04, 0), (W, t, D)), ("Virsus", (0, H - t / 2, 0), (W, t, D)),
                       ("Kaire", (-W / 2 + t / 2, H / 2, 0), (t, H, D)), ("Desine", (W / 2 - t / 2, H / 2, 0), (t, H, D)),
                       ("Galas", (0, H / 2, -D / 2 + t / 2), (W, H, t)), ("Lentyna", (0, 0.42, -0.02), (W - 2 * t, 0.02, D - 0.1))):
        part = block(n, c, sz, "dark_metal", [0.8, 0.85, 0.8], nav="obstacle", static=False, layer=NOT_INTERACT)
        body.child(part)
    for x in (-W / 2 + 0.06, W / 2 - 0.06):
        for zz in (-D / 2 + 0.06, D / 2 - 0.06):
            body.child(block("Koja", (x, 0.02, zz), (0.06, 0.04, 0.06), "dark_metal", None, solid=False, static=False))
    # the door: its pivot is the hinge on the left; it swings out to the left
    dw, dh = W - 0.04, H - 0.04
    door = s.child(Obj("SeifoDureles", (-W / 2 + 0.02, 0.02, D / 2 + 0.025), tag="seifas", layer=INTERACTIVE))
    door.add("BoxCollider", box_collider([dw, dh, 0.05], center=[dw / 2, dh / 2, 0]))
    door.add("MeshRenderer", mesh_box([dw, dh, 0.05], "dark_metal", [0.9, 0.95, 0.9], center=[dw / 2, dh / 2, 0],
                                      static=False))
    door.add("Animator", {"controller": anims.rotation("y", -100, 1.2, 1.0)})
    door.child(Obj("Ratukas", (dw / 2, dh / 2 + 0.05, 0.04), rot=(90, 0, 0))
               .add("MeshRenderer", mesh_cyl(0.07, 0.03, "brass", None, segments=20, static=False)))
    door.child(block("Klaviatura", (dw / 2, dh / 2 - 0.17, 0.03), (0.14, 0.1, 0.015), "metal", [0.5, 0.5, 0.5],
                     solid=False, static=False))
    door.child(block("Rankena", (dw - 0.06, dh / 2, 0.04), (0.03, 0.16, 0.03), "metal", None, solid=False, static=False))
    k = key()
    k.pos = (0.0, 0.125, 0.02)
    k.rot = (0, 20, 0)
    s.child(k)
    zone = s.child(Obj("Seifas", layer=PLAYER_ZONE))
    zone.add("BoxCollider", box_collider([1.5, 2.0, 1.3], center=[0, 1.0, D / 2 + 0.65], trigger=True))
    zone.add("SeifasTrigger")
    return s


def safe_spots():
    root = Obj("SeifoSpots", (0, P.Y0, 0))
    for (name, x, z, yaw) in SAFE_SPOTS:
        root.child(Obj(name, (x, 0, z), rot=(0, yaw, 0)))
    return root


# --- hiding zones ----------------------------------------------------------------------------------------

def _local_box(world_half, yaw):
    """Size of a world-aligned box in the local axes of an object turned by a multiple of 90 degrees."""
    if int(round(yaw)) % 180 == 90:
        return [world_half[2] * 2, world_half[1] * 2, world_half[0] * 2]
    return [world_half[0] * 2, world_half[1] * 2, world_half[2] * 2]


def bed_zone(name, tag, cx, cz, floor, face_yaw, x0, x1, z0, z1):
    """The volume of a bed or table: the player who hides goes under it (0.8 below this object's origin)
    and faces `face_yaw`. The trigger covers x0..x1, z0..z1 (world) up to two metres."""
    yaw = (face_yaw + 180) % 360
    o = Obj(name, (cx, floor + 0.92, cz), rot=(0, yaw, 0), tag=tag, layer=PLAYER_ZONE)
    half = [(x1 - x0) / 2, 1.0, (z1 - z0) / 2]
    off = rotate_xz((x0 + x1) / 2 - cx, (z0 + z1) / 2 - cz, -yaw)
    o.add("BoxCollider", box_collider(_local_box(half, yaw), center=[off[0], 0.08, off[1]], trigger=True))
    o.add("StalasTrigger")
    return o


def bath_zone(name, cx, cz, floor, face_yaw, x0, x1, z0, z1):
    """The bath: the player lies in it (0.5 above this object) facing `face_yaw`."""
    yaw = (face_yaw + 90) % 360
    o = Obj(name, (cx, floor + 0.45, cz), rot=(0, yaw, 0), tag="vonia", layer=PLAYER_ZONE)
    half = [(x1 - x0) / 2, 1.0, (z1 - z0) / 2]
    off = rotate_xz((x0 + x1) / 2 - cx, (z0 + z1) / 2 - cz, -yaw)
    o.add("BoxCollider", box_collider(_local_box(half, yaw), center=[off[0], 0.55, off[1]], trigger=True))
    o.add("StalasTrigger")
    return o


def wardrobe_zone(name, cx, cz, floor_inside, wardrobe_yaw, x0, x1, z0, z1):
    """A wardrobe: the player stands inside it (0.5 above this object), facing out of its doors."""
    yaw = (wardrobe_yaw + 180) % 360
    o = Obj(name, (cx, floor_inside + 0.32, cz), rot=(0, yaw, 0), layer=PLAYER_ZONE)
    half = [(x1 - x0) / 2, 1.0, (z1 - z0) / 2]
    off = rotate_xz((x0 + x1) / 2 - cx, (z0 + z1) / 2 - cz, -yaw)
    o.add("BoxCollider", box_collider(_local_box(half, yaw), center=[off[0], 0.68, off[1]], trigger=True))
    o.add("SpintosDoorTrigger")
    return o


# --- zones of the hatches, the way out and the trap corridor -------------------------------------------

def trigger(name, x0, x1, y0, y1, z0, z1, layer=None, component=None):
    o = Obj(name, ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2), layer=layer)
    o.add("BoxCollider", box_collider([x1 - x0, y1 - y0, z1 - z0], trigger=True))
    if component:
        o.add(component)
    return o


def zones():
    root = Obj("Zonos")
    # the hatch zones count the player only (the ghost walks the cellar and would hide the player)
    hatch = dict(layer=PLAYER_ZONE, component="LiukasTriger")
    root.child(trigger("LiukoTrigeris", -7.8, 7.8, P.Y2 + 0.1, 7.6, -4.35, 4.35, **hatch))
    root.child(trigger("LiukoTrigeris2", P.CELLAR[0] + 0.05, P.CELLAR[1] - 0.05, P.YC, P.CELLAR_CEIL - 0.05,
                       P.CELLAR[2] + 0.05, 4.7, **hatch))
    root.child(trigger("LiukoTrigeris3", P.CELLAR_STAIR["x0"] - 1.3, P.CELLAR_STAIR["x0"], -2.2, P.Y0 - 0.05,
                       P.CELLAR_STAIR["z0"] + 0.05, P.CELLAR_STAIR["z1"] - 0.05, **hatch))
    # inside the boarded front door, between the planks: only the ghost passes through it, and its layer
    # meets only the ghost's, so a player pressed against the planks cannot flip where the ghost is
    f = P.FRONT_DOOR
    root.child(trigger("LaukoRiba", f["along"] - 0.5, f["along"] + 0.5, P.Y0 + 0.05, P.Y0 + 1.9, P.HZ - 0.12,
                       P.HZ + 0.12, layer=ENEMY_ZONE, component="ExterriorTrigger"))
    # the key door stays shut to the ghost's map: it goes in and out through the boarded door only
    d = P.DOORS[10]
    nb = Obj("NavigacijosUzkarda", (d["along"], P.Y0 + 1.0, d["c"]), layer=NAV_BLOCKER)
    nb.add("BoxCollider", box_collider([1.0, 2.0, 0.5], nav="obstacle"))
    root.child(nb)
    return root


def trap_corridor():
    """Ten heavy crates held over the corridor, the volume that lets them fall, and the deadly pit."""
    root = Obj("SpastuKoridoriusMechanizmas")
    c0, c1, z0, z1 = P.TRAP_CORRIDOR
    root.child(trigger("SpastaiTrigeris", -0.9, 0.9, P.YC, P.YC + 1.9, z0 + 0.05, z1 - 0.05))
    px0, px1 = P.TRAP_PIT
    root.child(trigger("SpastaiMirtis", px0 + 0.05, px1 - 0.05, P.YC - P.PIT_DEPTH, P.YC - 0.45, z0 + 0.05, z1 - 0.05))
    crates = root.child(Obj("Spastai"))
    for i in range(10):
        x = -4.5 + i * 0.38
        z = 3.35 if i % 2 == 0 else 3.85
        y = -1.3 if i % 3 else -1.08
        size = [0.42, 0.36, 0.42] if i % 2 == 0 else [0.36, 0.32, 0.4]
        o = Obj("Spastas%d" % (i + 1), (x, y, z), rot=(0, (i * 17) % 40 - 20, 0))
        o.add("MeshRenderer", mesh_box(size, "dark_wood" if i % 3 else "stone", [1.0, 0.9, 0.8], static=False))
        o.add("BoxCollider", box_collider(size))
        o.add("Rigidbody", {"mass": 45, "isKinematic": True, "useGravity": True, "angularDrag": 0.3})
        crates.child(o)
    # the rack the crates sit on: rotten boards with nothing to hold them
    for i, x in enumerate((-4.7, -3.6, -2.5, -1.4)):
        root.child(aabb("Lentyna%d" % i, x - 0.04, x + 0.04, -1.55, -0.8, z0 + 0.02, z0 + 0.1, "dark_wood", None,
                        solid=False))
        root.child(aabb("Lentyna%db" % i, x - 0.04, x + 0.04, -1.55, -0.8, z1 - 0.1, z1 - 0.02, "dark_wood", None,
                        solid=False))
    root.child(aabb("LentynosLenta", -4.8, -1.0, -1.56, -1.52, z0 + 0.1, z1 - 0.1, "dark_wood", [0.7, 0.6, 0.5],
                    solid=False))
    # broken boards half over the pit
    for i, (x, ang) in enumerate(((-5.9, 12), (-5.4, -8))):
        root.child(Obj("Lauzta%d" % i, (x, P.YC - 0.05, 3.3 + i * 0.55), rot=(0, 0, ang))
                   .add("MeshRenderer", mesh_box([0.9, 0.03, 0.18], "dark_wood", [0.8, 0.7, 0.6])))
    root.child(trap_item((-4.75, P.YC + 0.025, 3.6)))
    return root


def secret_button():
    """The bookshelf that hides the doorway to the hidden room, and the button that slides it away
    (to a centre at z = -3.9)."""
    root = Obj("SlaptasMechanizmas")
    x = -1.5 - P.INT / 2 - 0.19
    shelf = Obj("SlaptaLentyna", (x, P.Y0, -2.7), layer=NOT_INTERACT)
    shelf.add("BoxCollider", box_collider([0.36, 2.0, 1.2], center=[0, 1.0, 0]))
    shelf.add("MeshRenderer", mesh_box([0.36, 2.0, 0.04], "dark_wood", None, center=[0, 1.0, -0.58], static=False))
    for n, c, s in (("Sonas2", (0, 1.0, 0.58), (0.36, 2.0, 0.04)), ("Galas", (0.16, 1.0, 0), (0.04, 2.0, 1.2)),
                    ("Virsus", (0, 1.98, 0), (0.38, 0.04, 1.24))):
        shelf.child(block(n, c, s, "dark_wood", None, solid=False, static=False))
    colors = [[0.5, 0.12, 0.1], [0.12, 0.22, 0.35], [0.2, 0.32, 0.15], [0.45, 0.38, 0.2], [0.3, 0.15, 0.3]]
    k = 0
    for row, y in enumerate((0.05, 0.5, 0.95, 1.4)):
        shelf.child(block("Lentyna%d" % row, (0, y, 0), (0.34, 0.03, 1.12), "dark_wood", None, solid=False,
                          static=False))
        z = -0.52
        while z < 0.48:
            bw = 0.04 + ((k * 7) % 5) * 0.012
            bh = 0.26 + ((k * 5) % 4) * 0.035
            shelf.child(block("Knyga%d" % k, (-0.02, y + 0.015 + bh / 2, z + bw / 2), (0.22, bh, bw), "linen",
                              colors[k % 5], solid=False, static=False, shadows=False))
            z += bw + 0.006
            k += 1
    root.child(shelf)
    # the button: a brass stud on the wall beside the shelf, at hand height
    b = Obj("Mygtukas", (-1.5 - P.INT / 2 - 0.02, P.Y0 + 1.25, -1.78), tag="mygtukas", layer=INTERACTIVE)
    b.add("MeshRenderer", {"shape": "cylinder", "radius": 0.028, "height": 0.03, "segments": 14,
                           "material": "brass", "color": [1.2, 1.1, 0.9]})
    b.add("BoxCollider", box_collider([0.06, 0.09, 0.09]))
    root.child(b)
    root.child(block("MygtukoPlokstele", (-1.5 - P.INT / 2 - 0.004, P.Y0 + 1.25, -1.78), (0.006, 0.12, 0.09),
                     "dark_metal", None, solid=False, shadows=False))
    return root


def trap_template():
    """The trap the player sets: copies of it are made for every trap in stock. Its origin stands 0.285
    above the floor it is laid on. A jaw trap: a round base with a brass pressure pan, two toothed jaws
    lying open on hinges across the middle, springs at their ends and a chain to a stake. Its box is the
    spring volume (off until armed); when the ghost walks in, the jaws snap shut ("Spring") with their
    sound, and the first child's sparks fly."""
    t = Obj("TrapOriginal", (0, -40, 0), tag="trapOriginal")
    t.add("BoxCollider", dict(box_collider([0.7, 0.6, 0.7], center=[0, 0.0, 0], trigger=True), enabled=False))
    fx = Obj("TrapParticles", (0, -0.12, 0))
    fx.add("ParticleEffect", {"playOnAwake": False, "looping": True, "rate": 60, "maxParticles": 220,
                              "lifetime": 1.2, "startSpeed": 0.5, "startSize": 0.12, "endSize": 0.04,
                              "startColor": [1.0, 0.8, 0.35, 0.9], "endColor": [0.9, 0.3, 0.1, 0.0],
                              "shapeRadius": 0.35, "gravity": [0, 0.6, 0], "worldSpace": True})
    t.child(fx)
    floor = -0.285
    t.child(Obj("Pagrindas", (0, floor + 0.01, 0)).add(
        "MeshRenderer", mesh_cyl(0.2, 0.02, "dark_metal", [1.1, 1.0, 0.95], segments=24, static=False)))
    t.child(Obj("Plokstele", (0, floor + 0.027, 0)).add(
        "MeshRenderer", mesh_cyl(0.075, 0.014, "brass", [1.2, 1.05, 0.85], segments=20, static=False)))
    for side in (-1, 1):
        # the leaf springs that snap the jaws, one at each end of the hinge line
        t.child(block("Spyruokle%d" % (1 if side < 0 else 2), (side * 0.245, floor + 0.025, 0), (0.09, 0.03, 0.05),
                      "metal", [1.0, 1.0, 1.05], solid=False, static=False, shadows=False))
        # a jaw: a hinge on the base's middle line and a toothed bow lying open on the floor
        jaw = Obj("Nasrai%d" % (1 if side < 0 else 2), (0, floor + 0.03, 0))
        jaw.child(block("Lankas", (0, 0, side * 0.185), (0.4, 0.014, 0.022), "metal", [0.95, 0.95, 1.0],
                        solid=False, static=False, shadows=False))
        for x in (-0.2, 0.2):
            jaw.child(block("Petys%d" % (0 if x < 0 else 1), (x, 0, side * 0.095), (0.014, 0.014, 0.19), "metal",
                            [0.95, 0.95, 1.0], solid=False, static=False, shadows=False))
        for k in range(7):
            jaw.child(block("Dantis%d" % k, (-0.15 + k * 0.05, 0.022, side * 0.18), (0.018, 0.032, 0.01), "metal",
                            [1.1, 1.1, 1.15], solid=False, static=False, shadows=False))
        t.child(jaw)
    for k in range(4):
        t.child(block("Grandine%d" % k, (0.3 + k * 0.045, floor + 0.008, 0.02 * (k % 2)), (0.04, 0.012, 0.02),
                      "dark_metal", None, solid=False, static=False, shadows=False))
    t.child(Obj("Kuolas", (0.5, floor + 0.03, 0.02)).add(
        "MeshRenderer", mesh_cyl(0.015, 0.06, "dark_metal", None, segments=10, static=False)))
    t.add("Animator", {"controller": anims.trap_jaws(88, 0.07)})
    t.add("AudioSource", {"clip": "trap_snap", "volume": 1.0, "spatial": True, "minDistance": 2.0,
                          "maxDistance": 25.0})
    return t


# --- checkpoints and room centres -----------------------------------------------------------------------

def door_front(n, side, dist=0.75):
    """A point on the floor in front of door n, on its low (-1) or high (+1) side."""
    d = P.DOORS[n]
    if d["axis"] == "x":
        return (d["along"], d["y"], d["c"] + side * dist)
    return (d["c"] + side * dist, d["y"], d["along"])


def checkpoints():
    """The ghost's patrol: the root and thirteen objects below it are inside the house (entry 0, the
    root itself, is also where the ghost goes when a destination is refused), the rest outside."""
    cp = Obj("EnemySpots", (-3.0, P.Y0, 0.5))
    inside = [
        ("SkalbKambAukstas1_Door5", door_front(5, 1)),
        ("PatrulisSvetaine", (-3.3, P.Y0, 2.6)),
        ("Virtuve_Door3", door_front(3, -1)),
        ("Kabinetas_Door7", door_front(7, 1)),
        ("PatrulisKambarys2Aukstas1", (5.3, P.Y0, -4.4)),
        ("PatrulisPrieangis", (0.0, P.Y0, 4.2)),
        ("PatrulisKoridoriusAukstas2", (-6.0, P.Y1, 0.5)),
        ("Kambarys1Aukstas2_Door13", door_front(13, -1)),
        ("PatrulisKambarys2Aukstas2", (0.0, P.Y1, 3.6)),
        ("Kambarys3Aukstas2_Door17", door_front(17, 1)),
        ("PatrulisKambarys4Aukstas2", (-1.4, P.Y1, -3.2)),
        ("PalepesLaiptai_Door19", door_front(19, 1)),
        ("Kambarys5Aukstas2_Door20", door_front(20, 1)),
    ]
    outside = [
        ("PatrulisKiemas", (4.0, P.GROUND, -13.0)),
        ("KiemasRytai_Door24", door_front(24, -1, 1.2)),
        ("Sodas_Door2", door_front(2, 1, 1.2)),
        ("PatrulisPriekis", (7.5, P.GROUND, 10.0)),
        ("Priekis_Door30", door_front(30, -1, 1.3)),
        ("Dirbtuves_Door23", door_front(23, -1, 1.2)),
        ("Tvartelis_Door22", door_front(22, 1, 1.2)),
        ("PatrulisVakarai", (-7.5, P.GROUND, 11.5)),
    ]
    for (name, (x, y, z)) in inside + outside:
        cp.child(Obj(name, (x - cp.pos[0], y - cp.pos[1], z - cp.pos[2])))
    return cp, inside, outside


ROOM_CENTRES = [
    # (name, x, floor, z): one object at the middle of each room
    ("SkalbKambAukstas1", 2.3, P.Y0, -3.25),
    ("Kambarys2Aukstas1", 5.3, P.Y0, -4.0),
    ("Kambarys2Aukstas2", 0.0, P.Y1, 3.75),
    ("KoridoriusAukstas2", 0.0, P.Y1, 0.5),
    ("KoridoriusAukstas1", -3.0, P.Y0, 0.5),
    ("Prieangis", 0.0, P.Y0, 3.8),
    ("Svetaine", -6.6, P.Y0, 3.0),
    ("Virtuve", 5.8, P.Y0, 2.8),
    ("Podelis", 7.4, P.Y0, 5.2),
    ("VoniaAukstas1", -6.6, P.Y0, -1.6),
    ("Kabinetas", -3.35, P.Y0, -3.25),
    ("SlaptasKambarys", -0.45, P.Y0, -4.0),
    ("Sandeliukas", -0.45, P.Y0, -1.3),
    ("Drabuzine1", 7.25, P.Y0, -5.15),
    ("Kambarys1Aukstas2", -5.4, P.Y1, 3.4),
    ("Drabuzine2", -7.1, P.Y1, 2.4),
    ("VoniaAukstas2", 3.4, P.Y1, 2.8),
    ("Kabinetas2", 6.75, P.Y1, 3.5),
    ("Kambarys3Aukstas2", -5.75, P.Y1, -2.6),
    ("Kambarys4Aukstas2", -1.5, P.Y1, -2.2),
    ("PalepesLaiptai", 1.7, P.Y1, -1.2),
    ("Kambarys5Aukstas2", 4.5, P.Y1, -2.0),
    ("Skalbiniai", 7.0, P.Y1, -2.0),
    ("Kiemas", 2.0, P.GROUND, -10.0),
    ("Sodas", -9.0, P.GROUND, -14.0),
    ("Priekis", 6.0, P.GROUND, 10.0),
    ("KiemasRytai", 11.6, P.GROUND, -1.0),
    ("Dirbtuves", -11.0, P.GROUND, -3.2),
    ("Garazas", -9.2, P.GROUND, 1.5),
    ("Tvartelis", -12.3, P.GROUND, -17.6),
]


def room_centres():
    root = Obj("Kambariai")
    for (name, x, y, z) in ROOM_CENTRES:
        root.child(Obj(name, (x, y + 0.05, z)))
    return root


# --- the player, the ghost, the cameras, the light ------------------------------------------------------

PLAYER_START = (-5.6, P.Y1 + 0.84, 3.6)

SOUNDS = [
    # (object, clip, volume, loop): the sources the run controller plays
    ("DuruAtidarymas", "door_open", 1.0),
    ("DuruUzdarymas", "door_close", 1.0),
    ("StalciausGarsas", "drawer_slide", 0.8),
    ("SpintosAtidarymas", "wardrobe_open", 0.9),
    ("SpintosUzdarymas", "wardrobe_close", 0.9),
    ("RaktoGarsas", "key_pickup", 0.9),
    ("SeifoGarsas", "note_rustle", 0.9),
    ("Vaikymasis", "chase_loop", 0.85),
    ("Artumas", "nearby_loop", 0.8),
    ("Pabaiga", "end_sting", 1.0),
]


def player():
    p = Obj("Player", PLAYER_START, rot=(0, 155, 0), tag="Player", layer=PLAYER)
    p.add("CharacterController", {"height": 1.6, "radius": 0.22, "stepOffset": 0.3, "slopeLimit": 45,
                                  "skinWidth": 0.02})
    p.add("AudioSource", {"clip": "footstep_wood1", "volume": 0.55})
    cam = Obj("PlayerCamera", (0, 0.8, 0), tag="MainCamera")
    cam.add("Camera", {"fieldOfView": 62, "nearClipPlane": 0.04, "farClipPlane": 80,
                       "backgroundColor": [0.01, 0.012, 0.025, 1]})
    cam.add("BloomEffect", {"threshold": 0.72, "intensity": 0.8, "iterations": 2})
    cam.add("AudioListener")
    cam.add("Animator", {"controller": anims.capture()})
    p.child(cam)
    snd = Obj("Garsai")
    for (name, clip, vol) in SOUNDS:
        snd.child(Obj(name).add("AudioSource", {"clip": clip, "volume": vol}))
    p.child(snd)
    return p


# In the bedroom, clear of door 27's volume (the closet's door): a ghost standing in it at launch would
# open that door behind the menu.
GHOST_START = (5.0, P.Y0, -3.9)


def ghost():
    # the figure and its sounds are built in ghost.py; this object carries what the game drives
    e = Obj("Enemy", GHOST_START, rot=(0, 330, 0), layer=ENEMY)
    e.add("NavMeshAgent", {"speed": 0.9, "acceleration": 6.0, "angularSpeed": 200, "stoppingDistance": 0.35})
    # a cold pool of shadow under it: the renderer the game hides and shows with the ghost
    e.add("MeshRenderer", {"shape": "plane", "size": [0.9, 1, 0.9], "material": "ghost_shadow",
                           "center": [0, 0.015, 0], "castShadows": False})
    e.add("Rigidbody", {"mass": 70, "isKinematic": True, "useGravity": True})
    e.add("BoxCollider", box_collider([0.56, 1.8, 0.56], center=[0, 0.9, 0]))
    e.child(ghost_figure.figure())
    for s in ghost_figure.sounds():
        e.child(s)
    fx = Obj("EnemyParticles", (0, 0.5, 0))
    fx.add("ParticleEffect", {"playOnAwake": True, "looping": True, "rate": 45, "maxParticles": 180,
                              "lifetime": 1.8, "startSpeed": 0.12, "startSize": 0.3, "endSize": 0.6,
                              "startColor": [0.7, 0.82, 1.0, 0.32], "endColor": [0.35, 0.45, 0.85, 0.0],
                              "shapeRadius": 0.4, "gravity": [0, 0.22, 0], "worldSpace": True})
    e.child(fx)
    return e


MENU_CAMERA = dict(pos=(9.6, 0.55, 12.9), yaw=253.0, pitch=-5.0)


def menu_camera():
    c = Obj("CameraMenu", MENU_CAMERA["pos"], rot=(MENU_CAMERA["pitch"], MENU_CAMERA["yaw"], 0))
    c.add("Camera", {"fieldOfView": 55, "nearClipPlane": 0.1, "farClipPlane": 120,
                     "backgroundColor": [0.015, 0.02, 0.04, 1]})
    c.add("AudioListener")
    c.add("BloomEffect", {"threshold": 0.7, "intensity": 0.9, "iterations": 3})
    return c


def moon():
    m = Obj("Directional Light", (0, 20, 0), rot=(38, 208, 0))
    m.add("Light", {"type": "directional", "color": [0.62, 0.72, 1.0, 1], "intensity": 0.55, "shadows": True})
    return m


def sky():
    """The moon low over the fields west of the house, where the menu camera looks."""
    s = Obj("Dangus")
    disc = Obj("Menulis", (-59.0, 30.0, 0.7))
    # its material is not fogged: the fog of the higher quality levels would hide it at this distance
    disc.add("MeshRenderer", {"shape": "sphere", "radius": 3.0, "segments": 24, "material": "moon",
                              "color": [1.0, 0.95, 0.85, 1], "castShadows": False})
    s.child(disc)
    halo = Obj("MenulioSvytejimas", (-58.5, 30.0, 0.6))
    halo.add("ParticleEffect", {"playOnAwake": True, "looping": True, "rate": 6, "maxParticles": 14, "lifetime": 6,
                                "startSpeed": 0.0, "startSize": 14.0, "endSize": 16.0,
                                "startColor": [0.55, 0.45, 0.3, 0.14], "endColor": [0.35, 0.3, 0.25, 0.0],
                                "shapeRadius": 0.5, "gravity": [0, 0, 0], "worldSpace": True})
    s.child(halo)
    return s


def settings():
    s = Obj("Nustatymai")
    s.add("PhysicsSettings", {"ignoreLayerCollisions": [[NAV_BLOCKER, PLAYER], [NAV_BLOCKER, ENEMY],
                                                        [NAV_BLOCKER, DEFAULT]],
                              # each zone layer meets only its visitor's layer
                              "layerCollisions": [[PLAYER_ZONE, PLAYER], [ENEMY_ZONE, ENEMY]]})
    s.add("NavMeshSettings", {"agentRadius": 0.3, "agentHeight": 1.8, "agentMaxClimb": 0.3, "agentMaxSlope": 45,
                              "cellSize": 0.1, "cellHeight": 0.05})
    s.add("RenderSettings", {"ambientColor": [0.16, 0.17, 0.24, 1], "ambientIntensity": 1.0, "fog": False,
                             "fogColor": [0.03, 0.036, 0.055, 1], "fogMode": "exponentialSquared",
                             "fogDensity": 0.06})
    return s

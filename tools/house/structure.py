"""The building itself: walls with their openings, floors, ceilings, stairs, the roof, the cellar,
the attic and the yard with its fence. Everything here is static geometry."""

import math

import plan as P
from level import (Obj, aabb, block, box_collider, mesh_box, mesh_extrusion, DEFAULT, NOT_INTERACT,
                   TRAP_FLOOR, NAV_BLOCKER, r3)

# Room finishes: wall material and tint.
FINISH = {
    "hall": ("wall_plaster", [0.95, 0.88, 0.76]),
    "living": ("wallpaper_green", [1.0, 1.0, 1.0]),
    "kitchen": ("wall_plaster", [1.0, 0.95, 0.78]),
    "pantry": ("wall_plaster", [0.8, 0.78, 0.74]),
    "bath": ("bath_tiles", [1.0, 1.0, 1.0]),
    "study": ("wallpaper_green", [0.95, 0.62, 0.55]),
    "secret": ("stone", [0.9, 0.85, 0.8]),
    "laundry": ("bath_tiles", [0.92, 0.9, 0.8]),
    "bedroom": ("wall_plaster", [0.72, 0.8, 0.95]),
    "master": ("wallpaper_green", [1.0, 0.7, 0.72]),
    "kids": ("wall_plaster", [1.0, 0.92, 0.62]),
    "sewing": ("wall_plaster", [0.86, 0.76, 0.95]),
    "guest": ("wall_plaster", [0.95, 0.86, 0.74]),
}
FLOORS = {
    "wood": ("floor_wood", None),
    "kitchen": ("kitchen_tiles", None),
    "bath": ("bath_tiles", [0.8, 0.85, 0.9]),
    "boards": ("dark_wood", [1.1, 1.05, 1.0]),
}
EXTERIOR = ("wall_plaster", [0.52, 0.55, 0.62])
ROOF = ("stone", [0.5, 0.34, 0.3])


def rect_subtract(rect, holes):
    """Splits rect (x0, x1, z0, z1) into rectangles that cover it minus the holes."""
    out = [rect]
    for h in holes:
        nxt = []
        for (x0, x1, z0, z1) in out:
            hx0, hx1, hz0, hz1 = max(x0, h[0]), min(x1, h[1]), max(z0, h[2]), min(z1, h[3])
            if hx0 >= hx1 or hz0 >= hz1:
                nxt.append((x0, x1, z0, z1))
                continue
            if z0 < hz0:
                nxt.append((x0, x1, z0, hz0))
            if hz1 < z1:
                nxt.append((x0, x1, hz1, z1))
            if x0 < hx0:
                nxt.append((x0, hx0, hz0, hz1))
            if hx1 < x1:
                nxt.append((hx1, x1, hz0, hz1))
        out = nxt
    return out


def split_openings(a0, a1, b0, b1, openings):
    """Pieces of a wall face [a0, a1] x [b0, b1] (along, height) around openings (centre, width, bottom,
    top): returns rectangles (u0, u1, v0, v1) that cover the face minus the openings."""
    holes = [(c - w / 2, c + w / 2, bot, top) for (c, w, bot, top) in openings
             if c + w / 2 > a0 and c - w / 2 < a1 and top > b0 and bot < b1]
    pieces = rect_subtract((a0, a1, b0, b1), holes)
    return [p for p in pieces if p[1] - p[0] > 1e-4 and p[3] - p[2] > 1e-4]


def line_box(axis, c, thick, u0, u1, v0, v1, offset=0.0):
    """World box of a piece of a wall line: along axis from u0 to u1, heights v0..v1, centred on c+offset."""
    if axis == "x":
        return (u0, u1, v0, v1, c + offset - thick / 2, c + offset + thick / 2)
    return (c + offset - thick / 2, c + offset + thick / 2, v0, v1, u0, u1)


class Openings:
    """Every doorway and window, per wall line, in world coordinates."""

    def __init__(self):
        self.items = []  # (axis, c, along, width, bottom, top)

    def add(self, axis, c, along, width, bottom, top):
        self.items.append((axis, c, along, width, bottom, top))

    def on(self, axis, c, lo=-1e9, hi=1e9):
        return [(a, w, b, t) for (ax, cc, a, w, b, t) in self.items
                if ax == axis and abs(cc - c) < 1e-6 and lo - w / 2 < a < hi + w / 2]


def collect_openings():
    ops = Openings()
    for n, d in P.DOORS.items():
        if d["kind"] in ("gate",):
            continue
        w = P.DOOR_W + (0.1 if d["kind"] in ("outer", "cellar") else 0.0)
        ops.add(d["axis"], d["c"], d["along"], w, d["y"], d["y"] + P.DOOR_H)
    for (axis, c, along, floor, w, sill, top) in P.WINDOWS:
        ops.add(axis, c, along, w, floor + sill, floor + top)
    f = P.FRONT_DOOR
    ops.add("x", P.HZ, f["along"], f["width"], P.Y0, P.Y0 + f["height"])
    h = P.HIDDEN_DOORWAY
    ops.add(h["axis"], h["c"], h["along"], h["width"], h["y"], h["y"] + h["height"])
    return ops


def room_at(storey_y, x, z):
    """The room (name, finish, floor, ceiling) whose rectangle holds the point; cut-outs win."""
    best = None
    for (name, y, x0, x1, z0, z1, wall, floor, ceil) in P.ROOMS:
        if abs(y - storey_y) > 1e-6:
            continue
        if not (x0 < x < x1 and z0 < z < z1):
            continue
        area = (x1 - x0) * (z1 - z0)
        cut = any(cx0 < x < cx1 and cz0 < z < cz1 for (cx0, cx1, cz0, cz1) in P.CUTOUTS.get(name, []))
        if cut:
            continue
        if best is None or area < best[0]:
            best = (area, name, wall, floor, ceil)
    return best


def wall_lines(storey_y):
    """(axis, c, from, to, thickness, y0, y1) of every wall of a storey, exterior walls included."""
    if storey_y == P.Y0:
        inner, top = P.WALLS_GF, P.CEIL0
    else:
        inner, top = P.WALLS_UF, P.CEIL1
    lines = [(a, c, f, t, P.INT, storey_y, top) for (a, c, f, t) in inner]
    for (a, c) in (("x", P.HZ), ("x", -P.HZ)):
        lines.append((a, c, -P.HX, P.HX, P.EXT, storey_y, top))
    for (a, c) in (("z", P.HX), ("z", -P.HX)):
        lines.append((a, c, -P.HZ, P.HZ, P.EXT, storey_y, top))
    return lines


def build_walls(ops):
    root = Obj("Sienos")
    # Exterior shell: one run of boxes per side from the yard up to the eaves.
    ext = root.child(Obj("Isores"))
    mat, tint = EXTERIOR
    k = 0
    for (axis, c, lo, hi) in (("x", P.HZ, -P.HX - P.EXT / 2, P.HX + P.EXT / 2),
                              ("x", -P.HZ, -P.HX - P.EXT / 2, P.HX + P.EXT / 2),
                              ("z", P.HX, -P.HZ + P.EXT / 2, P.HZ - P.EXT / 2),
                              ("z", -P.HX, -P.HZ + P.EXT / 2, P.HZ - P.EXT / 2)):
        for (u0, u1, v0, v1) in split_openings(lo, hi, P.GROUND, P.CEIL1, ops.on(axis, c)):
            k += 1
            b = line_box(axis, c, P.EXT, u0, u1, v0, v1)
            ext.child(aabb("Siena%d" % k, *b, mat, tint))
        # a stone plinth along the bottom, a few centimetres proud of the wall
        for (u0, u1, v0, v1) in split_openings(lo - 0.03, hi + 0.03, P.GROUND, P.Y0 + 0.02, ops.on(axis, c)):
            k += 1
            out = 0.165 if c > 0 else -0.165
            b = line_box(axis, c, 0.04, u0, u1, v0, v1, out)
            ext.child(aabb("Cokolis%d" % k, *b, "stone", [0.8, 0.78, 0.75], solid=False))
        # a band between the storeys and one under the eaves
        for (yb, yt) in ((P.CEIL0, P.Y1 + 0.05), (P.CEIL1 - 0.2, P.CEIL1)):
            k += 1
            out = 0.17 if c > 0 else -0.17
            b = line_box(axis, c, 0.05, lo - 0.05, hi + 0.05, yb, yt, out)
            ext.child(aabb("Juosta%d" % k, *b, "wall_plaster", [0.85, 0.84, 0.8], solid=False))

    # Interior walls, per storey.
    for storey, label in ((P.Y0, "Aukstas1"), (P.Y1, "Aukstas2")):
        grp = root.child(Obj("Vidines" + label))
        lines = wall_lines(storey)
        for i, (axis, c, lo, hi, th, y0, y1) in enumerate(lines):
            if th == P.EXT:
                continue
            for j, (u0, u1, v0, v1) in enumerate(split_openings(lo - th / 2, hi + th / 2, y0, y1,
                                                                 ops.on(axis, c, lo, hi))):
                b = line_box(axis, c, th, u0, u1, v0, v1)
                grp.child(aabb("Siena%d_%d" % (i, j), *b, "wall_plaster", [0.9, 0.88, 0.84]))
    return root


def build_faces(ops):
    """Room-coloured faces on both sides of every wall, with skirting boards, so one wall between two
    rooms shows each room's finish."""
    root = Obj("Apdaila")
    for storey, ceil in ((P.Y0, P.CEIL0), (P.Y1, P.CEIL1)):
        grp = root.child(Obj("Apdaila%s" % ("Aukstas1" if storey == P.Y0 else "Aukstas2")))
        n = 0
        for (axis, c, lo, hi, th, y0, y1) in wall_lines(storey):
            # break the line wherever a room edge crosses it
            cuts = {lo, hi}
            for (name, y, x0, x1, z0, z1, *_r) in P.ROOMS:
                if abs(y - storey) > 1e-6:
                    continue
                for v in ((x0, x1) if axis == "x" else (z0, z1)):
                    if lo < v < hi:
                        cuts.add(v)
                for cut in P.CUTOUTS.get(name, []):
                    for v in ((cut[0], cut[1]) if axis == "x" else (cut[2], cut[3])):
                        if lo < v < hi:
                            cuts.add(v)
            cuts = sorted(cuts)
            for a0, a1 in zip(cuts, cuts[1:]):
                mid = (a0 + a1) / 2
                for side in (-1, 1):
                    px, pz = (mid, c + side * (th / 2 + 0.05)) if axis == "x" else (c + side * (th / 2 + 0.05), mid)
                    room = room_at(storey, px, pz)
                    if not room:
                        continue
                    _, rname, wall, _floor, rceil = room
                    mat, tint = FINISH[wall]
                    off = side * (th / 2 + 0.004)
                    # keep faces out of the perpendicular walls' thickness at both ends
                    u0, u1 = a0 - P.INT / 2, a1 + P.INT / 2
                    for (p0, p1, v0, v1) in split_openings(u0, u1, storey, rceil, ops.on(axis, c)):
                        n += 1
                        b = line_box(axis, c, 0.008, p0, p1, v0, v1, off)
                        grp.child(aabb("Apdaila%d" % n, *b, mat, tint, solid=False, shadows=False))
                        if v0 <= storey + 1e-6:
                            n += 1
                            b = line_box(axis, c, 0.018, p0, p1, storey, storey + 0.09, side * (th / 2 + 0.009))
                            grp.child(aabb("Grindjuoste%d" % n, *b, "dark_wood", [0.8, 0.7, 0.6], solid=False,
                                           shadows=False))
    return root


def inner_rect(x0, x1, z0, z1):
    """A room's rectangle inside its walls."""
    hx = lambda v: P.EXT / 2 if abs(abs(v) - P.HX) < 1e-6 else P.INT / 2
    hz = lambda v: P.EXT / 2 if abs(abs(v) - P.HZ) < 1e-6 else P.INT / 2
    return (x0 + hx(x0), x1 - hx(x1), z0 + hz(z0), z1 - hz(z1))


# the lower flight of the main stair where it runs under the upper floor, inside the walls
STAIR_SOFFIT = (P.STAIR["x0"], P.STAIRWELL[0], P.STAIR["z0"], 1.5 - P.INT / 2)


def build_floors():
    """Structural slabs (the colliders the player walks on and the navigation mesh is made from) and
    each room's floor and ceiling finish."""
    root = Obj("Grindys")
    inside = (-P.HX + P.EXT / 2, P.HX - P.EXT / 2, -P.HZ + P.EXT / 2, P.HZ - P.EXT / 2)

    # Ground floor: the trap floor on top, a solid slab under it that hides the cellar from the ghost.
    g = root.child(Obj("Aukstas1"))
    holes = [P.CELLAR_HOLE]
    top = g.child(Obj("Plane.040", layer=TRAP_FLOOR))
    slab = g.child(Obj("Perdanga1"))
    rects = rect_subtract(inside, holes)
    # thresholds of the two outside doorways
    f = P.FRONT_DOOR
    rects.append((f["along"] - f["width"] / 2, f["along"] + f["width"] / 2, P.HZ - P.EXT / 2, P.HZ + P.EXT / 2))
    d10 = P.DOORS[10]
    rects.append((d10["along"] - 0.5, d10["along"] + 0.5, -P.HZ - P.EXT / 2, -P.HZ + P.EXT / 2))
    for i, (x0, x1, z0, z1) in enumerate(rects):
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        top.add("BoxCollider", box_collider([x1 - x0, 0.03, z1 - z0], center=[cx, P.Y0 - 0.015, cz], nav="walkable"))
        slab.add("BoxCollider", box_collider([x1 - x0, 0.17, z1 - z0], center=[cx, P.Y0 - 0.115, cz]))

    # Upper floor: the same pair, with the stairwell and the floor under the landing.
    u = root.child(Obj("Aukstas2"))
    top2 = u.child(Obj("Plane.040", layer=TRAP_FLOOR))
    slab2 = u.child(Obj("Perdanga2"))
    for (x0, x1, z0, z1) in rect_subtract(inside, [P.STAIRWELL]):
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        top2.add("BoxCollider", box_collider([x1 - x0, 0.03, z1 - z0], center=[cx, P.Y1 - 0.015, cz], nav="walkable"))
        slab2.add("BoxCollider", box_collider([x1 - x0, 0.17, z1 - z0], center=[cx, P.Y1 - 0.115, cz]))

    # Attic floor, with the hatch's opening.
    a = root.child(Obj("Aukstas3"))
    for i, (x0, x1, z0, z1) in enumerate(rect_subtract(inside, [P.ATTIC_HOLE])):
        a.child(aabb("PalepesGrindys%d" % i, x0, x1, P.CEIL1, P.Y2, z0, z1, "dark_wood", [1.0, 0.95, 0.9],
                     nav=None))

    # Finishes: floor boards or tiles and a plaster ceiling per room (visual only).
    fin = root.child(Obj("Dangos"))
    n = 0
    for (name, y, x0, x1, z0, z1, wall, floor, ceil) in P.ROOMS:
        rx0, rx1, rz0, rz1 = inner_rect(x0, x1, z0, z1)
        cuts = [inner_rect(*c) for c in P.CUTOUTS.get(name, [])]
        cuts = [(c[0] - P.INT, c[1] + P.INT, c[2] - P.INT, c[3] + P.INT) for c in cuts]
        holes = list(cuts)
        if y == P.Y0:
            holes.append(P.CELLAR_HOLE)
        ceiling_holes = list(cuts)
        if y == P.Y1:
            holes.append(P.STAIRWELL)
        if y == P.Y0:
            ceiling_holes += [P.STAIRWELL, STAIR_SOFFIT]
        if y == P.Y1:
            ceiling_holes.append(P.ATTIC_HOLE)
        fmat, ftint = FLOORS[floor]
        for (a0, a1, b0, b1) in rect_subtract((rx0, rx1, rz0, rz1), holes):
            n += 1
            fin.child(aabb("Danga%d" % n, a0, a1, y - 0.01, y, b0, b1, fmat, ftint, solid=False, shadows=False))
        for (a0, a1, b0, b1) in rect_subtract((rx0, rx1, rz0, rz1), ceiling_holes):
            n += 1
            # hung a centimetre under the slab: level with the attic floor's underside it would flicker
            fin.child(aabb("Lubos%d" % n, a0, a1, ceil - 0.01, ceil, b0, b1, "ceiling_plaster", None, solid=False,
                           shadows=False))
    # Over the lower flight the ceiling rises to just under the upper floor boards, so a player going
    # down has the slab's edge above the eyes and not in front of them (the slab's colliders stay).
    x0, x1, z0, z1 = STAIR_SOFFIT
    top = P.Y1 - 0.03
    fin.child(aabb("LaiptuLubos", x0, x1, top - 0.01, top, z0, z1, "ceiling_plaster", None, solid=False,
                   shadows=False))
    for (a0, a1, b0, b1) in ((x0, x1, z0 - 0.02, z0), (x0, x1, z1 - 0.01, z1), (x0 - 0.02, x0, z0, z1)):
        n += 1
        fin.child(aabb("Briauna%d" % n, a0, a1, P.CEIL0 - 0.01, top, b0, b1, "dark_wood", None, solid=False,
                       shadows=False))
    # the slab edges seen inside the stairwell and the hatches
    well = P.STAIRWELL
    n += 1
    fin.child(aabb("Briauna%d" % n, well[0] - 0.02, well[0], top - 0.01, P.Y1, z0, z1, "dark_wood", None,
                   solid=False, shadows=False))
    for (x0, x1, z0, z1), yb, yt in ((P.STAIRWELL, P.CEIL0, P.Y1), (P.ATTIC_HOLE, P.CEIL1, P.Y2)):
        west = (x0 - 0.02, x0, z0, z1)
        if (x0, x1, z0, z1) == P.STAIRWELL:
            west = (x0 - 0.02, x0, STAIR_SOFFIT[3], z1)
        for (a0, a1, b0, b1) in ((x0, x1, z0 - 0.02, z0), (x0, x1, z1, z1 + 0.02), west, (x1, x1 + 0.02, z0, z1)):
            n += 1
            fin.child(aabb("Briauna%d" % n, a0, a1, yb, yt, b0, b1, "dark_wood", None, solid=False, shadows=False))
    return root


def steps(name, x0, z0, x1, z1, axis, direction, base, first_top, rise, tread, count, nav, mat, tint=None,
          to_floor=True):
    """A straight stair of `count` treads: each a box from `base` up to its tread, laid along axis
    ('x' or 'z') in `direction` (+1 / -1), starting at x0 (or z0)."""
    g = Obj(name)
    for k in range(count):
        top = first_top + rise * k
        if axis == "x":
            a = x0 + direction * tread * k
            b = a + direction * tread
            lo, hi = min(a, b), max(a, b)
            g.child(aabb("Pakopa%d" % (k + 1), lo, hi, base, top, z0, z1, mat, tint, nav=nav))
        else:
            a = z0 + direction * tread * k
            b = a + direction * tread
            lo, hi = min(a, b), max(a, b)
            g.child(aabb("Pakopa%d" % (k + 1), x0, x1, base, top, lo, hi, mat, tint, nav=nav))
    return g


def balustrade(name, axis, c, lo, hi, h=0.95):
    """A railing along a line: one solid guard for the body and the ghost's mesh, drawn as a handrail,
    a bottom rail and spindles the player sees through (a panel would fill the view going down)."""
    def box(a0, a1, y0, y1, w):
        return (a0, a1, y0, y1, c - w, c + w) if axis == "x" else (c - w, c + w, y0, y1, a0, a1)

    x0, x1, y0, y1, z0, z1 = box(lo, hi, P.Y1, P.Y1 + h, 0.03)
    g = Obj(name).add("BoxCollider", box_collider([x1 - x0, y1 - y0, z1 - z0], center=[(x0 + x1) / 2, (y0 + y1) / 2,
                                                                                     (z0 + z1) / 2], nav="obstacle"))
    g.child(aabb("Porankis", *box(lo, hi, P.Y1 + h - 0.06, P.Y1 + h, 0.035), "dark_wood", None, solid=False))
    g.child(aabb("Apacia", *box(lo, hi, P.Y1, P.Y1 + 0.08, 0.03), "dark_wood", None, solid=False))
    n = max(2, int((hi - lo) / 0.14))
    for k in range(n + 1):
        a = lo + 0.02 + (hi - lo - 0.04) * k / n
        g.child(aabb("Balustras%d" % k, *box(a - 0.015, a + 0.015, P.Y1 + 0.08, P.Y1 + h - 0.06, 0.015),
                     "dark_wood", None, solid=False, shadows=False))
    return g


def build_stairs():
    root = Obj("Laiptai")
    s = P.STAIR
    rise = (P.Y1 - P.Y0) / s["risers"]
    main = steps("PagrindiniaiLaiptai", s["x0"], s["z0"], 0, s["z1"], "x", 1, P.Y0, P.Y0 + rise, rise, s["tread"],
                 s["risers"] - 1, "walkable", "floor_wood", [0.85, 0.8, 0.75])
    root.child(main)
    # a handrail along the open side: posts and a sloped rail (the rail is for the eye only)
    rail = root.child(Obj("Turekliai"))
    z = s["z0"] + 0.03
    for k in range(0, s["risers"] - 1, 2):
        x = s["x0"] + s["tread"] * (k + 0.5)
        y = P.Y0 + rise * (k + 1)
        rail.child(aabb("Balustras%d" % k, x - 0.02, x + 0.02, y, y + 0.9, z - 0.02, z + 0.02, "dark_wood", None,
                        solid=False))
    length = math.hypot(P.STAIR_TOP_X - s["x0"], P.Y1 - P.Y0)
    ang = math.degrees(math.atan2(P.Y1 - P.Y0, P.STAIR_TOP_X - s["x0"]))
    mid = ((s["x0"] + P.STAIR_TOP_X) / 2, (P.Y0 + P.Y1) / 2 + 0.92, z)
    r = Obj("Porankis", mid, rot=(0, 0, ang))
    r.add("MeshRenderer", mesh_box([length, 0.05, 0.07], "dark_wood"))
    rail.child(r)
    # the railing around the stairwell upstairs
    x0, x1, z0, z1 = P.STAIRWELL
    up = root.child(Obj("TurekliaiAukstas2"))
    up.child(balustrade("TureklisZ", "x", z0, x0, x1))
    up.child(balustrade("TureklisX", "z", x0, z0, z1 - 0.06))

    # The cellar stair under the pantry hatch, descending east; not part of the ghost's mesh.
    c = P.CELLAR_STAIR
    crise = (P.Y0 - P.YC) / c["risers"]
    cel = root.child(Obj("RusioLaiptai"))
    for k in range(c["risers"] - 1):
        top = P.Y0 - crise * (k + 1)
        a = c["x0"] - c["tread"] * k
        cel.child(aabb("Pakopa%d" % (k + 1), a - c["tread"], a, P.YC, top, c["z0"], c["z1"], "dark_wood",
                       [0.9, 0.85, 0.8], nav=None))
    # The steep attic stair, rising north.
    a = P.ATTIC_STAIR
    arise = (P.Y2 - P.Y1) / a["risers"]
    att = root.child(Obj("PalepesLaiptai"))
    for k in range(a["risers"] - 1):
        top = P.Y1 + arise * (k + 1)
        z = a["z0"] + a["tread"] * k
        att.child(aabb("Pakopa%d" % (k + 1), a["x0"], a["x1"], P.Y1, top, z, z + a["tread"], "dark_wood",
                       [1.0, 0.95, 0.9], nav="obstacle"))
    return root


def build_roof():
    root = Obj("Stogas")
    alpha = math.atan((P.RIDGE - P.CEIL1) / P.EAVE_Z)
    reach = P.EAVE_Z + 0.6
    L = reach / math.cos(alpha)
    mat, tint = ROOF
    for side, label in ((1, "Siaure"), (-1, "Pietus")):
        # underside runs from the ridge (z 0, y RIDGE) outwards and down
        mz, my = side * reach / 2, P.RIDGE - math.tan(alpha) * reach / 2
        nz, ny = side * math.sin(alpha), math.cos(alpha)
        deg = math.degrees(alpha) * side
        outer = Obj("Stogas" + label, (0, my + ny * 0.11, mz + nz * 0.11), rot=(deg, 0, 0))
        outer.add("MeshRenderer", mesh_box([2 * P.HX + 1.0, 0.2, L], mat, tint))
        outer.add("BoxCollider", box_collider([2 * P.HX + 1.0, 0.2, L], nav="obstacle"))
        root.child(outer)
        inner = Obj("Gegnes" + label, (0, my - ny * 0.005, mz - nz * 0.005), rot=(deg, 0, 0))
        inner.add("MeshRenderer", mesh_box([2 * P.HX - 0.3, 0.01, L - 0.5], "dark_wood", [0.9, 0.8, 0.7],
                                           shadows=False))
        root.child(inner)
        # rafters under the boards, every metre
        for i in range(-7, 8):
            raf = Obj("Gegne%s%d" % (label, i + 8), (i, my - ny * 0.07, mz - nz * 0.07), rot=(deg, 0, 0))
            raf.add("MeshRenderer", mesh_box([0.08, 0.12, L - 0.8], "dark_wood", None, shadows=False))
            root.child(raf)
    # ridge cap
    root.child(block("Kraige", (0, P.RIDGE + 0.2, 0), (2 * P.HX + 1.0, 0.12, 0.3), mat, [0.4, 0.28, 0.25],
                     nav=None, solid=False))
    # gables: triangles standing on the eaves, extruded across the wall thickness
    outline = [(0, -P.EAVE_Z), (P.RIDGE - P.CEIL1, 0), (0, P.EAVE_Z)]
    for x, label in ((P.HX + P.EXT / 2, "Rytai"), (-P.HX + P.EXT / 2, "Vakarai")):
        gab = Obj("Frontonas" + label, (x, P.CEIL1, 0), rot=(0, 0, 90))
        gab.add("MeshRenderer", mesh_extrusion(outline, P.EXT, EXTERIOR[0], EXTERIOR[1]))
        root.child(gab)
        root.child(Obj("FrontonoRiba" + label, (x - P.EXT / 2, (P.Y2 + P.RIDGE) / 2, 0))
                   .add("BoxCollider", box_collider([P.EXT, P.RIDGE - P.Y2, 8.8])))
        # a round attic window in each gable, dimly lit by the moon
        win = Obj("PalepesLangas" + label, (x - P.EXT / 2, 6.7, 0), rot=(0, 0, 90))
        win.add("MeshRenderer", {"shape": "cylinder", "radius": 0.35, "height": P.EXT + 0.04, "segments": 20,
                                 "material": "moon_window", "static": True, "castShadows": False})
        root.child(win)
    return root


def build_attic():
    """Knee walls, the partition with door 29, and the gable ends' colliders."""
    root = Obj("Palepe")
    kz = 4.4
    for side, label in ((1, "S"), (-1, "P")):
        h = P.roof_y(kz) - P.Y2
        root.child(aabb("Pasienis" + label, -P.HX + 0.15, P.HX - 0.15, P.Y2, P.Y2 + h + 0.05,
                        side * kz - 0.05, side * kz + 0.05, "dark_wood", [1.0, 0.92, 0.85], nav="obstacle"))
    # partition at x = -3 with door 29's opening: strips whose tops step down under the sloped roof
    x = -3.0
    d = P.DOORS[29]
    edges = [-kz, -3.6, -2.8, -2.0, -1.2, d["along"] - 0.45, d["along"] + 0.45, 1.2, 2.0, 2.8, 3.6, kz]
    for i, (z0, z1) in enumerate(zip(edges, edges[1:])):
        if abs(z0 - (d["along"] - 0.45)) < 1e-6:
            root.child(aabb("PertvarosSija", x - 0.06, x + 0.06, P.Y2 + P.DOOR_H, P.roof_y(0.45) - 0.02, z0, z1,
                            "dark_wood", [0.85, 0.75, 0.65], nav="obstacle"))
            continue
        top = P.roof_y(max(abs(z0), abs(z1))) - 0.02
        root.child(aabb("Pertvara%d" % i, x - 0.06, x + 0.06, P.Y2, top, z0, z1, "dark_wood", [0.85, 0.75, 0.65],
                        nav="obstacle"))
    return root


def build_cellar():
    """The cellar under the kitchen (walls of stone, a low ceiling) and the trap corridor going west."""
    root = Obj("Rusys")
    x0, x1, z0, z1 = P.CELLAR
    t = 0.3
    stone = ("stone", [0.75, 0.72, 0.68])
    # floor
    root.child(aabb("RusioGrindys", x0 - t, x1 + t, P.YC - 0.2, P.YC, z0 - t, z1 + t, "stone", [0.6, 0.58, 0.55],
                    nav=None))
    # ceilings: the house's slab covers x < 8.15; beyond it the yard's thin slab
    root.child(aabb("RusioLubos", x0 - t, x1 + t, P.CELLAR_CEIL - 0.01, P.CELLAR_CEIL, z0 - t, z1 + t,
                    "stone", [0.7, 0.68, 0.64], nav=None, solid=False, shadows=False))
    # walls; the west wall has door 28 into the trap corridor
    c0, c1, cz0, cz1 = P.TRAP_CORRIDOR
    d28 = P.DOORS[28]
    walls = [
        ("x", z0 - t / 2, x0 - t, x1 + t, []),
        ("x", z1 + t / 2, x0 - t, x1 + t, []),
        ("z", x1 + t / 2, z0, z1, []),
        ("z", x0 - t / 2, z0, z1, [(d28["along"], P.DOOR_W + 0.1, P.YC, P.YC + P.DOOR_H)]),
    ]
    k = 0
    for (axis, c, lo, hi, ops) in walls:
        for (u0, u1, v0, v1) in split_openings(lo, hi, P.YC, P.CELLAR_CEIL, ops):
            k += 1
            root.child(aabb("RusioSiena%d" % k, *line_box(axis, c, t, u0, u1, v0, v1), *stone, nav=None))
    # the trap corridor: narrow, long, with a hole at its end
    cor = root.child(Obj("SpastuKoridorius"))
    px0, px1 = P.TRAP_PIT
    for (a0, a1) in ((px1, x0 - t), (c0, px0)):
        cor.child(aabb("KoridoriausGrindys%d" % len(cor.children), a0, a1, P.YC - 0.2, P.YC, cz0, cz1, "stone",
                       [0.55, 0.52, 0.5], nav=None))
    # the pit: walls going down and a floor far below
    pit_floor = P.YC - P.PIT_DEPTH
    cor.child(aabb("DuobesDugnas", px0, px1, pit_floor - 0.2, pit_floor, cz0, cz1, "stone", [0.3, 0.28, 0.27],
                   nav=None))
    for (a0, a1, b0, b1) in ((px0 - 0.1, px0, cz0, cz1), (px1, px1 + 0.1, cz0, cz1)):
        cor.child(aabb("DuobesSiena%d" % len(cor.children), a0, a1, pit_floor, P.YC - 0.2, b0, b1, "stone",
                       [0.35, 0.33, 0.32], nav=None))
    cor.child(aabb("KoridoriausLubos", c0 - t, x0 - t, P.CELLAR_CEIL - 0.01, P.CELLAR_CEIL, cz0 - t, cz1 + t,
                   "stone", [0.6, 0.58, 0.55], nav=None, solid=False, shadows=False))
    for (zz, label) in ((cz0 - t / 2, "P"), (cz1 + t / 2, "S")):
        cor.child(aabb("KoridoriausSiena" + label, c0 - t, x0 - t, pit_floor, P.CELLAR_CEIL, zz - t / 2, zz + t / 2,
                       *stone, nav=None))
    cor.child(aabb("KoridoriausGalas", c0 - t, c0, pit_floor, P.CELLAR_CEIL, cz0, cz1, *stone, nav=None))
    return root


def build_yard(ops):
    """Grass, paths, porches and the fences with their gates' openings."""
    root = Obj("Kiemas")
    lx0, lx1, lz0, lz1 = P.LOT
    house = (-P.HX - P.EXT / 2, P.HX + P.EXT / 2, -P.HZ - P.EXT / 2, P.HZ + P.EXT / 2)
    garage = (P.GARAGE[0], P.GARAGE[1], P.GARAGE[2], P.GARAGE[3])
    shed = P.SHED
    grass = root.child(Obj("Zole"))
    for i, (x0, x1, z0, z1) in enumerate(rect_subtract((lx0, lx1, lz0, lz1), [house, garage, shed])):
        grass.child(aabb("Veja%d" % i, x0, x1, P.GROUND - 0.3, P.GROUND, z0, z1, "grass", [1.35, 1.45, 1.3],
                         nav="walkable"))
    # beyond the fence: dark fields and the street, for the eye only
    far = root.child(Obj("Aplinka"))
    for i, (x0, x1, z0, z1) in enumerate(rect_subtract((-60, 60, -60, 60), [(lx0, lx1, lz0, lz1)])):
        far.child(aabb("Laukas%d" % i, x0, x1, P.GROUND - 0.3, P.GROUND - 0.02, z0, z1, "grass", [0.7, 0.75, 0.8],
                       nav=None, solid=False, shadows=False))
    far.child(aabb("Gatve", -60, 60, P.GROUND - 0.01, P.GROUND, 16.0, 22.0, "stone", [0.35, 0.35, 0.38],
                   solid=False, shadows=False))
    far.child(aabb("Saligatvis", -60, 60, P.GROUND, P.GROUND + 0.08, 14.3, 16.0, "stone", [0.6, 0.6, 0.6],
                   solid=False, shadows=False))
    for i in range(-5, 6):
        far.child(aabb("Juostele%d" % (i + 5), i * 8 - 1.5, i * 8 + 1.5, P.GROUND, P.GROUND + 0.005, 18.9, 19.1,
                       "paper", [0.8, 0.8, 0.7], solid=False, shadows=False))

    # porches and steps
    por = root.child(Obj("Prieangiai"))
    # front porch (the ghost leaves the house this way)
    por.child(aabb("PriekinisPrieangis", -1.6, 1.6, P.GROUND, P.Y0, P.HZ + P.EXT / 2, 7.6, "stone",
                   [0.75, 0.72, 0.7], nav="walkable"))
    por.child(aabb("PriekinisLaiptelis", -1.2, 1.2, P.GROUND, P.Y0 - 0.2, 7.6, 7.95, "stone", [0.7, 0.68, 0.66],
                   nav="walkable"))
    # back steps at the key door
    d = P.DOORS[10]["along"]
    por.child(aabb("GalinisPrieangis", d - 0.8, d + 0.8, P.GROUND, P.Y0, -7.3, -P.HZ - P.EXT / 2, "stone",
                   [0.75, 0.72, 0.7], nav="walkable"))
    por.child(aabb("GalinisLaiptelis", d - 0.6, d + 0.6, P.GROUND, P.Y0 - 0.2, -7.65, -7.3, "stone",
                   [0.7, 0.68, 0.66], nav="walkable"))
    # posts and a little roof over the front porch
    for x in (-1.45, 1.45):
        por.child(aabb("Stulpas%d" % (1 if x < 0 else 2), x - 0.07, x + 0.07, P.Y0, 2.0, 7.3, 7.44, "door_wood",
                       [0.9, 0.9, 0.9]))
    por.child(aabb("Stogelis", -1.7, 1.7, 2.0, 2.12, P.HZ, 7.7, ROOF[0], ROOF[1], nav=None))

    # paths
    paths = root.child(Obj("Takai"))
    for i, (x0, x1, z0, z1) in enumerate([(-0.7, 0.7, 7.95, 14.0), (d - 0.6, d + 0.6, -12.0, -7.65),
                                          (d + 0.6, 11.0, -9.0, -7.8), (10.8, 12.4, -7.8, -3.0),
                                          (10.8, 12.4, -3.0, 9.0), (0.7, 12.4, 9.0, 10.2),
                                          (-12.8, -11.4, -12.0, -5.0), (-9.7, -8.3, -15.5, -12.0)]):
        paths.child(aabb("Takas%d" % i, x0, x1, P.GROUND, P.GROUND + 0.012, z0, z1, "stone", [0.62, 0.6, 0.58],
                         solid=False, shadows=False))
    root.child(build_fences())
    return root


def fence_run(name, axis, c, lo, hi, openings, height=1.8):
    g = Obj(name)
    pieces = split_openings(lo, hi, P.GROUND, P.GROUND + height, [(a, w, P.GROUND, P.GROUND + 3) for (a, w) in openings])
    for i, (u0, u1, v0, v1) in enumerate(pieces):
        box = line_box(axis, c, 0.06, u0, u1, v0 + 0.1, v1)
        g.child(aabb("Lentos%d" % i, *box, "door_wood", [0.78, 0.7, 0.62], nav="obstacle"))
        # posts every two metres
        n = max(1, int((u1 - u0) / 2.0))
        for k in range(n + 1):
            u = u0 + (u1 - u0) * k / n
            pb = line_box(axis, c, 0.12, u - 0.06, u + 0.06, P.GROUND, P.GROUND + height + 0.1)
            g.child(aabb("Stulpelis%d_%d" % (i, k), *pb, "dark_wood", None, solid=False))
        rb = line_box(axis, c, 0.1, u0, u1, P.GROUND + height - 0.12, P.GROUND + height - 0.04, 0.06 if c > 0 else -0.06)
        g.child(aabb("Skersinis%d" % i, *rb, "dark_wood", None, solid=False))
    return g


def build_fences():
    root = Obj("Tvoros")
    lx0, lx1, lz0, lz1 = P.LOT
    gw = 1.3
    root.child(fence_run("TvoraSiaure", "x", lz1, lx0, lx1, [(P.DOORS[30]["along"], gw)]))
    root.child(fence_run("TvoraPietus", "x", lz0, lx0, lx1, []))
    root.child(fence_run("TvoraVakarai", "z", lx0, lz0, lz1, []))
    root.child(fence_run("TvoraRytai", "z", lx1, lz0, lz1, []))
    root.child(fence_run("TvoraSonine", "x", P.DOORS[24]["c"], P.HX + P.EXT / 2, lx1, [(P.DOORS[24]["along"], gw)]))
    gx0, gx1, gz0, gz1 = P.GARDEN
    root.child(fence_run("TvoraSodo", "x", gz1, gx0, gx1, [(P.DOORS[2]["along"], gw)], height=1.3))
    root.child(fence_run("TvoraSodo2", "z", gx1, gz0, gz1, [], height=1.3))
    # the gap between the garage and the house
    root.child(aabb("TvoraGarazo", P.GARAGE[1], -P.HX - P.EXT / 2, P.GROUND, P.GROUND + 1.8, P.GARAGE[3] - 0.5,
                    P.GARAGE[3], "door_wood", [0.55, 0.5, 0.45], nav="obstacle"))
    return root


def build_outbuildings():
    """The garage with its workshop, and the garden shed."""
    root = Obj("Pastatai")
    t = 0.15
    # garage
    x0, x1, z0, z1 = P.GARAGE
    h = 2.8
    g = root.child(Obj("Garazas"))
    d23, d25 = P.DOORS[23], P.DOORS[25]
    walls = [
        ("x", z0 + t / 2, x0, x1, [(d23["along"], P.DOOR_W, P.GROUND, P.GROUND + P.DOOR_H)]),
        ("x", z1 - t / 2, x0, x1, []),
        ("z", x0 + t / 2, z0 + t, z1 - t, []),
        ("z", x1 - t / 2, z0 + t, z1 - t, []),
        ("x", d25["c"], x0 + t, x1 - t, [(d25["along"], P.DOOR_W, P.GROUND, P.GROUND + P.DOOR_H)]),
    ]
    k = 0
    for (axis, c, lo, hi, ops) in walls:
        th = t if abs(c - d25["c"]) > 1e-6 or axis != "x" else 0.12
        for (u0, u1, v0, v1) in split_openings(lo, hi, P.GROUND, P.GROUND + h, ops):
            k += 1
            g.child(aabb("GarazoSiena%d" % k, *line_box(axis, c, th, u0, u1, v0, v1), "door_wood",
                         [0.5, 0.45, 0.42], nav="obstacle"))
    g.child(aabb("GarazoGrindys", x0, x1, P.GROUND - 0.3, P.GROUND + 0.01, z0, z1, "stone", [0.55, 0.55, 0.55],
                 nav="walkable"))
    g.child(aabb("GarazoStogas", x0 - 0.3, x1 + 0.3, P.GROUND + h, P.GROUND + h + 0.15, z0 - 0.3, z1 + 0.3,
                 ROOF[0], ROOF[1], nav=None))
    g.child(aabb("GarazoLubos", x0 + t, x1 - t, P.GROUND + h - 0.01, P.GROUND + h, z0 + t, z1 - t, "dark_wood",
                 None, solid=False, shadows=False))
    # the big car door on the north face, shut for good
    g.child(aabb("GarazoVartai", -13.6, -9.6, P.GROUND, P.GROUND + 2.3, z1 + 0.0, z1 + 0.05, "metal",
                 [0.45, 0.48, 0.5], nav="obstacle"))
    for i in range(1, 6):
        g.child(aabb("VartuBriauna%d" % i, -13.6, -9.6, P.GROUND + i * 0.42, P.GROUND + i * 0.42 + 0.03, z1 + 0.05,
                     z1 + 0.07, "dark_metal", None, solid=False))
    # shed
    sx0, sx1, sz0, sz1 = P.SHED
    s = root.child(Obj("Tvartelis"))
    d22 = P.DOORS[22]
    sh = 2.4
    walls = [
        ("x", sz1 - t / 2, sx0, sx1, [(d22["along"], P.DOOR_W, P.GROUND, P.GROUND + P.DOOR_H)]),
        ("x", sz0 + t / 2, sx0, sx1, []),
        ("z", sx0 + t / 2, sz0 + t, sz1 - t, []),
        ("z", sx1 - t / 2, sz0 + t, sz1 - t, []),
    ]
    for (axis, c, lo, hi, ops) in walls:
        for (u0, u1, v0, v1) in split_openings(lo, hi, P.GROUND, P.GROUND + sh, ops):
            k += 1
            s.child(aabb("TvartelioSiena%d" % k, *line_box(axis, c, t, u0, u1, v0, v1), "dark_wood",
                         [0.9, 0.85, 0.8], nav="obstacle"))
    s.child(aabb("TvartelioGrindys", sx0, sx1, P.GROUND - 0.3, P.GROUND + 0.01, sz0, sz1, "dark_wood", None,
                 nav="walkable"))
    s.child(aabb("TvartelioStogas", sx0 - 0.25, sx1 + 0.25, P.GROUND + sh, P.GROUND + sh + 0.12, sz0 - 0.25,
                 sz1 + 0.25, ROOF[0], [0.4, 0.35, 0.3], nav=None))
    return root


def build_front_door():
    """The front door, boarded up from both sides: solid for the player, but not for the navigation
    mesh, so the ghost walks through it between the inside and the outside."""
    f = P.FRONT_DOOR
    root = Obj("UzkaltosDurys", (f["along"], P.Y0, P.HZ))
    w, h = f["width"], f["height"]
    leaf = Obj("DurysLapas")
    leaf.add("MeshRenderer", mesh_box([w - 0.05, h - 0.03, 0.06], "door_wood", [0.7, 0.6, 0.55], center=[0, h / 2, 0]))
    leaf.add("BoxCollider", box_collider([w, h, 0.3], center=[0, h / 2, 0]))
    root.child(leaf)
    for side, label in ((-1, "Vidus"), (1, "Isore")):
        z = side * (P.EXT / 2 + 0.02)
        for i, (y, ang) in enumerate(((0.45, 8), (1.05, -6), (1.7, 5))):
            pl = Obj("Lenta%s%d" % (label, i + 1), (0, y, z), rot=(0, 0, ang))
            pl.add("MeshRenderer", mesh_box([w + 0.3, 0.16, 0.03], "dark_wood", [1.1, 1.0, 0.9]))
            root.child(pl)
        plank = Obj("Lentos" + label, (0, h / 2, z))
        plank.add("BoxCollider", box_collider([w + 0.2, h, 0.04]))
        root.child(plank)
    # casing around the doorway outside
    for x in (-w / 2 - 0.06, w / 2 + 0.06):
        root.child(aabb("Stakta%d" % (1 if x < 0 else 2), x - 0.06, x + 0.06, 0, h + 0.1, P.EXT / 2 - 0.01,
                        P.EXT / 2 + 0.04, "door_wood", [0.9, 0.9, 0.9], solid=False))
    root.child(aabb("StaktaVirsus", -w / 2 - 0.12, w / 2 + 0.12, h, h + 0.12, P.EXT / 2 - 0.01, P.EXT / 2 + 0.04,
                    "door_wood", [0.9, 0.9, 0.9], solid=False))
    return root


# Windows whose curtains glow from outside (index into plan.WINDOWS) and their tint.
WARM = [0.62, 0.42, 0.22]
DIMWARM = [0.4, 0.26, 0.14]
LIT_WINDOWS = {0: WARM, 1: WARM, 2: DIMWARM, 5: DIMWARM, 9: WARM, 12: WARM, 13: DIMWARM, 16: WARM,
               18: DIMWARM, 19: WARM, 21: DIMWARM}


def build_windows():
    """Frames, sills, glass and curtains in every window opening."""
    root = Obj("Langai")
    for i, (axis, c, along, floor, w, sill, top) in enumerate(P.WINDOWS):
        yaw = 0 if axis == "x" else 90
        pos = (along, floor + sill, c) if axis == "x" else (c, floor + sill, along)
        out = 1 if c > 0 else -1
        # local z points out of the house for x walls on the north side and z walls on the east
        win = Obj("Langas%d" % (i + 1), pos, rot=(0, yaw, 0))
        h = top - sill
        win.child(block("Stiklas", (0, h / 2, 0.02 * out), (w, h, 0.01), "glass", None, solid=False, shadows=False))
        fm = ("door_wood", [0.95, 0.93, 0.9])
        for (cx, cy, sx, sy) in ((0, 0.03, w, 0.06), (0, h - 0.03, w, 0.06), (-w / 2 + 0.03, h / 2, 0.06, h),
                                 (w / 2 - 0.03, h / 2, 0.06, h), (0, h / 2, 0.04, h), (0, h * 0.55, w, 0.04)):
            win.child(block("Remas", (cx, cy, 0.02 * out), (sx, sy, 0.08), *fm, solid=False, shadows=False))
        win.child(block("Palange", (0, -0.02, -0.12 * out), (w + 0.16, 0.04, 0.2), *fm, solid=False))
        win.child(block("PalangeIsore", (0, -0.04, 0.2 * out), (w + 0.1, 0.05, 0.12), "stone", [0.8, 0.8, 0.8],
                        solid=False))
        if i in LIT_WINDOWS:
            # curtains lit from within: a plane facing out, so from inside it is not drawn at all
            glow = Obj("Uzuolaida", (0, h / 2, -0.05 * out), rot=(90 * out, 0, 0))
            glow.add("MeshRenderer", {"shape": "plane", "size": [w - 0.12, 0, h - 0.12], "material": "lamp_glow",
                                      "color": LIT_WINDOWS[i], "static": True, "castShadows": False})
            win.child(glow)
        root.child(win)
    return root


def build_structure():
    ops = collect_openings()
    return [build_walls(ops), build_faces(ops), build_floors(), build_stairs(), build_roof(), build_attic(),
            build_cellar(), build_yard(ops), build_outbuildings(), build_front_door(), build_windows()]

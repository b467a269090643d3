"""Furniture and props, each built in its own space: origin on the floor at the middle of its
footprint, front towards +z. Solid parts sit on the layer that hides the player from the ghost."""

import math

from level import Obj, block, box_collider, mesh_box, mesh_cyl, mesh_extrusion, mesh_sphere, NOT_INTERACT
import mechanisms as M

NI = NOT_INTERACT


def place(o, x, y, z, yaw=0):
    o.pos = (x, y, z)
    o.rot = (0, yaw, 0)
    return o


def part(name, c, s, mat, tint=None, solid=False, nav="obstacle", shadows=True, static=True):
    return block(name, c, s, mat, tint, nav=nav, layer=NI if solid else None, solid=solid, shadows=shadows,
                 static=static)


def cyl(name, c, r, h, mat, tint=None, rot=(0, 0, 0), segments=10, shadows=False):
    """A round part standing along y (rot turns it: (90, 0, 0) along z, (0, 0, 90) along x), no collider."""
    return Obj(name, c, rot=rot).add("MeshRenderer", mesh_cyl(r, h, mat, tint, segments=segments, shadows=shadows))


def ball(name, c, r, mat, tint=None, scale=(1, 1, 1), rot=(0, 0, 0), segments=10, shadows=False):
    """A sphere, squashed by `scale` into a pillow, a cushion or a knob; no collider."""
    return Obj(name, c, rot=rot, scale=scale).add("MeshRenderer", mesh_sphere(r, mat, tint, segments=segments,
                                                                              shadows=shadows))


def body(name, c, s):
    """What the player and the ghost bump into, on its own: the picture of a shaped piece can differ."""
    return Obj(name, c, layer=NI).add("BoxCollider", box_collider(list(s), nav="obstacle"))


def legs(o, w, d, h, mat="dark_wood", tint=None, r=0.025, inset=0.05):
    """Four turned legs: a square block under the top, a round shaft with a bead and a foot. Short
    legs are bun feet."""
    for i, (x, z) in enumerate(((-w / 2 + inset, -d / 2 + inset), (w / 2 - inset, -d / 2 + inset),
                                (-w / 2 + inset, d / 2 - inset), (w / 2 - inset, d / 2 - inset))):
        if h < 0.2:
            o.child(ball("Koja%d" % i, (x, h / 2, z), max(r * 1.4, h / 2), mat, tint, scale=(1, h / max(r * 2.8, h), 1)))
            continue
        block_h = min(0.1, h * 0.22)
        o.child(part("Koja%d" % i, (x, h - block_h / 2, z), (r * 2.2, block_h, r * 2.2), mat, tint, shadows=False))
        shaft = h - block_h
        o.child(cyl("Kotas%d" % i, (x, shaft / 2, z), r * 0.8, shaft, mat, tint))
        o.child(ball("Karoliukas%d" % i, (x, shaft * 0.7, z), r * 1.2, mat, tint, scale=(1, 0.7, 1)))
        o.child(ball("Peda%d" % i, (x, r * 0.9, z), r * 1.05, mat, tint, scale=(1, 0.85, 1)))


# --- bedroom --------------------------------------------------------------------------------------------

def headboard_outline(w, lo, shoulder, crown):
    """The headboard's panel seen from the front, as an extrusion outline: flat sides up to `shoulder`,
    an arch up to `crown` in the middle. Points are (x, -y): the piece is turned up by (90, 0, 0)."""
    pts = [(-w / 2, -lo), (w / 2, -lo), (w / 2, -shoulder)]
    n = 10
    for k in range(1, n):
        t = k / n
        x = w / 2 - w * t
        y = shoulder + (crown - shoulder) * math.sin(math.pi * t)
        pts.append((x, -y))
    pts.append((-w / 2, -shoulder))
    return pts


def bed(name, w=1.0, l=2.0, blanket="fabric_blue", frame="dark_wood"):
    """A bed with room under it: the frame's collider starts 0.38 above the floor. Head at -z. Turned
    posts with knobs at both ends, an arched headboard, a blanket over the sides, the sheet turned down
    and soft pillows."""
    o = Obj(name)
    o.child(part("Remas", (0, 0.45, 0), (w, 0.14, l), frame, None, solid=True))
    o.child(part("Ciuzinys", (0, 0.58, 0.02), (w - 0.06, 0.14, l - 0.08), "linen", [1.0, 0.98, 0.94]))
    # the blanket over the top and down both sides, ending short of the footboard
    bl, bz = l - 0.66, 0.24
    o.child(part("Antklode", (0, 0.665, bz), (w + 0.02, 0.05, bl), blanket))
    for i, x in enumerate((-w / 2 - 0.005, w / 2 + 0.005)):
        o.child(part("AntklodesKrastas%d" % i, (x, 0.56, bz), (0.02, 0.22, bl), blanket, [0.85, 0.85, 0.85],
                     shadows=False))
    o.child(cyl("Paklode", (0, 0.69, bz - bl / 2 + 0.03), 0.035, w + 0.03, "linen", [1.0, 1.0, 0.97],
                rot=(0, 0, 90), segments=12))
    n = 2 if w >= 1.4 else 1
    pw = (w - 0.2) / n
    for i in range(n):
        x = -w / 2 + 0.1 + pw * (i + 0.5)
        o.child(ball("Pagalve%s" % (i or ""), (x, 0.7, -l / 2 + 0.3), 0.5, "linen", [1.0, 1.0, 0.97],
                     scale=(pw - 0.04, 0.15, 0.36), rot=(-8, 0, 0), segments=14))
    # head and foot: the colliders as flat boards, the pictures shaped
    o.child(body("Galvugalis", (0, 0.62, -l / 2 + 0.03), (w + 0.04, 1.24, 0.06)))
    o.child(body("Kojugalis", (0, 0.4, l / 2 - 0.03), (w + 0.04, 0.8, 0.05)))
    for end, z, top in (("Galvos", -l / 2 + 0.03, 1.3), ("Koju", l / 2 - 0.03, 0.86)):
        for i, x in enumerate((-w / 2 + 0.01, w / 2 - 0.01)):
            o.child(cyl("%sStulpelis%d" % (end, i), (x, top / 2, z), 0.04, top, frame, None, shadows=True))
            o.child(ball("%sBumbulas%d" % (end, i), (x, top + 0.04, z), 0.055, frame))
            o.child(part("%sZiedas%d" % (end, i), (x, top - 0.08, z), (0.1, 0.03, 0.1), frame, None, shadows=False))
    panel = Obj("GalvugalioLenta", (0, 0, -l / 2 + 0.012), rot=(90, 0, 0))
    panel.add("MeshRenderer", mesh_extrusion(headboard_outline(w - 0.06, 0.5, 1.02, 1.2), 0.036, frame, None))
    o.child(panel)
    o.child(part("GalvugalioJuosta", (0, 0.86, -l / 2 + 0.042), (w - 0.2, 0.24, 0.012), frame, [0.75, 0.75, 0.75],
                 shadows=False))
    o.child(part("KojugalioLenta", (0, 0.6, l / 2 - 0.03), (w - 0.06, 0.34, 0.035), frame, None, shadows=False))
    o.child(cyl("KojugalioVolas", (0, 0.8, l / 2 - 0.03), 0.03, w - 0.06, frame, rot=(0, 0, 90)))
    legs(o, w, l, 0.38, frame)
    return o


def wardrobe(name, w=1.0, h=2.1, d=0.62, mat="dark_wood", tint=None):
    """A hollow wardrobe the player can hide in: two doors on the front (tag "spinta")."""
    o = Obj(name)
    t = 0.04
    for (n, c, s) in (("Galas", (0, h / 2, -d / 2 + t / 2), (w, h, t)), ("Kaire", (-w / 2 + t / 2, h / 2, 0), (t, h, d)),
                      ("Desine", (w / 2 - t / 2, h / 2, 0), (t, h, d)), ("Virsus", (0, h - t / 2, 0), (w, t, d)),
                      ("Dugnas", (0, 0.05, 0), (w, 0.1, d))):
        o.child(part(n, c, s, mat, tint, solid=True))
    o.child(part("Karniza", (0, h + 0.03, 0.02), (w + 0.06, 0.06, d + 0.04), mat, tint))
    o.child(part("Skersinis", (0, h - 0.3, -0.05), (w - 0.1, 0.025, 0.025), "metal"))
    for i, x in enumerate((-0.2, 0.0, 0.22)):
        o.child(part("Rubas%d" % i, (x, h - 0.75, -0.05), (0.05, 0.85, 0.45),
                     ["fabric_red", "fabric_blue", "linen"][i], [0.8, 0.8, 0.8], shadows=False))
    dw = w / 2 - 0.01
    for side, label in ((-1, "1"), (1, "2")):
        hinge_x = side * (w / 2 - 0.005)
        door = Obj("SpintosDurys" + label, (hinge_x, 0.1, d / 2 + 0.012), tag="spinta", layer=NI)
        cx = -side * dw / 2
        door.add("BoxCollider", box_collider([dw, h - 0.16, 0.025], center=[cx, (h - 0.16) / 2, 0]))
        door.add("MeshRenderer", mesh_box([dw, h - 0.16, 0.025], mat, tint, center=[cx, (h - 0.16) / 2, 0],
                                          static=False))
        door.add("Animator", {"controller": M.anims.rotation("y", 100 * side, 0.8, 0.7)})
        door.child(Obj("Rankena", (-side * (dw - 0.05), 1.05, 0.025)).add(
            "MeshRenderer", mesh_box([0.02, 0.14, 0.02], "brass", None, static=False)))
        door.child(part("Plokste", (cx, (h - 0.16) * 0.72, 0.014), (dw - 0.12, 0.6, 0.006), mat,
                        [v * 0.85 for v in (tint or [1, 1, 1])], static=False, shadows=False))
        door.child(part("Plokste2", (cx, (h - 0.16) * 0.3, 0.014), (dw - 0.12, 0.7, 0.006), mat,
                        [v * 0.85 for v in (tint or [1, 1, 1])], static=False, shadows=False))
        o.child(door)
    return o


def dresser(name, w=1.0, h=0.85, d=0.48, rows=3, mat="dark_wood", tint=None, interiors=None, top_items=True):
    """A chest of drawers; `interiors` names the interior markers of some drawers (from the top)."""
    o = Obj(name)
    o.child(part("Korpusas", (0, h / 2, -0.03), (w, h, d - 0.06), mat, tint, solid=True))
    o.child(part("Virsus", (0, h + 0.015, 0), (w + 0.04, 0.03, d + 0.02), mat, tint))
    # Drawers stay shallow enough to see into from above; a tall chest with few rows keeps solid
    # carcass below them.
    dh = min((h - 0.12) / rows, 0.3)
    interiors = list(interiors or [])
    for r in range(rows):
        y = h - 0.06 - dh * (r + 0.5)
        inner = interiors[r] if r < len(interiors) else None
        o.child(M.drawer("%sStalcius%d" % (name, r + 1), (0, y, 0), w - 0.08, dh - 0.02, d - 0.08, mat, tint,
                         interior=inner))
    if top_items:
        o.child(part("Vaza", (w / 2 - 0.15, h + 0.14, 0), (0.1, 0.24, 0.1), "porcelain", [0.6, 0.7, 0.8]))
        o.child(part("Remelis", (-w / 2 + 0.2, h + 0.11, -0.08), (0.16, 0.2, 0.02), "brass"))
    return o


def nightstand(name, interior=None, mat="dark_wood", tint=None):
    o = Obj(name)
    o.child(part("Korpusas", (0, 0.3, -0.02), (0.45, 0.5, 0.36), mat, tint, solid=True))
    o.child(part("Virsus", (0, 0.56, 0), (0.48, 0.03, 0.42), mat, tint))
    legs(o, 0.44, 0.38, 0.06, mat)
    o.child(M.drawer(name + "Stalcius", (0, 0.45, 0.0), 0.38, 0.14, 0.34, mat, tint, interior=interior))
    return o


def lamp_table(name, light=True, intensity=0.9, rng=4.0):
    o = Obj(name)
    o.child(part("Pagrindas", (0, 0.02, 0), (0.12, 0.04, 0.12), "brass"))
    o.child(part("Kotas", (0, 0.2, 0), (0.025, 0.34, 0.025), "brass"))
    o.child(Obj("Gaubtas", (0, 0.42, 0)).add("MeshRenderer", mesh_cyl(0.13, 0.18, "lamp_glow", [1.0, 0.9, 0.75],
                                                                      segments=14, shadows=False)))
    if light:
        o.child(Obj("Sviesa", (0, 0.45, 0)).add("Light", {"type": "point", "color": [1.0, 0.72, 0.42, 1],
                                                          "intensity": intensity, "range": rng}))
    return o


# --- tables and seats -----------------------------------------------------------------------------------

def table(name, w=1.4, d=0.85, h=0.76, mat="dark_wood", tint=None, cloth=None):
    """A table with room under it: only its top is solid."""
    o = Obj(name)
    o.child(part("Stalvirsis", (0, h - 0.02, 0), (w, 0.04, d), mat, tint, solid=True))
    o.child(part("Rema", (0, h - 0.08, 0), (w - 0.1, 0.08, d - 0.1), mat, tint))
    legs(o, w, d, h - 0.04, mat, tint, r=0.03)
    if cloth:
        o.child(part("Staltiese", (0, h + 0.003, 0), (w * 0.6, 0.005, d + 0.1), "linen", cloth, shadows=False))
    return o


def chair(name, mat="dark_wood", tint=None, seat="fabric_red"):
    """A spindle-back chair: turned front legs, back posts running up to knobs, rails and spindles, a
    padded seat with a rounded front. Only the seat is solid."""
    o = Obj(name)
    o.child(part("Sedyne", (0, 0.45, 0), (0.44, 0.05, 0.44), mat, tint, solid=True, nav="obstacle"))
    o.child(part("Pagalvele", (0, 0.485, 0.0), (0.4, 0.035, 0.38), seat))
    o.child(cyl("PagalvelesKrastas", (0, 0.485, 0.19), 0.019, 0.4, seat, rot=(0, 0, 90)))
    for i, x in enumerate((-0.19, 0.19)):
        o.child(cyl("KojaPriekine%d" % i, (x, 0.215, 0.19), 0.02, 0.43, mat, tint))
        o.child(ball("KojosKaroliukas%d" % i, (x, 0.3, 0.19), 0.028, mat, tint, scale=(1, 0.7, 1)))
        o.child(cyl("Stulpas%d" % i, (x, 0.5, -0.19), 0.022, 1.0, mat, tint))
        o.child(ball("StulpoBumbulas%d" % i, (x, 1.02, -0.19), 0.032, mat, tint))
        o.child(part("Skersinis%d" % i, (x, 0.14, 0), (0.02, 0.02, 0.38), mat, tint, shadows=False))
    o.child(part("SkersinisPriekinis", (0, 0.14, 0.19), (0.36, 0.02, 0.02), mat, tint, shadows=False))
    o.child(part("Atlosas", (0, 0.92, -0.19), (0.36, 0.1, 0.03), mat, tint))
    o.child(part("AtlosoApacia", (0, 0.62, -0.19), (0.36, 0.035, 0.025), mat, tint, shadows=False))
    for i, x in enumerate((-0.1, 0.0, 0.1)):
        o.child(cyl("Virbas%d" % i, (x, 0.77, -0.19), 0.011, 0.27, mat, tint, segments=8))
    return o


def desk(name, interior=None, w=1.3, d=0.65, mat="dark_wood", tint=None):
    """A desk with a drawer under its top on the right and room for knees on the left."""
    o = table(name, w, d, 0.76, mat, tint)
    o.child(part("Spintele", (w / 2 - 0.22, 0.36, 0), (0.4, 0.66, d - 0.06), mat, tint, solid=True))
    o.child(M.drawer(name + "Stalcius", (w / 2 - 0.22, 0.6, 0.0), 0.34, 0.12, d - 0.12, mat, tint, interior=interior))
    o.child(part("Knygos", (-w / 2 + 0.25, 0.8, -0.15), (0.3, 0.08, 0.22), "linen", [0.5, 0.15, 0.1]))
    o.child(part("Popieriai", (0.05, 0.762, 0.05), (0.3, 0.004, 0.22), "paper", None, shadows=False))
    return o


def sofa(name, w=2.1, d=0.9, fabric="fabric_red", tint=None):
    """A sofa (an armchair when narrow) on turned feet: rolled arms, a rolled back with its own
    cushions, seat cushions with rounded fronts, and loose pillows against the arms. The colliders stay
    plain boxes (seat, back, arms)."""
    o = Obj(name)
    t = list(tint or [1, 1, 1])
    dark, soft = [v * 0.78 for v in t], [v * 1.08 for v in t]
    o.child(body("Sedyne", (0, 0.22, 0.05), (w, 0.44, d - 0.1)))
    o.child(body("Atlosas", (0, 0.6, -d / 2 + 0.12), (w, 0.7, 0.24)))
    for i, x in enumerate((-w / 2 + 0.1, w / 2 - 0.1)):
        o.child(body("Porankis%d" % i, (x, 0.42, 0.05), (0.2, 0.4, d - 0.1)))
    aw = 0.2 if w > 1.2 else 0.18
    iw = w - 2 * aw
    o.child(part("Pagrindas", (0, 0.19, 0.0), (w - 0.02, 0.2, d - 0.06), fabric, dark))
    for i, (x, z) in enumerate(((-w / 2 + 0.09, -d / 2 + 0.09), (w / 2 - 0.09, -d / 2 + 0.09),
                                (-w / 2 + 0.09, d / 2 - 0.09), (w / 2 - 0.09, d / 2 - 0.09))):
        o.child(cyl("Kojele%d" % i, (x, 0.045, z), 0.032, 0.09, "dark_wood", [0.8, 0.7, 0.6]))
    # the back: a frame with a roll along its top
    o.child(part("AtlosoRemas", (0, 0.62, -d / 2 + 0.09), (w - 0.02, 0.66, 0.18), fabric, dark))
    o.child(cyl("AtlosoVolas", (0, 0.95, -d / 2 + 0.09), 0.09, w - 0.02, fabric, dark, rot=(0, 0, 90), segments=14,
                shadows=True))
    # rolled arms, their round ends towards the room
    for i, x in enumerate((-w / 2 + aw / 2, w / 2 - aw / 2)):
        o.child(part("Ranktura%d" % i, (x, 0.43, 0.02), (aw, 0.28, d - 0.08), fabric, t))
        o.child(cyl("RankturosVolas%d" % i, (x, 0.57, 0.03), aw / 2 + 0.02, d - 0.06, fabric, t, rot=(90, 0, 0),
                    segments=14, shadows=True))
    n = 3 if iw > 1.2 else (2 if iw > 0.8 else 1)
    cw = iw / n
    for i in range(n):
        x = -iw / 2 + cw * (i + 0.5)
        o.child(part("Pagalve%d" % i, (x, 0.35, 0.06), (cw - 0.025, 0.13, d - 0.3), fabric, soft))
        o.child(cyl("PagalvesKrastas%d" % i, (x, 0.35, 0.06 + (d - 0.3) / 2), 0.065, cw - 0.025, fabric, soft,
                    rot=(0, 0, 90), segments=12))
        back = Obj("Nugarele%d" % i, (x, 0.63, -d / 2 + 0.27), rot=(-12, 0, 0))
        back.add("MeshRenderer", mesh_box([cw - 0.03, 0.4, 0.16], fabric, soft, static=True, shadows=False))
        o.child(back)
        o.child(cyl("NugarelesVolas%d" % i, (x, 0.83, -d / 2 + 0.23), 0.08, cw - 0.03, fabric, soft, rot=(0, 0, 90),
                    segments=12))
    if n > 1:
        for i, side in enumerate((-1, 1)):
            o.child(ball("Pagalvele%d" % i, (side * (iw / 2 - 0.17), 0.6, -d / 2 + 0.4), 0.5, "linen",
                         [0.85, 0.7, 0.42], scale=(0.36, 0.36, 0.12), rot=(-18, side * 18, side * 8), segments=12))
    return o


def armchair(name, fabric="fabric_red", tint=None):
    return sofa(name, 0.95, 0.88, fabric, tint)


def coffee_table(name):
    o = table(name, 1.0, 0.55, 0.45, "dark_wood", [1.1, 1.0, 0.95])
    o.child(part("Knyga", (0.2, 0.46, 0.05), (0.22, 0.04, 0.16), "linen", [0.2, 0.3, 0.5]))
    o.child(Obj("Zvake", (-0.25, 0.5, -0.05)).add("MeshRenderer", mesh_cyl(0.025, 0.1, "porcelain", None)))
    return o


def bookshelf(name, w=1.0, h=2.0, d=0.35, rows=5, seed=0, mat="dark_wood", tint=None):
    o = Obj(name)
    o.child(part("Galas", (0, h / 2, -d / 2 + 0.02), (w, h, 0.04), mat, tint, solid=True))
    o.child(Obj("Kunas", (0, h / 2, 0), layer=NI).add("BoxCollider", box_collider([w, h, d], nav="obstacle")))
    for x in (-w / 2 + 0.02, w / 2 - 0.02):
        o.child(part("Sonas", (x, h / 2, 0), (0.04, h, d), mat, tint))
    colors = [[0.5, 0.12, 0.1], [0.12, 0.22, 0.35], [0.2, 0.32, 0.15], [0.45, 0.38, 0.2], [0.3, 0.15, 0.3],
              [0.15, 0.15, 0.15]]
    k = seed
    for r in range(rows):
        y = 0.05 + r * (h - 0.1) / rows
        o.child(part("Lentyna%d" % r, (0, y, 0), (w - 0.06, 0.03, d - 0.04), mat, tint))
        if r == rows - 1 and seed % 2:
            continue
        x = -w / 2 + 0.06
        while x < w / 2 - 0.12:
            bw = 0.035 + ((k * 7) % 5) * 0.012
            bh = 0.22 + ((k * 5) % 4) * 0.03
            if (k * 13) % 11 == 0:
                x += 0.12
                k += 1
                continue
            o.child(part("Knyga%d" % k, (x + bw / 2, y + 0.015 + bh / 2, 0.0), (bw, bh, d - 0.12), "linen",
                         colors[k % 6], shadows=False))
            x += bw + 0.005
            k += 1
    o.child(part("Virsus", (0, h - 0.015, 0), (w, 0.03, d), mat, tint))
    return o


def open_shelf(name, marker=None, w=0.9, h=1.6, d=0.4, rows=4, mat="dark_wood", tint=None, junk=True):
    """An open shelf unit; `marker` is a shelf marker ("SpintaLentynu3") whose space puts a lockpick at
    (-0.0015, -0.00348, -0.00229): its scale of 100 turns that into a spot on the second shelf."""
    o = Obj(name)
    o.child(Obj("Kunas", (0, h / 2, 0), layer=NI).add("BoxCollider", box_collider([w, h, d], nav="obstacle")))
    for x in (-w / 2 + 0.02, w / 2 - 0.02):
        o.child(part("Sonas", (x, h / 2, 0), (0.04, h, d), mat, tint))
    o.child(part("Galas", (0, h / 2, -d / 2 + 0.01), (w, h, 0.02), mat, tint))
    ys = [0.06 + r * (h - 0.1) / (rows - 1) for r in range(rows)]
    for r, y in enumerate(ys):
        o.child(part("Lentyna%d" % r, (0, y, 0), (w - 0.04, 0.03, d), mat, tint))
    if junk:
        o.child(part("Dezute", (-w / 4, ys[0] + 0.1, 0), (0.25, 0.17, 0.25), "linen", [0.55, 0.45, 0.3]))
        o.child(Obj("Stiklainis", (w / 4, ys[2] + 0.1, 0.02)).add("MeshRenderer", mesh_cyl(0.05, 0.17, "glass", None)))
        o.child(part("Dezute2", (w / 4, ys[3] + 0.06, -0.02), (0.3, 0.1, 0.22), "dark_wood", [1.3, 1.2, 1.0]))
    if marker:
        spot = (0.12, ys[1] + 0.015 + 0.003, 0.06)
        o.child(Obj(marker, (spot[0] + 0.15, spot[1] + 0.348, spot[2] + 0.229), scale=(100, 100, 100)))
    return o


# --- kitchen --------------------------------------------------------------------------------------------

def counter(name, w=2.4, interior=None, drawers=2, top="kitchen_tiles", body="door_wood", tint=(0.85, 0.9, 0.8)):
    o = Obj(name)
    tint = list(tint)
    o.child(part("Korpusas", (0, 0.45, -0.02), (w, 0.86, 0.58), body, tint, solid=True))
    o.child(part("Stalvirsis", (0, 0.9, 0.0), (w + 0.02, 0.04, 0.64), "stone", [0.85, 0.82, 0.78]))
    dw = min(0.5, (w - 0.1) / max(1, drawers))
    for i in range(drawers):
        x = -w / 2 + 0.05 + dw * (i + 0.5)
        o.child(M.drawer("%sStalcius%d" % (name, i + 1), (x, 0.78, 0.0), dw - 0.03, 0.13, 0.5, body, tint,
                         interior=interior if i == 0 else None))
        o.child(part("Durele%d" % i, (x, 0.38, 0.295), (dw - 0.03, 0.55, 0.02), body, [v * 0.92 for v in tint]))
    for i in range(drawers, int(w / 0.5)):
        x = -w / 2 + 0.05 + dw * drawers + 0.25 + (i - drawers) * 0.5
        if x > w / 2 - 0.2:
            break
        o.child(part("Durele%d" % i, (x, 0.45, 0.295), (0.46, 0.7, 0.02), body, [v * 0.92 for v in tint]))
    return o


def upper_cabinets(name, w=2.4):
    o = Obj(name)
    o.child(part("Korpusas", (0, 1.85, -0.12), (w, 0.7, 0.34), "door_wood", [0.85, 0.9, 0.8], solid=True))
    for i in range(int(w / 0.6)):
        o.child(part("Durele%d" % i, (-w / 2 + 0.3 + i * 0.6, 1.85, 0.055), (0.56, 0.66, 0.02), "door_wood",
                     [0.78, 0.83, 0.74]))
    return o


def stove(name):
    o = Obj(name)
    o.child(part("Korpusas", (0, 0.45, 0), (0.6, 0.9, 0.6), "metal", [0.85, 0.85, 0.85], solid=True))
    o.child(part("Langelis", (0, 0.4, 0.301), (0.46, 0.3, 0.01), "glass", None))
    for i, (x, z) in enumerate(((-0.14, -0.12), (0.14, -0.12), (-0.14, 0.12), (0.14, 0.12))):
        o.child(Obj("Kaitviete%d" % i, (x, 0.905, z)).add("MeshRenderer", mesh_cyl(0.09, 0.01, "dark_metal", None)))
    o.child(Obj("Puodas", (0.14, 0.98, 0.12)).add("MeshRenderer", mesh_cyl(0.1, 0.15, "metal", [0.7, 0.6, 0.55])))
    return o


def fridge(name):
    o = Obj(name)
    o.child(part("Korpusas", (0, 0.9, 0), (0.7, 1.8, 0.68), "porcelain", [0.92, 0.92, 0.9], solid=True))
    o.child(part("Tarpas", (0, 1.2, 0.343), (0.7, 0.015, 0.01), "dark_metal", None))
    o.child(part("Rankena", (0.28, 1.45, 0.36), (0.03, 0.3, 0.03), "metal", None))
    o.child(part("Rankena2", (0.28, 0.8, 0.36), (0.03, 0.3, 0.03), "metal", None))
    return o


def sink_unit(name, w=1.0):
    o = counter(name, w, drawers=0)
    o.child(part("Kriaukle", (0, 0.91, 0.0), (0.5, 0.02, 0.4), "metal", [0.8, 0.8, 0.85]))
    o.child(part("Ciaupas", (0, 1.05, -0.2), (0.03, 0.25, 0.03), "metal", None))
    return o


# --- bathroom and laundry --------------------------------------------------------------------------------

def bathtub(name, l=1.65, w=0.75):
    """A bath along x with its inside open: the player can lie in it."""
    o = Obj(name)
    h, t = 0.55, 0.07
    o.child(part("Dugnas", (0, 0.06, 0), (l, 0.12, w), "porcelain", None, solid=True))
    o.child(part("Sonas1", (0, h / 2, -w / 2 + t / 2), (l, h, t), "porcelain", None, solid=True))
    o.child(part("Sonas2", (0, h / 2, w / 2 - t / 2), (l, h, t), "porcelain", None, solid=True))
    o.child(part("Galas1", (-l / 2 + t / 2, h / 2, 0), (t, h, w), "porcelain", None, solid=True))
    o.child(part("Galas2", (l / 2 - t / 2, h / 2, 0), (t, h, w), "porcelain", None, solid=True))
    o.child(part("Vanduo", (0, 0.2, 0), (l - 0.16, 0.01, w - 0.16), "glass", [0.6, 0.75, 0.85], shadows=False))
    o.child(part("Ciaupas", (l / 2 - 0.1, h + 0.12, 0), (0.04, 0.25, 0.04), "metal", None))
    return o


def toilet(name):
    o = Obj(name)
    o.child(part("Kojele", (0, 0.2, 0.05), (0.36, 0.4, 0.45), "porcelain", None, solid=True))
    o.child(part("Bakelis", (0, 0.62, -0.2), (0.42, 0.4, 0.18), "porcelain", None, solid=True))
    o.child(part("Dangtis", (0, 0.42, 0.06), (0.38, 0.03, 0.46), "porcelain", [0.95, 0.95, 0.95]))
    return o


def washbasin(name):
    o = Obj(name)
    o.child(part("Spintele", (0, 0.4, 0), (0.6, 0.8, 0.45), "door_wood", [0.9, 0.92, 0.95], solid=True))
    o.child(part("Praustuvas", (0, 0.84, 0.02), (0.56, 0.08, 0.42), "porcelain", None))
    o.child(part("Veidrodis", (0, 1.5, -0.21), (0.55, 0.7, 0.02), "glass", [0.8, 0.9, 1.0]))
    o.child(part("VeidrodzioRemas", (0, 1.5, -0.225), (0.62, 0.77, 0.01), "brass", None))
    return o


def washer(name):
    o = Obj(name)
    o.child(part("Korpusas", (0, 0.43, 0), (0.6, 0.86, 0.6), "porcelain", [0.95, 0.95, 0.95], solid=True))
    o.child(Obj("Langelis", (0, 0.42, 0.3), rot=(90, 0, 0)).add("MeshRenderer", mesh_cyl(0.18, 0.02, "glass",
                                                                                         [0.6, 0.7, 0.8])))
    o.child(part("Pultas", (0, 0.8, 0.3), (0.5, 0.06, 0.01), "dark_metal", None))
    return o


# --- big rooms --------------------------------------------------------------------------------------------

def fireplace(name, w=1.5):
    o = Obj(name)
    o.child(part("Korpusas", (0, 0.6, -0.1), (w, 1.2, 0.45), "stone", [0.8, 0.75, 0.7], solid=True))
    o.child(part("Angos", (0, 0.4, 0.13), (0.7, 0.6, 0.02), "dark_metal", [0.3, 0.3, 0.3]))
    o.child(part("Lentyna", (0, 1.23, 0.0), (w + 0.1, 0.06, 0.55), "dark_wood", None))
    o.child(part("Zarijos", (0, 0.18, 0.05), (0.5, 0.08, 0.2), "lamp_glow", [1.0, 0.4, 0.15], shadows=False))
    o.child(Obj("Ugnis", (0, 0.45, 0.4)).add("Light", {"type": "point", "color": [1.0, 0.45, 0.18, 1],
                                                       "intensity": 0.9, "range": 4.5}))
    for i, x in enumerate((-0.5, 0.45)):
        o.child(Obj("Zvakide%d" % i, (x, 1.35, 0.0)).add("MeshRenderer", mesh_cyl(0.03, 0.18, "brass", None)))
    o.child(part("Paveikslas", (0, 1.75, -0.3), (0.8, 0.55, 0.03), "linen", [0.3, 0.25, 0.2]))
    o.child(part("PaveiksloRemas", (0, 1.75, -0.315), (0.9, 0.65, 0.02), "brass", [0.8, 0.7, 0.5]))
    return o


def tv_stand(name):
    o = Obj(name)
    o.child(part("Spintele", (0, 0.25, 0), (1.4, 0.5, 0.45), "dark_wood", None, solid=True))
    o.child(part("Ekranas", (0, 0.85, -0.05), (1.05, 0.62, 0.06), "dark_metal", [0.4, 0.4, 0.45]))
    o.child(part("Stiklas", (0, 0.85, -0.018), (0.98, 0.55, 0.005), "moon_window", [0.25, 0.3, 0.35], shadows=False))
    return o


def rug(name, w, d, color):
    o = Obj(name)
    o.child(part("Kilimas", (0, 0.004, 0), (w, 0.008, d), "linen", color, shadows=False))
    o.child(part("Kilimas2", (0, 0.0085, 0), (w - 0.3, 0.001, d - 0.3), "linen", [c * 0.7 for c in color],
                 shadows=False))
    return o


def painting(name, w=0.7, h=0.5, color=(0.3, 0.25, 0.2)):
    o = Obj(name)
    o.child(part("Drobe", (0, 0, 0.02), (w, h, 0.02), "linen", list(color), shadows=False))
    o.child(part("Remas", (0, 0, 0.01), (w + 0.08, h + 0.08, 0.02), "brass", [0.7, 0.6, 0.4], shadows=False))
    return o


def plant(name):
    o = Obj(name)
    o.child(Obj("Vazonas", (0, 0.15, 0)).add("MeshRenderer", mesh_cyl(0.16, 0.3, "stone", [0.7, 0.4, 0.3])))
    o.child(Obj("Lapai", (0, 0.6, 0)).add("MeshRenderer", mesh_sphere(0.32, "grass", [2.4, 3.2, 2.0], segments=10)))
    o.child(Obj("Kunas", (0, 0.4, 0), layer=NI).add("BoxCollider", box_collider([0.4, 0.8, 0.4], nav="obstacle")))
    return o


def flicker(light, intensity, seed, depth=0.7, rate=0.9):
    """A failing bulb on a light object (the game varies its intensity)."""
    return light.add("LampFlicker", {"intensity": intensity, "depth": depth, "rate": rate, "seed": seed})


def ceiling_lamp(name, drop=0.4, intensity=1.0, rng=6.0, color=(1.0, 0.76, 0.48), flickers=None):
    """Hangs from the ceiling: build it with the origin at the ceiling. `flickers` is the seed of a
    failing bulb."""
    o = Obj(name)
    o.child(part("Laidas", (0, -drop / 2, 0), (0.015, drop, 0.015), "dark_metal", None, shadows=False))
    o.child(Obj("Gaubtas", (0, -drop - 0.06, 0)).add("MeshRenderer", mesh_cyl(0.2, 0.14, "lamp_glow",
                                                                             [1.0, 0.9, 0.75], segments=16,
                                                                             shadows=False)))
    light = o.child(Obj("Sviesa", (0, -drop - 0.2, 0)).add("Light", {"type": "point", "color": list(color) + [1],
                                                                     "intensity": intensity, "range": rng}))
    if flickers is not None:
        flicker(light, intensity, flickers)
    return o


def boxes(name, n=3, seed=0, mat="linen", tint=(0.55, 0.45, 0.3)):
    o = Obj(name)
    y = 0
    for i in range(n):
        s = 0.5 - 0.08 * ((i + seed) % 3)
        o.child(part("Deze%d" % i, (((i + seed) % 2) * 0.05, y + s / 2, 0), (s, s, s * 0.9), mat, list(tint),
                     solid=True))
        y += s
    return o


def barrel(name):
    o = Obj(name)
    o.child(Obj("Statine", (0, 0.45, 0)).add("MeshRenderer", mesh_cyl(0.3, 0.9, "dark_wood", [1.1, 0.9, 0.7])))
    for y in (0.15, 0.75):
        o.child(Obj("Lankas", (0, y, 0)).add("MeshRenderer", mesh_cyl(0.305, 0.04, "dark_metal", None)))
    o.child(Obj("Kunas", (0, 0.45, 0), layer=NI).add("BoxCollider", box_collider([0.6, 0.9, 0.6], nav="obstacle")))
    return o


def workbench(name):
    o = table(name, 1.8, 0.7, 0.9, "door_wood", [0.8, 0.7, 0.6])
    o.child(part("Spaustuvas", (0.7, 0.95, 0.2), (0.12, 0.1, 0.15), "dark_metal", None))
    o.child(part("Plaktukas", (-0.3, 0.915, 0.1), (0.3, 0.03, 0.04), "dark_wood", None))
    o.child(part("Lenta", (0, 1.4, -0.34), (1.8, 0.8, 0.02), "door_wood", [0.7, 0.6, 0.5]))
    return o


def car(name):
    o = Obj(name)
    o.child(part("Kebulas", (0, 0.55, 0), (1.75, 0.7, 4.2), "metal", [0.35, 0.12, 0.1], solid=True))
    o.child(part("Salonas", (0, 1.15, -0.2), (1.55, 0.55, 2.2), "metal", [0.35, 0.12, 0.1], solid=True))
    o.child(part("Langai", (0, 1.17, -0.2), (1.57, 0.4, 2.0), "glass", [0.4, 0.45, 0.5], shadows=False))
    for i, (x, z) in enumerate(((-0.85, -1.35), (0.85, -1.35), (-0.85, 1.35), (0.85, 1.35))):
        o.child(Obj("Ratas%d" % i, (x, 0.33, z), rot=(0, 0, 90)).add("MeshRenderer", mesh_cyl(0.33, 0.22,
                                                                                            "dark_metal", None)))
    for x in (-0.55, 0.55):
        o.child(part("Zibintas", (x, 0.6, 2.1), (0.25, 0.12, 0.02), "porcelain", [0.9, 0.9, 0.8]))
    return o


def tree(name, h=5.0, r=1.6):
    o = Obj(name)
    o.child(Obj("Kamienas", (0, h * 0.35, 0)).add("MeshRenderer", mesh_cyl(0.18, h * 0.7, "dark_wood",
                                                                           [0.8, 0.7, 0.6], segments=10)))
    o.child(Obj("Laja", (0, h * 0.72, 0)).add("MeshRenderer", mesh_sphere(r, "grass", [1.6, 2.0, 1.5], segments=12)))
    o.child(Obj("Laja2", (0.5, h * 0.6, 0.3)).add("MeshRenderer", mesh_sphere(r * 0.7, "grass", [1.4, 1.8, 1.3],
                                                                             segments=10)))
    o.child(Obj("Kunas", (0, 1.0, 0), layer=NI).add("BoxCollider", box_collider([0.4, 2.0, 0.4], nav="obstacle")))
    return o


def bush(name, r=0.6):
    o = Obj(name)
    o.child(Obj("Krumas", (0, r * 0.7, 0)).add("MeshRenderer", mesh_sphere(r, "grass", [1.5, 1.9, 1.4], segments=10)))
    o.child(Obj("Kunas", (0, 0.5, 0), layer=NI).add("BoxCollider", box_collider([r * 1.4, 1.0, r * 1.4],
                                                                                nav="obstacle")))
    return o


def street_lamp(name, intensity=1.4, rng=10.0):
    o = Obj(name)
    o.child(part("Stulpas", (0, 1.8, 0), (0.1, 3.6, 0.1), "dark_metal", None, solid=True))
    o.child(part("Gembe", (0, 3.6, 0.3), (0.06, 0.06, 0.6), "dark_metal", None))
    o.child(Obj("Gaubtas", (0, 3.5, 0.58)).add("MeshRenderer", mesh_cyl(0.16, 0.12, "lamp_glow", [1.0, 0.8, 0.5],
                                                                        shadows=False)))
    o.child(Obj("Sviesa", (0, 3.3, 0.58)).add("Light", {"type": "point", "color": [1.0, 0.68, 0.35, 1],
                                                        "intensity": intensity, "range": rng}))
    return o


def garden_lamp(name, intensity=0.75, rng=6.0):
    o = Obj(name)
    o.child(part("Stulpelis", (0, 0.45, 0), (0.08, 0.9, 0.08), "dark_metal", None, solid=True))
    o.child(Obj("Gaubtas", (0, 0.98, 0)).add("MeshRenderer", mesh_cyl(0.09, 0.16, "lamp_glow", [1.0, 0.82, 0.55],
                                                                      shadows=False)))
    o.child(part("Dangtelis", (0, 1.08, 0), (0.22, 0.03, 0.22), "dark_metal", None))
    o.child(Obj("Sviesa", (0, 1.0, 0)).add("Light", {"type": "point", "color": [1.0, 0.72, 0.42, 1],
                                                     "intensity": intensity, "range": rng}))
    return o


def wall_lamp(name, intensity=0.8, rng=5.0):
    o = Obj(name)
    o.child(part("Laikiklis", (0, 0, 0.05), (0.06, 0.1, 0.1), "dark_metal", None))
    o.child(Obj("Gaubtas", (0, -0.02, 0.14)).add("MeshRenderer", mesh_sphere(0.08, "lamp_glow", [1.0, 0.85, 0.6],
                                                                            shadows=False)))
    o.child(Obj("Sviesa", (0, -0.05, 0.3)).add("Light", {"type": "point", "color": [1.0, 0.7, 0.4, 1],
                                                         "intensity": intensity, "range": rng}))
    return o


def bench(name):
    o = Obj(name)
    o.child(part("Sedyne", (0, 0.42, 0), (1.5, 0.05, 0.42), "door_wood", [0.7, 0.6, 0.5], solid=True))
    o.child(part("Atlosas", (0, 0.75, -0.19), (1.5, 0.35, 0.04), "door_wood", [0.7, 0.6, 0.5]))
    legs(o, 1.5, 0.42, 0.4, "dark_metal", None)
    return o


def well(name):
    o = Obj(name)
    o.child(Obj("Ziedas", (0, 0.4, 0)).add("MeshRenderer", mesh_cyl(0.7, 0.8, "stone", [0.8, 0.78, 0.75], segments=20)))
    o.child(Obj("Vanduo", (0, 0.79, 0)).add("MeshRenderer", mesh_cyl(0.58, 0.02, "dark_metal", [0.3, 0.35, 0.4],
                                                                     segments=20)))
    for x in (-0.65, 0.65):
        o.child(part("Stulpas", (x, 1.1, 0), (0.08, 1.4, 0.08), "dark_wood", None))
    o.child(part("Stogelis", (0, 1.85, 0), (1.6, 0.06, 1.0), "dark_wood", [0.8, 0.7, 0.6]))
    o.child(Obj("Kunas", (0, 0.5, 0), layer=NI).add("BoxCollider", box_collider([1.4, 1.0, 1.4], nav="obstacle")))
    return o


def gravestone(name):
    o = Obj(name)
    o.child(part("Akmuo", (0, 0.4, 0), (0.5, 0.8, 0.12), "stone", [0.7, 0.7, 0.72], solid=True))
    o.child(Obj("Virsus", (0, 0.8, 0), rot=(90, 0, 0)).add("MeshRenderer", mesh_cyl(0.25, 0.12, "stone",
                                                                                    [0.7, 0.7, 0.72])))
    return o


def cobweb(name, size=0.6, seed=0):
    """Old webs across a top corner: a grey veil slung between the two walls and a few sagging threads.
    Build it with the origin in the corner under the ceiling, the walls along -x and -z."""
    o = Obj(name)
    d = size * 0.7
    o.child(Obj("Tinklas", (d / 2, -size * 0.28, d / 2), rot=(28, 45, 0)).add(
        "MeshRenderer", mesh_box([size * 1.35, size * 0.6, 0.002], "cobweb", None, shadows=False)))
    for i in range(4):
        a = 20 + i * 17 + (seed * 7) % 9
        o.child(Obj("Siulas%d" % i, (d * 0.45, -size * 0.22 - 0.02 * i, d * 0.45), rot=(35 + 10 * i, a, 0)).add(
            "MeshRenderer", mesh_box([0.003, 0.003, size * 1.1], "cobweb", [1.1, 1.1, 1.1], shadows=False)))
    return o

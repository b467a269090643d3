"""The floor plan of the house: storeys, rooms, wall lines, doors and windows, in metres.

x runs west to east, z south to north (the street is north), y is up. Wall lines are given by their
centre lines; exterior walls are 0.3 thick, interior walls 0.12. The ground floor's surface is at
y = -0.6 so a standing player's centre (0.82 above the floor) stays below the storey line at 0.5 that
the game uses to tell the floors apart; the upper floor's surface is at 2.4.
"""

GROUND = -1.0      # yard surface
Y0 = -0.6          # ground floor surface
CEIL0 = 2.2        # ground floor ceiling (upper slab from 2.2 to 2.4)
Y1 = 2.4           # upper floor surface
CEIL1 = 5.1        # upper floor ceiling (attic slab from 5.1 to 5.3)
Y2 = 5.3           # attic floor
RIDGE = 8.4        # roof ridge (along x at z = 0)
EAVE_Z = 6.3       # where the roof line meets y = CEIL1
YC = -3.2          # cellar floor
CELLAR_CEIL = -0.8          # under the house
CELLAR_CEIL_YARD = -1.15    # beyond the house, under the grass

EXT = 0.3
INT = 0.12
DOOR_W = 0.9
DOOR_H = 2.1

HX, HZ = 8.0, 6.0  # house footprint half sizes (wall centre lines)


def roof_y(z):
    """Height of the underside of the roof above a point at depth z."""
    return RIDGE - (RIDGE - CEIL1) * abs(z) / EAVE_Z


# Rooms: (object name, storey floor y, x0, x1, z0, z1, wall finish, floor finish, ceiling)
# The rectangles are wall centre lines.
ROOMS = [
    # ground floor
    ("Prieangis", Y0, -1.5, 1.5, 1.5, 6.0, "hall", "wood", CEIL0),
    ("Svetaine", Y0, -8.0, -1.5, 1.5, 6.0, "living", "wood", CEIL0),
    ("Virtuve", Y0, 1.5, 8.0, 1.5, 6.0, "kitchen", "kitchen", CEIL0),
    ("Podelis", Y0, 4.2, 8.0, 4.6, 6.0, "pantry", "boards", CEIL0),
    ("KoridoriusAukstas1Zona", Y0, -8.0, 8.0, -0.5, 1.5, "hall", "wood", CEIL0),
    ("VoniaAukstas1", Y0, -8.0, -5.2, -6.0, -0.5, "bath", "bath", CEIL0),
    ("Kabinetas", Y0, -5.2, -1.5, -6.0, -0.5, "study", "wood", CEIL0),
    ("SlaptasKambarys", Y0, -1.5, 0.6, -6.0, -2.1, "secret", "boards", CEIL0),
    ("Sandeliukas", Y0, -1.5, 0.6, -2.1, -0.5, "pantry", "boards", CEIL0),
    ("SkalbKambAukstas1Zona", Y0, 0.6, 4.0, -6.0, -0.5, "laundry", "kitchen", CEIL0),
    ("Kambarys2Aukstas1Zona", Y0, 4.0, 8.0, -6.0, -0.5, "bedroom", "wood", CEIL0),
    ("Drabuzine1", Y0, 6.6, 8.0, -6.0, -4.4, "pantry", "wood", CEIL0),
    # upper floor
    ("KoridoriusAukstas2Zona", Y1, -8.0, 8.0, -0.5, 1.5, "hall", "wood", CEIL1),
    ("Kambarys1Aukstas2", Y1, -8.0, -2.5, 1.5, 6.0, "master", "wood", CEIL1),
    ("Drabuzine2", Y1, -8.0, -6.2, 1.5, 3.3, "pantry", "wood", CEIL1),
    ("Kambarys2Aukstas2Zona", Y1, -2.5, 2.2, 1.5, 6.0, "kids", "wood", CEIL1),
    ("VoniaAukstas2", Y1, 2.2, 5.5, 1.5, 6.0, "bath", "bath", CEIL1),
    ("Kabinetas2", Y1, 5.5, 8.0, 1.5, 6.0, "study", "wood", CEIL1),
    ("Kambarys3Aukstas2", Y1, -8.0, -3.5, -6.0, -0.5, "bedroom", "wood", CEIL1),
    ("Kambarys4Aukstas2", Y1, -3.5, 0.5, -6.0, -0.5, "sewing", "wood", CEIL1),
    ("PalepesLaiptai", Y1, 0.5, 3.0, -6.0, -0.5, "pantry", "boards", CEIL1),
    ("Kambarys5Aukstas2", Y1, 3.0, 6.0, -6.0, -0.5, "guest", "wood", CEIL1),
    ("Skalbiniai", Y1, 6.0, 8.0, -6.0, -0.5, "pantry", "boards", CEIL1),
]

# Rooms whose rectangles are cut out of a bigger one (the pantry from the kitchen, closets).
CUTOUTS = {
    "Virtuve": [(4.2, 8.0, 4.6, 6.0)],
    "Kambarys2Aukstas1Zona": [(6.6, 8.0, -6.0, -4.4)],
    "Kambarys1Aukstas2": [(-8.0, -6.2, 1.5, 3.3)],
    "KoridoriusAukstas1Zona": [],
}

# Interior wall lines per storey: (axis, fixed coordinate, from, to). 'x' lines run along x at z = c.
WALLS_GF = [
    ("x", 1.5, -8.0, -1.5),
    ("x", 1.5, 1.5, 8.0),
    ("z", -1.5, 1.5, 6.0),
    ("z", 1.5, 1.5, 6.0),
    ("z", 4.2, 4.6, 6.0),
    ("x", 4.6, 4.2, 8.0),
    ("x", -0.5, -8.0, 8.0),
    ("z", -5.2, -6.0, -0.5),
    ("z", -1.5, -6.0, -0.5),
    ("z", 0.6, -6.0, -0.5),
    ("x", -2.1, -1.5, 0.6),
    ("z", 4.0, -6.0, -0.5),
    ("z", 6.6, -6.0, -4.4),
    ("x", -4.4, 6.6, 8.0),
]
WALLS_UF = [
    ("x", 1.5, -8.0, 8.0),
    ("z", -2.5, 1.5, 6.0),
    ("z", 2.2, 1.5, 6.0),
    ("z", 5.5, 1.5, 6.0),
    ("z", -6.2, 1.5, 3.3),
    ("x", 3.3, -8.0, -6.2),
    ("x", -0.5, -8.0, 8.0),
    ("z", -3.5, -6.0, -0.5),
    ("z", 0.5, -6.0, -0.5),
    ("z", 3.0, -6.0, -0.5),
    ("z", 6.0, -6.0, -0.5),
]

# Doors 1 to 30. kind: room (interior door), outer (in a thick wall), gate (in the fence).
# axis/c/along: the wall line and where along it the doorway's centre is; y: floor under it.
# swing: +1 opens towards +z (x walls) or +x (z walls); hinge: -1 hinge at the low end along the wall.
DOORS = {
    1: dict(kind="room", axis="z", c=-1.5, along=3.6, y=Y0, swing=-1, hinge=1),
    2: dict(kind="gate", axis="x", c=-12.0, along=-9.0, y=GROUND, swing=-1, hinge=-1),
    3: dict(kind="room", axis="z", c=1.5, along=3.6, y=Y0, swing=1, hinge=1),
    4: dict(kind="room", axis="x", c=4.6, along=7.3, y=Y0, swing=1, hinge=1),
    5: dict(kind="room", axis="x", c=-0.5, along=1.4, y=Y0, swing=-1, hinge=-1),
    6: dict(kind="room", axis="x", c=-0.5, along=-6.6, y=Y0, swing=-1, hinge=-1),
    7: dict(kind="room", axis="x", c=-0.5, along=-3.5, y=Y0, swing=-1, hinge=1),
    8: dict(kind="room", axis="x", c=-0.5, along=-0.45, y=Y0, swing=-1, hinge=1, closed=True),
    9: dict(kind="room", axis="x", c=-0.5, along=5.0, y=Y0, swing=-1, hinge=-1),
    10: dict(kind="outer", axis="x", c=-6.0, along=2.3, y=Y0, swing=1, hinge=1, requiresKey=True),
    11: dict(kind="room", axis="x", c=1.5, along=-6.0, y=Y0, swing=1, hinge=1),
    12: dict(kind="room", axis="x", c=1.5, along=7.2, y=Y0, swing=1, hinge=1),
    13: dict(kind="room", axis="x", c=1.5, along=-4.0, y=Y1, swing=1, hinge=-1),
    14: dict(kind="room", axis="x", c=1.5, along=0.0, y=Y1, swing=1, hinge=1),
    15: dict(kind="room", axis="x", c=1.5, along=2.9, y=Y1, swing=1, hinge=-1),
    16: dict(kind="room", axis="x", c=1.5, along=7.2, y=Y1, swing=1, hinge=1),
    17: dict(kind="room", axis="x", c=-0.5, along=-5.0, y=Y1, swing=-1, hinge=-1),
    18: dict(kind="room", axis="x", c=-0.5, along=-1.5, y=Y1, swing=-1, hinge=1),
    19: dict(kind="room", axis="x", c=-0.5, along=1.7, y=Y1, swing=-1, hinge=-1),
    20: dict(kind="room", axis="x", c=-0.5, along=4.5, y=Y1, swing=-1, hinge=1),
    21: dict(kind="room", axis="x", c=-0.5, along=7.0, y=Y1, swing=-1, hinge=-1, closed=True),
    22: dict(kind="room", axis="x", c=-15.5, along=-12.2, y=GROUND, swing=-1, hinge=-1),
    23: dict(kind="room", axis="x", c=-5.0, along=-12.0, y=GROUND, swing=1, hinge=1),
    24: dict(kind="gate", axis="x", c=-3.0, along=11.6, y=GROUND, swing=-1, hinge=-1),
    25: dict(kind="room", axis="x", c=-1.5, along=-10.0, y=GROUND, swing=1, hinge=-1),
    26: dict(kind="room", axis="z", c=-6.2, along=2.4, y=Y1, swing=-1, hinge=-1),
    27: dict(kind="room", axis="z", c=6.6, along=-5.15, y=Y0, swing=1, hinge=1),
    28: dict(kind="cellar", axis="z", c=1.5, along=3.6, y=YC, swing=1, hinge=-1),
    29: dict(kind="room", axis="z", c=-3.0, along=0.0, y=Y2, swing=1, hinge=-1),
    30: dict(kind="gate", axis="x", c=14.0, along=0.0, y=GROUND, swing=-1, hinge=1),
}

# The room on each side of a door (for the level's readers and the checkpoints): (low side, high side)
# along the wall's normal.
DOOR_ROOMS = {
    1: ("Svetaine", "Prieangis"), 2: ("Sodas", "Kiemas"), 3: ("Prieangis", "Virtuve"),
    4: ("Virtuve", "Podelis"), 5: ("SkalbKambAukstas1", "KoridoriusAukstas1"),
    6: ("VoniaAukstas1", "KoridoriusAukstas1"), 7: ("Kabinetas", "KoridoriusAukstas1"),
    8: ("Sandeliukas", "KoridoriusAukstas1"), 9: ("Kambarys2Aukstas1", "KoridoriusAukstas1"),
    10: ("Kiemas", "SkalbKambAukstas1"), 11: ("KoridoriusAukstas1", "Svetaine"),
    12: ("KoridoriusAukstas1", "Virtuve"), 13: ("KoridoriusAukstas2", "Kambarys1Aukstas2"),
    14: ("KoridoriusAukstas2", "Kambarys2Aukstas2"), 15: ("KoridoriusAukstas2", "VoniaAukstas2"),
    16: ("KoridoriusAukstas2", "Kabinetas2"), 17: ("Kambarys3Aukstas2", "KoridoriusAukstas2"),
    18: ("Kambarys4Aukstas2", "KoridoriusAukstas2"), 19: ("PalepesLaiptai", "KoridoriusAukstas2"),
    20: ("Kambarys5Aukstas2", "KoridoriusAukstas2"), 21: ("Skalbiniai", "KoridoriusAukstas2"),
    22: ("Tvartelis", "Sodas"), 23: ("Dirbtuves", "Kiemas"), 24: ("KiemasRytai", "Priekis"),
    25: ("Dirbtuves", "Garazas"), 26: ("Drabuzine2", "Kambarys1Aukstas2"),
    27: ("Kambarys2Aukstas1", "Drabuzine1"), 28: ("Spastai", "Rusys"), 29: ("PalepesSandelis", "Palepe"),
    30: ("Priekis", "Gatve"),
}

# Windows in exterior walls: (axis, c, along, storey floor, width, sill height, top height)
WINDOWS = [
    # ground floor, north (street) side
    ("x", 6.0, -6.2, Y0, 1.2, 0.9, 2.1), ("x", 6.0, -3.4, Y0, 1.2, 0.9, 2.1),
    ("x", 6.0, 3.0, Y0, 1.1, 1.05, 2.1),
    # ground floor, south side
    ("x", -6.0, -6.6, Y0, 0.7, 1.5, 2.1), ("x", -6.0, -3.4, Y0, 1.2, 0.9, 2.1),
    ("x", -6.0, 3.4, Y0, 0.9, 1.2, 2.1), ("x", -6.0, 5.5, Y0, 1.2, 0.9, 2.1),
    # ground floor, west and east
    ("z", -8.0, 3.8, Y0, 1.2, 0.9, 2.1), ("z", -8.0, -3.0, Y0, 0.7, 1.5, 2.1),
    ("z", 8.0, 3.0, Y0, 1.1, 1.05, 2.1), ("z", 8.0, 0.5, Y0, 0.8, 1.0, 2.1), ("z", 8.0, -2.8, Y0, 1.2, 0.9, 2.1),
    # upper floor, north
    ("x", 6.0, -4.3, Y1, 1.2, 0.9, 2.2), ("x", 6.0, 0.0, Y1, 1.2, 0.9, 2.2), ("x", 6.0, 4.0, Y1, 0.7, 1.4, 2.2),
    ("x", 6.0, 6.8, Y1, 1.0, 0.9, 2.2),
    # upper floor, south
    ("x", -6.0, -5.8, Y1, 1.2, 0.9, 2.2), ("x", -6.0, -1.5, Y1, 1.2, 0.9, 2.2), ("x", -6.0, 4.5, Y1, 1.2, 0.9, 2.2),
    # upper floor, west and east
    ("z", -8.0, 4.6, Y1, 1.1, 0.9, 2.2), ("z", -8.0, -3.0, Y1, 1.1, 0.9, 2.2),
    ("z", 8.0, 3.6, Y1, 1.0, 0.9, 2.2), ("z", 8.0, 0.5, Y1, 0.8, 1.0, 2.2),
]

FRONT_DOOR = dict(along=0.0, width=1.1, height=2.2)  # boarded up: the ghost's way between in and out
HIDDEN_DOORWAY = dict(axis="z", c=-1.5, along=-2.7, y=Y0, width=0.9, height=2.1)

# The main stair: along the corridor's north half, rising east.
STAIR = dict(x0=2.5, z0=0.5, z1=1.44, risers=16, tread=0.26)
STAIR_TOP_X = STAIR["x0"] + (STAIR["risers"] - 1) * STAIR["tread"]  # 6.4
STAIRWELL = (3.5, STAIR_TOP_X, 0.5, 1.5)  # opening in the upper slab

# The cellar stair under the pantry hatch: descends west from the pantry's door end.
CELLAR_STAIR = dict(x0=6.9, z0=4.8, z1=5.8, risers=13, tread=0.21)
CELLAR_HOLE = (4.26, 6.9, 4.8, 5.8)
# The attic stair in its room: rises north.
ATTIC_STAIR = dict(x0=1.2, x1=2.2, z0=-4.6, risers=13, tread=0.2)
ATTIC_HOLE = (1.2, 2.2, -4.3, -2.2)

# Cellar rooms.
CELLAR = (1.5, 7.7, 1.8, 5.85)
TRAP_CORRIDOR = (-6.6, 1.5, 3.0, 4.2)
TRAP_PIT = (-6.45, -5.1)  # x range of the hole at the corridor's end
PIT_DEPTH = 1.6

# The lot and the yard.
LOT = (-15.0, 15.0, -20.0, 14.0)
GARAGE = (-15.0, -8.2, -5.0, 3.0)
SHED = (-14.2, -10.4, -19.2, -15.5)
GARDEN = (-15.0, -4.0, -20.0, -12.0)

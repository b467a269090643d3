"""Where every piece of furniture, lamp, hiding zone, drawer interior and shelf marker stands."""

import plan as P
import furniture as F
import mechanisms as M
from furniture import place
from level import Obj

Y0, Y1, Y2, G, YC = P.Y0, P.Y1, P.Y2, P.GROUND, P.YC


def room(name, *items):
    o = Obj(name)
    for it in items:
        o.child(it)
    return o


def lamp(name, x, ceil, z, **kw):
    return place(F.ceiling_lamp(name, **kw), x, ceil, z)


def ground_floor():
    g = Obj("BaldaiAukstas1")
    c0 = P.CEIL0
    zones = Obj("Slepimosi")
    g.child(zones)
    g.child(room(
        "BaldaiPrieangis",
        place(F.dresser("Konsole", 1.0, 0.8, 0.38, rows=3, interiors=["Stalcius1"], top_items=False), -1.25, Y0, 5.0, 90),
        place(F.painting("Veidrodis", 0.6, 0.8, (0.45, 0.55, 0.6)), -1.43, Y0 + 1.55, 5.0, 90),
        place(F.bench("Suolelis"), 1.2, Y0, 4.9, 270),
        place(F.rug("PrieangioKilimas", 1.6, 2.6, [0.45, 0.15, 0.12]), 0.0, Y0, 3.6),
        place(F.plant("PrieangioAugalas"), 1.15, Y0, 2.3),
        lamp("PrieangioLempa", 0.0, c0, 3.9, intensity=0.9, rng=5.5),
    ))
    g.child(room(
        "BaldaiSvetaine",
        place(F.fireplace("Zidinys"), -4.8, Y0, 5.62, 180),
        place(F.sofa("Sofa", 2.1, 0.9, "fabric_red"), -4.8, Y0, 3.2, 0),
        place(F.coffee_table("KavosStaliukas"), -4.8, Y0, 4.35, 0),
        place(F.armchair("Fotelis1", "fabric_red", [0.8, 0.8, 0.9]), -6.9, Y0, 4.3, 90),
        place(F.armchair("Fotelis2", "fabric_red", [0.8, 0.8, 0.9]), -2.95, Y0, 4.75, 270),
        place(F.rug("SvetainesKilimas", 3.2, 2.4, [0.35, 0.22, 0.12]), -4.8, Y0, 4.0),
        place(F.dresser("Komoda", 1.1, 0.85, 0.48, rows=3, interiors=["Stalcius2"]), -4.3, Y0, 1.82, 0),
        place(F.bookshelf("SvetainesLentyna", 1.0, 2.0, 0.35, seed=3), -2.6, Y0, 1.75, 0),
        place(F.lamp_table("Torseras", intensity=0.8), -7.55, Y0 + 1.0, 2.0),
        place(F.painting("Portretas", 0.6, 0.8, (0.35, 0.28, 0.22)), -7.83, Y0 + 1.6, 2.4, 90),
        place(F.plant("SvetainesAugalas"), -2.0, Y0, 5.45),
        lamp("SvetainesLempa", -4.8, c0, 3.9, intensity=1.0, rng=7.0),
    ))
    g.child(room(
        "BaldaiVirtuve",
        place(F.counter("Spintele", 2.45, interior="Stalcius3", drawers=3), 2.87, Y0, 5.53, 180),
        place(F.stove("Virykle"), 1.87, Y0, 4.5, 90),
        place(F.fridge("Saldytuvas"), 1.91, Y0, 2.0, 90),
        place(F.table("VirtuvesStalas", 1.4, 0.85, 0.76, "door_wood", [0.9, 0.8, 0.7], cloth=[0.8, 0.3, 0.25]), 3.4, Y0, 2.8),
        place(F.chair("Kede1"), 3.05, Y0, 3.62, 180), place(F.chair("Kede2"), 3.75, Y0, 3.62, 180),
        place(F.chair("Kede3"), 3.05, Y0, 1.98, 0), place(F.chair("Kede4"), 3.75, Y0, 1.98, 0),
        place(F.chair("Kede5"), 2.3, Y0, 2.8, 90),
        place(F.painting("Laikrodis", 0.35, 0.35, (0.9, 0.88, 0.8)), 7.84, Y0 + 1.8, 2.3, 270),
        lamp("VirtuvesLempa", 3.4, c0, 2.8, drop=0.6, intensity=1.0, rng=6.0),
    ))
    zones.child(M.bed_zone("StalasZona0", "stalas", 3.4, 2.8, Y0, 180, 2.55, 4.25, 1.75, 3.85))
    zones.child(M.bed_zone("StalasZona6", "stalas", -4.8, 4.35, Y0, 0, -5.5, -4.1, 3.95, 4.95))  # the coffee table
    # the pantry: shelves of jars above the cellar hatch, and a bare bulb
    pantry = Obj("BaldaiPodelis")
    for i, y in enumerate((1.45, 1.85)):
        pantry.child(F.part("Lentyna%d" % i, (6.5, Y0 + y, 5.7), (2.4, 0.03, 0.28), "dark_wood", None))
        for k in range(7):
            pantry.child(place(Obj("Stiklainis%d_%d" % (i, k)).add(
                "MeshRenderer", F.mesh_cyl(0.05, 0.15, "glass", [[0.9, 0.5, 0.3], [0.6, 0.8, 0.4], [0.9, 0.8, 0.4]][k % 3])),
                5.5 + k * 0.32, Y0 + y + 0.09, 5.7))
    pantry.child(lamp("PodelioLempute", 7.4, c0, 5.25, drop=0.3, intensity=0.6, rng=4.0))
    g.child(pantry)
    g.child(room(
        "BaldaiKoridoriusAukstas1",
        place(F.rug("KoridoriausKilimas", 9.5, 0.9, [0.3, 0.12, 0.1]), -3.2, Y0, 0.5),
        place(F.dresser("KoridoriausKomoda", 0.9, 0.8, 0.4, rows=2), -7.6, Y0, 0.5, 90),
        place(F.painting("Paveikslas1", 0.8, 0.55, (0.2, 0.25, 0.3)), -4.0, Y0 + 1.6, 1.43, 180),
        place(F.painting("Paveikslas2", 0.5, 0.7, (0.3, 0.2, 0.15)), 7.84, Y0 + 1.5, -0.1, 270),
        place(F.bookshelf("Laikrodis", 0.5, 2.0, 0.3, rows=2, seed=2), -2.3, Y0, 1.28, 180),
        lamp("KoridoriausLempa1", -5.5, c0, 0.5, drop=0.25, intensity=0.8, rng=5.0),
        lamp("KoridoriausLempa2", 0.0, c0, 0.5, drop=0.25, intensity=0.7, rng=5.0),
        lamp("KoridoriausLempa3", 5.0, c0, 0.0, drop=0.25, intensity=0.7, rng=5.0),
    ))
    g.child(room(
        "BaldaiVoniaAukstas1",
        place(F.bathtub("Vonia1"), -6.55, Y0, -5.45),
        place(F.toilet("Unitazas1"), -7.6, Y0, -2.3, 90),
        place(F.washbasin("Praustuvas1"), -5.5, Y0, -3.6, 270),
        place(F.rug("VonuKilimelis", 0.9, 0.6, [0.3, 0.45, 0.55]), -6.5, Y0, -4.5),
        lamp("VonuLempa1", -6.5, c0, -3.2, drop=0.1, intensity=0.8, rng=5.0, color=(0.9, 0.85, 0.75)),
    ))
    zones.child(M.bath_zone("VoniaZona1", -6.55, -5.45, Y0, 0, -7.45, -5.65, -5.85, -4.15))
    g.child(room(
        "BaldaiKabinetas",
        place(F.desk("Rasomasis", interior="Stalcius4"), -3.4, Y0, -5.4, 0),
        place(F.chair("KabinetoKede", seat="fabric_blue"), -3.65, Y0, -4.6, 180),
        place(F.bookshelf("KabinetoLentyna1", 1.0, 2.1, 0.35, seed=1), -4.95, Y0, -2.1, 90),
        place(F.bookshelf("KabinetoLentyna2", 1.0, 2.1, 0.35, seed=4), -4.95, Y0, -3.3, 90),
        place(F.armchair("KabinetoFotelis", "fabric_blue"), -4.4, Y0, -1.2, 180),
        place(F.lamp_table("StaloLempa", intensity=0.8, rng=4.0), -2.95, Y0 + 0.76, -5.55),
        place(F.rug("KabinetoKilimas", 2.0, 2.6, [0.2, 0.25, 0.35]), -3.4, Y0, -3.2),
        lamp("KabinetoLempa", -3.3, c0, -2.8, intensity=0.6, rng=5.0),
    ))
    zones.child(M.bed_zone("StalasZona1", "stalas", -3.4, -5.4, Y0, 0, -4.3, -2.5, -5.85, -4.35))
    zones.child(M.bed_zone("StalasZona4", "stalas", 0.15, -3.4, Y0, 270, -0.75, 0.5, -4.15, -2.65))
    g.child(room(
        "BaldaiSlaptasKambarys",
        place(F.table("SenasStalas", 1.1, 0.6, 0.78, "dark_wood", [0.7, 0.6, 0.5]), 0.15, Y0, -3.4, 270),
        place(F.boxes("Skrynia", 1, 2, "dark_wood", (0.8, 0.6, 0.4)), -1.0, Y0, -5.4),
        place(F.painting("SenasPortretas", 0.5, 0.7, (0.3, 0.1, 0.1)), 0.53, Y0 + 1.5, -4.6, 270),
        place(F.lamp_table("Zvake", intensity=0.55, rng=3.5), 0.2, Y0 + 0.78, -3.1),
        place(F.rug("Zenklai", 1.4, 1.4, [0.5, 0.1, 0.08]), -0.4, Y0, -4.2),
    ))
    g.child(room(
        "BaldaiSandeliukas",
        place(F.boxes("Dezes1", 3, 0), -1.1, Y0, -1.7), place(F.boxes("Dezes2", 2, 1), 0.2, Y0, -1.75),
    ))
    g.child(room(
        "BaldaiSkalbykla",
        place(F.washer("Skalbykle"), 3.6, Y0, -2.0, 270),
        place(F.washer("Dziovykle"), 3.6, Y0, -2.7, 270),
        place(F.sink_unit("SkalbyklosKriaukle", 0.8), 3.62, Y0, -3.6, 270),
        place(F.open_shelf("SkalbyklosLentyna", None, 0.9, 1.8, 0.4), 0.88, Y0, -3.6, 90),
        place(F.boxes("Krepsys", 1, 1, "linen", (0.7, 0.6, 0.45)), 1.2, Y0, -5.4),
        lamp("SkalbyklosLempa", 2.3, c0, -3.2, drop=0.15, intensity=0.7, rng=5.0, color=(0.9, 0.88, 0.8)),
    ))
    g.child(room(
        "BaldaiKambarys2Aukstas1",
        place(F.bed("Lova1", 1.0, 2.0, "fabric_blue"), 5.1, Y0, -2.4, 90),
        place(F.nightstand("Spintele1", interior="Stalcius5"), 4.3, Y0, -3.15, 90),
        place(F.lamp_table("NaktineLempa1", intensity=0.7, rng=4.0), 4.3, Y0 + 0.58, -3.15),
        place(F.wardrobe("Spinta1"), 7.53, Y0, -1.5, 270),
        place(F.dresser("Komoda2", 1.0, 0.85, 0.45, rows=3), 4.3, Y0, -4.8, 90),
        place(F.rug("MiegamojoKilimas", 1.8, 2.0, [0.2, 0.3, 0.45]), 5.9, Y0, -3.9),
        lamp("MiegamojoLempa1", 5.9, c0, -3.0, intensity=0.7, rng=6.0),
    ))
    g.child(room(
        "BaldaiDrabuzine1",
        F.part("Skersinis", (7.25, Y0 + 1.7, -4.6), (1.1, 0.025, 0.025), "metal"),
    ))
    zones.child(M.bed_zone("LovaZona1", "lova", 5.1, -2.4, Y0, 180, 4.1, 6.25, -3.5, -1.5))  # clear of the wardrobe's
    zones.child(M.wardrobe_zone("SpintaZona1", 7.53, -1.5, Y0 + 0.1, 270, 6.3, 7.85, -2.15, -0.85))
    return g


def upper_floor():
    g = Obj("BaldaiAukstas2")
    c1 = P.CEIL1
    zones = Obj("Slepimosi")
    g.child(zones)
    g.child(room(
        "BaldaiKoridoriusAukstas2",
        place(F.rug("KoridoriausKilimas2", 10.0, 0.9, [0.25, 0.18, 0.3]), -2.6, Y1, 0.5),
        place(F.dresser("KoridoriausKomoda2", 0.9, 0.8, 0.4, rows=2), -7.6, Y1, 0.5, 90),
        place(F.painting("Paveikslas3", 0.9, 0.6, (0.15, 0.2, 0.25)), -2.2, Y1 + 1.6, 1.43, 180),
        place(F.painting("Paveikslas4", 0.6, 0.8, (0.3, 0.3, 0.2)), -6.0, Y1 + 1.6, -0.43, 0),
        place(F.plant("KoridoriausAugalas"), 7.5, Y1, -0.1),
        lamp("KoridoriausLempa4", -5.5, c1, 0.5, drop=0.25, intensity=0.75, rng=5.0),
        lamp("KoridoriausLempa5", 0.5, c1, 0.5, drop=0.25, intensity=0.7, rng=5.0),
        lamp("KoridoriausLempa6", 6.8, c1, 0.5, drop=0.25, intensity=0.75, rng=5.0),
    ))
    g.child(room(
        "BaldaiKambarys1Aukstas2",
        place(F.bed("Lova2", 1.6, 2.1, "fabric_red"), -3.62, Y1, 4.2, 270),
        place(F.nightstand("Spintele2", interior="Stalcius6"), -2.8, Y1, 5.35, 270),
        place(F.nightstand("Spintele3"), -2.8, Y1, 3.05, 270),
        place(F.lamp_table("NaktineLempa2", intensity=0.7, rng=4.0), -2.8, Y1 + 0.58, 5.35),
        place(F.wardrobe("Spinta2", 1.0, 2.1, 0.62), -6.8, Y1, 5.53, 180),
        place(F.dresser("Komoda3", 1.2, 0.9, 0.48, rows=3), -5.3, Y1, 1.82, 0),
        place(F.painting("Paveikslas5", 0.9, 0.6, (0.35, 0.2, 0.2)), -2.57, Y1 + 1.7, 4.2, 270),
        place(F.rug("MiegamojoKilimas2", 2.4, 2.6, [0.45, 0.2, 0.2]), -4.2, Y1, 4.2),
        lamp("MiegamojoLempa2", -4.6, c1, 3.9, intensity=0.8, rng=6.5),
    ))
    g.child(room(
        "BaldaiDrabuzine2",
        F.part("Skersinis2", (-7.05, Y1 + 1.7, 2.9), (1.4, 0.025, 0.025), "metal"),
        place(F.boxes("Batai2", 2, 1), -7.5, Y1, 1.9),
    ))
    zones.child(M.bed_zone("LovaZona2", "lova", -3.62, 4.2, Y1, 270, -5.25, -2.56, 3.0, 5.45))
    zones.child(M.wardrobe_zone("SpintaZona2", -6.8, 5.53 + 0.01, Y1 + 0.1, 180, -7.45, -6.15, 4.0, 5.85))
    g.child(room(
        "BaldaiKambarys2Aukstas2",
        place(F.bed("Lova3", 0.95, 1.9, "fabric_blue"), -1.9, Y1, 4.65, 180),
        place(F.boxes("ZaisluDeze", 1, 0, "door_wood", (0.6, 0.3, 0.25)), 1.6, Y1, 5.4),
        place(F.desk("VaikuStalas", w=1.1, d=0.6, mat="door_wood", tint=[0.7, 0.8, 0.95]), 1.8, Y1, 3.1, 270),
        place(F.chair("VaikuKede", "door_wood", [0.7, 0.8, 0.95], "fabric_blue"), 1.2, Y1, 3.0, 90),
        place(F.bookshelf("VaikuLentyna", 0.8, 1.4, 0.3, rows=3, seed=5), -0.9, Y1, 5.67, 180),
        place(F.rug("VaikuKilimas", 1.8, 1.8, [0.6, 0.5, 0.2]), 0.2, Y1, 3.9),
        lamp("VaikuLempa", 0.0, c1, 3.8, intensity=0.7, rng=6.0, color=(1.0, 0.82, 0.6)),
    ))
    zones.child(M.bed_zone("LovaZona3", "lova", -1.9, 4.65, Y1, 90, -2.44, -0.85, 3.1, 5.85))
    zones.child(M.bed_zone("StalasZona5", "stalas", 1.8, 3.1, Y1, 270, 1.0, 2.15, 2.45, 3.75))
    g.child(room(
        "BaldaiVoniaAukstas2",
        place(F.bathtub("Vonia2"), 5.05, Y1, 4.8, 90),
        place(F.toilet("Unitazas2"), 2.55, Y1, 5.2, 90),
        place(F.washbasin("Praustuvas2"), 2.5, Y1, 4.0, 90),
        place(F.rug("VonuKilimelis2", 0.9, 0.6, [0.55, 0.4, 0.3]), 4.2, Y1, 4.8),
        lamp("VonuLempa2", 4.0, c1, 3.5, drop=0.1, intensity=0.8, rng=5.0, color=(0.9, 0.85, 0.75)),
    ))
    zones.child(M.bath_zone("VoniaZona2", 5.05, 4.8, Y1, 270, 3.85, 5.44, 3.85, 5.75))
    g.child(room(
        "BaldaiKabinetas2",
        place(F.desk("Stalas2", interior=None, w=1.3, d=0.65), 5.9, Y1, 4.2, 90),
        place(F.chair("KabinetoKede2", seat="fabric_red"), 6.55, Y1, 4.0, 270),
        place(F.dresser("Spintele4", 0.8, 0.9, 0.45, rows=2, interiors=["Stalcius7"]), 7.6, Y1, 5.35, 270),
        place(F.bookshelf("KabinetoLentyna3", 1.0, 2.0, 0.33, seed=6), 6.15, Y1, 1.75, 0),
        place(F.lamp_table("StaloLempa2", intensity=0.75, rng=4.0), 5.85, Y1 + 0.76, 4.7),
        lamp("KabinetoLempa2", 6.7, c1, 3.4, intensity=0.6, rng=5.0),
    ))
    zones.child(M.bed_zone("StalasZona2", "stalas", 5.9, 4.2, Y1, 90, 5.56, 7.0, 3.2, 5.2))
    g.child(room(
        "BaldaiKambarys3Aukstas2",
        place(F.bed("Lova4", 1.0, 2.0, "fabric_red", "door_wood"), -4.62, Y1, -3.6, 270),
        place(F.nightstand("Spintele5", mat="door_wood"), -3.8, Y1, -2.65, 270),
        place(F.wardrobe("Spinta3", 1.0, 2.1, 0.62, "door_wood", [0.85, 0.8, 0.75]), -7.2, Y1, -5.53, 0),
        place(F.rug("MiegamojoKilimas3", 1.6, 2.2, [0.3, 0.35, 0.25]), -5.8, Y1, -3.4),
        place(F.painting("Paveikslas6", 0.6, 0.5, (0.2, 0.3, 0.25)), -7.84, Y1 + 1.6, -1.6, 90),
        lamp("MiegamojoLempa3", -5.6, c1, -2.8, intensity=0.7, rng=6.0),
    ))
    zones.child(M.bed_zone("LovaZona4", "lova", -4.62, -3.6, Y1, 270, -6.2, -3.56, -4.7, -2.5))
    zones.child(M.wardrobe_zone("SpintaZona3", -7.2, -5.54, Y1 + 0.1, 0, -7.85, -6.55, -5.85, -4.05))
    g.child(room(
        "BaldaiKambarys4Aukstas2",
        place(F.table("SiuvimoStalas", 1.2, 0.7, 0.76, "door_wood", [0.9, 0.85, 0.8]), -1.5, Y1, -4.9),
        place(F.chair("SiuvimoKede"), -1.5, Y1, -4.2, 180),
        place(F.dresser("Komoda4", 1.0, 0.9, 0.45, rows=3, interiors=[None, "Stalcius8"]), -3.2, Y1, -2.6, 90),
        place(Obj("Manekenas").kids(
            F.part("Kunas", (0, 1.2, 0), (0.36, 0.6, 0.25), "linen", [0.85, 0.8, 0.7], solid=True),
            F.part("Stovas", (0, 0.45, 0), (0.04, 0.9, 0.04), "dark_wood", None),
            F.part("Kojos", (0, 0.02, 0), (0.35, 0.04, 0.35), "dark_wood", None)), 0.0, Y1, -1.6),
        place(F.boxes("Lopsys", 1, 2, "door_wood", (0.9, 0.85, 0.8)), -0.1, Y1, -3.6),
        place(F.rug("SiuvimoKilimas", 1.8, 1.4, [0.5, 0.3, 0.45]), -1.5, Y1, -3.1),
        lamp("SiuvimoLempa", -1.5, c1, -3.2, intensity=0.6, rng=5.5),
    ))
    zones.child(M.bed_zone("StalasZona3", "stalas", -1.5, -4.9, Y1, 0, -2.35, -0.65, -5.85, -3.95))
    g.child(room(
        "BaldaiPalepesLaiptai",
        place(F.boxes("LaiptuDezes", 2, 1), 2.6, Y1, -5.5),
        lamp("LaiptuLempute", 1.7, c1, -1.2, drop=0.2, intensity=0.55, rng=4.5),
    ))
    g.child(room(
        "BaldaiKambarys5Aukstas2",
        place(F.bed("Lova5", 1.0, 2.0, "linen", "door_wood"), 3.6, Y1, -4.75, 0),
        place(F.nightstand("Spintele6", mat="door_wood"), 3.35, Y1, -3.45, 0),
        place(F.wardrobe("Spinta4", 1.0, 2.1, 0.62), 5.62, Y1, -3.0, 270),
        place(F.rug("SveciuKilimas", 1.4, 1.8, [0.4, 0.3, 0.2]), 4.7, Y1, -4.4),
        lamp("SveciuLempa", 4.5, c1, -3.2, intensity=0.65, rng=5.5),
    ))
    zones.child(M.bed_zone("LovaZona5", "lova", 3.6, -4.75, Y1, 90, 3.06, 4.25, -5.85, -3.2))  # clear of the wardrobe's
    zones.child(M.wardrobe_zone("SpintaZona4", 5.63, -3.0, Y1 + 0.1, 270, 4.3, 5.94, -3.65, -2.35))
    g.child(room(
        "BaldaiSkalbiniai",
        place(F.open_shelf("SkalbiniuLentyna", None, 1.2, 2.0, 0.45), 7.0, Y1, -5.6, 0),
    ))
    return g


def attic():
    g = Obj("BaldaiPalepe")
    g.child(place(F.open_shelf("PalepesLentyna", "SpintaLentynu5", 1.0, 1.6, 0.4), 5.2, Y2, 2.15, 180))
    g.child(place(F.boxes("PalepesDezes1", 3, 0), 6.8, Y2, -1.8))
    g.child(place(F.boxes("PalepesDezes2", 2, 2), -1.5, Y2, 2.0))
    g.child(place(F.boxes("Lagaminas", 1, 1, "dark_wood", (0.6, 0.4, 0.3)), 3.5, Y2, -2.0))
    g.child(place(F.armchair("SupamasisKrėslas".replace("ė", "e"), "fabric_blue", [0.6, 0.6, 0.6]), -0.2, Y2, -1.9, 20))
    g.child(place(F.wardrobe("SenaSpinta", 1.0, 1.6, 0.5, "dark_wood", [0.8, 0.75, 0.7]), 0.8, Y2, 2.0, 180))
    zones = g.child(Obj("Slepimosi"))
    zones.child(M.wardrobe_zone("SpintaZona5", 0.8, 2.0 + 0.01, Y2 + 0.1, 180, 0.15, 1.45, 0.6, 2.25))
    g.child(place(F.painting("SenasVeidrodis", 0.6, 1.2, (0.4, 0.45, 0.5)), -2.0, Y2 + 0.7, -2.2, 10))
    g.child(place(F.boxes("SandelioDezes", 3, 1), -5.5, Y2, 1.5))
    g.child(place(F.boxes("SandelioDezes2", 2, 0), -6.5, Y2, -1.8))
    g.child(lamp("PalepesLempute", 2.5, 8.1, 0.0, drop=0.6, intensity=0.95, rng=7.5, color=(1.0, 0.75, 0.45)))
    g.child(lamp("LiukoLempute", 1.7, 8.1, -1.6, drop=0.7, intensity=0.7, rng=5.0, color=(1.0, 0.75, 0.45)))
    g.child(lamp("SandelioLempute", -5.5, 8.1, 0.0, drop=0.6, intensity=0.7, rng=6.0, color=(1.0, 0.75, 0.45)))
    return g


def cellar():
    g = Obj("BaldaiRusys")
    for i, (x, z) in enumerate(((7.2, 2.3), (7.2, 3.0), (6.6, 2.3), (2.1, 5.4), (2.1, 4.7))):
        g.child(place(F.barrel("Statine%d" % i), x, YC, z))
    g.child(place(F.open_shelf("VynoLentyna", None, 1.8, 1.8, 0.4), 4.5, YC, 2.05, 0))
    g.child(place(Obj("Katilas").kids(
        F.part("Korpusas", (0, 0.8, 0), (0.9, 1.6, 0.7), "dark_metal", [1.0, 0.9, 0.8], solid=True),
        F.part("Vamzdis", (0, 1.9, 0), (0.15, 0.7, 0.15), "dark_metal", None),
        F.part("Ugnele", (0, 0.4, 0.351), (0.2, 0.1, 0.01), "lamp_glow", [1.0, 0.4, 0.1], shadows=False)),
        5.4, YC, 2.3))
    g.child(lamp("RusioLempute", 4.0, P.CELLAR_CEIL, 3.2, drop=0.3, intensity=0.6, rng=6.0, color=(1.0, 0.7, 0.4)))
    g.child(place(Obj("KatiloSviesa").add("Light", {"type": "point", "color": [1.0, 0.4, 0.15, 1], "intensity": 0.5,
                                                     "range": 3.0}), 5.4, YC + 0.4, 2.9))
    return g


def yard():
    g = Obj("BaldaiKiemas")
    # lockpick shelves: the workshop, the garden shed (the attic has the third)
    g.child(place(F.open_shelf("DirbtuviuLentyna", "SpintaLentynu3", 1.0, 1.8, 0.45), -14.55, G, -3.4, 90))
    g.child(place(F.workbench("Darbastalis"), -10.4, G, -4.4, 0))
    g.child(place(F.boxes("DirbtuviuDezes", 2, 2), -9.0, G, -4.3))
    g.child(place(F.car("Automobilis"), -11.6, G + 0.01, 0.8, 90))
    g.child(place(F.open_shelf("TvartelioLentyna", "SpintaLentynu4", 1.0, 1.6, 0.4), -13.83, G, -17.4, 90))
    g.child(place(F.barrel("TvartelioStatine"), -11.0, G, -18.6))
    g.child(place(F.boxes("TvartelioDezes", 2, 1), -13.4, G, -18.7))
    g.child(lamp("DirbtuviuLempa", -11.5, G + 2.8, -3.2, drop=0.4, intensity=0.7, rng=6.0, color=(0.9, 0.9, 0.8)))
    g.child(lamp("TvartelioLempute", -12.3, G + 2.4, -17.4, drop=0.3, intensity=0.45, rng=4.0))
    # lamps outside
    g.child(place(F.wall_lamp("PriekioSviestuvas", 1.0, 5.0), 0.9, Y0 + 2.0, 6.17, 0))
    g.child(place(F.wall_lamp("GaloSviestuvas", 0.9, 5.0), 3.1, Y0 + 2.0, -6.17, 180))
    g.child(place(F.wall_lamp("GarazoSviestuvas", 0.7, 5.0), -12.0, G + 2.4, -5.02, 180))
    for i, (x, z) in enumerate(((3.6, -9.6), (11.6, -7.0), (11.6, 4.5), (-10.5, -8.5), (-2.6, 9.6), (6.0, 9.6))):
        g.child(place(F.garden_lamp("SodoZibintas%d" % i), x, G, z))
    g.child(place(F.street_lamp("GatvesZibintas1"), -6.0, G, 15.2, 180))
    g.child(place(F.street_lamp("GatvesZibintas2"), 8.0, G, 15.2, 180))
    # the garden: trees, bushes, a well, old graves, benches
    for i, (x, z, h, r) in enumerate(((-12.5, 10.5, 6.0, 1.9), (12.8, 11.0, 5.2, 1.7), (-4.5, 12.2, 4.5, 1.4),
                                      (13.0, -16.5, 6.5, 2.1), (-5.2, -13.0, 5.0, 1.7), (12.5, 4.0, 5.5, 1.8),
                                      (-13.2, 6.0, 5.0, 1.6), (6.0, -18.5, 4.8, 1.5))):
        g.child(place(F.tree("Medis%d" % i, h, r), x, G, z))
    for i, (x, z, r) in enumerate(((-2.5, 7.0, 0.6), (2.6, 7.1, 0.55), (-9.0, 6.8, 0.7), (9.5, 6.9, 0.65),
                                   (5.0, -7.0, 0.6), (-3.0, -7.0, 0.7), (14.2, -8.0, 0.8), (-14.2, -8.5, 0.7))):
        g.child(place(F.bush("Krumas%d" % i, r), x, G, z))
    g.child(place(F.well("Sulinys"), 7.5, G, -14.0))
    for i, (x, z, yaw) in enumerate(((-6.0, -19.0, 5), (-8.0, -19.1, -8), (-10.2, -13.5, 3))):
        g.child(place(F.gravestone("Kapas%d" % i), x, G, z, yaw))
    g.child(place(F.bench("Suolas1"), -6.0, G, 9.5, 90))
    g.child(place(F.bench("Suolas2"), 4.5, G, -11.0, 0))
    # a vegetable patch in the garden
    for i in range(4):
        g.child(F.part("Lysve%d" % i, (-8.5 + i * 1.3, G + 0.08, -16.0), (0.9, 0.16, 3.0), "dark_wood", [0.5, 0.35, 0.25]))
    return g


def build_furnishings():
    return [ground_floor(), upper_floor(), attic(), cellar(), yard()]

#!/usr/bin/env python3
"""Writes the house level and its screens:

  assets/levels/house.json            layers, prefabs and the ordered list of files the level is made of
  assets/levels/house/*.json          the building, its furniture, its mechanisms, the actors
  assets/levels/prefabs/*.json        doors and gates
  assets/ui/*.json                    the seven UI layers (1280 x 720 reference) and the button bindings
  assets/levels/house.navmesh         the house's navigation mesh, baked by the game (navbake.py)

Bindings are kept only for the operations the game registers, so the output depends on one game:
name its operation list (--operations FILE, as `nightlatch --list-operations` prints it) or the game
itself (--game BIN; default build/app/nightlatch, or $NIGHTLATCH_BIN). The navigation mesh is baked
by that game, or by --baker BIN. The game's own patch files (assets/levels/game/,
assets/text/attach.json) are read from the checkout whatever --out says.

Run from anywhere: python3 tools/house/build_house.py [--game BIN | --operations FILE] [--baker BIN] [--out DIR]
"""

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import anchors  # noqa: E402
import anims  # noqa: E402
import escape  # noqa: E402
import game_links  # noqa: E402
import furnish  # noqa: E402
import mechanisms as M  # noqa: E402
import navbake  # noqa: E402
import structure  # noqa: E402
import ui  # noqa: E402
from level import LAYERS, Obj  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def write(path, data, compact=False):
    """Writes JSON; the big generated geometry files are compact (one top-level object per line), as
    they are read far more often by the game than by people."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if compact:
        rows = [json.dumps(o, ensure_ascii=False, separators=(",", ":")) for o in data["objects"]]
        text = '{"objects":[\n' + ",\n".join(rows) + "\n]}"
    else:
        text = json.dumps(data, indent=1, ensure_ascii=False)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")


def find(objs, name):
    for o in objs:
        for n in o.walk():
            if n.name == name:
                return n
    raise KeyError(name)


def strip_events(roots, prefabs, patched):
    """Animation events call an operation of a component on the animated object: keep them only where a
    game patch attaches that component, so the level loads whatever the game has attached so far."""
    def needs(ctl):
        return {e["call"].split(".")[0] for clip in ctl.get("clips", {}).values() for e in clip.get("events", [])}

    def strip(ctl):
        for clip in ctl.get("clips", {}).values():
            clip.pop("events", None)

    def visit(o, path, check):
        p = path + "/" + o.name if path else o.name
        anim = o.components.get("Animator")
        if isinstance(anim, dict) and isinstance(anim.get("controller"), dict):
            if not all(check(p, cls) for cls in needs(anim["controller"])):
                strip(anim["controller"])
        for c in o.children:
            visit(c, p, check)

    for root in roots:
        visit(root, "", lambda p, cls: game_links.carries(patched, p, cls))
    # a door prefab keeps its events when every door made from it is patched
    instances = {}
    for root in roots:
        for o in root.walk():
            if o.prefab:
                instances.setdefault(o.prefab, []).append(o)
    for name, pf in prefabs.items():
        leaf_paths = [("Durys/%s/%s" % (i.name, i.overrides["Durys"]["name"])) for i in instances.get(name, [])]
        # a prefab nothing is made from keeps none: the loader checks it all the same
        visit(pf, "", lambda p, cls: bool(leaf_paths) and all(game_links.carries(patched, lp + p[len("DurysParent/Durys"):], cls)
                                         if p.startswith("DurysParent/Durys") else False for lp in leaf_paths))


def place_items(furn):
    """The note, the handle and the lockpick start where a reset would put them."""
    note = M.note()
    note.pos = (0.3, 0.004, -0.0013)
    find(furn, "Stalcius2").child(note)
    ring = M.handle()
    ring.pos = (0.3, -0.004, -0.0013)
    find(furn, "Stalcius1").child(ring)
    pick = M.lockpick()
    pick.pos = (-0.0015, -0.00348, -0.00229)
    pick.scale = (0.01, 0.01, 0.01)
    find(furn, "SpintaLentynu3").child(pick)


def parse_args(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    src = ap.add_mutually_exclusive_group()
    src.add_argument("--operations", metavar="FILE", help="the game's operation list, one Class.Operation a line")
    src.add_argument("--game", metavar="BIN", help="ask this built game for its operations (default: %(default)s)",
                     default=os.environ.get("NIGHTLATCH_BIN") or os.path.join(ROOT, "build", "app", "nightlatch"))
    ap.add_argument("--baker", metavar="BIN", help="the game that bakes the navigation mesh (default: --game's)")
    ap.add_argument("--out", metavar="DIR", default=os.path.join(ROOT, "assets"),
                    help="the assets folder to write into (default: the checkout's, %(default)s)")
    return ap.parse_args(argv)


def main(argv=None):
    args = parse_args(argv)
    try:
        known = game_links.read_operations(args.operations) if args.operations else game_links.game_operations(args.game)
    except (OSError, RuntimeError) as e:
        sys.exit("build_house: %s" % e)
    anims.KNOWN = known
    assets = os.path.abspath(args.out)
    levels = os.path.join(assets, "levels")

    prefabs = M.door_prefabs()
    struct = structure.build_structure() + [escape.yard_trap_floor()]
    furn = furnish.build_furnishings()
    place_items(furn)
    mech = [M.door_instances(), M.hatches(), M.safe(), M.safe_spots(), M.zones(), M.trap_corridor(), M.secret_button(),
            M.trap_template(), M.room_centres()]
    cp, _inside, _outside = M.checkpoints()
    mech.append(cp)
    actors = [Obj("Internal", tag="Internal"), M.settings(), M.moon(), M.sky(), M.player(), M.ghost(), M.menu_camera()]
    strip_events(struct + furn + mech + actors, prefabs, game_links.patched_classes())
    for name, obj in prefabs.items():
        write(os.path.join(levels, "prefabs", "%s.json" % name), obj.json())

    write(os.path.join(levels, "house", "building.json"), compact=True, data={"objects": [o.json() for o in struct]})
    write(os.path.join(levels, "house", "furniture.json"), compact=True, data={"objects": [o.json() for o in furn]})
    write(os.path.join(levels, "house", "mechanisms.json"), compact=True, data={"objects": [o.json() for o in mech]})
    write(os.path.join(levels, "house", "actors.json"), {"objects": [o.json() for o in actors]})

    screens = anchors.mirror_pass(anchors.anchor_screens(ui.build_screens()))
    for name, objs in screens.items():
        write(os.path.join(assets, "ui", "%s.json" % name), {"objects": [o.json() for o in objs]})
    write(os.path.join(assets, "ui", "bindings.json"),
          {"patches": game_links.filter_bindings(ui.bindings(), known)})

    house = {
        "layers": LAYERS,
        "prefabs": {name: "prefabs/%s.json" % name for name in sorted(prefabs)},
        "include": ["house/building.json", "house/furniture.json", "house/mechanisms.json", "house/actors.json"]
                   + ["../ui/%s.json" % name for name in screens]
                   + game_links.patch_files() + ["../ui/bindings.json"],
    }
    write(os.path.join(levels, "house.json"), house)
    try:
        navbake.bake(args.baker or args.game, assets)
    except (OSError, RuntimeError) as e:
        sys.exit("build_house: %s" % e)


if __name__ == "__main__":
    main()

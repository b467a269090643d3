"""The house's navigation mesh, baked beside the level (assets/levels/house.navmesh) by the game itself:
`nightlatch --bake-navmesh FILE` loads the level exactly as a launch does (the game's components, their
Awake) and writes the mesh it builds. A launch loads that file instead of building the mesh, as long as
the file was baked from the geometry and settings the level has then (the game checks a hash)."""

import os
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def _stage(assets, tmp):
    """A copy of the written assets with the game's own patch files the level includes (read from the
    checkout whatever --out says), so a level written elsewhere loads as it will from the checkout."""
    staged = os.path.join(tmp, "assets")
    for sub in ("levels", "ui"):
        shutil.copytree(os.path.join(assets, sub), os.path.join(staged, sub),
                        ignore=shutil.ignore_patterns("*.navmesh"))
    for rel in (os.path.join("levels", "game"), os.path.join("text", "attach.json")):
        src, dst = os.path.join(ROOT, "assets", rel), os.path.join(staged, rel)
        if os.path.exists(dst) or not os.path.exists(src):
            continue
        if os.path.isdir(src):
            shutil.copytree(src, dst)
        else:
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copyfile(src, dst)
    return staged


def bake(game, assets, level="house"):
    """Writes assets/levels/<level>.navmesh with `game`; raises with the reason when it cannot."""
    if not os.path.isfile(game):
        raise RuntimeError("no game at %s to bake the navigation mesh (build it first: make build)" % game)
    out = os.path.join(assets, "levels", level + ".navmesh")
    with tempfile.TemporaryDirectory() as tmp:
        same = os.path.realpath(assets) == os.path.realpath(os.path.join(ROOT, "assets"))
        base = assets if same else _stage(assets, tmp)
        prefs = os.path.join(tmp, "prefs")
        os.makedirs(prefs)
        cmd = [game, "--bake-navmesh", out, "--level", os.path.join(base, "levels", level + ".json"), "--prefs", prefs]
        run = subprocess.run(cmd, capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(cmd), run.returncode, run.stderr.strip()))

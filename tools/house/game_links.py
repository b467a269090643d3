"""What the house level links to beyond its own objects: the game's patch files (each game subsystem
attaches its components to the house from its own file) and the UI bindings, keeping only the bindings
whose operation the game registers (a binding to an unknown operation is a load error)."""

import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LEVELS = os.path.join(ROOT, "assets", "levels")


def patch_files():
    """Paths relative to assets/levels of every game patch file, in a stable order."""
    out = []
    game = os.path.join(LEVELS, "game")
    if os.path.isdir(game):
        out += ["game/%s" % f for f in sorted(os.listdir(game)) if f.endswith(".json")]
    if os.path.exists(os.path.join(ROOT, "assets", "text", "attach.json")):
        out.append("../text/attach.json")
    return out


def read_operations(path):
    """The Class.Operation names in a file written by `nightlatch --list-operations` (one a line)."""
    with open(path, encoding="utf-8") as f:
        return set(f.read().split())


def game_operations(exe):
    """Every Class.Operation the game at `exe` registers; raises with the reason when it cannot tell."""
    if not os.path.isfile(exe):
        raise RuntimeError("no game at %s (build it first: make build)" % exe)
    with tempfile.TemporaryDirectory() as prefs:
        run = subprocess.run([exe, "--list-operations", "--prefs", prefs], capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError("%s --list-operations failed (%d): %s" % (exe, run.returncode, run.stderr.strip()))
    return set(run.stdout.split())


def filter_bindings(patches, known):
    """Drops bindings to operations the game does not register yet; says which on stderr."""
    dropped = []
    for target, change in patches.items():
        for cls, fields in change.get("components", {}).items():
            items = fields if isinstance(fields, list) else [fields]
            for item in items:
                for name, value in list(item.items()):
                    if isinstance(value, list) and value and isinstance(value[0], dict) and "call" in value[0]:
                        kept = [b for b in value if b["call"] in known]
                        dropped += ["%s.%s: %s" % (target, name, b["call"]) for b in value if b["call"] not in known]
                        item[name] = kept
    if dropped:
        print("game_links: %d bindings wait for their operations:\n  %s" % (len(dropped), "\n  ".join(dropped)),
              file=sys.stderr)
    return patches


def patched_classes():
    """For every object a game patch file changes: the component classes it attaches, keyed by the
    patch's object name or path."""
    out = {}
    game = os.path.join(LEVELS, "game")
    files = [os.path.join(game, f) for f in sorted(os.listdir(game)) if f.endswith(".json")] if os.path.isdir(game) else []
    attach = os.path.join(ROOT, "assets", "text", "attach.json")
    if os.path.exists(attach):
        files.append(attach)
    for path in files:
        try:
            with open(path, encoding="utf-8") as f:
                doc = json.load(f)
        except (OSError, ValueError):
            continue
        for key, change in doc.get("patches", {}).items():
            out.setdefault(key, set()).update(change.get("components", {}).keys())
    return out


def carries(patched, path, cls):
    """Whether a patch attaches `cls` to the object at `path` (its own name also matches, as the loader
    finds objects by name or path)."""
    name = path.rsplit("/", 1)[-1]
    return any(cls in classes and (key == path or key == name or path.endswith("/" + key))
               for key, classes in patched.items())

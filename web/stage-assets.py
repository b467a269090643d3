#!/usr/bin/env python3
"""The data the browser's page preloads: a copy of assets/ holding only what the browser build reads.

    web/stage-assets.py ASSETS_DIR OUT_DIR

Left out: what the program has baked in (the text catalogue, the links), the test levels, the privacy
page (the game only links to it), and anything in levels/ that is not a level file (a baked navigation
mesh: the browser's navigation library builds its own). OUT_DIR.stamp is rewritten only when the copy
changed, so the link that packs the data runs again exactly then.
"""
import fnmatch
import hashlib
import pathlib
import shutil
import sys

LEFT_OUT = ["text/catalogue.json", "links.json", "levels/showcase.json", "levels/sample.json", "privacy/*"]


def wanted(rel: str) -> bool:
    if any(fnmatch.fnmatch(rel, p) for p in LEFT_OUT):
        return False
    return not (rel.startswith("levels/") and not rel.endswith(".json"))


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    keep = sorted(p.relative_to(src).as_posix() for p in src.rglob("*") if p.is_file())
    keep = [r for r in keep if wanted(r)]
    digest = hashlib.sha256()
    for rel in keep:
        data = (src / rel).read_bytes()
        digest.update(rel.encode() + b"\0" + hashlib.sha256(data).digest())
        dst = out / rel
        if not dst.is_file() or dst.read_bytes() != data:
            dst.parent.mkdir(parents=True, exist_ok=True)
            dst.write_bytes(data)
    kept = set(keep)
    for p in sorted(out.rglob("*"), reverse=True):
        rel = p.relative_to(out).as_posix()
        if p.is_file() and rel not in kept:
            p.unlink()
        elif p.is_dir() and not any(p.iterdir()):
            p.rmdir()
    stamp = out.with_name(out.name + ".stamp")
    new = digest.hexdigest() + "\n"
    if not stamp.is_file() or stamp.read_text() != new:
        stamp.write_text(new)
    return 0


if __name__ == "__main__":
    sys.exit(main())

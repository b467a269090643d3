#!/usr/bin/env bash
# Cuts Noto Sans CJK (regular and bold, the Japanese face that also covers Latin, Cyrillic and Hangul)
# down to the characters the game's texts use: ~110 KB a face instead of ~19 MB.
#   web/subset-fonts.sh OUT_DIR
set -euo pipefail
out=$1
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
chars=$out/chars.txt
# Every string in the assets' JSON (texts, layouts, levels) plus printable ASCII for typed input.
python3 - "$root/assets" >"$chars.new" <<'PY'
import json, pathlib, sys
seen = set(chr(c) for c in range(0x20, 0x7f))
def walk(v):
    if isinstance(v, str): seen.update(v)
    elif isinstance(v, dict):
        for k, x in v.items(): walk(k); walk(x)
    elif isinstance(v, list):
        for x in v: walk(x)
for p in sorted(pathlib.Path(sys.argv[1]).rglob('*.json')):
    walk(json.loads(p.read_text(encoding='utf-8')))
seen.update('…–—“”‘’•·×°')
print(''.join(sorted(seen)))
PY
# SDL_ttf is built without HarfBuzz, so it reads no layout tables (GSUB, GPOS): keeping their features
# would keep every glyph they reach (vertical forms, alternates), twice the size for nothing drawn.
options=(--layout-features= --desubroutinize)
if cmp -s "$chars.new" "$chars" && [[ -f $out/NotoSansCJK-Bold.otf && "$(cat "$out/options.txt" 2>/dev/null)" == "${options[*]}" ]]; then
  rm "$chars.new"
  exit 0
fi
mv "$chars.new" "$chars"
for w in Regular Bold; do
  pyftsubset "/usr/share/fonts/opentype/noto/NotoSansCJK-$w.ttc" --font-number=0 --text-file="$chars" \
    "${options[@]}" --output-file="$out/NotoSansCJK-$w.otf"
done
echo "${options[*]}" >"$out/options.txt"

#!/usr/bin/env bash
# Downloads Debian source packages into DIR without touching the machine's apt setup: a private apt
# configuration whose deb-src entries are this machine's own deb entries, its own lists and cache.
#   scripts/web-fetch-sources.sh DIR PACKAGE...
set -euo pipefail
dir=$1; shift
mkdir -p "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial" "$dir/apt/parts" "$dir/src"
: > "$dir/apt/sources.list"
if [[ -f /etc/apt/sources.list ]]; then
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >> "$dir/apt/sources.list"
fi
for f in /etc/apt/sources.list.d/*.list; do
  [[ -f $f ]] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >> "$dir/apt/sources.list"
done
rm -f "$dir"/apt/parts/*
for f in /etc/apt/sources.list.d/*.sources; do
  [[ -f $f ]] && sed 's/^Types:.*/Types: deb-src/' "$f" > "$dir/apt/parts/$(basename "$f")"
done
apt_opts=(-o Dir::Etc::SourceList="$dir/apt/sources.list" -o Dir::Etc::SourceParts="$dir/apt/parts"
          -o Dir::State::Lists="$dir/apt/lists" -o Dir::Cache="$dir/apt/cache" -o APT::Sandbox::User=root)
if [[ ! -f $dir/apt/updated ]]; then
  apt-get "${apt_opts[@]}" update -q >/dev/null
  touch "$dir/apt/updated"
fi
cd "$dir/src"
for p in "$@"; do
  if ! ls -d "$p"-*/ >/dev/null 2>&1 && ! ls "${p}"_*.dsc >/dev/null 2>&1; then
    # A security update's files can be missing from a mirror: then try the other versions listed.
    if ! apt-get "${apt_opts[@]}" source --download-only -q "$p" >/dev/null 2>&1; then
      ok=0
      for v in $(apt-cache "${apt_opts[@]}" showsrc "$p" | sed -n 's/^Version: //p'); do
        if apt-get "${apt_opts[@]}" source --download-only -q "$p=$v" >/dev/null 2>&1; then ok=1; break; fi
      done
      [[ $ok == 1 ]] || { echo "error: could not download the source of $p" >&2; exit 1; }
    fi
  fi
done

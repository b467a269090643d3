#!/usr/bin/env bash
# The browser build, start to end (make web): installs what it needs, builds the wasm libraries once
# into a cache outside the checkout, builds the game with emscripten and writes the site folder:
#   scripts/web-build.sh BUILD_DIR CACHE_DIR      -> BUILD_DIR/site/{index.html,nightlatch.js,.wasm,.data,...}
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "$1")
cache=$(realpath -m "$2")
jobs=${JOBS:-4}

# Debian packages: emscripten, the headless browser, the font cutter, and what the native build has.
packages=(emscripten chromium fonttools fonts-noto-cjk nlohmann-json3-dev libopenal-dev cmake ninja-build ccache dpkg-dev
          python3)
missing=()
for p in "${packages[@]}"; do
  [[ $(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true) == "install ok installed" ]] || missing+=("$p")
done
# A node that comes with its own npm (as some machines have) is kept; otherwise Debian's.
command -v npm >/dev/null 2>&1 || missing+=(npm)
if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  run=(); [[ $(id -u) -eq 0 ]] || run=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${run[@]}" apt-get update -q
  "${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
export NODE_PATH=/usr/share/nodejs  # emcc's own node modules (acorn) live there

# Node packages, exactly as locked: the navigation library for wasm and the browser driver.
if [[ ! -d $root/web/node_modules/@recast-navigation/core ]] ||
   [[ $root/web/package-lock.json -nt $root/web/node_modules/.package-lock.json ]]; then
  (cd "$root/web" && npm ci --no-audit --no-fund --loglevel=error)
fi

JOBS=$jobs bash "$root/scripts/web-deps.sh" "$cache"
bash "$root/web/subset-fonts.sh" "$build/fonts"

mkdir -p "$build"
if [[ ! -f $build/CMakeCache.txt ]]; then
  emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DNL_WEB_PREFIX="$cache/prefix" -DNL_WEB_FONT_DIR="$build/fonts" \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >"$build/configure.log" 2>&1 \
    || { tail -n 40 "$build/configure.log" >&2; exit 1; }
fi
cmake --build "$build" -j "$jobs" --target nightlatch

# The bare WebGL2 page the test measures the game's first frame against.
if [[ ! -f $build/bare/bare.js || $root/web/bare/bare.c -nt $build/bare/bare.js ]]; then
  mkdir -p "$build/bare"
  emcc -O2 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 "$root/web/bare/bare.c" -o "$build/bare/bare.js"
fi

site=$build/site
rm -rf "$site"
mkdir -p "$site/nav" "$site/bare"
cp "$root"/web/page/* "$site/"
cp "$build"/app/nightlatch.{js,wasm,data} "$site/"
cp "$root/web/nav/nav-bridge.mjs" "$site/nav/"
nm=$root/web/node_modules/@recast-navigation
cp "$nm/core/dist/index.mjs" "$site/nav/core.mjs"
cp "$nm/wasm/dist/recast-navigation.wasm.js" "$nm/wasm/dist/recast-navigation.wasm.wasm" "$site/nav/"
cp "$root/web/bare/index.html" "$build"/bare/bare.{js,wasm} "$site/bare/"
echo "site ready in $site"

# What a player's browser downloads, gzipped as a server would send it (bare/ is the test's yardstick,
# not part of the game). The limit is 2,000,000 bytes.
total=0
printf '%-34s %10s %10s\n' "file the page loads" bytes gzipped
for f in index.html page.mjs nightlatch.js nightlatch.wasm nightlatch.data nav/nav-bridge.mjs nav/core.mjs \
         nav/recast-navigation.wasm.js nav/recast-navigation.wasm.wasm; do
  z=$(gzip -9 -c "$site/$f" | wc -c)
  total=$((total + z))
  printf '%-34s %10d %10d\n' "$f" "$(stat -c %s "$site/$f")" "$z"
done
verdict=within; ((total <= 2000000)) || verdict=OVER
printf '%-34s %10s %10d  (limit 2000000: %s)\n' "total" "" "$total" "$verdict"

#!/usr/bin/env bash
# Builds the libraries the browser build links (zlib, FreeType, SDL2, SDL2_ttf, Bullet) for wasm from
# Debian's source packages, once, into a cache folder outside the checkout:
#   scripts/web-deps.sh CACHE_DIR      (the libraries and headers end up in CACHE_DIR/prefix)
# Each library is built only when its stamp file is missing, so a second run does nothing.
set -euo pipefail
cache=$(realpath -m "$1")
here=$(cd "$(dirname "$0")" && pwd)
prefix=$cache/prefix
src=$cache/src
work=$cache/work
jobs=${JOBS:-4}
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$work"
export NODE_PATH=/usr/share/nodejs

bash "$here/web-fetch-sources.sh" "$cache" zlib freetype libsdl2 libsdl2-ttf bullet

# Unpacks SOURCE_PACKAGE (Debian's patches applied) into $work and prints the folder.
unpack() {
  local dsc
  dsc=$(ls "$src/$1"_*.dsc | head -n1)
  local dir=$work/$1
  if [[ ! -d $dir ]]; then
    dpkg-source --no-check -x "$dsc" "$dir" >/dev/null
  fi
  echo "$dir"
}

cm() {  # configure and build a CMake project for wasm: cm SRC BUILD [cmake args...]
  local s=$1 b=$2; shift 2
  emcmake cmake -S "$s" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >"$b.log" 2>&1 \
    || { tail -n 40 "$b.log" >&2; return 1; }
}

zlib() {
  [[ -f $prefix/.zlib ]] && return 0
  local d; d=$(unpack zlib)
  # Debian's zlib source drops the Windows files its CMake project names: compile the library directly.
  mkdir -p "$work/zlib-build"
  local objs=() f
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
           trees uncompr zutil; do
    ccache emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$d/$f.c" -o "$work/zlib-build/$f.o" || return 1
    objs+=("$work/zlib-build/$f.o")
  done
  rm -f "$prefix/lib/libz.a"
  emar rcs "$prefix/lib/libz.a" "${objs[@]}" || return 1
  cp "$d/zlib.h" "$d/zconf.h" "$prefix/include/" || return 1
  touch "$prefix/.zlib"
}

freetype() {
  [[ -f $prefix/.freetype ]] && return 0
  local d; d=$(unpack freetype)
  # FreeType's own zlib copy would clash with the one everything else links.
  cm "$d" "$work/freetype-build" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$prefix" \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  ninja -C "$work/freetype-build" -j "$jobs" install >>"$work/freetype-build.log"
  [[ -f $prefix/lib/libfreetype.a ]]
  touch "$prefix/.freetype"
}

sdl2() {
  [[ -f $prefix/.sdl2 ]] && return 0
  local d; d=$(unpack libsdl2)
  cm "$d" "$work/sdl2-build" -DSDL_THREADS=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  ninja -C "$work/sdl2-build" -j "$jobs" install >>"$work/sdl2-build.log"
  touch "$prefix/.sdl2"
}

sdl2_ttf() {
  [[ -f $prefix/.sdl2_ttf ]] && return 0
  local d; d=$(unpack libsdl2-ttf)
  cm "$d" "$work/sdl2-ttf-build" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
  ninja -C "$work/sdl2-ttf-build" -j "$jobs" install >>"$work/sdl2-ttf-build.log"
  touch "$prefix/.sdl2_ttf"
}

bullet() {
  [[ -f $prefix/.bullet ]] && return 0
  local d; d=$(unpack bullet)
  cm "$d" "$work/bullet-build" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
    -DUSE_GLUT=OFF -DINSTALL_LIBS=OFF
  # Only the three libraries the game links.
  ninja -C "$work/bullet-build" -j "$jobs" BulletDynamics BulletCollision LinearMath >>"$work/bullet-build.log"
  mkdir -p "$prefix/include/bullet"
  (cd "$d/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  for l in BulletDynamics BulletCollision LinearMath; do
    cp "$(find "$work/bullet-build/src" -name "lib$l.a" | head -n1)" "$prefix/lib/"
  done
  cat >"$prefix/lib/pkgconfig/bullet.pc" <<PC
prefix=$prefix
Name: bullet
Description: Bullet physics for wasm
Version: 3.24
Cflags: -I\${prefix}/include/bullet
Libs: -L\${prefix}/lib -lBulletDynamics -lBulletCollision -lLinearMath
PC
  touch "$prefix/.bullet"
}

# SDL2's configure is the long pole: run it beside the zlib -> FreeType chain and Bullet. A step that
# fails leaves no stamp, so the next run tries it again.
(set -e; sdl2) & p1=$!
(set -e; bullet) & p2=$!
(set -e; zlib; freetype) & p3=$!
status=0
wait $p1 || status=1
wait $p2 || status=1
wait $p3 || status=1
((status == 0)) || { echo "error: building the wasm libraries failed (logs in $work)" >&2; exit 1; }
(set -e; sdl2_ttf)
echo "wasm libraries ready in $prefix"

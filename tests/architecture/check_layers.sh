#!/usr/bin/env bash
# Fails when game/ includes a library header or engine/ includes a game header.
set -u
status=0
libs='#include *[<"](SDL|SDL2/|GL/|GLES|epoxy/|bullet/|btBullet|Bullet|LinearMath/|BulletCollision/|BulletDynamics/|Recast|Detour|DetourCrowd|recastnavigation/|AL/|al\.h|alc\.h|SDL_ttf)'
if hits=$(grep -rnE "$libs" game/ 2>/dev/null); [ -n "$hits" ]; then
  echo "game/ must reach libraries only through engine/ headers:"; echo "$hits"; status=1
fi
if hits=$(grep -rnE '#include *"game/' engine/ 2>/dev/null); [ -n "$hits" ]; then
  echo "engine/ must not include game/ headers:"; echo "$hits"; status=1
fi
# Public engine headers outside backend folders must not expose a library either.
if hits=$(find engine -name '*.h' -not -path '*/sdl/*' -not -path '*/gl/*' -not -path '*/openal/*' -not -path '*/bullet/*' -not -path '*/detour/*' -not -path '*/recast/*' -not -path '*/ttf/*' -print0 | xargs -0 grep -nE "$libs" 2>/dev/null); [ -n "$hits" ]; then
  echo "engine headers outside backend folders include a library header:"; echo "$hits"; status=1
fi
# game/common/ sits below every game folder: it includes the engine and itself only.
if hits=$(grep -rnE '#include *"game/' game/common/ 2>/dev/null | grep -v '#include *"game/common/'); [ -n "$hits" ]; then
  echo "game/common/ must not include other game folders:"; echo "$hits"; status=1
fi
# The automatic player drives the game from outside, as a player does: no game folder may reach it.
if hits=$(grep -rnE '#include *"game/autoplay/' game/ 2>/dev/null | grep -v '^game/autoplay/'); [ -n "$hits" ]; then
  echo "game/ must not include game/autoplay/:"; echo "$hits"; status=1
fi
# One class per place: a class's files live in one folder (a file named after a class, or after a class
# and the part it adds, such as PlayerManagerEnd.cpp, sits beside that class's header).
for f in $(find game -name '*.cpp' -o -name '*.h'); do
  dir=$(dirname "$f"); base=$(basename "$f"); base=${base%.*}
  for h in $(find game -name '*.h' -not -path "$dir/*"); do
    cls=$(basename "$h" .h)
    case "$base" in "$cls"?*) case "${base#$cls}" in [A-Z]*)
      if [ ! -f "$dir/$cls.h" ]; then echo "$f adds to $cls, whose header is $h"; status=1; fi;; esac;; esac
  done
done
[ $status -eq 0 ] && echo "layers ok"
exit $status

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
[ $status -eq 0 ] && echo "layers ok"
exit $status

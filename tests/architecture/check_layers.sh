#!/usr/bin/env bash
# Fails when game/ includes a library header or engine/ includes a game header, when anything but an
# engine module or another backend reaches a backend, or when a front's target links its backend.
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
# Backends (engine/<subsystem>/<backend>/, and the UI's drawing through the renderer in engine/ui/render/)
# are picked by the subsystem's module (engine/<subsystem>/<Subsystem>Module.cpp) and by nothing else:
# not by the game, not by the app, not by a front.
backend='#include *"engine/([a-z]+/(sdl|gl|null|openal|bullet|detour|ttf|scripted|desktop)|ui/render)/'
if hits=$(grep -rnE "$backend" game/ app/ 2>/dev/null); [ -n "$hits" ]; then
  echo "game/ and app/ must pick backends through the engine's modules (<Subsystem>Module.h):"; echo "$hits"; status=1
fi
fronts=$(find engine -name '*.cpp' -o -name '*.h' | grep -vE '^engine/([a-z]+/(sdl|gl|null|openal|bullet|detour|ttf|scripted|desktop)|ui/render|[a-z]+/tools)/' | grep -v 'Module\.cpp$')
if hits=$(echo "$fronts" | xargs grep -nE "$backend" 2>/dev/null); [ -n "$hits" ]; then
  echo "engine fronts must not include a backend (only their module does):"; echo "$hits"; status=1
fi
# A front's own target names none of its backends (the configure also checks what it reaches).
if hits=$(python3 - <<'PY'
import glob, re
for path in sorted(glob.glob("engine/*/CMakeLists.txt")):
    text = open(path).read()
    calls = {m.group(1): m.group(0) for m in re.finditer(r"nl_add_library\(NAME (\w+)[^)]*\)", text)}
    for m in re.finditer(r"nl_add_backend\(NAME (\w+) FRONT (\w+)", text):
        backend, front = m.groups()
        if front in calls and re.search(r"\b%s\b" % backend, calls[front]):
            print(f"{path}: {front} links its backend {backend}")
PY
); [ -n "$hits" ]; then
  echo "$hits"; status=1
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

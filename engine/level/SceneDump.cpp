/*
 * Walks the scene depth first and flattens it into one array, so parentage shows only in each
 * object's path. The registry decides what a component writes: each of its field entries turns its
 * own value into JSON.
 */
#include "engine/level/SceneDump.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace nl {

nlohmann::json DumpScene(const Scene& scene, const ComponentRegistry& registry) {
  using nlohmann::json;
  json objects = json::array();
  scene.ForEachDepthFirst([&](SceneObject& o) {
    const Transform& t = o.GetTransform();
    Vec3 p = t.Position();
    Vec3 r = t.EulerAngles();
    json comps = json::array();
    for (auto& c : o.Components()) {
      // A component the registry has no class for still gets an entry, with class "?" and empty
      // fields, so the dump shows that it exists.
      const ClassInfo* info = registry.FindFor(*c);
      json fields = json::object();
      if (info)
        for (auto& f : info->fields) fields[f.name] = f.write(*c);
      comps.push_back({{"class", info ? info->name : std::string("?")}, {"enabled", c->Enabled()}, {"fields", fields}});
    }
    objects.push_back({{"path", o.Path()},
                       {"name", o.Name()},
                       {"tag", o.Tag()},
                       {"layer", o.Layer()},
                       {"active", o.ActiveSelf()},
                       {"position", {p.x, p.y, p.z}},
                       {"rotation", {r.x, r.y, r.z}},
                       {"components", comps}});
  });
  return json{{"objects", objects}};
}

}  // namespace nl

// Loads levels, prefabs and UI layouts from JSON into a Scene.
//
// File format:
//   { "layers":  { "8": "Interactive", "9": "Player", ... },
//     "prefabs": { "Door": { <object> }, "Drawer": "prefabs/drawer.json" },  // inline or a file
//     "include": [ "../ui/menu.json" ],   // more files of this format, loaded first, paths relative
//     "objects": [ <object>, ... ],
//     "patches": { "Internal": { <partial object> } } }  // applied last, to objects that exist by then
//   <object> = { "name": "DurysParent5", "tag": "door", "layer": 8 | "Interactive", "active": true,
//                "position": [x, y, z], "rotation": [ex, ey, ez] (Euler degrees), "scale": [x, y, z],
//                "components": { "Door": { "closed": true }, "AudioSource": [ {...}, {...} ] },
//                "children": [ <object>, ... ],
//                "prefab": "Door",            // start from a prefab, then apply the keys above
//                "overrides": { "Leaf/Handle": { <partial object> } } }  // keys applied to descendants
//
// Validation: an unknown key, component class, field, value type, reference or bound operation stops
// the load with "<file>: <JSON path>: expected ..., got ..."; whatever was created is removed, so nothing
// is half-loaded. On success every new object is awoken and the subsystems hear OnLevelLoaded.
#pragma once

#include <optional>
#include <string>

namespace nl {

class Scene;
class ComponentRegistry;

class LevelLoader {
 public:
  LevelLoader(Scene& scene, const ComponentRegistry& registry) : scene_(scene), registry_(registry) {}

  // Returns the error message, or nothing on success.
  std::optional<std::string> LoadFile(const std::string& path);
  // `name` is used in messages; relative includes and prefab files are read from `baseDir`.
  std::optional<std::string> LoadText(const std::string& text, const std::string& name, const std::string& baseDir);

 private:
  // `file`: what the scene records as the level's file (Scene::LevelFile) when this is a top-level load.
  std::optional<std::string> Load(const std::string& text, const std::string& name, const std::string& baseDir,
                                  const std::string& file);

  Scene& scene_;
  const ComponentRegistry& registry_;
};

}  // namespace nl

#include "engine/level/LevelLoader.h"

#include "engine/core/JsonPointer.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace nl {

namespace fs = std::filesystem;

namespace {

struct LoadError {
  std::string message;
};

std::string Got(const Json& j) {
  std::string s = j.dump();
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

struct Prefab {
  Json definition;
  std::string file;  // display name for messages
  std::string path;  // JSON path of the definition inside that file
};

struct PendingRefs {
  Component* component;
  const ClassInfo* cls;
  std::string file;
  std::string path;  // ".../components/Door"
};

class Session {
 public:
  Session(Scene& scene, const ComponentRegistry& registry) : scene_(scene), registry_(registry) {
    for (int i = 0; i < 32; ++i) savedLayers_[i] = scene.LayerName(i);
  }

  void LoadDocument(const std::string& text, const std::string& file, const fs::path& baseDir) {
    if (!loading_.insert(fs::weakly_canonical(baseDir / file).string()).second)
      Fail(file, "", "a file that does not include itself", "an include cycle");
    Json doc;
    try {
      doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
      throw LoadError{file + ": invalid JSON: " + e.what()};
    }
    if (!doc.is_object()) Fail(file, "", "an object with \"objects\"", Got(doc));
    for (auto& [k, v] : doc.items())
      if (k != "layers" && k != "prefabs" && k != "include" && k != "objects" && k != "patches")
        Fail(file, "/" + EscapeJsonPointer(k), "one of \"layers\", \"prefabs\", \"include\", \"objects\", \"patches\"",
             "an unknown key");
    if (doc.contains("layers")) ReadLayers(doc["layers"], file);
    if (doc.contains("prefabs")) ReadPrefabs(doc["prefabs"], file, baseDir);
    if (doc.contains("include")) {
      const Json& inc = doc["include"];
      if (!inc.is_array()) Fail(file, "/include", "an array of file names", Got(inc));
      for (size_t i = 0; i < inc.size(); ++i) {
        if (!inc[i].is_string()) Fail(file, "/include/" + std::to_string(i), "a file name", Got(inc[i]));
        fs::path p = baseDir / inc[i].get<std::string>();
        std::string sub = ReadFile(p, file, "/include/" + std::to_string(i));
        LoadDocument(sub, p.filename().string(), p.parent_path());
      }
    }
    if (doc.contains("objects")) {
      const Json& objs = doc["objects"];
      if (!objs.is_array()) Fail(file, "/objects", "an array of objects", Got(objs));
      for (size_t i = 0; i < objs.size(); ++i) {
        Build(objs[i], file, "/objects/" + std::to_string(i), nullptr, 0);
      }
    }
    if (doc.contains("patches")) {
      // Changes to objects that exist by now (from this file, its includes or earlier ones): how each
      // game subsystem attaches its components to the house without editing the house itself.
      const Json& patches = doc["patches"];
      if (!patches.is_object()) Fail(file, "/patches", "an object from object name or path to changes", Got(patches));
      for (auto& [k, v] : patches.items()) {
        std::string at = "/patches/" + EscapeJsonPointer(k);
        SceneObject* target = scene_.Find(k);
        if (!target) Fail(file, at, "the name or path of an existing object", "\"" + k + "\" (no such object)");
        Apply(*target, v, file, at, 0, false);
      }
    }
  }

  void ResolveAll() {
    for (auto& p : pendingRefs_) {
      for (auto& f : p.cls->fields) {
        if (!f.resolve) continue;
        if (auto err = f.resolve(*p.component, scene_, p.component->Object()))
          Fail(p.file, p.path + "/" + EscapeJsonPointer(f.name) + err->subPath, err->expected,
               err->got.empty() ? "an unresolvable value" : err->got);
      }
    }
    for (auto& e : pendingEvents_) CheckBindings(e);
  }

  void Rollback() {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it)
      if (SceneObject* o = scene_.Resolve(*it)) scene_.DestroyImmediateSilently(*o);
    for (int i = 0; i < 32; ++i) scene_.SetLayerName(i, savedLayers_[i]);
  }

  [[noreturn]] static void Fail(const std::string& file, const std::string& path, const std::string& expected,
                                const std::string& got) {
    throw LoadError{file + ": " + (path.empty() ? "/" : path) + ": expected " + expected + ", got " + got};
  }

  static std::string ReadFile(const fs::path& p, const std::string& file, const std::string& path) {
    std::ifstream in(p, std::ios::binary);
    if (!in) Fail(file, path, "a readable file", "\"" + p.string() + "\" (cannot open)");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  struct EventCheck {
    Json list;
    SceneObject* owner;
    std::string file;
    std::string path;
  };

  void ReadLayers(const Json& layers, const std::string& file) {
    if (!layers.is_object()) Fail(file, "/layers", "an object from layer number to name", Got(layers));
    for (auto& [k, v] : layers.items()) {
      std::string path = "/layers/" + EscapeJsonPointer(k);
      int index = -1;
      try {
        size_t used = 0;
        index = std::stoi(k, &used);
        if (used != k.size()) index = -1;
      } catch (...) {
      }
      if (index < 0 || index > 31) Fail(file, path, "a layer number from 0 to 31 as the key", "\"" + k + "\"");
      if (!v.is_string() || v.get<std::string>().empty()) Fail(file, path, "a layer name", Got(v));
      scene_.SetLayerName(index, v.get<std::string>());
    }
  }

  void ReadPrefabs(const Json& prefabs, const std::string& file, const fs::path& baseDir) {
    if (!prefabs.is_object()) Fail(file, "/prefabs", "an object from prefab name to definition", Got(prefabs));
    for (auto& [k, v] : prefabs.items()) {
      std::string path = "/prefabs/" + EscapeJsonPointer(k);
      if (v.is_string()) {
        fs::path p = baseDir / v.get<std::string>();
        std::string text = ReadFile(p, file, path);
        Json def;
        try {
          def = Json::parse(text);
        } catch (const Json::parse_error& e) {
          throw LoadError{p.filename().string() + ": invalid JSON: " + e.what()};
        }
        if (!def.is_object()) Fail(p.filename().string(), "", "an object", Got(def));
        prefabs_[k] = Prefab{def, p.filename().string(), ""};
      } else if (v.is_object()) {
        prefabs_[k] = Prefab{v, file, path};
      } else {
        Fail(file, path, "an object or a file name", Got(v));
      }
    }
  }

  SceneObject& Build(const Json& j, const std::string& file, const std::string& path, SceneObject* parent,
                     int depth) {
    if (depth > 64) Fail(file, path, "a nesting depth under 64", "deeper nesting (a prefab that contains itself?)");
    if (!j.is_object()) Fail(file, path, "an object", Got(j));
    SceneObject* obj = nullptr;
    if (j.contains("prefab")) {
      const Json& pn = j["prefab"];
      if (!pn.is_string()) Fail(file, path + "/prefab", "a prefab name", Got(pn));
      auto it = prefabs_.find(pn.get<std::string>());
      if (it == prefabs_.end()) Fail(file, path + "/prefab", "the name of a known prefab", Got(pn));
      Prefab pf = it->second;  // copy: building may add prefabs (none today) and invalidate
      obj = &Build(pf.definition, pf.file, pf.path, parent, depth + 1);
    } else {
      if (!j.contains("name")) Fail(file, path + "/name", "an object name", "nothing");
      obj = &scene_.CreateObject("", parent);
      if (!parent) created_.push_back(obj->Handle());  // so a later mistake can take it back
    }
    Apply(*obj, j, file, path, depth, true);
    return *obj;
  }

  // Applies the keys of an object description to an existing object (a new one or a prefab copy).
  void Apply(SceneObject& obj, const Json& j, const std::string& file, const std::string& path, int depth,
             bool allowPrefabKeys) {
    if (!j.is_object()) Fail(file, path, "an object", Got(j));
    static const std::set<std::string> keys = {"name", "tag", "layer", "active", "position", "rotation",
                                                "scale", "components", "children", "prefab", "overrides"};
    for (auto& [k, v] : j.items()) {
      std::string at = path + "/" + EscapeJsonPointer(k);
      if (!keys.count(k) || (!allowPrefabKeys && (k == "prefab" || k == "overrides")))
        Fail(file, at, "one of \"name\", \"tag\", \"layer\", \"active\", \"position\", \"rotation\", \"scale\", "
                       "\"components\", \"children\", \"prefab\", \"overrides\"",
             "an unknown key \"" + k + "\"");
      try {
        if (k == "name") {
          if (!v.is_string() || v.get<std::string>().empty()) throw FieldError{"", "a non-empty string"};
          obj.SetName(v.get<std::string>());
        } else if (k == "tag") {
          if (!v.is_string()) throw FieldError{"", "a string"};
          obj.SetTag(v.get<std::string>());
        } else if (k == "layer") {
          if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 31) obj.SetLayer(v.get<int>());
          else if (v.is_string() && scene_.NameToLayer(v.get<std::string>()) >= 0)
            obj.SetLayer(scene_.NameToLayer(v.get<std::string>()));
          else throw FieldError{"", "a layer number from 0 to 31 or a layer name from \"layers\""};
        } else if (k == "active") {
          bool b;
          FieldTraits<bool>::Read(v, b);
          obj.SetActive(b);
        } else if (k == "position") {
          Vec3 p;
          FieldTraits<Vec3>::Read(v, p);
          obj.GetTransform().SetLocalPosition(p);
        } else if (k == "rotation") {
          Vec3 e;
          FieldTraits<Vec3>::Read(v, e);
          obj.GetTransform().SetLocalEulerAngles(e);
        } else if (k == "scale") {
          Vec3 s;
          FieldTraits<Vec3>::Read(v, s);
          obj.GetTransform().SetLocalScale(s);
        }
      } catch (const FieldError& e) {
        Fail(file, at + e.subPath, e.expected, e.got.empty() ? Got(e.subPath.empty() ? v : v.at(Json::json_pointer(e.subPath))) : e.got);
      }
    }
    if (j.contains("components")) ApplyComponents(obj, j["components"], file, path + "/components");
    if (j.contains("children")) {
      const Json& ch = j["children"];
      if (!ch.is_array()) Fail(file, path + "/children", "an array of objects", Got(ch));
      for (size_t i = 0; i < ch.size(); ++i) Build(ch[i], file, path + "/children/" + std::to_string(i), &obj, depth + 1);
    }
    if (j.contains("overrides")) {
      const Json& ov = j["overrides"];
      if (!ov.is_object()) Fail(file, path + "/overrides", "an object from child path to changes", Got(ov));
      for (auto& [k, v] : ov.items()) {
        std::string at = path + "/overrides/" + EscapeJsonPointer(k);
        SceneObject* target = (k.empty() || k == ".") ? &obj : obj.FindChild(k);
        if (!target) Fail(file, at, "the path of a child of the prefab", "\"" + k + "\" (no such child)");
        Apply(*target, v, file, at, depth + 1, false);
      }
    }
  }

  void ApplyComponents(SceneObject& obj, const Json& comps, const std::string& file, const std::string& path) {
    if (!comps.is_object()) Fail(file, path, "an object from component class to fields", Got(comps));
    for (auto& [cls, v] : comps.items()) {
      std::string at = path + "/" + EscapeJsonPointer(cls);
      const ClassInfo* info = registry_.Find(cls);
      if (!info) Fail(file, at, "a known component class", "\"" + cls + "\"");
      if (!info->create) Fail(file, at, "a component class that can be created", "\"" + cls + "\" (abstract)");
      if (v.is_array()) {
        // Several components of one class: the i-th entry sets the i-th one (created as needed).
        for (size_t i = 0; i < v.size(); ++i) ApplyOne(obj, *info, v[i], file, at + "/" + std::to_string(i), i);
      } else {
        ApplyOne(obj, *info, v, file, at, 0);
      }
    }
  }

  void ApplyOne(SceneObject& obj, const ClassInfo& info, const Json& fields, const std::string& file,
                const std::string& path, size_t index) {
    if (!fields.is_object()) Fail(file, path, "an object of fields", Got(fields));
    std::vector<Component*> existing;
    for (auto& c : obj.Components())
      if (registry_.FindFor(*c) == &info) existing.push_back(c.get());
    Component* c = nullptr;
    if (index < existing.size()) {
      c = existing[index];
    } else {
      c = &obj.AddComponent(info.create());
      pendingRefs_.push_back(PendingRefs{c, &info, file, path});
    }
    for (auto& [name, value] : fields.items()) {
      std::string at = path + "/" + EscapeJsonPointer(name);
      if (name == "enabled") {
        if (!value.is_boolean()) Fail(file, at, "a bool", Got(value));
        c->SetEnabled(value.get<bool>());
        continue;
      }
      const FieldInfo* f = info.FindField(name);
      if (!f) Fail(file, at, "a field of " + info.name, "\"" + name + "\"");
      try {
        f->read(*c, value);
      } catch (const FieldError& e) {
        std::string got = e.got;
        if (got.empty()) {
          try {
            got = Got(e.subPath.empty() ? value : value.at(Json::json_pointer(e.subPath)));
          } catch (...) {
            got = "nothing";
          }
        }
        Fail(file, at + e.subPath, e.expected, got);
      }
      if (f->typeName == FieldTraits<EventList>::Expected())
        pendingEvents_.push_back(EventCheck{value, &obj, file, at});
    }
  }

  void CheckBindings(EventCheck& e) {
    for (size_t i = 0; i < e.list.size(); ++i) {
      std::string at = e.path + "/" + std::to_string(i);
      const Json& b = e.list[i];
      std::string call = b["call"].get<std::string>();
      size_t dot = call.rfind('.');
      const ClassInfo* target = registry_.Find(std::string_view(call).substr(0, dot));
      if (!target) Fail(e.file, at + "/call", "a known component class before the dot", "\"" + call + "\"");
      const OperationInfo* op = target->FindOperation(call.substr(dot + 1));
      if (!op) Fail(e.file, at + "/call", "an operation registered for " + target->name, "\"" + call + "\"");
      ValueKind given = ValueKind::None;
      if (b.contains("arg")) {
        const Json& a = b["arg"];
        given = a.is_boolean() ? ValueKind::Bool
                : a.is_number_integer() ? ValueKind::Int
                : a.is_number() ? ValueKind::Float
                                : ValueKind::String;
      }
      bool ok = given == op->argument || (op->argument == ValueKind::Float && given == ValueKind::Int);
      if (!ok) Fail(e.file, b.contains("arg") ? at + "/arg" : at, ValueKindName(op->argument), ValueKindName(given));
      if (b.contains("target")) {
        std::string t = b["target"].get<std::string>();
        if (!ResolveObjectPath(scene_, *e.owner, t))
          Fail(e.file, at + "/target", "the name or path of an existing object", "\"" + t + "\" (no such object)");
      }
    }
  }

  Scene& scene_;
  const ComponentRegistry& registry_;
  std::map<std::string, Prefab> prefabs_;
  std::vector<ObjectHandle> created_;
  std::vector<PendingRefs> pendingRefs_;
  std::vector<EventCheck> pendingEvents_;
  std::set<std::string> loading_;
  std::array<std::string, 32> savedLayers_;
};

}  // namespace

std::optional<std::string> LevelLoader::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fs::path(path).filename().string() + ": cannot open \"" + path + "\"";
  std::stringstream ss;
  ss << in.rdbuf();
  fs::path p(path);
  return LoadText(ss.str(), p.filename().string(), p.parent_path().string());
}

std::optional<std::string> LevelLoader::LoadText(const std::string& text, const std::string& name,
                                                 const std::string& baseDir) {
  bool wasLoading = scene_.Loading();
  scene_.BeginLoading();
  Session session(scene_, registry_);
  try {
    session.LoadDocument(text, name, baseDir.empty() ? fs::path(".") : fs::path(baseDir));
    session.ResolveAll();
  } catch (const LoadError& e) {
    session.Rollback();
    if (!wasLoading) scene_.CancelLoading();
    return e.message;
  }
  if (!wasLoading) scene_.ActivateLoaded();
  return std::nullopt;
}

}  // namespace nl

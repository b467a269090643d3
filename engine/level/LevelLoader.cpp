#include "engine/level/LevelLoader.h"
#include "engine/core/FileBytes.h"

#include "engine/core/JsonPointer.h"
#include "engine/core/JsonRead.h"
#include "engine/core/LevelBounds.h"
#include "engine/level/LevelJson.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <vector>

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

std::string Got(const Json& j) { return DescribeJson(j); }

// The value at `subPath` inside `j` for a message; "nothing" when there is none.
std::string GotAt(const Json& j, const std::string& subPath) {
  if (subPath.empty()) return Got(j);
  try {
    return Got(j.at(Json::json_pointer(subPath)));
  } catch (...) {
    return "nothing";
  }
}

std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

std::string VecText(const Vec3& v) { return "[" + Number(v.x) + "," + Number(v.y) + "," + Number(v.z) + "]"; }

bool WithinLevel(const Vec3& p) {
  return std::fabs(p.x) <= kLevelHalfExtent && std::fabs(p.y) <= kLevelHalfExtent && std::fabs(p.z) <= kLevelHalfExtent;
}

const std::string kInLevel = "within the level's bounds (" + Number(kLevelHalfExtent) + " m from the origin on each axis)";

// A file's text parsed, or why not: a file that would not open, or the parser's message.
struct ParsedFile {
  bool opened = false;
  std::optional<std::string> error;
  Json doc;
};

ParsedFile ReadAndParse(const fs::path& p) {
  ParsedFile r;
  std::optional<std::string> text = ReadFileBytes(p.string());
  if (!text) return r;
  r.opened = true;
  r.error = ParseLevelJson(*text, p.filename().string(), r.doc);
  return r;
}

// Reads and parses the files a level names (prefab files, includes) on worker threads a few files
// ahead of the load, in the order the load reaches them: parsing is a third of the house's load, each
// file parses on its own, and the load itself, which builds the scene, stays on the calling thread
// and takes each file when it gets there, so what it does and the first mistake it reports are the
// same as reading each file then. A few at a time bounds the parsed files held at once. The browser
// has no threads: there each file is read when reached.
class ReadAhead {
 public:
  static constexpr size_t kWidth = kLevelThreads ? 3 : 0;

  // `files` come next, before whatever was planned earlier (a document's own files come before the
  // rest of the files of the document that included it).
  void Plan(const std::vector<fs::path>& files) {
    if (kWidth == 0) return;
    pending_.insert(pending_.begin(), files.begin(), files.end());
    Fill();
  }

  // Takes a file the load is done with apart on a worker: freeing a big document costs the calling
  // thread about a quarter of what parsing it did.
  void Dispose(ParsedFile&& f) {
    if (kWidth == 0) return;
    disposing_.push_back(std::async(std::launch::async, [f = std::move(f)]() mutable { f = ParsedFile(); }));
  }

  // The file read and parsed: by a worker when planned and started, here and now otherwise.
  ParsedFile Take(const fs::path& p) {
    const std::string key = p.string();
    for (auto it = running_.begin(); it != running_.end(); ++it)
      if (it->first == key) {
        ParsedFile r = it->second.get();
        running_.erase(it);
        Fill();
        return r;
      }
    if (auto it = std::find(pending_.begin(), pending_.end(), p); it != pending_.end()) pending_.erase(it);
    return ReadAndParse(p);
  }

 private:
  void Fill() {
    while (running_.size() < kWidth && !pending_.empty()) {
      fs::path p = std::move(pending_.front());
      pending_.pop_front();
      std::string key = p.string();
      running_.emplace_back(std::move(key), std::async(std::launch::async, ReadAndParse, std::move(p)));
    }
  }

  std::deque<fs::path> pending_;
  std::vector<std::pair<std::string, std::future<ParsedFile>>> running_;
  std::vector<std::future<void>> disposing_;
};

struct Prefab {
  std::shared_ptr<const Json> definition;
  std::string file;  // display name for messages
  std::string path;  // JSON path of the definition inside that file
};

struct PendingRefs {
  Component* component;
  const ClassInfo* cls;
  std::string file;
  std::string path;  // ".../components/Door"
};

struct CreatedObject {
  ObjectHandle handle;
  std::string file;
  std::string path;  // "/objects/3/children/0"
};

class Session {
 public:
  Session(Scene& scene, const ComponentRegistry& registry) : scene_(scene), registry_(registry) {
    for (int i = 0; i < 32; ++i) savedLayers_[i] = scene.LayerName(i);
  }

  void LoadDocument(const std::string& text, const std::string& file, const fs::path& baseDir) {
    Json doc;
    if (auto err = ParseLevelJson(text, file, doc)) throw LoadError{*err};
    LoadParsed(doc, file, baseDir);
  }

  void LoadParsed(const Json& doc, const std::string& file, const fs::path& baseDir) {
    const std::string key = Canonical(baseDir / file);
    loading_.insert(key);
    if (!doc.is_object()) Fail(file, "", "an object with \"objects\"", Got(doc));
    PlanFiles(doc, baseDir);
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
        const std::string at = "/include/" + std::to_string(i);
        if (!inc[i].is_string() || inc[i].get<std::string>().empty()) Fail(file, at, "a file name", Got(inc[i]));
        fs::path p = baseDir / inc[i].get<std::string>();
        // The including file and its entry are what to mend, so the message names them.
        if (loading_.count(Canonical(p)))
          Fail(file, at, "a file that is not already being loaded", Got(inc[i]) + " (an include cycle)");
        ParsedFile sub = ReadParsed(p, file, at);
        LoadParsed(sub.doc, p.filename().string(), p.parent_path());
        readAhead_.Dispose(std::move(sub));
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
    loading_.erase(key);  // a file may be included again once it is done, just not from inside itself
  }

  void ResolveAll() { ResolveFrom(0, 0, 0); }

  // A prefab the level registers but nothing builds is still checked: one copy is built, resolved
  // and checked like any other object, then removed.
  void CheckUnusedPrefabs() {
    for (auto& [name, pf] : std::map<std::string, Prefab>(prefabs_)) {
      if (usedPrefabs_.count(name)) continue;
      const size_t refs = pendingRefs_.size(), events = pendingEvents_.size(), objects = allCreated_.size();
      const size_t roots = created_.size();
      SceneObject& trial = Build(*pf.definition, pf.file, pf.path, nullptr, 0);
      ResolveFrom(refs, events, objects);
      pendingRefs_.resize(refs);
      pendingEvents_.resize(events);
      allCreated_.resize(objects);
      created_.resize(roots);
      scene_.DestroyImmediateSilently(trial);
    }
  }

  void Rollback() {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it)
      if (SceneObject* o = scene_.Resolve(*it)) scene_.DestroyImmediateSilently(*o);
    for (int i = 0; i < 32; ++i) scene_.SetLayerName(i, savedLayers_[i]);
  }

  void ResolveFrom(size_t refs, size_t events, size_t objects) {
    for (size_t i = refs; i < pendingRefs_.size(); ++i) {
      auto& p = pendingRefs_[i];
      for (auto& f : p.cls->fields) {
        if (!f.resolve) continue;
        if (auto err = f.resolve(*p.component, scene_, p.component->Object()))
          Fail(p.file, p.path + "/" + EscapeJsonPointer(f.name) + err->subPath, err->expected,
               err->got.empty() ? "an unresolvable value" : err->got);
      }
    }
    for (size_t i = events; i < pendingEvents_.size(); ++i) CheckBindings(pendingEvents_[i]);
    // Where things end up is known only now: parents, overrides and patches have all been applied.
    for (size_t i = objects; i < allCreated_.size(); ++i) {
      const CreatedObject& c = allCreated_[i];
      SceneObject* o = scene_.Resolve(c.handle);
      if (!o) continue;
      Vec3 p = o->GetTransform().Position();
      if (!WithinLevel(p)) Fail(c.file, c.path + "/position", "a position " + kInLevel, VecText(p) + " in the world");
    }
    for (size_t i = refs; i < pendingRefs_.size(); ++i) {
      auto& p = pendingRefs_[i];
      if (!p.cls->check) continue;
      if (auto err = p.cls->check(*p.component))
        Fail(p.file, p.path + err->subPath, err->expected, err->got.empty() ? "an unusable value" : err->got);
    }
  }

  // Kept for the load: each file's is asked for twice (before it is included, and as it loads), and in
  // the browser every step of a path costs calls out to its file system.
  const std::string& Canonical(const fs::path& p) {
    auto [it, added] = canonical_.try_emplace(p.string());
    if (added) {
#ifdef __EMSCRIPTEN__
      // The page's packaged files hold no links: the path as written, made plain, names the file (each
      // step of weakly_canonical is a call out to the file system, about 1 ms a file there).
      std::error_code ec;
      fs::path a = fs::absolute(p, ec);
      it->second = (ec ? p : a).lexically_normal().string();
#else
      std::error_code ec;
      fs::path c = fs::weakly_canonical(p, ec);
      it->second = (ec ? p.lexically_normal() : c).string();
#endif
    }
    return it->second;
  }

  [[noreturn]] static void Fail(const std::string& file, const std::string& path, const std::string& expected,
                                const std::string& got) {
    throw LoadError{file + ": " + (path.empty() ? "/" : path) + ": expected " + expected + ", got " + got};
  }

  // The file `file` names at `path`, parsed; its mistakes are reported as reading it here would.
  ParsedFile ReadParsed(const fs::path& p, const std::string& file, const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) Fail(file, path, "a readable file", "\"" + p.string() + "\" (no such file)");
    ParsedFile r = readAhead_.Take(p);
    if (!r.opened) Fail(file, path, "a readable file", "\"" + p.string() + "\" (cannot open)");
    if (r.error) throw LoadError{*r.error};
    return r;
  }

  // The files `doc` names, in the order LoadParsed reaches them: its prefab files, then its includes.
  void PlanFiles(const Json& doc, const fs::path& baseDir) {
    std::vector<fs::path> files;
    if (auto it = doc.find("prefabs"); it != doc.end() && it->is_object())
      for (const auto& [k, v] : it->items())
        if (v.is_string() && !v.get_ref<const std::string&>().empty()) files.push_back(baseDir / v.get<std::string>());
    if (auto it = doc.find("include"); it != doc.end() && it->is_array())
      for (const Json& v : *it)
        if (v.is_string() && !v.get_ref<const std::string&>().empty()) files.push_back(baseDir / v.get<std::string>());
    readAhead_.Plan(files);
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
        if (v.get<std::string>().empty()) Fail(file, path, "an object or a file name", Got(v));
        fs::path p = baseDir / v.get<std::string>();
        ParsedFile def = ReadParsed(p, file, path);
        if (!def.doc.is_object()) Fail(p.filename().string(), "", "an object", Got(def.doc));
        prefabs_[k] = Prefab{std::make_shared<const Json>(std::move(def.doc)), p.filename().string(), ""};
      } else if (v.is_object()) {
        prefabs_[k] = Prefab{std::make_shared<const Json>(v), file, path};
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
      const Prefab pf = it->second;  // shares the definition: a later file may register the name again
      usedPrefabs_.insert(it->first);
      obj = &Build(*pf.definition, pf.file, pf.path, parent, depth + 1);
      // Where a copy ends up is this entry's doing, so a bad position names it, not the prefab.
      for (auto c = allCreated_.rbegin(); c != allCreated_.rend(); ++c)
        if (c->handle == obj->Handle()) {
          c->file = file;
          c->path = path;
          break;
        }
    } else {
      if (!j.contains("name")) Fail(file, path + "/name", "an object name", "nothing");
      obj = &scene_.CreateObject("", parent);
      if (!parent) created_.push_back(obj->Handle());  // so a later mistake can take it back
      allCreated_.push_back(CreatedObject{obj->Handle(), file, path});
    }
    Apply(*obj, j, file, path, depth, true);
    return *obj;
  }

  // Applies the keys of an object description to an existing object (a new one or a prefab copy).
  void Apply(SceneObject& obj, const Json& j, const std::string& file, const std::string& path, int depth,
             bool allowPrefabKeys) {
    if (!j.is_object()) Fail(file, path, "an object", Got(j));
    static const std::set<std::string, std::less<>> keys = {"name",  "tag",        "layer",    "active",
                                                            "position", "rotation", "scale",  "components",
                                                            "children", "prefab",   "overrides"};
    for (auto& [k, v] : j.items()) {
      // Built only for a message: most objects have no mistake, and the house has thousands of keys.
      auto at = [&, &k = k] { return path + "/" + EscapeJsonPointer(k); };
      if (!keys.count(k) || (!allowPrefabKeys && (k == "prefab" || k == "overrides")))
        Fail(file, at(), "one of \"name\", \"tag\", \"layer\", \"active\", \"position\", \"rotation\", \"scale\", "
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
          auto n = v.is_number_integer() ? FitInt(v) : std::nullopt;
          if (n && *n >= 0 && *n <= 31) obj.SetLayer(*n);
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
          if (!WithinLevel(p)) throw FieldError{"", "a position " + kInLevel};
          obj.GetTransform().SetLocalPosition(p);
        } else if (k == "rotation") {
          Vec3 e;
          FieldTraits<Vec3>::Read(v, e);
          obj.GetTransform().SetLocalEulerAngles(e);
        } else if (k == "scale") {
          Vec3 s;
          FieldTraits<Vec3>::Read(v, s);
          if (!(std::fabs(s.x) <= kMaxLevelScale && std::fabs(s.y) <= kMaxLevelScale && std::fabs(s.z) <= kMaxLevelScale))
            throw FieldError{"", "a scale of at most " + Number(kMaxLevelScale) + " along each axis"};
          obj.GetTransform().SetLocalScale(s);
        }
      } catch (const FieldError& e) {
        Fail(file, at() + e.subPath, e.expected, e.got.empty() ? GotAt(v, e.subPath) : e.got);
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
    static const std::string kEventList = FieldTraits<EventList>::Expected();
    for (auto& [name, value] : fields.items()) {
      auto at = [&, &name = name] { return path + "/" + EscapeJsonPointer(name); };
      if (name == "enabled") {
        if (!value.is_boolean()) Fail(file, at(), "a bool", Got(value));
        c->SetEnabled(value.get<bool>());
        continue;
      }
      const FieldInfo* f = info.FindField(name);
      if (!f) Fail(file, at(), "a field of " + info.name, "\"" + name + "\"");
      try {
        f->read(*c, value);
      } catch (const FieldError& e) {
        Fail(file, at() + e.subPath, e.expected, e.got.empty() ? GotAt(value, e.subPath) : e.got);
      }
      if (f->typeName == kEventList) pendingEvents_.push_back(EventCheck{value, &obj, file, at()});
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
  std::vector<CreatedObject> allCreated_;
  std::set<std::string> usedPrefabs_;
  std::vector<PendingRefs> pendingRefs_;
  std::vector<EventCheck> pendingEvents_;
  std::set<std::string> loading_;
  std::map<std::string, std::string> canonical_;
  std::array<std::string, 32> savedLayers_;
  ReadAhead readAhead_;
};

}  // namespace

std::optional<std::string> LevelLoader::LoadFile(const std::string& path) {
  std::error_code ec;
  std::optional<std::string> text = fs::is_regular_file(path, ec) ? ReadFileBytes(path) : std::nullopt;
  if (!text) return fs::path(path).filename().string() + ": cannot open \"" + path + "\"";
  fs::path p(path);
  return Load(*text, p.filename().string(), p.parent_path().string(), path);
}

std::optional<std::string> LevelLoader::LoadText(const std::string& text, const std::string& name,
                                                 const std::string& baseDir) {
  return Load(text, name, baseDir, "");
}

std::optional<std::string> LevelLoader::Load(const std::string& text, const std::string& name,
                                             const std::string& baseDir, const std::string& file) {
  bool wasLoading = scene_.Loading();
  scene_.BeginLoading();
  Session session(scene_, registry_);
  try {
    session.LoadDocument(text, name, baseDir.empty() ? fs::path(".") : fs::path(baseDir));
    session.ResolveAll();
    session.CheckUnusedPrefabs();
  } catch (const LoadError& e) {
    session.Rollback();
    if (!wasLoading) scene_.CancelLoading();
    return e.message;
  } catch (const std::exception& e) {
    // Nothing a file holds may end the process: whatever else went wrong is one more load error.
    session.Rollback();
    if (!wasLoading) scene_.CancelLoading();
    return name + ": cannot load: " + e.what();
  }
  if (!wasLoading) {
    scene_.SetLevelFile(file);
    scene_.ActivateLoaded();
  }
  return std::nullopt;
}

}  // namespace nl

/*
 * Turns materials JSON into the process-wide table that components refer to by name. The small
 * readers check one value each and throw a MaterialError with its JSON path, which LoadText
 * catches and returns as a line of text. Parsed materials collect in a separate vector that
 * replaces the table only once the whole file has been read, so an error leaves the old contents
 * in place. Lookups by name go through a map of positions, rebuilt on each successful load.
 */
#include "engine/core/AssetPath.h"
#include "engine/core/FileBytes.h"

#include "engine/core/JsonRead.h"
#include "engine/render/Material.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace nl {

using Json = nlohmann::json;

namespace {

// Indexed by the SurfacePattern value, so the order must follow the enum. ReadMaterial's error
// text repeats these names and has to change with them.
constexpr const char* kPatternNames[kSurfacePatternCount] = {"plain", "wood", "plaster", "tiles", "metal"};

struct MaterialError {
  std::string path;
  std::string expected;
  std::string got;
};

std::string Describe(const Json& j) {
  return DescribeJson(j);
}

float ReadNumber(const Json& j, const std::string& path, float lo, float hi) {
  auto f = FiniteFloat(j);
  // A value that is a number but has no finite float form gets its own wording, so the message
  // does not ask for a number where one was given.
  if (!f) throw MaterialError{path, j.is_number() ? "a finite number" : "a number", Describe(j)};
  float v = *f;
  if (v < lo || v > hi) {
    std::ostringstream e;
    e << "a number from " << lo << " to " << hi;
    throw MaterialError{path, e.str(), Describe(j)};
  }
  return v;
}

Color ReadColor(const Json& j, const std::string& path) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    throw MaterialError{path, "an array of 3 or 4 numbers (colour)", Describe(j)};
  // Alpha stays 1 when only three numbers are given: [1, 0.85, 0.6] becomes {1, 0.85, 0.6, 1}.
  float f[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) f[i] = ReadNumber(j[i], path + "/" + std::to_string(i), 0, 64);
  return {f[0], f[1], f[2], f[3]};
}

bool ReadBool(const Json& j, const std::string& path) {
  if (!j.is_boolean()) throw MaterialError{path, "a bool", Describe(j)};
  return j.get<bool>();
}

// Keys left out keep the defaults of Material, and an unknown key is an error, so a misspelt field
// is not silently ignored. The index is still 0 here; LoadText assigns it.
Material ReadMaterial(const std::string& name, const Json& j, const std::string& path) {
  if (!j.is_object()) throw MaterialError{path, "an object", Describe(j)};
  Material m;
  m.name = name;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    std::string p = path + "/" + key;
    if (key == "pattern") {
      std::string expected = "one of \"plain\", \"wood\", \"plaster\", \"tiles\", \"metal\"";
      if (!v.is_string()) throw MaterialError{p, expected, Describe(v)};
      bool found = false;
      for (int i = 0; i < kSurfacePatternCount; ++i)
        if (v.get<std::string>() == kPatternNames[i]) { m.pattern = static_cast<SurfacePattern>(i); found = true; }
      if (!found) throw MaterialError{p, expected, Describe(v)};
    } else if (key == "color") m.color = ReadColor(v, p);
    else if (key == "secondaryColor") m.secondaryColor = ReadColor(v, p);
    else if (key == "repeat") m.repeat = ReadNumber(v, p, 0.001f, 1000);
    else if (key == "specular") m.specular = ReadNumber(v, p, 0, 1);
    else if (key == "shininess") m.shininess = ReadNumber(v, p, 1, 512);
    else if (key == "emission") m.emission = ReadColor(v, p);
    else if (key == "transparent") m.transparent = ReadBool(v, p);
    else if (key == "doubleSided") m.doubleSided = ReadBool(v, p);
    else if (key == "fog") m.fog = ReadBool(v, p);
    else
      throw MaterialError{p, "one of the keys \"pattern\", \"color\", \"secondaryColor\", \"repeat\", \"specular\", "
                             "\"shininess\", \"emission\", \"transparent\", \"doubleSided\", \"fog\"",
                         "an unknown key"};
  }
  return m;
}

}  // namespace

const char* SurfacePatternName(SurfacePattern p) { return kPatternNames[static_cast<int>(p)]; }

// Leaves the version at 0 and the source file empty; both change only when a load succeeds.
MaterialLibrary::MaterialLibrary() {
  Material def;
  def.name = "default";
  materials_.push_back(def);
  byName_["default"] = 0;
}

std::optional<std::string> MaterialLibrary::LoadFile(const std::string& path) {
  std::optional<std::string> text = ReadFileBytes(path);
  if (!text) return path + ": cannot open the materials file";
  return LoadText(*text, path);
}

std::optional<std::string> MaterialLibrary::LoadText(const std::string& text, const std::string& fileName) {
  Json root;
  if (auto err = ParseJson(text, fileName, root)) return err;
  std::vector<Material> loaded;
  try {
    if (!root.is_object()) throw MaterialError{"", "an object with \"materials\"", Describe(root)};
    for (auto it = root.begin(); it != root.end(); ++it)
      if (it.key() != "materials") throw MaterialError{"/" + it.key(), "only the key \"materials\"", "an unknown key"};
    // The contains test must come first: `root` is not const, so indexing a missing key would
    // insert a null.
    if (!root.contains("materials") || !root["materials"].is_object())
      throw MaterialError{"/materials", "an object of materials by name",
                          root.contains("materials") ? Describe(root["materials"]) : "nothing"};
    const Json& mats = root["materials"];
    // Keeps the name that a fresh MaterialName holds resolvable when the file does not define it.
    if (!mats.contains("default")) {
      Material def;
      def.name = "default";
      loaded.push_back(def);
    }
    for (auto it = mats.begin(); it != mats.end(); ++it)
      loaded.push_back(ReadMaterial(it.key(), it.value(), "/materials/" + it.key()));
  } catch (const MaterialError& e) {
    // A repeat of 0 in floor_wood gives "/materials/floor_wood/repeat: expected a number from
    // 0.001 to 1000" after the file name. An error at the root has an empty path, shown as "/".
    return fileName + ": " + (e.path.empty() ? "/" : e.path) + ": expected " + e.expected + ", got " + e.got;
  } catch (const std::exception& e) {
    return fileName + ": cannot read: " + e.what();
  }
  // Invalidates the pointers and references that Find, At and Default gave out earlier, and a
  // material's position may differ afterwards. Holders compare Version() and look their materials
  // up again.
  materials_ = std::move(loaded);
  byName_.clear();
  for (size_t i = 0; i < materials_.size(); ++i) {
    materials_[i].index = static_cast<int>(i);
    byName_[materials_[i].name] = static_cast<int>(i);
  }
  file_ = fileName;
  ++version_;
  return std::nullopt;
}

const Material* MaterialLibrary::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &materials_[static_cast<size_t>(it->second)];
}

std::string DefaultMaterialsFile() {
  return AssetPath("materials/materials.json");
}

MaterialLibrary& Materials() {
  // Built on the first call and never deleted, so it stays usable while other statics are
  // destroyed at exit. A failed load is not retried, because the initialiser runs once.
  static MaterialLibrary* library = [] {
    auto* lib = new MaterialLibrary();
    std::string file = DefaultMaterialsFile();
    if (auto error = lib->LoadFile(file)) std::fprintf(stderr, "nightlatch: %s\n", error->c_str());
    return lib;
  }();
  return *library;
}

void FieldTraits<MaterialName>::Read(const nlohmann::json& j, MaterialName& v) {
  if (!j.is_string()) throw FieldError{"", "a material name (a string)"};
  const std::string name = j.get<std::string>();
  if (!Materials().Find(name)) {
    // The source file is empty until a load has succeeded, so the message then falls back to a
    // generic name.
    std::string file = Materials().SourceFile().empty() ? "materials.json" : Materials().SourceFile();
    throw FieldError{"", "the name of a material in " + file};
  }
  v.name = name;
}

}  // namespace nl

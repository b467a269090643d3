// Materials: a base colour, a procedural surface pattern (wood, plaster, tiles, metal, or plain) with a
// second colour and a repeat per metre, shininess, emission, transparency, and whether fog covers it. Defined in data
// (assets/materials/materials.json) and referenced by name from MeshRenderer.material:
//
//   { "materials": {
//       "floor_wood": { "pattern": "wood", "color": [0.42, 0.27, 0.16], "secondaryColor": [0.25, 0.15, 0.08],
//                       "repeat": 1.0, "specular": 0.25, "shininess": 24 },
//       "lamp_glow":  { "color": [1, 0.85, 0.6], "emission": [1.0, 0.8, 0.5] } } }
//
// Every field but the name is optional. The library is process-wide (Materials()) and loaded from the
// assets folder on first use, so the level loader can reject an unknown material name with the file and
// field. Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"

namespace nl {

enum class SurfacePattern { Plain, Wood, Plaster, Tiles, Metal };
constexpr int kSurfacePatternCount = 5;
const char* SurfacePatternName(SurfacePattern p);

struct Material {
  std::string name;
  SurfacePattern pattern = SurfacePattern::Plain;
  Color color{0.8f, 0.8f, 0.8f, 1};           // base colour; alpha < 1 needs `transparent`
  Color secondaryColor{0.5f, 0.5f, 0.5f, 1};  // grain, grout, stains: the pattern mixes towards it
  float repeat = 1.0f;                        // pattern repeats per metre
  float specular = 0.1f;                      // 0..1, strength of highlights
  float shininess = 16.0f;                    // highlight exponent
  Color emission{0, 0, 0, 1};                 // added light, unaffected by lamps or fog darkness
  bool transparent = false;                   // alpha-blended, drawn after opaque surfaces
  bool doubleSided = false;                   // drawn from both sides (thin planes, leaves)
  bool fog = true;                            // distance fog covers it; false for the sky (the moon)
  int index = 0;                              // position in the library (stable for its lifetime)
};

class MaterialLibrary {
 public:
  MaterialLibrary();  // holds only "default"

  // Replaces the library's contents with the file's (plus "default" when the file has none). On error
  // returns "<file>: /materials/<name>/<field>: expected ..., got ..." and keeps the old contents.
  std::optional<std::string> LoadFile(const std::string& path);
  std::optional<std::string> LoadText(const std::string& text, const std::string& fileName);

  const Material* Find(const std::string& name) const;
  const Material& Default() const { return materials_.front(); }
  const Material& At(int index) const { return materials_[static_cast<size_t>(index)]; }
  int Count() const { return static_cast<int>(materials_.size()); }
  const std::string& SourceFile() const { return file_; }
  // Bumps whenever the contents change, so a renderer knows to refresh what it derived from them.
  int Version() const { return version_; }

 private:
  std::vector<Material> materials_;
  std::map<std::string, int, std::less<>> byName_;
  std::string file_;
  int version_ = 0;
};

// The process-wide library. On first use it loads <assets>/materials/materials.json (the assets folder
// is $NIGHTLATCH_ASSETS, else ./assets, else the source tree's); a broken file is reported on stderr once
// and the library keeps "default".
MaterialLibrary& Materials();
std::string DefaultMaterialsFile();

// A material name as a component field: the level loader checks it against Materials().
struct MaterialName {
  std::string name = "default";
  MaterialName() = default;
  MaterialName(std::string n) : name(std::move(n)) {}  // NOLINT: assigned from text on purpose
  MaterialName(const char* n) : name(n) {}             // NOLINT
  bool operator==(const MaterialName&) const = default;
};

template <>
struct FieldTraits<MaterialName> {
  static constexpr bool kHasRefs = false;
  static const char* Expected() { return "the name of a material in materials.json"; }
  static void Read(const nlohmann::json& j, MaterialName& v);
  static nlohmann::json Write(const MaterialName& v) { return v.name; }
};

}  // namespace nl

// The preferences store: integers, floats and strings by key, kept in one JSON file.
// Reads of absent keys give 0, 0.0 and ""; keys are case-sensitive; a key holds one type at a time
// (writing another type replaces it). Writes are visible to reads at once; Save() writes the whole store
// to "<file>.tmp", flushes it to disk and renames it over the file, so a crash leaves the old store or
// the new one, never a torn one. A file that cannot be parsed is moved aside as
// "<file>.corrupt-<timestamp>", a message goes to stderr, and the store starts empty.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace nl {

class Prefs {
 public:
  Prefs() = default;  // in memory only until Open()
  // Loads the store at `file` (absent file: empty store). Returns false when the file was damaged.
  bool Open(const std::string& file);
  const std::string& File() const { return file_; }

  int GetInt(const std::string& key) const;
  float GetFloat(const std::string& key) const;
  std::string GetString(const std::string& key) const;
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  void SetInt(const std::string& key, int value) { values_[key] = value; dirty_ = true; }
  void SetFloat(const std::string& key, float value) { values_[key] = value; dirty_ = true; }
  void SetString(const std::string& key, std::string value) { values_[key] = std::move(value); dirty_ = true; }
  void DeleteKey(const std::string& key) { dirty_ |= values_.erase(key) != 0; }
  void DeleteAll() { values_.clear(); dirty_ = true; }

  // Writes the store now. Returns false (with a message on stderr) when the disk refused.
  bool Save();
  bool Dirty() const { return dirty_; }

  // The two halves of Save(), exposed so a crash between them can be tested.
  bool WriteTemporary() const;
  bool CommitTemporary();

 private:
  using Value = std::variant<int, float, std::string>;
  std::map<std::string, Value> values_;
  std::string file_;
  bool dirty_ = false;
};

}  // namespace nl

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
#include <string_view>
#include <variant>

namespace nl {

class Prefs {
 public:
  Prefs() = default;  // in memory only until Open()
  // Loads the store at `file` (absent file: empty store). Returns false when the file was damaged.
  bool Open(const std::string& file);
  const std::string& File() const { return file_; }

  int GetInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  std::string GetString(std::string_view key) const;
  bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
  void SetInt(std::string_view key, int value) { Set(key, value); }
  void SetFloat(std::string_view key, float value) { Set(key, value); }
  void SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
  void DeleteKey(std::string_view key);
  void DeleteAll() { values_.clear(); dirty_ = true; }

  // Writes the store now. Returns false (with a message on stderr) when the disk refused.
  bool Save();
  bool Dirty() const { return dirty_; }

  // The two halves of Save(), exposed so a crash between them can be tested.
  bool WriteTemporary() const;
  bool CommitTemporary();

 private:
  using Value = std::variant<int, float, std::string>;
  void Set(std::string_view key, Value value) {
    values_.insert_or_assign(std::string(key), std::move(value));
    dirty_ = true;
  }
  std::map<std::string, Value, std::less<>> values_;  // std::less<>: looked up by string_view
  std::string file_;
  bool dirty_ = false;
};

}  // namespace nl

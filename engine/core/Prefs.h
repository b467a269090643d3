// The preferences store: integers, floats and strings by key, kept in one JSON file.
// Reads of absent keys give 0, 0.0 and ""; keys are case-sensitive; a key holds one type at a time
// (writing another type replaces it). Writes are visible to reads at once; Save() writes the whole store
// to "<file>.tmp", flushes it to disk, renames it over the file and flushes the folder, so a crash
// leaves the old store or the new one, never a torn one.
//
// One bad entry never costs the others: an entry that cannot be read faithfully (an integer beyond
// int range, a float beyond float range, a value of no known type), and a declared key of the wrong
// type or out of its range, is reported on stderr, dropped (the key then reads as absent, which is its
// default) and the store is written back; every other key is kept. Only a file that is not a JSON
// object at all is moved aside as "<file>.corrupt-<timestamp>" and the store starts empty.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nl {

// A key the game knows, with the type and range its value must have.
struct PrefsKey {
  enum class Type { Int, Float, String };
  std::string key;
  Type type = Type::Int;
  double min = -std::numeric_limits<double>::infinity();  // numbers only, inclusive
  double max = std::numeric_limits<double>::infinity();
};

class Prefs {
 public:
  Prefs() = default;  // in memory only until Open()
  // Keys checked on every Open() and write. Declaring after Open() checks the values held now.
  void Declare(std::vector<PrefsKey> keys);
  // Loads the store at `file` (absent file: empty store). Returns false when the file was damaged
  // (as a whole or in some entries); the problems are in Problems().
  bool Open(const std::string& file);
  // Reads a store's text without touching any file (the fuzz target, tests). Returns false as Open().
  bool LoadText(const std::string& text);
  const std::string& File() const { return file_; }
  // What the last Open()/LoadText()/Declare() reported, one message each.
  const std::vector<std::string>& Problems() const { return problems_; }

  int GetInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  std::string GetString(std::string_view key) const;
  bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
  // A write that could not be stored faithfully (a float that is not finite, a declared key of
  // another type or out of its range) is refused with a message and changes nothing.
  void SetInt(std::string_view key, int value) { Set(key, value); }
  void SetFloat(std::string_view key, float value) { Set(key, value); }
  void SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
  void DeleteKey(std::string_view key);
  void DeleteAll() { values_.clear(); dirty_ = true; }

  // Writes the store now. Returns false (with a message on stderr saying why) when the disk refused.
  bool Save();
  bool Dirty() const { return dirty_; }

  // The two halves of Save(), exposed so a crash between them can be tested.
  bool WriteTemporary() const;
  bool CommitTemporary();

 private:
  using Value = std::variant<int, float, std::string>;
  void Set(std::string_view key, Value value);
  // Why `value` may not be held by `key`, or "" when it may.
  std::string Refusal(std::string_view key, const Value& value) const;
  // Drops declared keys whose value is of the wrong type or out of range; true if any was dropped.
  bool CheckDeclared();
  void Report(std::string message);
  std::map<std::string, Value, std::less<>> values_;  // std::less<>: looked up by string_view
  std::map<std::string, PrefsKey, std::less<>> declared_;
  std::vector<std::string> problems_;
  std::string file_;
  bool dirty_ = false;
};

}  // namespace nl

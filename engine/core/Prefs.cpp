#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace nl {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string Timestamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

bool Prefs::Open(const std::string& file) {
  file_ = file;
  values_.clear();
  dirty_ = false;
  std::error_code ec;
  if (!fs::exists(file_, ec)) return true;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    json doc = json::parse(ss.str());
    if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
    for (const char* section : {"int", "float", "string"})
      if (doc.contains(section) && !doc[section].is_object())
        throw std::runtime_error(std::string("\"") + section + "\" is not an object");
    const json ints = doc.value("int", json::object());
    for (auto& [k, v] : ints.items()) {
      if (!v.is_number_integer()) throw std::runtime_error("int \"" + k + "\" is not an integer");
      values_[k] = v.get<int>();
    }
    const json floats = doc.value("float", json::object());
    for (auto& [k, v] : floats.items()) {
      if (!v.is_number()) throw std::runtime_error("float \"" + k + "\" is not a number");
      values_[k] = v.get<float>();
    }
    const json strings = doc.value("string", json::object());
    for (auto& [k, v] : strings.items()) {
      if (!v.is_string()) throw std::runtime_error("string \"" + k + "\" is not a string");
      values_[k] = v.get<std::string>();
    }
    return true;
  } catch (const std::exception& e) {
    values_.clear();
    std::string aside = file_ + ".corrupt-" + Timestamp();
    fs::rename(file_, aside, ec);
    std::cerr << "nightlatch: preferences file " << file_ << " is damaged (" << e.what() << "); kept it as "
              << aside << " and started with default settings\n";
    return false;
  }
}

int Prefs::GetInt(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return 0;
}

float Prefs::GetFloat(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0.0f;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return 0.0f;
}

std::string Prefs::GetString(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return "";
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return "";
}

void Prefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

bool Prefs::WriteTemporary() const {
  if (file_.empty()) return true;
  json doc = {{"int", json::object()}, {"float", json::object()}, {"string", json::object()}};
  for (auto& [k, v] : values_) {
    if (auto* i = std::get_if<int>(&v)) doc["int"][k] = *i;
    else if (auto* f = std::get_if<float>(&v)) doc["float"][k] = *f;
    else doc["string"][k] = std::get<std::string>(v);
  }
  std::error_code ec;
  fs::path dir = fs::path(file_).parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);
  std::string tmp = file_ + ".tmp";
  std::string text = doc.dump(2) + "\n";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    std::cerr << "nightlatch: cannot write preferences to " << tmp << "\n";
    return false;
  }
  const char* p = text.data();
  size_t left = text.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) { ok = false; break; }
    p += n;
    left -= static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok) std::cerr << "nightlatch: writing preferences to " << tmp << " failed\n";
  return ok;
}

bool Prefs::CommitTemporary() {
  if (file_.empty()) return true;
  std::error_code ec;
  fs::rename(file_ + ".tmp", file_, ec);
  if (ec) {
    std::cerr << "nightlatch: cannot replace " << file_ << ": " << ec.message() << "\n";
    return false;
  }
  dirty_ = false;
  return true;
}

bool Prefs::Save() { return WriteTemporary() && CommitTemporary(); }

}  // namespace nl

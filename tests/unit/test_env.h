// Environment variables and the process id for tests, the same calls on Linux and Windows
// (where values are UTF-8 and reach both the C runtime and the system's own block).
#pragma once
#include <filesystem>
#include <string>

namespace test_env {
void set(const char* name, const std::string& value);
inline void set(const char* name, const char* value) { set(name, std::string(value)); }
void set(const char* name, const std::filesystem::path& value);
void unset(const char* name);
// This process's id, for names of temporary files that other runs do not share.
std::string pid();

// A new empty folder under the system's temporary folder, removed with what it holds.
struct TempDir {
  std::filesystem::path path;
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};
}  // namespace test_env

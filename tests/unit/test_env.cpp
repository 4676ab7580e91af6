/*
 * Routes each environment change to the platform's own calls: on Windows names and values become
 * UTF-16 and go to both the C runtime and the system's block, elsewhere setenv and unsetenv do it,
 * and temporary folders take their names from the process id.
 */
#include "test_env.h"

#include <atomic>
#include <system_error>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#else
#include <unistd.h>

#include <cstdlib>
#endif

namespace test_env {

#ifdef _WIN32
namespace {
std::wstring widen(const std::string& s) {
  // A length of zero makes MultiByteToWideChar fail, so empty text returns early.
  if (s.empty()) return {};
  // With no output buffer this call only counts; the explicit length leaves the terminator out of
  // n.
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

// The program reads the system's block (GetEnvironmentVariableW), SDL the same; the C
// runtime's copy is kept in step for std::getenv.
void set_wide(const std::wstring& name, const std::wstring& value) {
  SetEnvironmentVariableW(name.c_str(), value.c_str());
  _wputenv_s(name.c_str(), value.c_str());
  // _wputenv_s removes a variable set to "": the system's block keeps it, as on Linux.
  SetEnvironmentVariableW(name.c_str(), value.c_str());
}
}  // namespace

void set(const char* name, const std::string& value) { set_wide(widen(name), widen(value)); }
void set(const char* name, const std::filesystem::path& value) { set_wide(widen(name), value.wstring()); }
void unset(const char* name) {
  std::wstring w = widen(name);
  // An empty value removes the variable from the runtime's copy; the system's block needs the null
  // below.
  _wputenv_s(w.c_str(), L"");
  SetEnvironmentVariableW(w.c_str(), nullptr);
}
std::string pid() { return std::to_string(GetCurrentProcessId()); }
#else
// The 1 overwrites a value already set.
void set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }
void set(const char* name, const std::filesystem::path& value) { ::setenv(name, value.c_str(), 1); }
void unset(const char* name) { ::unsetenv(name); }
std::string pid() { return std::to_string(::getpid()); }
#endif

TempDir::TempDir() {
  static std::atomic<int> n{0};
  // The atomic counter gives concurrent constructors different numbers: process 4120 starts with
  // orvanta_test_4120_0.
  path = std::filesystem::temp_directory_path() / ("orvanta_test_" + pid() + "_" + std::to_string(n++));
  std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor, which
  // would end the test run.
  std::filesystem::remove_all(path, ec);
}

}  // namespace test_env

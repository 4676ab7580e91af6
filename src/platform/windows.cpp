// The platform layer on Windows: Segoe UI fonts, %APPDATA%, the shell's open verb, the
// common item dialogs and CreateProcessW without a window.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <cstdlib>
#include <fstream>

#include "platform/platform.h"

namespace platform {
namespace {

std::wstring widen(std::string_view s) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string narrow(std::wstring_view w) {
  if (w.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

std::string last_error_text() {
  DWORD code = GetLastError();
  wchar_t* buf = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
  std::string text = buf ? narrow(buf) : "error " + std::to_string(code);
  if (buf) LocalFree(buf);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

// One argument quoted the way CommandLineToArgvW reads it back.
std::wstring quote_arg(const std::wstring& a) {
  if (!a.empty() && a.find_first_of(L" \t\"") == std::wstring::npos) return a;
  std::wstring q = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : a) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') q.append(backslashes * 2 + 1, L'\\');
    else q.append(backslashes, L'\\');
    backslashes = 0;
    q += c;
  }
  q.append(backslashes * 2, L'\\');
  q += L'"';
  return q;
}

struct ComInit {
  HRESULT hr;
  ComInit() : hr(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComInit() {
    if (SUCCEEDED(hr)) CoUninitialize();
  }
};

std::optional<std::filesystem::path> run_dialog(IFileDialog* dlg, const std::vector<FileFilter>& filters) {
  std::vector<std::wstring> names, patterns;
  for (const auto& f : filters) {
    names.push_back(widen(f.name));
    std::wstring pattern;
    for (const auto& e : f.extensions) {
      if (!pattern.empty()) pattern += L";";
      pattern += L"*." + widen(e);
    }
    patterns.push_back(pattern);
  }
  std::vector<COMDLG_FILTERSPEC> items;
  for (std::size_t i = 0; i < names.size(); ++i) items.push_back({names[i].c_str(), patterns[i].c_str()});
  if (!items.empty()) dlg->SetFileTypes(static_cast<UINT>(items.size()), items.data());
  if (!filters.empty() && !filters[0].extensions.empty()) dlg->SetDefaultExtension(widen(filters[0].extensions[0]).c_str());
  if (FAILED(dlg->Show(nullptr))) return std::nullopt;
  IShellItem* item = nullptr;
  if (FAILED(dlg->GetResult(&item)) || !item) return std::nullopt;
  PWSTR path = nullptr;
  std::optional<std::filesystem::path> out;
  if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path) {
    out = std::filesystem::path(path);
    CoTaskMemFree(path);
  }
  item->Release();
  return out;
}

}  // namespace

std::optional<std::string> env(const char* name) {
  std::wstring wname = widen(name);
  DWORD n = GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
  if (n == 0) return GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt : std::optional<std::string>("");
  std::wstring value(n, L'\0');
  DWORD got = GetEnvironmentVariableW(wname.c_str(), value.data(), n);
  value.resize(got);
  // Unpaired surrogates are not valid Unicode.
  for (std::size_t i = 0; i < value.size(); ++i) {
    wchar_t c = value[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= value.size() || value[i + 1] < 0xDC00 || value[i + 1] > 0xDFFF) return std::nullopt;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return std::nullopt;
    }
  }
  return narrow(value);
}

FontFiles font_files() {
  // The fixed fonts folder; a file that cannot be read is left out by the caller.
  const std::filesystem::path dir = L"C:\\Windows\\Fonts\\";
  FontFiles f;
  f.regular = dir / L"segoeui.ttf";
  f.bold = dir / L"segoeuib.ttf";
  f.symbols = dir / L"seguisym.ttf";
  f.mono = dir / L"consola.ttf";
  return f;
}

std::filesystem::path app_data_dir() {
  if (auto a = env("APPDATA")) return std::filesystem::path(widen(*a));
  return L".";
}

std::filesystem::path temp_dir() {
  wchar_t buf[MAX_PATH + 2];
  DWORD n = GetTempPathW(MAX_PATH + 1, buf);
  if (n == 0) return L".";
  return std::filesystem::path(std::wstring(buf, n));
}

std::optional<std::string> write_file(const std::filesystem::path& path, std::string_view bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return last_error_text();
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
    DWORD wrote = 0;
    if (!WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) {
      std::string e = last_error_text();
      CloseHandle(h);
      return e;
    }
    done += wrote;
  }
  CloseHandle(h);
  return std::nullopt;
}

bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path tmp = path;
  tmp += L".tmp";
  if (write_file(tmp, bytes)) return false;
  if (!MoveFileExW(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(tmp.c_str());
    return false;
  }
  return true;
}

void open_with_default_program(const std::filesystem::path& path) {
  // The shell's open verb on the file itself: no command line is built.
  ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

std::optional<std::filesystem::path> save_file_dialog(const std::string& suggested_name,
                                                      const std::vector<FileFilter>& filters) {
  ComInit com;
  IFileSaveDialog* dlg = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dlg))))
    return std::nullopt;
  dlg->SetFileName(widen(suggested_name).c_str());
  auto r = run_dialog(dlg, filters);
  dlg->Release();
  return r;
}

std::optional<std::filesystem::path> open_file_dialog(const std::vector<FileFilter>& filters) {
  ComInit com;
  IFileOpenDialog* dlg = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dlg))))
    return std::nullopt;
  auto r = run_dialog(dlg, filters);
  dlg->Release();
  return r;
}

std::optional<int> run_hidden(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extra_env) {
  if (argv.empty()) return std::nullopt;
  std::wstring cmd;
  for (const auto& a : argv) {
    if (!cmd.empty()) cmd += L' ';
    cmd += quote_arg(widen(a));
  }
  // The child's environment: ours, with the extra variables set or replaced.
  std::map<std::wstring, std::wstring> vars;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (wchar_t* p = block; *p; p += wcslen(p) + 1) {
      std::wstring kv(p);
      auto eq = kv.find(L'=', 1);
      if (eq != std::wstring::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    FreeEnvironmentStringsW(block);
  }
  for (const auto& [k, v] : extra_env) vars[widen(k)] = widen(v);
  std::wstring env_block;
  for (const auto& [k, v] : vars) {
    env_block += k + L"=" + v;
    env_block += L'\0';
  }
  env_block += L'\0';

  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT,
                      env_block.data(), nullptr, &si, &pi))
    return std::nullopt;
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
}

}  // namespace platform

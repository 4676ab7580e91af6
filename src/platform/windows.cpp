// The platform layer on Windows: Segoe UI fonts, %APPDATA%, the shell's open verb, the
// common item dialogs and CreateProcessW without a window. Programs are started by their
// absolute paths in the system folder, never looked up by name.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
#include <imm.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <initializer_list>
#include <mutex>
#include <random>
#include <system_error>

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

// Environment names compare without regard to case on Windows.
struct EnvNameLess {
  bool operator()(const std::wstring& a, const std::wstring& b) const {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_LESS_THAN;
  }
};

// Our environment with the extra variables set or replaced, as a sorted block.
std::wstring environment_block(const std::map<std::string, std::string>& extra_env) {
  std::map<std::wstring, std::wstring, EnvNameLess> vars;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (wchar_t* p = block; *p; p += wcslen(p) + 1) {
      std::wstring kv(p);
      auto eq = kv.find(L'=', 1);  // names like "=C:" start with "="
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
  return env_block;
}

ChildOutcome system_run_child(const ChildProcess& child) {
  ChildOutcome out;
  if (!child.program.is_absolute()) {
    SetLastError(ERROR_BAD_PATHNAME);
    out.error = last_error_text();
    return out;
  }
  std::wstring cmd = quote_arg(child.program.wstring());
  for (const auto& a : child.args) cmd += L' ' + quote_arg(widen(a));
  std::wstring env_block = environment_block(child.extra_env);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(child.program.c_str(), cmd.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, env_block.data(), nullptr, &si, &pi)) {
    out.error = last_error_text();
    return out;
  }
  out.started = true;
  CloseHandle(pi.hThread);
  if (child.wait) {
    DWORD code = 0;
    if (WaitForSingleObject(pi.hProcess, INFINITE) != WAIT_OBJECT_0 || !GetExitCodeProcess(pi.hProcess, &code))
      out.error = last_error_text();
    else
      out.exit_code = static_cast<int>(code);
  } else {
    // Left to run, after a wait for an early exit; nothing to reap once its handle is closed.
    DWORD code = 0;
    if (WaitForSingleObject(pi.hProcess, static_cast<DWORD>(child.exit_within.count())) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(pi.hProcess, &code))
      out.exit_code = static_cast<int>(code);
    else
      out.running = true;
  }
  CloseHandle(pi.hProcess);
  return out;
}

// The process boundary tests may replace.
struct Launcher {
  std::mutex lock;
  ProcessLauncher fake;
  std::optional<std::filesystem::path> fake_powershell;
};
Launcher& launcher() {
  static Launcher l;
  return l;
}

std::wstring random_suffix() {
  std::random_device rd;
  wchar_t buf[24];
  swprintf(buf, 24, L"%08x%08x", rd(), rd());
  return buf;
}

// The folder of the running program; empty when the system does not say.
std::filesystem::path program_dir() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    if (n < buf.size()) {
      buf.resize(n);
      return std::filesystem::path(buf).parent_path();
    }
    if (buf.size() >= 32768) return {};
    buf.resize(buf.size() * 2);
  }
}

// Writes all of `bytes` to an open handle; the system's text on failure.
std::optional<std::string> write_all(HANDLE h, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
    DWORD wrote = 0;
    if (!WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) return last_error_text();
    done += wrote;
  }
  return std::nullopt;
}

// The window dialogs belong to; null until the program's window exists.
std::atomic<HWND> dialog_owner{nullptr};

// The program's window without its input context while a dialog is up. The dialog's fields
// share that context (the thread's), and SDL, when its window loses the keyboard to the
// dialog, ends the composition of its context: under Wine that wipes the proposed name.
class InputContextAside {
 public:
  explicit InputContextAside(HWND window) : window_(window), context_(window ? ImmAssociateContext(window, nullptr) : nullptr) {}
  ~InputContextAside() {
    if (window_) ImmAssociateContext(window_, context_);
  }
  InputContextAside(const InputContextAside&) = delete;
  InputContextAside& operator=(const InputContextAside&) = delete;

 private:
  HWND window_;
  HIMC context_;
};

// Shows the dialog owned by the program's window (modal to it, placed over it), with the
// proposed name set last, after the file types and the extension it goes with.
std::optional<std::filesystem::path> run_dialog(IFileDialog* dlg, const std::vector<FileFilter>& filters,
                                                const std::string* name) {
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
  if (name) dlg->SetFileName(widen(*name).c_str());
  const HWND owner = dialog_owner.load();
  HRESULT shown;
  {
    InputContextAside aside(owner);
    shown = dlg->Show(owner);
  }
  if (FAILED(shown)) return std::nullopt;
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
  // Segoe UI from the fixed fonts folder. Where it is missing (Wine has none), copies of
  // DejaVu and Symbola in a "fonts" folder beside the program; a file that cannot be read
  // is left out by the caller.
  const std::filesystem::path dir = L"C:\\Windows\\Fonts\\";
  const std::filesystem::path program = program_dir();
  auto pick = [&](const wchar_t* segoe, std::initializer_list<const wchar_t*> fallbacks) {
    std::error_code ec;
    std::filesystem::path system = dir / segoe;
    if (std::filesystem::exists(system, ec) || program.empty()) return system;
    for (const wchar_t* name : fallbacks)
      if (std::filesystem::exists(program / L"fonts" / name, ec)) return program / L"fonts" / name;
    return system;
  };
  FontFiles f;
  f.regular = pick(L"segoeui.ttf", {L"DejaVuSans.ttf"});
  f.bold = pick(L"segoeuib.ttf", {L"DejaVuSans-Bold.ttf"});
  f.symbols = pick(L"seguisym.ttf", {L"Symbola.ttf", L"Symbola_hint.ttf"});
  f.mono = pick(L"consola.ttf", {L"DejaVuSansMono.ttf"});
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
  return !replace_private_file(path, bytes);
}

NewFile create_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path tmp = path;
  tmp += L"." + random_suffix() + L".tmp";
  HANDLE h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return NewFile::Failed;
  bool ok = !write_all(h, bytes) && FlushFileBuffers(h);
  CloseHandle(h);
  NewFile result = NewFile::Failed;
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
  if (ok) {
    if (MoveFileExW(tmp.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) return NewFile::Written;
    DWORD e = GetLastError();
    if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS) result = NewFile::Exists;
  }
  DeleteFileW(tmp.c_str());
  return result;
}

std::optional<std::string> open_document(const std::filesystem::path& path) {
  {
    // Tests see the opening as a child that is the document itself, never waited for.
    ProcessLauncher fake;
    {
      std::lock_guard guard(launcher().lock);
      fake = launcher().fake;
    }
    if (fake) {
      ChildOutcome r = fake(ChildProcess{path, {}, {}, false});
      if (!r.started) return r.error;
      return std::nullopt;
    }
  }
  // The shell's open verb on the file itself: no program is named and no command line built.
  ComInit com;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = path.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) return last_error_text();
  return std::nullopt;
}

// The shell's open verb hands the file over and says at once whether it could: there is no
// opener of ours to wait for.
std::optional<std::string> open_document_awaiting_opener(const std::filesystem::path& path,
                                                         std::chrono::milliseconds) {
  return open_document(path);
}

void open_with_default_program(const std::filesystem::path& path) { (void)open_document(path); }

std::optional<std::filesystem::path> private_temp_folder(std::string* why) {
  // The user's own temporary folder is private by its access rights.
  std::filesystem::path dir = temp_dir() / L"Orvanta";
  if (!CreateDirectoryW(dir.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    if (why) *why = last_error_text();
    return std::nullopt;
  }
  DWORD attrs = GetFileAttributesW(dir.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_DIRECTORY) || (attrs & FILE_ATTRIBUTE_REPARSE_POINT)) {
    if (attrs != INVALID_FILE_ATTRIBUTES) SetLastError(ERROR_ACCESS_DENIED);
    if (why) *why = last_error_text();
    return std::nullopt;
  }
  return dir;
}

std::optional<std::string> create_new_file(const std::filesystem::path& path, bool) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return last_error_text();
  CloseHandle(h);
  return std::nullopt;
}

std::optional<std::string> rename_over(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return last_error_text();
  return std::nullopt;
}

std::optional<std::string> replace_private_file(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path tmp = path;
  tmp += L"." + random_suffix() + L".tmp";
  HANDLE h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return last_error_text();
  auto err = write_all(h, bytes);
  if (!err && !FlushFileBuffers(h)) err = last_error_text();
  CloseHandle(h);
  if (!err) err = rename_over(tmp, path);
  if (err) DeleteFileW(tmp.c_str());
  return err;
}

std::optional<std::string> replace_file(const std::filesystem::path& path, std::string_view bytes) {
  // A new file beside the target with the folder's inherited rights, renamed over it.
  return replace_private_file(path, bytes);
}

std::optional<std::filesystem::path> native_file_dialog(const FileDialog& d) {
  ComInit com;
  IFileDialog* dlg = nullptr;
  if (d.save) {
    IFileSaveDialog* save = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&save))))
      return std::nullopt;
    dlg = save;
  } else {
    IFileOpenDialog* open = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&open))))
      return std::nullopt;
    dlg = open;
  }
  auto r = run_dialog(dlg, d.filters, d.save ? &d.suggested_name : nullptr);
  dlg->Release();
  return r;
}

void set_dialog_owner(void* native_window) { dialog_owner = static_cast<HWND>(native_window); }

ChildOutcome run_child(const ChildProcess& child) {
  ProcessLauncher fake;
  {
    std::lock_guard guard(launcher().lock);
    fake = launcher().fake;
  }
  return fake ? fake(child) : system_run_child(child);
}

std::optional<std::filesystem::path> powershell_program() {
  {
    std::lock_guard guard(launcher().lock);
    if (launcher().fake) return launcher().fake_powershell;
  }
  wchar_t buf[MAX_PATH + 1];
  UINT n = GetSystemDirectoryW(buf, MAX_PATH + 1);
  if (n == 0 || n > MAX_PATH) return std::nullopt;
  std::filesystem::path p = std::filesystem::path(std::wstring(buf, n)) / L"WindowsPowerShell" / L"v1.0" / L"powershell.exe";
  DWORD attrs = GetFileAttributesW(p.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES || (attrs & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
  return p;
}

void set_process_launcher_for_tests(ProcessLauncher fake, std::optional<std::filesystem::path> powershell) {
  std::lock_guard guard(launcher().lock);
  launcher().fake = std::move(fake);
  launcher().fake_powershell = std::move(powershell);
}

}  // namespace platform

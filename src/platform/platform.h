// What the program needs of the operating system, behind one small interface:
// fonts, folders, files, opening a file with its default program, the native file
// dialogs, private temporary files and hidden child processes. linux.cpp and windows.cpp implement it.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An environment variable that is set and valid UTF-8.
std::optional<std::string> env(const char* name);

// A path from UTF-8 text (the environment, the settings). A std::string path is read in
// the ANSI code page on Windows, so the text goes through char8_t.
inline std::filesystem::path path_from_utf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
// A path as UTF-8 text, for the status line and messages, whatever the code page.
inline std::string utf8_of_path(const std::filesystem::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

// Font files in their roles: the proportional face, its bold face, and a symbol face
// used as the last fallback. A role whose file is missing is empty.
struct FontFiles {
  std::filesystem::path regular;
  std::filesystem::path bold;
  std::filesystem::path symbols;
  std::filesystem::path mono;
};
FontFiles font_files();

// The per-user application-data folder (APPDATA where set) and the temporary folder.
std::filesystem::path app_data_dir();
std::filesystem::path temp_dir();

// Writes through a temporary file of its own in the same folder (a fresh name each time,
// readable by this user alone), renamed over the target: two writers at once never tear
// each other's file.
bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes);
// Writes a whole new file at `path` only while no file has that name; an existing file is
// never written over, not even by a writer racing this one.
enum class NewFile { Written, Exists, Failed };
NewFile create_file_atomically(const std::filesystem::path& path, std::string_view bytes);
// Writes the whole file, replacing it; on failure returns the system's text.
std::optional<std::string> write_file(const std::filesystem::path& path, std::string_view bytes);

// Opens a file with its default program; not waited for, failures ignored.
void open_with_default_program(const std::filesystem::path& path);

struct FileFilter {
  std::string name;                     // "PDF"
  std::vector<std::string> extensions;  // {"pdf"}
};
// One question for a file: where to save (with a proposed name) or which file to open.
struct FileDialog {
  bool save = true;
  std::string suggested_name;  // save only
  std::vector<FileFilter> filters;
};
// The native dialog, modal (the frame waits for it); nullopt when cancelled or when no
// dialog is available. Every flow that asks for a file goes through here.
std::optional<std::filesystem::path> ask_for_file(const FileDialog& dialog);
// The program's window by its system handle (an HWND on Windows), or null: every dialog is
// then owned by it, modal to it and placed over it. Set once the window exists.
void set_dialog_owner(void* native_window);
// Tests: answers every question instead of the system while set; an empty hook restores it.
using FileDialogHook = std::function<std::optional<std::filesystem::path>(const FileDialog&)>;
void set_file_dialog_for_tests(FileDialogHook hook);
// The system's own dialog (linux.cpp, windows.cpp); callers use ask_for_file.
std::optional<std::filesystem::path> native_file_dialog(const FileDialog& dialog);

// Opens a document with its default program, not awaited: on Windows the shell's "open"
// verb on the exact path, on Linux xdg-open. The system's text when it could not start.
std::optional<std::string> open_document(const std::filesystem::path& path);
// The same, then waits up to `wait` for the opener's own exit: xdg-open hands the file to
// its program and ends, or ends with a failure when there is none. One that fails within
// the wait (a non-zero exit, killed) fails the opening with an empty text; one still
// running then counts as opened (it may be waiting for the program itself) and is reaped
// in the background. On Windows the shell's open verb says at once, as for open_document.
// Blocks for up to `wait`: never on the interface thread.
std::optional<std::string> open_document_awaiting_opener(const std::filesystem::path& path,
                                                         std::chrono::milliseconds wait);

// A folder only this user may read, for mail attachments and unsent messages, made when
// missing: on Linux "$XDG_RUNTIME_DIR/orvanta", else a 0700 folder of our own in the temp
// folder (checked to be ours and not a link); on Windows "%TEMP%\Orvanta". None when no
// such folder could be had; `why` then holds the reason.
std::optional<std::filesystem::path> private_temp_folder(std::string* why = nullptr);

// Creates `path` as a new empty file, never through an existing file or link.
// `owner_only`: readable and writable by this user alone (mode 0600). The system's text on failure.
std::optional<std::string> create_new_file(const std::filesystem::path& path, bool owner_only);
// Renames `from` over `to`, replacing what was there. The system's text on failure.
std::optional<std::string> rename_over(const std::filesystem::path& from, const std::filesystem::path& to);
// Writes the bytes into a new file beside `path`, readable by this user alone, and renames
// it over `path`: the old file stays whole until the new one is. The system's text on failure.
std::optional<std::string> replace_private_file(const std::filesystem::path& path, std::string_view bytes);
// The same for a file the user chose: the new file gets the usual permissions of a user's
// document (on Linux 0666 less the umask). The system's text on failure.
std::optional<std::string> replace_file(const std::filesystem::path& path, std::string_view bytes);

// A child process started without a window and without a shell.
struct ChildProcess {
  std::filesystem::path program;  // absolute (Linux also takes a name looked up in PATH)
  std::vector<std::string> args;  // after the program
  std::map<std::string, std::string> extra_env;  // added to ours, replacing same-named ones
  bool wait = true;  // false: started and left to run
  // Not waited for: how long to wait first for an early exit. A child still running then
  // is left to run (and reaped in the background once it ends).
  std::chrono::milliseconds exit_within{0};
};
struct ChildOutcome {
  bool started = false;
  int exit_code = 0;   // when it ended while waited for (on Linux 128 + the signal that killed it)
  std::string error;   // the system's text when it could not be started or awaited
  bool running = false;  // not waited for, and not ended within `exit_within`
};
ChildOutcome run_child(const ChildProcess& child);

// Windows PowerShell by its absolute path in the system folder; none where the system has
// no PowerShell to drive the mail client (Linux).
std::optional<std::filesystem::path> powershell_program();

// Tests: replaces the process boundary. While `launcher` is set every child start goes to
// it, and so does open_document (xdg-open on Linux; on Windows a child whose program is
// the document itself), and powershell_program() answers `powershell`; an empty launcher
// restores the system.
using ProcessLauncher = std::function<ChildOutcome(const ChildProcess&)>;
void set_process_launcher_for_tests(ProcessLauncher launcher, std::optional<std::filesystem::path> powershell);

}  // namespace platform

// What the program needs of the operating system, behind one small interface:
// fonts, folders, files, opening a file with its default program, the native file
// dialogs and a hidden child process. linux.cpp and windows.cpp implement it.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An environment variable that is set and valid UTF-8.
std::optional<std::string> env(const char* name);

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

// Writes through a temporary file in the same folder, renamed over the target.
bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes);
// Writes the whole file, replacing it; on failure returns the system's text.
std::optional<std::string> write_file(const std::filesystem::path& path, std::string_view bytes);

// Opens a file with its default program; not waited for, failures ignored.
void open_with_default_program(const std::filesystem::path& path);

struct FileFilter {
  std::string name;                     // "PDF"
  std::vector<std::string> extensions;  // {"pdf"}
};
// The native dialogs; nullopt when cancelled (or no dialog is available).
std::optional<std::filesystem::path> save_file_dialog(const std::string& suggested_name,
                                                      const std::vector<FileFilter>& filters);
std::optional<std::filesystem::path> open_file_dialog(const std::vector<FileFilter>& filters);

// Runs a program without a window, with extra environment variables, and waits for its
// exit code. nullopt when it could not be started. The arguments are passed as a vector,
// never through a shell.
std::optional<int> run_hidden(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extra_env);

}  // namespace platform

// The per-user settings file: read once at start, written whole after each change.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Config {
  std::string url;
  std::string username;
  std::vector<std::string> extra_pins;
  std::string my_ext;
  std::string company;
  std::vector<std::string> wb_hidden;
  bool wb_detail = true;
  bool wb_members = true;
  bool wb_chime = true;
  std::vector<std::string> nav_closed;

  bool operator==(const Config&) const = default;
};

// What the reader expected when the text is neither an object nor an array.
inline constexpr std::string_view config_expected_text = "struct Config";

// Field number 0..9 in file order; 10 marks a key the reader ignores.
int config_field(std::string_view key);

std::filesystem::path config_path();

// The strict reader: a JSON object (known keys once each, each of its own type, url and
// username required) or an array of the values in field order. nullopt on any fault.
std::optional<Config> deserialize_config(std::string_view text);

// The file's exact bytes: two-space indentation, keys in field order, no final newline.
std::string serialize_config(const Config& c);

// Reads config_path(); the defaults on any failure.
Config load_config();

// The name an unreadable settings file is kept under, beside it.
std::filesystem::path unreadable_copy_path(const std::filesystem::path& path);

// What start-up reads: the settings, and where an unreadable file was kept (it is never
// written over before a copy of it exists, so nothing the user had is lost).
struct ConfigLoad {
  Config config;
  std::optional<std::filesystem::path> kept_as;
};
ConfigLoad load_config_keeping_unreadable();

// Writes the file at `path` (a temporary file of its own in the same folder renamed over
// the old one, so neither a failed write nor a second program writing at the same time
// leaves half a file). A file there that cannot be read is first copied to
// unreadable_copy_path; a copy already there is kept as it is, never written over. When
// the copy cannot be made nothing is written. Returns false on failure; callers in the interface ignore it.
bool write_config_file(const std::filesystem::path& path, const Config& c);
void save_config(const Config& c);

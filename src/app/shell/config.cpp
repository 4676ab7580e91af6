/*
 * Turns the settings into JSON text and back, and guards the file on disk. Reading passes the
 * file's bytes through ConfigReader and gives a complete Config or nullopt, never a half-filled
 * one; the loaders turn nullopt into defaults. Writing first re-reads the file about to be
 * replaced and keeps a copy if it does not parse. Field numbers 0 to 9 hold the reader together:
 * the key table, field_type and the member accessors must agree on them.
 */
#include "app/shell/config.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/platform.h"

// A key's position in the table is its field number: "my_ext" is 3. Reordering the keys would also
// change which field each value of an array-form file lands in.
int config_field(std::string_view key) {
  static constexpr std::array<std::string_view, 10> keys{"url",       "username",   "extra_pins", "my_ext",   "company",
                                                         "wb_hidden", "wb_detail",  "wb_members", "wb_chime", "nav_closed"};
  for (int i = 0; i < 10; ++i)
    if (keys[static_cast<std::size_t>(i)] == key) return i;
  return 10;
}

namespace {

enum class FieldType { Text, List, Bool };

FieldType field_type(int f) {
  switch (f) {
    case 2: case 5: case 9: return FieldType::List;
    case 6: case 7: case 8: return FieldType::Bool;
    default: return FieldType::Text;
  }
}

// Walks the SAX events of the file, filling a Config and failing at the first fault.
class ConfigReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  Config config;
  bool seen[10] = {};
  bool failed = false;

  bool null() override { return scalar(Kind::Null); }
  bool boolean(bool v) override {
    bool_value_ = v;
    return scalar(Kind::Bool);
  }
  bool number_integer(number_integer_t) override { return scalar(Kind::Other); }
  bool number_unsigned(number_unsigned_t) override { return scalar(Kind::Other); }
  bool number_float(number_float_t, const string_t&) override { return scalar(Kind::Other); }
  bool binary(binary_t&) override { return scalar(Kind::Other); }
  bool string(string_t& v) override {
    string_value_ = v;
    return scalar(Kind::String);
  }

  bool start_object(std::size_t) override {
    if (depth_ == 0) {
      form_ = Form::Object;
      ++depth_;
      return true;
    }
    return open_container(false);
  }
  bool key(string_t& k) override {
    if (depth_ == 1 && form_ == Form::Object) {
      current_ = config_field(k);
      // Unknown keys may repeat; a known one met twice fails instead of letting the last value
      // win.
      if (current_ < 10) {
        if (seen[current_]) return fail();
        seen[current_] = true;
      }
    }
    return true;
  }
  bool end_object() override { return close_container(); }

  bool start_array(std::size_t) override {
    if (depth_ == 0) {
      form_ = Form::Array;
      ++depth_;
      return true;
    }
    return open_container(true);
  }
  bool end_array() override { return close_container(); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return fail(); }

  bool finished_ok() const {
    if (failed || form_ == Form::None) return false;
    // The first two values are url and username, so two are enough; fields past the array's end
    // keep their defaults. `seen` is not filled in this form.
    if (form_ == Form::Array) return array_index_ >= 2;
    return seen[0] && seen[1];
  }

 private:
  enum class Kind { Null, Bool, String, Other };
  enum class Form { None, Object, Array };

  bool fail() {
    failed = true;
    return false;
  }

  // The field the value at depth 1 belongs to; in the array form, the next one in order.
  int field_at_depth1() {
    if (form_ == Form::Object) return current_;
    if (array_index_ >= 10) return -1;
    return array_index_++;
  }

  // Judges a value by where it stands. The callbacks store the text or truth value first, so only
  // its kind is passed; returning false stops the parser.
  bool scalar(Kind kind) {
    if (depth_ == 0) return fail();  // a bare scalar is not a Config
    // Comes before the depth checks: in {"x": [1]} the 1 stands at depth 2 and would otherwise be
    // taken for an element of a list field.
    if (in_unknown_ > 0) return true;
    if (depth_ == 1) {
      int f = field_at_depth1();
      if (f < 0) return fail();
      if (f == 10) return true;  // unknown key: thrown away
      switch (field_type(f)) {
        case FieldType::Text:
          if (kind != Kind::String) return fail();
          text_field(f) = string_value_;
          return true;
        case FieldType::Bool:
          if (kind != Kind::Bool) return fail();
          bool_field(f) = bool_value_;
          return true;
        case FieldType::List: return fail();
      }
    }
    // depth 2: an element of a list field.
    if (kind != Kind::String) return fail();
    list_field(list_field_).push_back(string_value_);
    return true;
  }

  // in_unknown_ counts the open containers under an unknown key. For {"x": {"a": [1]}} it rises to
  // 1, then 2, and falls back to 0 as they close, so the next key at depth 1 is read normally.
  bool open_container(bool is_array) {
    if (in_unknown_ > 0) {
      ++in_unknown_;
      ++depth_;
      return true;
    }
    if (depth_ == 1) {
      int f = field_at_depth1();
      if (f < 0) return fail();
      if (f == 10) {
        in_unknown_ = 1;
        ++depth_;
        return true;
      }
      if (!is_array || field_type(f) != FieldType::List) return fail();
      // Elements arrive without a field number, so scalar finds their list through this.
      list_field_ = f;
      list_field(f).clear();
      ++depth_;
      return true;
    }
    return fail();  // a container inside a list of texts
  }

  bool close_container() {
    --depth_;
    if (in_unknown_ > 0) --in_unknown_;
    return true;
  }

  // The accessors trust the caller to have checked field_type. Each default stands for the last
  // field of its type (4, 8 and 9), so a new field needs its own case here as well as a key and a
  // type.
  std::string& text_field(int f) {
    switch (f) {
      case 0: return config.url;
      case 1: return config.username;
      case 3: return config.my_ext;
      default: return config.company;
    }
  }
  bool& bool_field(int f) {
    switch (f) {
      case 6: return config.wb_detail;
      case 7: return config.wb_members;
      default: return config.wb_chime;
    }
  }
  std::vector<std::string>& list_field(int f) {
    switch (f) {
      case 2: return config.extra_pins;
      case 5: return config.wb_hidden;
      default: return config.nav_closed;
    }
  }

  Form form_ = Form::None;
  int depth_ = 0;
  int current_ = 10;
  int array_index_ = 0;
  int list_field_ = 2;
  int in_unknown_ = 0;
  bool bool_value_ = false;
  std::string string_value_;
};

// Invalid UTF-8 becomes the replacement character instead of throwing, so a bad byte cannot stop a
// save; Greek text is written as it is, not escaped.
std::string quoted(const std::string& s) {
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void write_list(std::ostringstream& out, const std::vector<std::string>& items) {
  if (items.empty()) {
    out << "[]";
    return;
  }
  out << "[\n";
  for (std::size_t i = 0; i < items.size(); ++i) {
    out << "    " << quoted(items[i]);
    if (i + 1 < items.size()) out << ',';
    out << '\n';
  }
  out << "  ]";
}

}  // namespace

std::filesystem::path config_path() {
  return platform::app_data_dir() / "Orvanta" / "config.json";
}

std::optional<Config> deserialize_config(std::string_view text) {
  ConfigReader reader;
  // The parse result alone is not enough: "{}" parses but has no url or username, which
  // finished_ok catches. The final true makes text after the JSON value a fault.
  bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &reader, nlohmann::json::input_format_t::json, true);
  if (!ok || !reader.finished_ok()) return std::nullopt;
  return reader.config;
}

std::string serialize_config(const Config& c) {
  std::ostringstream out;
  out << "{\n";
  out << "  \"url\": " << quoted(c.url) << ",\n";
  out << "  \"username\": " << quoted(c.username) << ",\n";
  out << "  \"extra_pins\": ";
  write_list(out, c.extra_pins);
  out << ",\n";
  out << "  \"my_ext\": " << quoted(c.my_ext) << ",\n";
  out << "  \"company\": " << quoted(c.company) << ",\n";
  out << "  \"wb_hidden\": ";
  write_list(out, c.wb_hidden);
  out << ",\n";
  out << "  \"wb_detail\": " << (c.wb_detail ? "true" : "false") << ",\n";
  out << "  \"wb_members\": " << (c.wb_members ? "true" : "false") << ",\n";
  out << "  \"wb_chime\": " << (c.wb_chime ? "true" : "false") << ",\n";
  out << "  \"nav_closed\": ";
  write_list(out, c.nav_closed);
  out << "\n}";
  return out.str();
}

namespace {
// An empty file gives "" rather than nullopt; it does not parse, so it counts as unreadable.
// Binary mode keeps the bytes exact for the comparison with the kept copy.
std::optional<std::string> read_whole(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

// Keeps an unreadable file's bytes beside it, unless a kept copy is there already: that
// one is never written over. Now: the copy holds these bytes; Earlier: it holds older ones.
enum class Kept { NotNeeded, Now, Earlier, Failed };
Kept keep_unreadable(const std::filesystem::path& path, const std::string& text) {
  const std::filesystem::path copy = unreadable_copy_path(path);
  switch (platform::create_file_atomically(copy, text)) {
    case platform::NewFile::Written: return Kept::Now;
    case platform::NewFile::Exists: {
      auto earlier = read_whole(copy);  // a folder or the like under the name keeps nothing
      if (!earlier) return Kept::Failed;
      return *earlier == text ? Kept::Now : Kept::Earlier;
    }
    case platform::NewFile::Failed: break;
  }
  return Kept::Failed;
}

// Whether the write may go ahead. Only Failed stops it; with Earlier the older copy stays as it is
// and the file is still replaced.
bool keep_if_unreadable(const std::filesystem::path& path) {
  auto text = read_whole(path);
  if (!text || deserialize_config(*text)) return true;
  return keep_unreadable(path, *text) != Kept::Failed;
}
}  // namespace

// "config.json" gives "config.unreadable.json" in the same folder.
std::filesystem::path unreadable_copy_path(const std::filesystem::path& path) {
  // Through UTF-8: a std::string path is read in the ANSI code page on Windows.
  return path.parent_path() / (path.stem().u8string() + u8".unreadable" + path.extension().u8string());
}

Config load_config() {
  auto text = read_whole(config_path());
  if (!text) return Config{};
  return deserialize_config(*text).value_or(Config{});
}

// kept_as is set only when the copy holds the very bytes just read. With an older copy or a failed
// one the defaults come back without a path, so the caller is never pointed at other contents.
ConfigLoad load_config_keeping_unreadable() {
  std::filesystem::path path = config_path();
  auto text = read_whole(path);
  if (!text) return {};
  if (auto c = deserialize_config(*text)) return {*c, std::nullopt};
  // Another start may have kept the same bytes a moment ago: that copy is this file's.
  if (keep_unreadable(path, *text) != Kept::Now) return {};
  return {Config{}, unreadable_copy_path(path)};
}

bool write_config_file(const std::filesystem::path& path, const Config& c) {
  // Taken so that a failure to create the folder does not throw; it is not checked, and the result
  // rests on the write below.
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // Must run before the write, which replaces the bytes this would copy.
  if (!keep_if_unreadable(path)) return false;
  return platform::write_file_atomically(path, serialize_config(c));
}

void save_config(const Config& c) { (void)write_config_file(config_path(), c); }

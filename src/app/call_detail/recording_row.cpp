#include "app/call_detail/recording_row.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "model/format.h"

namespace {

constexpr std::string_view kMissingNote = "δεν υπάρχει (ή έχει μεταφερθεί μόνο στο NAS)";
// What the download reader names a file that came without a name.
constexpr std::string_view kUnnamedDownload = "report.pdf";
constexpr std::string_view kUnnamedRecording = "ηχογράφηση.wav";
constexpr std::size_t kMaxExtensionBytes = 16;

void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The next code point at `i`, or nullopt for a byte that starts no valid sequence (the
// caller then skips that one byte).
std::optional<std::uint32_t> next_code_point(std::string_view s, std::size_t& i) {
  auto c = static_cast<unsigned char>(s[i]);
  std::size_t len;
  std::uint32_t cp;
  if (c < 0x80) {
    ++i;
    return c;
  } else if (c >= 0xC2 && c <= 0xDF) {
    len = 2, cp = c & 0x1Fu;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, cp = c & 0x0Fu;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, cp = c & 0x07u;
  } else {
    ++i;
    return std::nullopt;
  }
  if (i + len > s.size()) {
    ++i;
    return std::nullopt;
  }
  for (std::size_t k = 1; k < len; ++k) {
    auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return std::nullopt;
    }
    cp = (cp << 6) | (cc & 0x3Fu);
  }
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return std::nullopt;
  }
  i += len;
  return cp;
}

// Characters no file name should hold: controls, the invisible format and direction
// marks (a reversed extension fools the eye), and what Windows reserves.
bool is_unwanted(std::uint32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;
  if ((cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2069) ||
      cp == 0xFEFF)
    return true;
  return cp < 0x80 && std::string_view("<>:\"|?*").find(static_cast<char>(cp)) != std::string_view::npos;
}

bool is_edge(char c) { return c == ' ' || c == '.'; }

std::string trimmed(std::string s) {
  std::size_t a = 0, b = s.size();
  while (a < b && is_edge(s[a])) ++a;
  while (b > a && is_edge(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// CON, PRN, AUX, NUL, COM1-9, LPT1-9 (any case, any extension) name devices on Windows.
bool is_device_name(std::string_view name) {
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) && stem[3] >= '1' &&
         stem[3] <= '9';
}

// The longest prefix of `s` within `limit` bytes that ends between two characters.
std::string utf8_prefix(const std::string& s, std::size_t limit) {
  if (s.size() <= limit) return s;
  std::size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n);
}

// `name` within `limit` bytes: the stem cut on a character boundary, a short extension kept.
std::string fitted(const std::string& name, std::size_t limit) {
  if (name.size() <= limit) return name;
  std::size_t dot = name.rfind('.');
  std::string ext = dot != std::string::npos && dot > 0 && name.size() - dot <= kMaxExtensionBytes ? name.substr(dot) : "";
  return trimmed(utf8_prefix(name.substr(0, name.size() - ext.size()), limit - ext.size())) + ext;
}

}  // namespace

RecordingInfo recording_info(const Json& reply) {
  const Json& rec = member(reply, "recording");
  return {flag(rec, "available"), num(rec, "size")};
}

std::optional<PlayerReadout> read_player(const std::optional<AudioPlayer>& player, const std::string& call_id) {
  if (!player || player->label() != call_id) return std::nullopt;
  return PlayerReadout{player->is_paused(), player->position(), player->total_duration(), player->is_empty()};
}

std::string size_in_kb(double bytes) { return std::to_string(clamp_to_i64(std::round(bytes / 1024.0))) + " KB"; }

std::string position_text(double position, std::optional<double> total) {
  return fmt_duration(position) + " / " + fmt_duration(total.value_or(0.0));
}

RecordingRow recording_row(const Json& reply, bool recording_loading, const std::optional<PlayerReadout>& player) {
  RecordingRow row;
  RecordingInfo info = recording_info(reply);
  if (!info.available) {
    row.kind = RecordingRowKind::Missing;
    row.note = std::string(kMissingNote);
    return row;
  }
  if (player) {
    row.kind = RecordingRowKind::Controls;
    row.pause_label = player->paused ? "▶ Συνέχεια" : "⏸ Παύση";
    row.pause_sets = !player->paused;
    if (player->total && std::isfinite(*player->total) && *player->total > 0) {
      row.slider_max = *player->total;
      row.slider_value = std::min(player->position, *player->total);
    }
    row.position_text = position_text(player->position, player->total);
    row.ended = player->ended;
    row.repaint = true;
    return row;
  }
  row.kind = recording_loading ? RecordingRowKind::Loading : RecordingRowKind::Playable;
  row.note = size_in_kb(info.size);
  return row;
}

bool slider_seeks(const SeekSliderInput& in) { return (in.changed && !in.held_by_mouse) || in.released_after_change; }

std::string plain_file_name(std::string_view name) {
  std::size_t cut = name.find_last_of("/\\");
  if (cut != std::string_view::npos) name = name.substr(cut + 1);
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    auto cp = next_code_point(name, i);
    if (!cp || is_unwanted(*cp))
      out += '_';
    else
      append_utf8(out, *cp);
  }
  // Windows drops trailing dots and spaces; leading ones hide a file or make "." and "..".
  out = trimmed(std::move(out));
  if (out.empty()) return out;
  // Shortened before the device test, as cutting "CON    …y.wav" leaves "CON.wav"; a device
  // name (which may be long: "CON.{anything}") is shortened by one more byte for its "_".
  std::string whole = std::move(out);
  out = fitted(whole, kMaxSavedNameBytes);
  if (is_device_name(out)) {
    // Built by appending: GCC 12 at -O3 reports a false -Wrestrict on insert at the front.
    std::string prefixed(1, '_');
    prefixed += fitted(whole, kMaxSavedNameBytes - 1);
    out = std::move(prefixed);
  }
  return out;
}

std::string recording_file_name(std::string_view server_name, std::string_view call_id) {
  if (server_name != kUnnamedDownload) {
    std::string plain = plain_file_name(server_name);
    if (!plain.empty()) return plain;
  }
  if (plain_file_name(call_id).empty()) return std::string(kUnnamedRecording);
  return plain_file_name(std::string(call_id) + ".wav");
}

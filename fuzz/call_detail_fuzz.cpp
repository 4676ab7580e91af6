// libFuzzer target: the call window's inputs from the server. The first line of the input
// is a download's Content-Disposition header (and the call id); the rest, when it is JSON,
// the GET /call/{id} reply. The reply becomes the two tables and the recording row; the
// header becomes the file name the save dialog proposes, which must always be a plain
// name a file system takes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/call_detail/call_detail_tables.h"
#include "app/call_detail/recording.h"
#include "app/call_detail/recording_row.h"
#include "net/file_names.h"

namespace {
std::size_t touched = 0;  // results feed it, so nothing can be optimised away

bool is_device_name(std::string_view name) {
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) && stem[3] >= '1' && stem[3] <= '9';
}

// What every proposed name must be, whatever the server sent.
void check_plain(const std::string& name, bool may_be_empty) {
  if (name.empty()) {
    if (!may_be_empty) __builtin_trap();
    return;
  }
  if (name.size() > kMaxSavedNameBytes || !is_valid_utf8(name)) __builtin_trap();
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || std::string_view("/\\<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos)
      __builtin_trap();
  if (name.front() == ' ' || name.front() == '.' || name.back() == ' ' || name.back() == '.') __builtin_trap();
  if (is_device_name(name)) __builtin_trap();
  touched += name.size();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t eol = input.find('\n');
  std::string_view header = input.substr(0, eol);
  std::string_view body = eol == std::string_view::npos ? std::string_view() : input.substr(eol + 1);

  // The file name of a download, and what the save dialog makes of it.
  std::string served = download_file_name(eol == std::string_view::npos ? std::nullopt : std::optional(header));
  std::string base = safe_base_name(served);
  if (base.empty() || base.find_first_of("/\\:") != std::string::npos) __builtin_trap();
  check_plain(recording_file_name(served, header), false);
  check_plain(recording_file_name("report.pdf", header), false);
  check_plain(recording_file_name(header, "17.2"), false);
  check_plain(plain_file_name(header), true);
  touched += parse_call_link(std::string(header)).id.size();

  Json reply = Json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
  if (reply.is_discarded()) return 0;
  auto [legs, events] = build_call_detail(reply);
  touched += legs.rows.size() + events.rows.size();
  for (const Json& e : list(reply, "events")) {
    auto items = event_items(member(e, "data"));
    EventText t = describe_queue_event(text(e, "event"), items);
    touched += t.label.size() + t.detail.size() + agent_without_none(text(e, "agent")).size();
  }
  for (bool loading : {false, true}) {
    touched += recording_row(reply, loading, std::nullopt).note.size();
    PlayerReadout player{loading, num(member(reply, "recording"), "size"), num(reply, "duration"), !loading};
    touched += recording_row(reply, loading, player).position_text.size();
  }
  return touched == SIZE_MAX ? 1 : 0;
}

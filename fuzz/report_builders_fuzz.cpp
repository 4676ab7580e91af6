// libFuzzer target: any JSON text becomes a report reply for every report page, built
// with a few page options each (search texts, the callers option, every traffic
// grouping). Input that is not JSON is skipped. The compact reading of the text must
// agree with the other reader's: the same texts accepted, the same values read back.
#include <cstddef>
#include <cstdint>

#include <string_view>

#include "base/compact_json.h"
#include "base/json_read.h"
#include "model/report_builders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto compact = parse_compact_json(bytes);
  Json other = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (other.is_discarded() != !compact.ok()) __builtin_trap();
  if (!compact) return 0;
  if (compact_dump(compact.value().root()) != other.dump(-1, ' ', false, Json::error_handler_t::replace))
    __builtin_trap();
  JsonRef reply = compact.value().root();

  const ReportInputs options[] = {
      {"", true, TrafficGrouping::Hour},
      {"", false, TrafficGrouping::Day},
      {"21", true, TrafficGrouping::Weekday},
      {"Α", false, TrafficGrouping::Month},
  };
  for (const auto& info : all_pages())
    for (const auto& in : options) {
      if (!info.builder) continue;
      auto blocks = build_report_page(info.page, reply, in);
      // Touch the result so the builders cannot be optimised away.
      if (blocks.size() > (std::size_t{1} << 40)) return 1;
    }
  return 0;
}

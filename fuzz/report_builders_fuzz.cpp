// libFuzzer target: any JSON text becomes a report reply for every report page, built
// with a few page options each (search texts, the callers option, every traffic
// grouping). Input that is not JSON is skipped.
#include <cstddef>
#include <cstdint>

#include "model/report_builders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Json reply = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (reply.is_discarded()) return 0;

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

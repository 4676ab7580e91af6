#include "app/live/snapshot.h"

#include <charconv>
#include <cmath>

namespace snap {

std::vector<std::string> rg_call::rung(const Json& r) {
  std::vector<std::string> out;
  for (const auto& v : list(r, "rung")) out.push_back(json_text(v));
  return out;
}

std::string number_text(double v) {
  if (!std::isfinite(v)) return "0";
  if (v == 0) return "0";  // also -0
  // Whole numbers within the exact range print as integers; the rest in the shortest
  // fixed form that reads back as the same double.
  if (std::fabs(v) < 9007199254740992.0 && v == std::trunc(v)) return std::to_string(static_cast<long long>(v));
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

}  // namespace snap
